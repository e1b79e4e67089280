#pragma once

#include "backoffice/records/signed_in_device.h"
#include "core/app_context.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

// One device of the account as its row shows it.
struct DeviceRow
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(bool current MEMBER current CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
public:
    QString id;
    QString name;
    QString icon;
    bool current = false;
    QString subtitle;

    bool operator==(const DeviceRow &) const = default;
};

// The devices the account is signed in on, as the server knows them, and
// signing one of the others out.
class DevicesScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    // One DeviceRow per device, in the server's order.
    Q_PROPERTY(RecordListModelBase *devices READ devices CONSTANT)
public:
    // Made by a page: the container comes from the page's engine.
    explicit DevicesScreenState(QObject *parent = nullptr);
    explicit DevicesScreenState(AppContext &ctx, QObject *parent = nullptr);
    ~DevicesScreenState() override { endAlive(); }

    RecordListModel<DeviceRow> *devices() { return &m_devices; }

    Q_INVOKABLE void load() { loadTask(); }
    void retry() override { load(); }
    Q_INVOKABLE void remove(int index) { removeTask(index); }

    QCoro::Task<> loadTask();
    // Asks first; signs the device out only on yes.
    QCoro::Task<> removeTask(int index);

    // How long ago `lastSeenAt` (ISO-8601) was, as a row's subtitle: "hozir
    // faol" under 90 s (also for a time ahead of now), then whole minutes,
    // hours or days with " daq oldin", " soat oldin" or " kun oldin"; empty
    // when the text is missing or not a time.
    static QString relativeTime(const QString &lastSeenAt, const QDateTime &now);
    // "desktop_windows" for "windows", "phone_iphone" for "ios", else "smartphone".
    static QString platformIcon(const QString &platform);
    static QString displayName(const SignedInDevice &device);
    static DeviceRow rowOf(const SignedInDevice &device, const QDateTime &now);

Q_SIGNALS:
    void changed();

protected:
    void started() override { load(); }

private:
    RecordListModel<DeviceRow> m_devices;
};

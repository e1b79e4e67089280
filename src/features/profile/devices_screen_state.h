#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QVariantList>

class AppContext;

// The devices the account is signed in on, as the server knows them, and
// signing one of the others out.
class DevicesScreenState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // One map per device: id, name, icon, current, subtitle.
    Q_PROPERTY(QVariantList devices READ devices NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
public:
    explicit DevicesScreenState(QObject *parent = nullptr);

    void classBegin() override {}
    void componentComplete() override { load(); }

    QVariantList devices() const;
    bool loading() const { return m_loading; }

    Q_INVOKABLE void load() { loadTask(); }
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
    static QString displayName(const QJsonObject &device);

Q_SIGNALS:
    void changed();

private:
    QPointer<AppContext> m_ctx;
    QJsonArray m_devices;
    bool m_loading = true;
};

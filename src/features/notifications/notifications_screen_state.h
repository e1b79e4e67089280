#pragma once

#include "backoffice/records/notification.h"
#include "ui/alive_guard.h"
#include "ui/record_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QUrl>

class AppContext;

// One notification as the list draws it.
struct NotificationRow
{
    Q_GADGET
    QML_VALUE_TYPE(notificationRow)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString iconName MEMBER iconName CONSTANT)
    Q_PROPERTY(bool unread MEMBER unread CONSTANT)
    Q_PROPERTY(bool productLink MEMBER productLink CONSTANT)
    Q_PROPERTY(QString href MEMBER href CONSTANT)
public:
    QString title;
    QString iconName;
    bool unread = false;      // only an explicit "read": false
    bool productLink = false; // the link names a product: the row opens it
    QString href;

    static NotificationRow of(const Notification &n);
    friend bool operator==(const NotificationRow &, const NotificationRow &) = default;
};
Q_DECLARE_METATYPE(NotificationRow)

namespace notifications {
QUrl screen();
// The product id a link names ("/products/<id>", up to "/" or "?"); empty without one.
QString productIdOf(const QString &href);
} // namespace notifications

// The notifications page: reads the list, marks all read on the server,
// refreshes the shared unread count, and shows the list as it was before
// the marking.
class NotificationsScreenState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *rows READ rows CONSTANT)
public:
    static inline const QString kNotFound = QStringLiteral("Mahsulot topilmadi (katalog yangilang)");

    explicit NotificationsScreenState(QObject *parent = nullptr);
    ~NotificationsScreenState() override;
    void classBegin() override {}
    void componentComplete() override;

    bool loading() const { return m_loading; }
    RecordListModelBase *rows() { return &m_rows; }
    const RecordListModel<NotificationRow> &notifications() const { return m_rows; }

    Q_INVOKABLE void reload();
    Q_INVOKABLE void open(const QString &href);
    QCoro::Task<> load();
    QCoro::Task<> openHref(QString href);

Q_SIGNALS:
    void changed();

private:
    AppContext *m_ctx = nullptr;
    bool m_loading = true;
    bool m_started = false;
    RecordListModel<NotificationRow> m_rows;
    AliveGuard m_alive;
};

#pragma once

#include "backoffice/records/notification.h"
#include "ui/list_screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>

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
class NotificationsScreenState : public ListScreenState<NotificationRow>
{
    Q_OBJECT
    QML_ELEMENT
public:
    static inline const QString kNotFound = QStringLiteral("Mahsulot topilmadi (katalog yangilang)");

    using ListScreenState::ListScreenState;
    ~NotificationsScreenState() override { endAlive(); }

    const RecordListModel<NotificationRow> &notifications() const { return m_rows; }

    // Not while a load runs: each load marks all read on the server.
    void reload() override;
    Q_INVOKABLE void open(const QString &href);
    QCoro::Task<> load() override;
    QCoro::Task<> openHref(QString href);
};

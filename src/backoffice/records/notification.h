#pragma once

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

// One of the signed-in user's notifications. "type" is "db", "orders",
// "shift", "tasks" or another code; "href" is a link inside the back office.
struct Notification
{
    Q_GADGET
    Q_PROPERTY(QString type MEMBER type CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString href MEMBER href CONSTANT)
    Q_PROPERTY(bool unread READ unread CONSTANT)
public:
    QString type;
    QString label;
    QString href;
    std::optional<bool> read; // none when the server left it out

    // Only an explicit "read": false is unread.
    bool unread() const { return read == false; }

    static std::optional<Notification> fromJson(const QJsonObject &json);
    bool operator==(const Notification &) const = default;
};
Q_DECLARE_METATYPE(Notification)

struct NotificationList
{
    Q_GADGET
    Q_PROPERTY(int unread MEMBER unread)
public:
    QList<Notification> items;
    int unread = 0;
};

/*
 * Passes call signals between the members of a channel and works out which call a polling user
 * should hear about. A call is announced by a chat message of kind CALL whose text is the call id;
 * the signals for that id are kept in a Relay and fetched by polling with "since". A hangup or
 * leave from the message's sender sets callEnded on it, and incomingCallFor then passes it over.
 */
#include "routes.h"
#include "views.h"

#include <QDateTime>
#include <memory>

namespace {
using views::str;

// How long the other members' polls report a call after its message.
constexpr qint64 kRingSecs = 45;

// An object without "members" reads as an empty list, so an empty channel object gives false
// rather than an error.
bool inChannel(const QJsonObject &channel, const QString &userId)
{
    for (const QJsonValue &v : channel.value(QStringLiteral("members")).toArray())
        if (v.toString() == userId)
            return true;
    return false;
}

QJsonObject callChannel(const Organisation &org, const QString &id, const QString &userId)
{
    const QJsonObject channel = org.chatChannels.require(id, QStringLiteral("Suhbat topilmadi"));
    if (!inChannel(channel, userId))
        refuse(404, QStringLiteral("Suhbat topilmadi"));
    return channel;
}

// The signals of every call, in the order they came; createdAt is the
// millisecond of arrival as text, strictly increasing, so "since" is exact.
struct Relay
{
    // Kept in memory, apart from the tables of org; rows are appended as they are stamped, so list
    // order is also createdAt order.
    QList<QJsonObject> rows;
    qint64 lastMs = 0;

    // Takes the clock, or one more than the last stamp if the clock has not moved past it. With
    // lastMs 1000, a signal at 1000 gets 1001, and one after the clock was set back to 900 gets
    // 1002.
    QString stamp(const QDateTime &now)
    {
        lastMs = std::max(lastMs + 1, now.toMSecsSinceEpoch());
        return QString::number(lastMs);
    }
};

// The caller's "hangup" (one-to-one) or "leave" (group) ends the ringing of
// its call message.
void endRinging(Organisation &org, const QString &channelId, const QString &callId, const QString &from)
{
    // The sender must match too, so another member leaving a group call does not stop it ringing
    // for the rest. Each m is a copy, and put is what stores the flag.
    for (QJsonObject m : org.chatMessages.rows())
        if (str(m, "channelId") == channelId && str(m, "kind") == QLatin1String("CALL") &&
            str(m, "text") == callId && str(m, "senderId") == from) {
            m.insert(QStringLiteral("callEnded"), true);
            org.chatMessages.put(m);
        }
}
} // namespace

// The loop does not stop at the first match, so the last matching row wins. With no match the
// result is a JSON null.
QJsonValue incomingCallFor(const Organisation &org, const QString &reader)
{
    const QDateTime now = org.now();
    QJsonValue found;
    for (const QJsonObject &m : org.chatMessages.rows()) {
        if (str(m, "kind") != QLatin1String("CALL") || str(m, "senderId") == reader ||
            m.value(QStringLiteral("callEnded")).toBool())
            continue;
        const QDateTime at = QDateTime::fromString(str(m, "createdAt"), Qt::ISODateWithMs);
        // A call message 45 seconds old is still reported; one 46 seconds old, or stamped a second
        // ahead of now, is not.
        if (!at.isValid() || at.secsTo(now) > kRingSecs || at.secsTo(now) < 0)
            continue;
        const QJsonObject channel = org.chatChannels.get(str(m, "channelId"));
        if (!inChannel(channel, reader))
            continue;
        // Direct channels are stored without "isGroup", which reads as false here; their title is
        // then the caller's name.
        const bool group = channel.value(QStringLiteral("isGroup")).toBool();
        const QJsonValue caller = org.users.get(str(m, "senderId")).value(QStringLiteral("name"));
        found = QJsonObject{{QStringLiteral("messageId"), str(m, "id")},
                            {QStringLiteral("channelId"), str(channel, "id")},
                            {QStringLiteral("callerName"), caller},
                            {QStringLiteral("title"), group ? channel.value(QStringLiteral("name")) : caller},
                            {QStringLiteral("callId"), str(m, "text")},
                            {QStringLiteral("isGroup"), group}};
    }
    return found;
}

void addCallRoutes(RouteContext c)
{
    Organisation &org = c.org;
    DemoRouter &r = c.router;
    // Shared by the two signal handlers, so that one reads what the other stored; it lives as long
    // as they do.
    auto relay = std::make_shared<Relay>();

    // Host candidates suffice between copies on one computer.
    r.add("GET", "/api/turn", [](DemoRequest &) {
        return DemoReply::json(200, {{QStringLiteral("iceServers"), QJsonArray()}});
    });

    r.add("POST", "/api/chat/calls/:id/signal", [&org, relay](DemoRequest &req) {
        const QJsonObject channel = callChannel(org, req.param("id"), req.user.id);
        const Fields f = req.fields();
        const QString callId = f.text(QStringLiteral("callId"));
        const QString type = f.text(QStringLiteral("type"));
        QJsonObject row{{QStringLiteral("id"), org.newId(QStringLiteral("sig"))},
                        {QStringLiteral("channelId"), str(channel, "id")},
                        {QStringLiteral("callId"), callId},
                        {QStringLiteral("createdAt"), relay->stamp(org.now())},
                        {QStringLiteral("type"), type},
                        {QStringLiteral("from"), req.user.id}};
        const auto payload = f.optText(QStringLiteral("payload"));
        // The payload key is present in every row, null when none was sent, whereas "to" is added
        // only for an addressed signal. The reading route tests for the presence of "to" to tell
        // the two sorts apart.
        row.insert(QStringLiteral("payload"), payload ? QJsonValue(*payload) : QJsonValue());
        if (const auto to = f.optText(QStringLiteral("to")))
            row.insert(QStringLiteral("to"), *to);
        relay->rows << row;
        if (type == QLatin1String("hangup") || type == QLatin1String("leave"))
            endRinging(org, str(channel, "id"), callId, req.user.id);
        return DemoReply::data(QJsonObject{{QStringLiteral("id"), str(row, "id")}});
    });

    // The call's signals after "since" meant for the reader, never its own.
    r.add("GET", "/api/chat/calls/:id/signal", [&org, relay](DemoRequest &req) {
        const QJsonObject channel = callChannel(org, req.param("id"), req.user.id);
        const QString callId = req.queryValue(QStringLiteral("callId"));
        const QString sinceText = req.queryValue(QStringLiteral("since"));
        bool hasSince = false;
        // Missing or non-numeric text leaves hasSince false, and the whole history of the call is
        // returned. Otherwise the bound is exclusive: since 1000 skips the signal stamped 1000 and
        // returns 1001, so a client can pass the last createdAt it saw.
        const qint64 since = sinceText.toLongLong(&hasSince);
        QJsonArray data;
        for (const QJsonObject &row : relay->rows) {
            if (str(row, "channelId") != str(channel, "id") || str(row, "callId") != callId ||
                str(row, "from") == req.user.id)
                continue;
            if (row.contains(QStringLiteral("to")) && str(row, "to") != req.user.id)
                continue;
            if (hasSince && str(row, "createdAt").toLongLong() <= since)
                continue;
            // A copy, because the stored row needs its channelId for the filter above on later
            // polls.
            QJsonObject out = row;
            out.remove(QStringLiteral("channelId"));
            data.append(out);
        }
        return DemoReply::data(data);
    });
}

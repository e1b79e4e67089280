/*
 * Serves the chat: device heartbeats and removal, channels, messages, reactions and unread counts.
 * Handlers load rows from the Organisation, check membership through memberChannel or
 * visibleMessage, change a copy and put it back; channelRow and messageRow shape the result for
 * one particular reader. A message counts as unread for a member until listing its channel adds
 * them to readBy. The poll, channel list and message list first run deliverDueScheduled, so that
 * messages which have just fallen due are already in the reply.
 */
#include "routes.h"
#include "views.h"

#include <QDateTime>
#include <algorithm>

// A missing field or a value that is no array gives an empty list, so callers need no check of
// their own. An element that is not a string becomes an empty string but keeps its place.
QStringList stringsOf(const QJsonValue &v)
{
    QStringList out;
    for (const QJsonValue &e : v.toArray())
        out << e.toString();
    return out;
}

// Appends to members in the order given and skips those already there: members [a] with ids [b, a,
// b] becomes [a, b]. The order matters, because a group's ownership later passes to the first
// member left. One bad id refuses the whole request, and the callers store the list only
// afterwards, so no part of it is kept.
void addMemberIds(const Organisation &org, const QJsonArray &ids, QStringList &members)
{
    for (const QJsonValue &v : ids) {
        if (!v.isString())
            refuse(400, QStringLiteral("memberIds: matn bo'lishi kerak"));
        org.users.require(v.toString(), QStringLiteral("Xodim topilmadi"));
        if (!members.contains(v.toString()))
            members << v.toString();
    }
}

namespace {
using views::str;

// Joins user and device, as in "u1/d1", so that two people using the same device have separate
// rows and separate revocations. Both devices and revokedDevices are keyed this way.
QString deviceKey(const QString &userId, const QString &deviceId)
{
    return userId + u'/' + deviceId;
}

QString bearer(const DemoRequest &r)
{
    // Skips the seven characters of "Bearer "; a header no longer than that gives an empty string.
    return QString::fromLatin1(r.header("Authorization").mid(7).trimmed());
}

// A device removed by its owner stays revoked for sessions older than the
// removal; signing in again on it starts afresh.
bool revoked(const Organisation &org, const DemoRequest &r, const QString &deviceId)
{
    // The stored value is the last session number at the time of removal. If that was 5, sessions
    // up to 5 are revoked on this device and session 6 is not. The key includes the device id, so
    // the user's other devices are not affected.
    const auto it = org.revokedDevices.constFind(deviceKey(r.user.id, deviceId));
    return it != org.revokedDevices.constEnd() && org.sessionNumber(bearer(r)) <= *it;
}
// A heartbeat within this long counts as online.
constexpr qint64 kOnlineSecs = 60;

// One device with a recent heartbeat is enough. The answer comes from the devices table and not
// from the user's own lastSeenAt, so removing a device also takes away its share in this.
bool online(const Organisation &org, const QString &userId)
{
    const QDateTime now = org.now();
    for (const QJsonObject &d : org.devices.rows()) {
        if (str(d, "userId") != userId)
            continue;
        const QDateTime seen = QDateTime::fromString(str(d, "lastSeenAt"), Qt::ISODateWithMs);
        // A heartbeat 60 seconds old still counts and one 61 seconds old does not; a time that
        // cannot be parsed is passed over.
        if (seen.isValid() && seen.secsTo(now) <= kOnlineSecs)
            return true;
    }
    return false;
}

bool isMember(const QJsonObject &channel, const QString &userId)
{
    return stringsOf(channel.value(QStringLiteral("members"))).contains(userId);
}

// The channel, or 404 for one the reader is not in.
QJsonObject memberChannel(const Organisation &org, const QString &id, const QString &userId)
{
    const QJsonObject channel = org.chatChannels.require(id, QStringLiteral("Suhbat topilmadi"));
    // Answers exactly as for a channel that does not exist, so an outsider learns nothing from the
    // difference.
    if (!isMember(channel, userId))
        refuse(404, QStringLiteral("Suhbat topilmadi"));
    return channel;
}

// Keeps the order of the table. channelRow takes the last element as the newest message and the
// message route promises oldest first, so both depend on the rows being stored in order of
// arrival.
QList<QJsonObject> channelMessages(const Organisation &org, const QString &channelId)
{
    QList<QJsonObject> out;
    for (const QJsonObject &m : org.chatMessages.rows())
        if (str(m, "channelId") == channelId)
            out << m;
    return out;
}

// The sender's own message is never unread to them, whatever readBy holds.
bool unreadBy(const QJsonObject &m, const QString &userId)
{
    return str(m, "senderId") != userId && !stringsOf(m.value(QStringLiteral("readBy"))).contains(userId);
}

QString preview(const QJsonObject &m)
{
    const QString kind = str(m, "kind");
    // Must come before the text test: the text of a CALL message is the call id, which would
    // otherwise show up as the last line of the chat. For the other kinds a text wins over the
    // label.
    if (kind == QLatin1String("CALL"))
        return QStringLiteral("📞 Qo'ng'iroq");
    if (!str(m, "text").isEmpty())
        return str(m, "text");
    if (kind == QLatin1String("IMAGE"))
        return QStringLiteral("📷 Rasm");
    if (kind == QLatin1String("VOICE"))
        return QStringLiteral("🎤 Ovozli xabar");
    if (kind == QLatin1String("VIDEO") || kind == QLatin1String("VIDEO_NOTE"))
        return QStringLiteral("🎬 Video");
    return {};
}

// Builds one entry of the channel list as the reader sees it. In a direct channel the title and
// picture are those of the other member, so its two members get different rows for the same
// channel.
QJsonObject channelRow(const Organisation &org, const QJsonObject &c, const QString &reader)
{
    const bool group = c.value(QStringLiteral("isGroup")).toBool();
    const QStringList members = stringsOf(c.value(QStringLiteral("members")));
    QJsonObject row{{QStringLiteral("id"), str(c, "id")},
                    {QStringLiteral("isGroup"), group},
                    {QStringLiteral("memberCount"), members.size()}};
    bool anyoneOnline = false;
    for (const QString &m : members)
        if (m != reader && online(org, m))
            anyoneOnline = true;
    if (group) {
        row.insert(QStringLiteral("title"), c.value(QStringLiteral("name")));
        row.insert(QStringLiteral("avatarUrl"), QJsonValue::Null);
    } else {
        QString other;
        for (const QString &m : members)
            if (m != reader)
                other = m;
        const QJsonObject u = org.users.get(other);
        row.insert(QStringLiteral("title"), u.value(QStringLiteral("name")));
        // A missing field yields an undefined value, and inserting that into a QJsonObject leaves
        // the key out; an explicit null keeps the key in the reply.
        row.insert(QStringLiteral("avatarUrl"), u.contains(QStringLiteral("avatarUrl"))
                                                    ? u.value(QStringLiteral("avatarUrl"))
                                                    : QJsonValue(QJsonValue::Null));
    }
    row.insert(QStringLiteral("online"), anyoneOnline);
    const QList<QJsonObject> msgs = channelMessages(org, str(c, "id"));
    int unread = 0;
    for (const QJsonObject &m : msgs)
        if (unreadBy(m, reader))
            ++unread;
    row.insert(QStringLiteral("lastText"), msgs.isEmpty() ? QString() : preview(msgs.last()));
    // A channel without messages falls back to its creation time, so a new one still has a lastAt
    // to be sorted by.
    row.insert(QStringLiteral("lastAt"), msgs.isEmpty() ? c.value(QStringLiteral("createdAt"))
                                                        : msgs.last().value(QStringLiteral("createdAt")));
    row.insert(QStringLiteral("unread"), unread);
    return row;
}

// Turns a stored message into what one reader gets. Reactions are stored as emoji to user ids and
// sent as totals: a thumbs-up held by [u1, u2] becomes count 2, with "mine" true for u1 and false
// for u3. The readBy list is not passed on.
QJsonObject messageRow(const Organisation &org, const QJsonObject &m, const QString &reader)
{
    const QJsonObject sender = org.users.get(str(m, "senderId"));
    QJsonArray reactions;
    const QJsonObject byEmoji = m.value(QStringLiteral("reactions")).toObject();
    for (auto it = byEmoji.begin(); it != byEmoji.end(); ++it) {
        const QStringList who = stringsOf(it.value());
        if (!who.isEmpty())
            reactions.append(QJsonObject{{QStringLiteral("emoji"), it.key()},
                                         {QStringLiteral("count"), who.size()},
                                         {QStringLiteral("mine"), who.contains(reader)}});
    }
    QJsonObject row{{QStringLiteral("id"), str(m, "id")},
                    {QStringLiteral("senderId"), str(m, "senderId")},
                    {QStringLiteral("senderName"), sender.value(QStringLiteral("name"))},
                    {QStringLiteral("senderAvatarUrl"), sender.contains(QStringLiteral("avatarUrl"))
                                                            ? sender.value(QStringLiteral("avatarUrl"))
                                                            : QJsonValue(QJsonValue::Null)},
                    {QStringLiteral("text"), str(m, "text")},
                    {QStringLiteral("kind"), str(m, "kind")},
                    {QStringLiteral("attachmentUrl"), m.value(QStringLiteral("attachmentUrl"))},
                    {QStringLiteral("attachmentType"), m.value(QStringLiteral("attachmentType"))},
                    {QStringLiteral("mine"), str(m, "senderId") == reader},
                    {QStringLiteral("createdAt"), str(m, "createdAt")},
                    {QStringLiteral("reactions"), reactions}};
    if (m.contains(QStringLiteral("durationMs")))
        row.insert(QStringLiteral("durationMs"), m.value(QStringLiteral("durationMs")));
    // Undefined values did not make it into the row above, so the two attachment keys are added
    // back as null and are there for plain text messages too. durationMs, by contrast, is left out
    // when the message has none.
    for (const char *k : {"attachmentUrl", "attachmentType"})
        if (row.value(QLatin1String(k)).isUndefined())
            row.insert(QLatin1String(k), QJsonValue::Null);
    return row;
}

// Counts only in channels the reader belongs to now, so unread messages of a group they have left
// drop out of the total. It uses the same unreadBy test as channelRow, which keeps the total equal
// to the sum of the per-channel counts.
int unreadTotal(const Organisation &org, const QString &reader)
{
    int total = 0;
    for (const QJsonObject &c : org.chatChannels.rows())
        if (isMember(c, reader))
            for (const QJsonObject &m : channelMessages(org, str(c, "id")))
                if (unreadBy(m, reader))
                    ++total;
    return total;
}

// The message, or 404 when the reader cannot see it.
QJsonObject visibleMessage(const Organisation &org, const QString &id, const QString &reader)
{
    const QJsonObject m = org.chatMessages.require(id, QStringLiteral("Xabar topilmadi"));
    // Called for its refusal alone; the channel itself is not needed.
    memberChannel(org, str(m, "channelId"), reader);
    return m;
}

// The kinds a client may post. A kind added here also needs a label in preview, or a message of
// that kind without text gives an empty last line.
const QStringList kKinds{QStringLiteral("TEXT"),  QStringLiteral("CALL"),  QStringLiteral("IMAGE"),
                         QStringLiteral("VIDEO"), QStringLiteral("VOICE"), QStringLiteral("VIDEO_NOTE")};
} // namespace

// The handlers keep a reference to org after this function has returned, so the Organisation must
// outlive the router.
void addChatRoutes(RouteContext c)
{
    Organisation &org = c.org;
    DemoRouter &r = c.router;

    r.add("POST", "/api/chat/heartbeat", [&org](DemoRequest &req) {
        const Fields f = req.fields();
        const QString id = f.text(QStringLiteral("deviceId"));
        const QString name = f.optText(QStringLiteral("name")).value_or(QString());
        const QString platform = f.optText(QStringLiteral("platform")).value_or(QString());
        // Tested before anything is written, so a removed device cannot put itself back in the
        // list. The client learns of it from "ok" being false, as the status is still 200.
        if (revoked(org, req, id))
            return DemoReply::json(200, {{QStringLiteral("ok"), false}});
        // Reached only when no removal is recorded or this session is newer than it, so a leftover
        // entry can go.
        org.revokedDevices.remove(deviceKey(req.user.id, id));
        QJsonObject user = org.users.get(req.user.id);
        user.insert(QStringLiteral("lastSeenAt"), org.nowIso());
        org.users.put(user);
        // The same id on each heartbeat, so a repeat renews the device's row instead of adding
        // another.
        org.devices.put(QJsonObject{{QStringLiteral("id"), deviceKey(req.user.id, id)},
                                    {QStringLiteral("deviceId"), id},
                                    {QStringLiteral("userId"), req.user.id},
                                    {QStringLiteral("name"), name},
                                    {QStringLiteral("platform"), platform},
                                    {QStringLiteral("lastSeenAt"), org.nowIso()}});
        // Runs on each accepted heartbeat, not just the first one after an absence. Items that
        // were sent have left chatScheduled, so they are not sent again.
        deliverOnArrival(org, req.user.id);
        return DemoReply::json(200, {{QStringLiteral("ok"), true}});
    });

    r.add("GET", "/api/devices", [&org](DemoRequest &req) {
        const QString current = req.queryValue(QStringLiteral("deviceId"));
        QJsonArray data;
        for (const QJsonObject &d : org.devices.rows())
            if (str(d, "userId") == req.user.id)
                data.append(
                    QJsonObject{{QStringLiteral("id"), str(d, "deviceId")},
                                {QStringLiteral("name"), d.value(QStringLiteral("name"))},
                                {QStringLiteral("platform"), d.value(QStringLiteral("platform"))},
                                {QStringLiteral("current"), str(d, "deviceId") == current},
                                {QStringLiteral("lastSeenAt"), d.value(QStringLiteral("lastSeenAt"))}});
        return DemoReply::data(data);
    });

    r.add("DELETE", "/api/devices/:id", [&org](DemoRequest &req) {
        // The key is built from the caller's own id, so another user's device is simply not found.
        const QString key = deviceKey(req.user.id, req.param("id"));
        org.devices.require(key, QStringLiteral("Qurilma topilmadi"));
        org.devices.remove(key);
        // Sets the limit that revoked compares with: sessions numbered up to now are shut out on
        // this device, later ones are let in.
        org.revokedDevices.insert(key, org.lastSessionNumber());
        return DemoReply::data(QJsonObject{{QStringLiteral("id"), req.param("id")}});
    });

    r.add("GET", "/api/chat/poll", [&org](DemoRequest &req) {
        // Has to precede the count, or a message that is due now would be missing from "unread"
        // until the next poll.
        deliverDueScheduled(org);
        return DemoReply::data(QJsonObject{
            {QStringLiteral("unread"), unreadTotal(org, req.user.id)},
            {QStringLiteral("deviceRevoked"), revoked(org, req, req.queryValue(QStringLiteral("deviceId")))},
            {QStringLiteral("incomingCall"), incomingCallFor(org, req.user.id)}});
    });

    r.add("GET", "/api/chat/users", [&org](DemoRequest &req) {
        QJsonArray data;
        for (const QJsonObject &u : org.users.rows())
            if (str(u, "id") != req.user.id) {
                QJsonObject row = views::user(u);
                row.insert(QStringLiteral("online"), online(org, str(u, "id")));
                data.append(row);
            }
        return DemoReply::data(data);
    });

    // The reader's channels, the latest conversation first.
    r.add("GET", "/api/chat/channels", [&org](DemoRequest &req) {
        deliverDueScheduled(org);
        QList<QJsonObject> rows;
        for (const QJsonObject &c : org.chatChannels.rows())
            if (isMember(c, req.user.id))
                rows << channelRow(org, c, req.user.id);
        // The times are compared as text, which matches time order only while they are all written
        // in one ISO format and one zone. The stable sort keeps channels with equal times in table
        // order.
        std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return str(a, "lastAt") > str(b, "lastAt");
        });
        QJsonArray data;
        for (const QJsonObject &row : rows)
            data.append(row);
        return DemoReply::data(data);
    });

    // Opens the direct channel with a colleague ({"userId"}) or makes a
    // group of the named members and the creator ({"name", "memberIds"}).
    r.add("POST", "/api/chat/channels", [&org](DemoRequest &req) {
        const Fields f = req.fields();
        const QString me = req.user.id;
        // The presence of "userId" alone picks the direct branch; a name or memberIds sent with it
        // is not read.
        if (f.has(QStringLiteral("userId"))) {
            const QString other = f.text(QStringLiteral("userId"));
            org.users.require(other, QStringLiteral("Xodim topilmadi"));
            if (other == me)
                refuse(400, QStringLiteral("O'zingiz bilan suhbat ochib bo'lmaydi"));
            // Opening the same conversation again, from either side, returns the existing id
            // instead of making a second channel. The isGroup test keeps a group of just these two
            // people from being taken for their direct channel.
            for (const QJsonObject &c : org.chatChannels.rows()) {
                const QStringList members = stringsOf(c.value(QStringLiteral("members")));
                if (!c.value(QStringLiteral("isGroup")).toBool() && members.size() == 2 &&
                    members.contains(me) && members.contains(other))
                    return DemoReply::data(QJsonObject{{QStringLiteral("id"), str(c, "id")}});
            }
            const QString id = org.newId(QStringLiteral("ch"));
            // Neither isGroup nor ownerId is stored; the code that reads channels takes a missing
            // isGroup as false.
            org.chatChannels.put(
                QJsonObject{{QStringLiteral("id"), id},
                            {QStringLiteral("members"), QJsonArray::fromStringList({me, other})},
                            {QStringLiteral("createdAt"), org.nowIso()}});
            return DemoReply::data(QJsonObject{{QStringLiteral("id"), id}});
        }
        const QString name = f.text(QStringLiteral("name"));
        // The creator comes first, which also makes them the longest-standing member.
        QStringList members{me};
        addMemberIds(org, f.list(QStringLiteral("memberIds")), members);
        // Catches an empty list as well as one naming only the creator, since addMemberIds drops
        // the repeated id.
        if (members.size() < 2)
            refuse(400, QStringLiteral("Guruhga kamida bitta xodim qo'shing"));
        const QString id = org.newId(QStringLiteral("ch"));
        org.chatChannels.put(QJsonObject{{QStringLiteral("id"), id},
                                         {QStringLiteral("name"), name},
                                         {QStringLiteral("isGroup"), true},
                                         {QStringLiteral("ownerId"), me},
                                         {QStringLiteral("members"), QJsonArray::fromStringList(members)},
                                         {QStringLiteral("createdAt"), org.nowIso()}});
        return DemoReply::data(QJsonObject{{QStringLiteral("id"), id}});
    });

    // The channel's messages, oldest first; reading them marks them read.
    r.add("GET", "/api/chat/channels/:id/messages", [&org](DemoRequest &req) {
        deliverDueScheduled(org);
        const QJsonObject channel = memberChannel(org, req.param("id"), req.user.id);
        QJsonArray data;
        // A copy is changed, because the list is only a snapshot and put is what stores the mark.
        // Messages the reader already has in readBy are not written again.
        for (QJsonObject m : channelMessages(org, str(channel, "id"))) {
            data.append(messageRow(org, m, req.user.id));
            QStringList readBy = stringsOf(m.value(QStringLiteral("readBy")));
            if (!readBy.contains(req.user.id)) {
                readBy << req.user.id;
                m.insert(QStringLiteral("readBy"), QJsonArray::fromStringList(readBy));
                org.chatMessages.put(m);
            }
        }
        return DemoReply::data(data);
    });

    r.add("POST", "/api/chat/channels/:id/messages", [&org](DemoRequest &req) {
        const QJsonObject channel = memberChannel(org, req.param("id"), req.user.id);
        const Fields f = req.fields();
        const QString kind = f.optText(QStringLiteral("kind")).value_or(QStringLiteral("TEXT"));
        if (!kKinds.contains(kind))
            refuse(400, QStringLiteral("kind: noma'lum tur"));
        const QString text = f.optText(QStringLiteral("text")).value_or(QString());
        const std::optional<QString> url = f.optText(QStringLiteral("attachmentUrl"));
        // A text of nothing but spaces counts as empty, yet an attachment may go without text. The
        // stored text is not trimmed.
        if (text.trimmed().isEmpty() && !url)
            refuse(400, QStringLiteral("Xabar bo'sh"));
        // Posting with kind CALL and the call id as text is what makes incomingCallFor report a
        // call to the other members. The sender starts out in readBy.
        QJsonObject m{{QStringLiteral("id"), org.newId(QStringLiteral("msg"))},
                      {QStringLiteral("channelId"), str(channel, "id")},
                      {QStringLiteral("senderId"), req.user.id},
                      {QStringLiteral("text"), text},
                      {QStringLiteral("kind"), kind},
                      {QStringLiteral("createdAt"), org.nowIso()},
                      {QStringLiteral("readBy"), QJsonArray::fromStringList({req.user.id})},
                      {QStringLiteral("reactions"), QJsonObject()}};
        if (url)
            m.insert(QStringLiteral("attachmentUrl"), *url);
        if (const auto type = f.optText(QStringLiteral("attachmentType")))
            m.insert(QStringLiteral("attachmentType"), *type);
        if (const auto ms = f.optNumber(QStringLiteral("durationMs")))
            m.insert(QStringLiteral("durationMs"), qint64(*ms));
        org.chatMessages.put(m);
        return DemoReply::data(messageRow(org, m, req.user.id));
    });

    // Sets the reader's reaction, or takes it back when it is there.
    r.add("POST", "/api/chat/messages/:id/react", [&org](DemoRequest &req) {
        QJsonObject m = visibleMessage(org, req.param("id"), req.user.id);
        const Fields f = req.fields();
        const QString emoji = f.text(QStringLiteral("emoji"));
        QJsonObject reactions = m.value(QStringLiteral("reactions")).toObject();
        QStringList who = stringsOf(reactions.value(emoji));
        // Toggles within one emoji only, so a user may hold several different reactions on a
        // message. With [u1, u2], a repeat by u1 leaves [u2]; a repeat by u2 then empties the list
        // and the emoji's key is removed.
        if (who.contains(req.user.id))
            who.removeAll(req.user.id);
        else
            who << req.user.id;
        if (who.isEmpty())
            reactions.remove(emoji);
        else
            reactions.insert(emoji, QJsonArray::fromStringList(who));
        m.insert(QStringLiteral("reactions"), reactions);
        org.chatMessages.put(m);
        return DemoReply::data(messageRow(org, m, req.user.id));
    });

    // Only the sender deletes a message.
    r.add("DELETE", "/api/chat/messages/:id", [&org](DemoRequest &req) {
        const QJsonObject m = visibleMessage(org, req.param("id"), req.user.id);
        // The 403 is reached only by members of the channel; visibleMessage has already answered
        // anyone else with 404.
        if (str(m, "senderId") != req.user.id)
            refuse(403, QStringLiteral("Faqat o'z xabaringizni o'chira olasiz"));
        org.chatMessages.remove(str(m, "id"));
        return DemoReply::data(QJsonObject{{QStringLiteral("id"), str(m, "id")}});
    });
}

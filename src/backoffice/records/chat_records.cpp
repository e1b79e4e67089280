/*
 * Turns chat JSON objects into records. Each fromJson opens a FieldReader over its object, reads
 * the fields through it and asks ok() at the end, so the reader gathers failures while the fields
 * are taken in turn. A record is handed out only after that check. Nested records have readers of
 * their own, and the parent decides what their failure means: an unreadable reaction list or call
 * refuses the message or poll, while an unreadable member is merely dropped.
 */
#include "backoffice/records/chat_records.h"

#include "backoffice/strict_json.h"

namespace {
// A text key read or kept at its default; another kind spoils the reader.
void readText(FieldReader &r, const QString &key, QString &into)
{
    // None comes back both for an absent key and for one of another kind; only ok() tells the
    // caller which it was.
    if (const auto v = r.text(key))
        into = *v;
}

// The same for a flag: the default is whatever the record held before the call.
void readFlag(FieldReader &r, const QString &key, bool &into)
{
    if (const auto v = r.flag(key))
        into = *v;
}
} // namespace

std::optional<ChatUser> ChatUser::fromJson(const QJsonObject &json)
{
    FieldReader r(json);
    ChatUser u;
    // A missing id does not stop the reading here; it shows in ok() below.
    u.id = r.requiredText(QStringLiteral("id"));
    readText(r, QStringLiteral("name"), u.name);
    readFlag(r, QStringLiteral("online"), u.online);
    // The role is not kept. It is read only so that a value of another kind refuses the user.
    r.text(QStringLiteral("role"));
    if (!r.ok())
        return std::nullopt;
    return u;
}

std::optional<ChatChannelSummary> ChatChannelSummary::fromJson(const QJsonObject &json)
{
    FieldReader r(json);
    ChatChannelSummary c;
    c.id = r.requiredText(QStringLiteral("id"));
    readFlag(r, QStringLiteral("isGroup"), c.isGroup);
    readText(r, QStringLiteral("title"), c.title);
    c.avatarUrl = r.text(QStringLiteral("avatarUrl"));
    readFlag(r, QStringLiteral("online"), c.online);
    readText(r, QStringLiteral("lastText"), c.lastText);
    c.unread = r.exactInteger(QStringLiteral("unread")).value_or(0);
    // Neither the member count nor the last time is kept; both calls are here for their check
    // alone, so removing them would let more replies through.
    r.exactInteger(QStringLiteral("memberCount"));
    r.text(QStringLiteral("lastAt"));
    if (!r.ok())
        return std::nullopt;
    return c;
}

std::optional<MsgReaction> MsgReaction::fromJson(const QJsonObject &json)
{
    FieldReader r(json);
    MsgReaction m;
    readText(r, QStringLiteral("emoji"), m.emoji);
    // A reaction without a count is kept, at 0.
    m.count = r.integer(QStringLiteral("count")).value_or(0);
    readFlag(r, QStringLiteral("mine"), m.mine);
    if (!r.ok())
        return std::nullopt;
    return m;
}

std::optional<ChatMsg> ChatMsg::fromJson(const QJsonObject &json)
{
    FieldReader r(json);
    ChatMsg m;
    m.id = r.requiredText(QStringLiteral("id"));
    readText(r, QStringLiteral("senderName"), m.senderName);
    // Stays unset when absent, unlike senderName, which falls back to its default.
    m.senderAvatarUrl = r.text(QStringLiteral("senderAvatarUrl"));
    readText(r, QStringLiteral("text"), m.text);
    readText(r, QStringLiteral("kind"), m.kind);
    m.attachmentUrl = r.text(QStringLiteral("attachmentUrl"));
    m.durationMs = r.integer(QStringLiteral("durationMs"));
    readFlag(r, QStringLiteral("mine"), m.mine);
    readText(r, QStringLiteral("createdAt"), m.createdAt);
    // Checked but not kept, like the attachment type.
    r.text(QStringLiteral("senderId"));
    r.text(QStringLiteral("attachmentType"));
    if (const auto list = r.list(QStringLiteral("reactions"))) {
        // Reactions are all or nothing: a list that cannot be read refuses the message instead of
        // showing it with some missing. Without the key the message keeps its default reactions.
        const auto reactions = readRecordsOpt<MsgReaction>(*list);
        if (!reactions)
            return std::nullopt;
        m.reactions = *reactions;
    }
    if (!r.ok())
        return std::nullopt;
    return m;
}

std::optional<IncomingCall> IncomingCall::fromJson(const QJsonObject &json)
{
    FieldReader r(json);
    IncomingCall c;
    // Both ids are required; the caller's name, title and call id may be absent.
    c.messageId = r.requiredText(QStringLiteral("messageId"));
    c.channelId = r.requiredText(QStringLiteral("channelId"));
    readText(r, QStringLiteral("callerName"), c.callerName);
    readText(r, QStringLiteral("title"), c.title);
    readText(r, QStringLiteral("callId"), c.callId);
    readFlag(r, QStringLiteral("isGroup"), c.isGroup);
    r.text(QStringLiteral("url"));
    if (!r.ok())
        return std::nullopt;
    return c;
}

std::optional<ChatPoll> ChatPoll::fromJson(const QJsonObject &json)
{
    FieldReader r(json);
    ChatPoll p;
    p.unread = r.exactInteger(QStringLiteral("unread")).value_or(0);
    readFlag(r, QStringLiteral("deviceRevoked"), p.deviceRevoked);
    // Only an object is a call; anything else means none is ringing.
    const QJsonValue call = r.value(QStringLiteral("incomingCall"));
    // The kind is tested here because the value is fetched raw, without the check that text() or
    // flag() makes.
    if (call.isObject()) {
        // A call that is there but unreadable refuses the whole poll, so that it does not pass for
        // no call.
        p.call = IncomingCall::fromJson(call.toObject());
        if (!p.call)
            return std::nullopt;
    }
    if (!r.ok())
        return std::nullopt;
    return p;
}

std::optional<ChatMember> ChatMember::fromJson(const QJsonObject &json)
{
    FieldReader r(json);
    ChatMember m;
    m.userId = r.requiredText(QStringLiteral("userId"));
    m.name = r.text(QStringLiteral("name"));
    readFlag(r, QStringLiteral("isOwner"), m.isOwner);
    if (!r.ok())
        return std::nullopt;
    return m;
}

std::optional<ChatChannelInfo> ChatChannelInfo::fromJson(const QJsonObject &json)
{
    FieldReader r(json);
    ChatChannelInfo info;
    readText(r, QStringLiteral("name"), info.name);
    readFlag(r, QStringLiteral("isOwner"), info.isOwner);
    // A member that cannot be read (no "userId") is left out; the others stay.
    if (const auto list = r.list(QStringLiteral("members"))) {
        for (const QJsonValue &v : *list) {
            if (!v.isObject())
                continue;
            // The member is read by its own reader, so its failure does not reach r.ok() below.
            if (auto member = ChatMember::fromJson(v.toObject()))
                info.members.append(std::move(*member));
        }
    }
    // The channel's own fields are still strict: a name of another kind refuses the info even when
    // its members were read.
    if (!r.ok())
        return std::nullopt;
    return info;
}

std::optional<ChatScheduledItem> ChatScheduledItem::fromJson(const QJsonObject &json)
{
    FieldReader r(json);
    ChatScheduledItem s;
    s.id = r.requiredText(QStringLiteral("id"));
    // Only the id is required: an item without text or time is kept with both unset.
    s.text = r.text(QStringLiteral("text"));
    s.scheduledFor = r.text(QStringLiteral("scheduledFor"));
    readFlag(r, QStringLiteral("sendWhenOnline"), s.sendWhenOnline);
    if (!r.ok())
        return std::nullopt;
    return s;
}

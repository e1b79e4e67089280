#pragma once

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

// The chat's records as the chat screens, the poller and the call start
// share them. Each reader refuses the whole object when a key holds a value
// of another kind; absent or null keys give the defaults below.

// The heart a like sends and a reaction without an emoji shows.
inline const QString kChatHeart = QStringLiteral("\u2764\uFE0F");

// A member of staff who can be chatted with.
struct ChatUser
{
    QString id;
    QString name = QStringLiteral("—");
    bool online = false;

    static std::optional<ChatUser> fromJson(const QJsonObject &json);
    bool operator==(const ChatUser &) const = default;
};
Q_DECLARE_METATYPE(ChatUser)

// One row of the channel list.
struct ChatChannelSummary
{
    QString id;
    bool isGroup = false;
    QString title = QStringLiteral("—");
    std::optional<QString> avatarUrl; // relative media path or absolute URL
    bool online = false;
    QString lastText;
    qint64 unread = 0;

    static std::optional<ChatChannelSummary> fromJson(const QJsonObject &json);
    bool operator==(const ChatChannelSummary &) const = default;
};
Q_DECLARE_METATYPE(ChatChannelSummary)

// The summary of one emoji on one message.
struct MsgReaction
{
    QString emoji = kChatHeart;
    qint64 count = 0;
    bool mine = false; // the signed-in user is among those who reacted

    static std::optional<MsgReaction> fromJson(const QJsonObject &json);
    bool operator==(const MsgReaction &) const = default;
};

// One message of a channel.
struct ChatMsg
{
    QString id;
    QString senderName = QStringLiteral("—");
    std::optional<QString> senderAvatarUrl;
    QString text; // the call id of a call message, the caption of media
    QString kind = QStringLiteral("TEXT");
    std::optional<QString> attachmentUrl;
    std::optional<qint64> durationMs;
    bool mine = false;
    QString createdAt; // ISO-8601 as the server wrote it
    QList<MsgReaction> reactions;

    static std::optional<ChatMsg> fromJson(const QJsonObject &json);
    bool operator==(const ChatMsg &) const = default;
};
Q_DECLARE_METATYPE(ChatMsg)

// A call ringing for this user.
struct IncomingCall
{
    QString messageId; // the call message; a call rings once per message
    QString channelId;
    QString callerName = QStringLiteral("—");
    QString title = QStringLiteral("—");
    QString callId;
    bool isGroup = false;

    bool isVideo() const { return callId.startsWith(QLatin1String("video:")); }

    static std::optional<IncomingCall> fromJson(const QJsonObject &json);
    bool operator==(const IncomingCall &) const = default;
};

// One answer of the chat poll.
struct ChatPoll
{
    std::optional<IncomingCall> call;
    bool deviceRevoked = false;
    qint64 unread = 0; // over all channels

    static std::optional<ChatPoll> fromJson(const QJsonObject &json);
    bool operator==(const ChatPoll &) const = default;
};

// Where an uploaded chat file lives.
struct ChatUpload
{
    QString mediaType;
    QString url;
    bool operator==(const ChatUpload &) const = default;
};

// One member of a group as the group sheet lists it.
struct ChatMember
{
    QString userId;
    std::optional<QString> name; // none when absent or null
    bool isOwner = false;

    // The name, or "—" without one.
    QString shownName() const { return name.value_or(QStringLiteral("—")); }

    static std::optional<ChatMember> fromJson(const QJsonObject &json);
    bool operator==(const ChatMember &) const = default;
};

// A group's name, its members in the server's order (one that cannot be read
// left out) and whether the signed-in user owns it.
struct ChatChannelInfo
{
    QString name;
    bool isOwner = false;
    QList<ChatMember> members;

    static std::optional<ChatChannelInfo> fromJson(const QJsonObject &json);
    bool operator==(const ChatChannelInfo &) const = default;
};

// A message the server holds back until its time or until the other side is
// online.
struct ChatScheduledItem
{
    QString id;
    std::optional<QString> text;
    std::optional<QString> scheduledFor; // ISO-8601 as the server wrote it
    bool sendWhenOnline = false;

    static std::optional<ChatScheduledItem> fromJson(const QJsonObject &json);
    bool operator==(const ChatScheduledItem &) const = default;
};

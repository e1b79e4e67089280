#pragma once

#include "backoffice/action_key.h"
#include "backoffice/records/chat_records.h"
#include "backoffice/repository_frame.h"
#include "backoffice/strict_json.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>
#include <optional>

class AppContext;

// A media message that points at an uploaded file.
struct ChatMediaMessage
{
    QString attachmentType;
    QString attachmentUrl;
    std::optional<qint64> durationMs; // left out when none
    QString kind;
    std::optional<QString> text; // left out when none
};

// The client of the back office's chat, call-signal and ICE-server
// endpoints (the heartbeat and the device list live in DeviceRepository).
// No operation throws. Reads parse whatever body arrives, whatever its
// status, and tell a failure (none) from an empty answer; writes count as
// done only on exactly 200, except that opening a direct channel and
// creating a group give the channel id whenever the reply carries one.
class ChatRepository : public QObject
{
    Q_OBJECT
public:
    explicit ChatRepository(AppContext &ctx);

    template <typename T> using Read = std::optional<QList<T>>;

    QCoro::Task<Read<ChatUser>> users();
    QCoro::Task<Read<ChatChannelSummary>> channels();
    // In the server's order, oldest first.
    QCoro::Task<Read<ChatMsg>> messages(QString channelId);
    QCoro::Task<std::optional<ChatChannelInfo>> channelInfo(QString channelId);
    // None when the list failed or one row could not be read.
    QCoro::Task<Read<ChatScheduledItem>> loadScheduled(QString channelId);
    // None when the poll failed or could not be read.
    QCoro::Task<std::optional<ChatPoll>> poll();
    // The list the server gives, or one public STUN server.
    QCoro::Task<QList<QJsonObject>> iceServers();
    QCoro::Task<QList<QJsonObject>> getSignals(QString channelId, QString callId,
                                               std::optional<QString> since);

    QCoro::Task<std::optional<QString>> openDm(QString userId, ActionKey key);
    QCoro::Task<std::optional<QString>> createGroup(QString name, QStringList memberIds, ActionKey key);
    QCoro::Task<bool> send(QString channelId, QString text, QString kind, ActionKey key);
    QCoro::Task<bool> sendMedia(QString channelId, ChatMediaMessage message, ActionKey key);
    // Sends the file with the caller's content type; none, before anything
    // is sent, for a type that is not one.
    QCoro::Task<std::optional<ChatUpload>> uploadChatMedia(QString channelId, QString path, QString mimeType,
                                                           ActionKey key);
    QCoro::Task<bool> scheduleMessage(QString channelId, std::optional<QString> scheduledFor,
                                      bool sendWhenOnline, QString text, ActionKey key);
    QCoro::Task<bool> cancelScheduled(QString id, ActionKey key);
    QCoro::Task<bool> reactMessage(QString messageId, QString emoji, ActionKey key);
    QCoro::Task<bool> deleteMessage(QString messageId, ActionKey key);
    QCoro::Task<bool> renameGroup(QString channelId, QString name, ActionKey key);
    QCoro::Task<bool> addMembers(QString channelId, QStringList memberIds, ActionKey key);
    QCoro::Task<bool> leaveGroup(QString channelId, ActionKey key);
    // The payload is a JSON document already written as text; the reply is not read.
    QCoro::Task<> postSignal(QString channelId, QString callId, QString type, std::optional<QString> payload,
                             std::optional<QString> to, ActionKey key);

    // The ICE servers used when the server names none.
    static QList<QJsonObject> stunFallback();
    // "type/subtype" made of token characters.
    static bool validMimeType(const QString &mimeType);

private:
    QCoro::Task<std::optional<QString>> createdChannel(OrderedJson body, ActionKey key);

    AppContext &m_ctx;
    RepositoryFrame m_frame;
};

// What the chat's reads make of their replies, each apart from its request.
namespace replies {
// The "data" list of any reply read as records: absent or null is an empty
// answer only on 200; a failure, a body that is not an object, another kind
// or one unreadable row is none.
template <typename T> std::optional<QList<T>> chatList(const Reply &reply)
{
    if (reply.failed || !reply.isObject())
        return std::nullopt;
    const QJsonValue d = reply.object().value(QStringLiteral("data"));
    if (d.isNull() || d.isUndefined()) {
        if (reply.status == 200)
            return QList<T>();
        return std::nullopt;
    }
    if (!d.isArray())
        return std::nullopt;
    return readRecordsOpt<T>(d.toArray());
}
// "data" as a group's facts or a poll's answer, whatever the status; none
// when it is no object or cannot be read.
std::optional<ChatChannelInfo> chatChannelInfo(const Reply &reply);
std::optional<ChatPoll> chatPoll(const Reply &reply);
// The top-level "iceServers" list of objects, or the fallback.
QList<QJsonObject> iceServers(const Reply &reply);
// The "data" list of objects; empty when it is anything else.
QList<QJsonObject> dataObjects(const Reply &reply);
// The id of the channel found or made, whatever the status; none unless a text.
std::optional<QString> createdChannel(const Reply &reply);
// An upload's top-level "url" and "mediaType" ("file" when absent); none
// unless a 200 with a text url.
std::optional<ChatUpload> chatUpload(const Reply &reply);
} // namespace replies

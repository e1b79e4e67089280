/*
 * Turns chat, call-signal and upload operations into HTTP requests sent through one shared frame,
 * and their replies into records, ids or a yes or no. A read awaits its reply and gives it to a
 * function in the replies namespace, which holds the parsing apart from the request. Yes-or-no
 * writes build an ordered body and leave the verdict to one shared helper. The caller's action key
 * goes along with each write unchanged. Sending media takes two calls: the upload yields a url and
 * a media type, and the message then refers to them.
 */
#include "backoffice/chat_repository.h"

#include "backoffice/strict_json.h"
#include "backoffice/upload_files.h"
#include "core/app_context.h"
#include "core/device_info.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QRegularExpression>

namespace {
// A GET here lists the channels, a POST opens or creates one, and channelPath builds the address
// of a single channel from it.
const QString kChannels = QStringLiteral("/api/chat/channels");

// The id passes through seg before it joins the path, as do the other ids this client places in a
// path.
QString channelPath(const QString &channelId)
{
    return kChannels + u'/' + RepositoryFrame::seg(channelId);
}

// A list of maps passed on unchanged; anything else is empty.
QList<QJsonObject> objectsOf(const QJsonValue &value)
{
    QList<QJsonObject> out;
    if (!value.isArray())
        return out;
    for (const QJsonValue &v : value.toArray()) {
        // One element of another kind empties the whole result: [{"a":1}, 5] gives no objects, not
        // one. iceServers relies on this to notice a damaged list.
        if (!v.isObject())
            return {};
        out.append(v.toObject());
    }
    return out;
}

// A write is done only on exactly 200.
bool answered200(const Reply &reply)
{
    // Other success codes count as not done too, so a 201 or a 204 gives false.
    return !reply.failed && reply.status == 200;
}

// The write's reply, judged as above.
QCoro::Task<bool> done200(QCoro::Task<Reply> request)
{
    // A task can only be moved, not copied. Taking it by value keeps the request in this
    // coroutine's frame until the reply is there.
    const Reply reply = co_await std::move(request);
    co_return answered200(reply);
}

} // namespace

QList<QJsonObject> replies::dataObjects(const Reply &reply)
{
    if (reply.failed || !reply.isObject())
        return {};
    // A missing "data" arrives as an undefined value, which objectsOf turns into an empty list.
    // Callers therefore can't tell a failed read from one that found nothing.
    return objectsOf(reply.object().value(QStringLiteral("data")));
}

std::optional<ChatChannelInfo> replies::chatChannelInfo(const Reply &reply)
{
    if (reply.failed || !reply.isObject())
        return std::nullopt;
    const QJsonValue d = reply.object().value(QStringLiteral("data"));
    // Covers a missing key as well: value() then gives undefined, which is no object.
    if (!d.isObject())
        return std::nullopt;
    return ChatChannelInfo::fromJson(d.toObject());
}

std::optional<ChatPoll> replies::chatPoll(const Reply &reply)
{
    if (reply.failed || !reply.isObject())
        return std::nullopt;
    const QJsonValue d = reply.object().value(QStringLiteral("data"));
    if (!d.isObject())
        return std::nullopt;
    // The status plays no part, so an error reply that carries a "data" object is still read as a
    // poll.
    return ChatPoll::fromJson(d.toObject());
}

QList<QJsonObject> replies::iceServers(const Reply &reply)
{
    if (reply.failed || !reply.isObject())
        return ChatRepository::stunFallback();
    const QJsonValue servers = reply.object().value(QStringLiteral("iceServers"));
    if (!servers.isArray())
        return ChatRepository::stunFallback();
    const QJsonArray list = servers.toArray();
    QList<QJsonObject> out = objectsOf(list);
    // objectsOf returns nothing when one element is no object, so the sizes differ: [{...}, 5]
    // compares 0 with 2 and gives the fallback. An empty list from the server compares 0 with 0
    // and is returned empty, without the fallback.
    if (out.size() != list.size())
        return ChatRepository::stunFallback();
    return out;
}

std::optional<QString> replies::createdChannel(const Reply &reply)
{
    if (reply.failed || !reply.isObject())
        return std::nullopt;
    const QJsonValue d = reply.object().value(QStringLiteral("data"));
    // toObject() on anything but an object gives an empty one, so a missing or odd "data" ends in
    // an undefined id and fails the text check below.
    const QJsonValue id = d.toObject().value(QStringLiteral("id"));
    if (!id.isString())
        return std::nullopt;
    return id.toString();
}

std::optional<ChatUpload> replies::chatUpload(const Reply &reply)
{
    // Stricter than the readers above: an upload counts only on 200, even if another status brings
    // a url.
    if (reply.failed || reply.status != 200 || !reply.isObject())
        return std::nullopt;
    const QJsonObject body = reply.object();
    const QJsonValue url = body.value(QStringLiteral("url"));
    const QJsonValue type = body.value(QStringLiteral("mediaType"));
    // A missing or null "mediaType" is accepted and becomes "file" below, but a number, list or
    // object there refuses the whole upload.
    if (!url.isString() || !(type.isString() || type.isNull() || type.isUndefined()))
        return std::nullopt;
    // Media type first, url second. Both are plain texts, so swapping them would still compile.
    return ChatUpload{type.isString() ? type.toString() : QStringLiteral("file"), url.toString()};
}

ChatRepository::ChatRepository(AppContext &ctx)
    : m_ctx(ctx)
    , m_frame(ctx)
{
}

QList<QJsonObject> ChatRepository::stunFallback()
{
    // Has the same shape as the server's entries, an object with "urls", so callers treat both
    // alike.
    return {QJsonObject{{QStringLiteral("urls"), QStringLiteral("stun:stun.l.google.com:19302")}}};
}

bool ChatRepository::validMimeType(const QString &mimeType)
{
    // Compiled once and kept for later calls. "image/png" matches; "image" lacks the slash,
    // "image/" lacks a subtype, and "text/plain; charset=utf-8" fails because a semicolon and a
    // blank are no token characters.
    static const QRegularExpression form(
        QStringLiteral(R"(^[!#$%&'*+.^_`|~0-9A-Za-z-]+/[!#$%&'*+.^_`|~0-9A-Za-z-]+$)"));
    return form.match(mimeType).hasMatch();
}

QCoro::Task<ChatRepository::Read<ChatUser>> ChatRepository::users()
{
    const QString path = QStringLiteral("/api/chat/users");
    const Reply reply = co_await m_frame.get(path);
    // chatList keeps a failure (none) apart from an empty list, so callers can go on showing what
    // they had when the read fails.
    co_return replies::chatList<ChatUser>(reply);
}

QCoro::Task<ChatRepository::Read<ChatChannelSummary>> ChatRepository::channels()
{
    const QString path = kChannels;
    const Reply reply = co_await m_frame.get(path);
    co_return replies::chatList<ChatChannelSummary>(reply);
}

QCoro::Task<ChatRepository::Read<ChatMsg>> ChatRepository::messages(QString channelId)
{
    // send and sendMedia post to this same address.
    const QString path = channelPath(channelId) + QStringLiteral("/messages");
    const Reply reply = co_await m_frame.get(path);
    co_return replies::chatList<ChatMsg>(reply);
}

QCoro::Task<std::optional<ChatChannelInfo>> ChatRepository::channelInfo(QString channelId)
{
    // The group changes further down send their PATCH to this address.
    const QString path = channelPath(channelId);
    const Reply reply = co_await m_frame.get(path);
    co_return replies::chatChannelInfo(reply);
}

QCoro::Task<ChatRepository::Read<ChatScheduledItem>> ChatRepository::loadScheduled(QString channelId)
{
    // scheduleMessage posts here as well, while cancelScheduled uses a separate address built from
    // the item's own id.
    const QString path = channelPath(channelId) + QStringLiteral("/schedule");
    const Reply reply = co_await m_frame.get(path);
    co_return replies::chatList<ChatScheduledItem>(reply);
}

QCoro::Task<std::optional<ChatPoll>> ChatRepository::poll()
{
    QString deviceId;
    // Only the device id lookup is guarded. If it throws, the poll ends with none and no request
    // goes out.
    try {
        deviceId = co_await m_ctx.deviceInfo().id();
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
    const QueryItems query{{QStringLiteral("deviceId"), deviceId}};
    const QString path = QStringLiteral("/api/chat/poll");
    const Reply reply = co_await m_frame.get(path, query);
    co_return replies::chatPoll(reply);
}

QCoro::Task<QList<QJsonObject>> ChatRepository::iceServers()
{
    const QString path = QStringLiteral("/api/turn");
    const Reply reply = co_await m_frame.get(path);
    // Callers get a usable list even when the request fails, because the parser then supplies the
    // fallback.
    co_return replies::iceServers(reply);
}

QCoro::Task<QList<QJsonObject>> ChatRepository::getSignals(QString channelId, QString callId,
                                                           std::optional<QString> since)
{
    // The channel id is part of the path and the call id part of the query; postSignal writes to
    // the same path.
    const QString path =
        QStringLiteral("/api/chat/calls/") + RepositoryFrame::seg(channelId) + QStringLiteral("/signal");
    const QueryItems query =
        Query().add(QStringLiteral("callId"), callId).addOpt(QStringLiteral("since"), since);
    const Reply reply = co_await m_frame.get(path, query);
    co_return replies::dataObjects(reply);
}

// Shared by openDm and createGroup, which differ only in the body. The parser it calls has the
// same name, so the replies:: qualifier is needed: without it the name would resolve to this
// method.
QCoro::Task<std::optional<QString>> ChatRepository::createdChannel(OrderedJson body, ActionKey key)
{
    const QString path = kChannels;
    const Reply reply = co_await m_frame.post(path, body, key);
    // Whatever the status: the server names the channel it found or made.
    co_return replies::createdChannel(reply);
}

QCoro::Task<std::optional<QString>> ChatRepository::openDm(QString userId, ActionKey key)
{
    // A body with just "userId" asks for a direct channel; a name with "memberIds" asks for a
    // group.
    OrderedJson body = OrderedJson::object();
    body.add(QStringLiteral("userId"), userId);
    co_return co_await createdChannel(body, key);
}

QCoro::Task<std::optional<QString>> ChatRepository::createGroup(QString name, QStringList memberIds,
                                                                ActionKey key)
{
    OrderedJson body = OrderedJson::object();
    body.add(QStringLiteral("name"), name).add(QStringLiteral("memberIds"), OrderedJson::texts(memberIds));
    co_return co_await createdChannel(body, key);
}

// Not a coroutine: it hands on the task of done200, as the other yes-or-no writes do. Adding a
// co_await to one of them means turning its return into co_return.
QCoro::Task<bool> ChatRepository::send(QString channelId, QString text, QString kind, ActionKey key)
{
    OrderedJson body = OrderedJson::object();
    body.add(QStringLiteral("text"), text).add(QStringLiteral("kind"), kind);
    const QString target = channelPath(channelId) + QStringLiteral("/messages");
    return done200(m_frame.post(target, body, key));
}

QCoro::Task<bool> ChatRepository::sendMedia(QString channelId, ChatMediaMessage message, ActionKey key)
{
    OrderedJson body = OrderedJson::object();
    // The url and type come from an earlier uploadChatMedia. The duration and the text go through
    // opt, which leaves their keys out when there is no value.
    body.add(QStringLiteral("kind"), message.kind)
        .add(QStringLiteral("attachmentUrl"), message.attachmentUrl)
        .add(QStringLiteral("attachmentType"), message.attachmentType)
        .add(QStringLiteral("durationMs"), OrderedJson::opt(message.durationMs))
        .add(QStringLiteral("text"), OrderedJson::opt(message.text));
    const QString target = channelPath(channelId) + QStringLiteral("/messages");
    return done200(m_frame.post(target, body, key));
}

QCoro::Task<std::optional<ChatUpload>> ChatRepository::uploadChatMedia(QString channelId, QString path,
                                                                       QString mimeType, ActionKey key)
{
    // Checked before the file is touched, so a malformed type costs neither a read nor a request.
    if (!validMimeType(mimeType))
        co_return std::nullopt;
    const QList<QPair<QString, QString>> fields{{QStringLiteral("kind"), QStringLiteral("chat")},
                                                {QStringLiteral("channelId"), channelId}};
    // No form means no upload: the method ends with none before anything is sent.
    std::unique_ptr<QHttpMultiPart> form = fileForm(fields, path, mimeType);
    if (!form)
        co_return std::nullopt;
    const QString target = QStringLiteral("/api/upload");
    // The form's ownership passes to the frame here, and the local pointer is empty afterwards.
    const Reply reply = co_await m_frame.uploadMultipart(target, std::move(form), key);
    co_return replies::chatUpload(reply);
}

QCoro::Task<bool> ChatRepository::scheduleMessage(QString channelId, std::optional<QString> scheduledFor,
                                                  bool sendWhenOnline, QString text, ActionKey key)
{
    OrderedJson body = OrderedJson::object();
    // The kind is fixed to "TEXT", unlike in send, so media can't be scheduled through this
    // method. The time and the flag are passed on as given.
    body.add(QStringLiteral("text"), text)
        .add(QStringLiteral("kind"), QStringLiteral("TEXT"))
        .add(QStringLiteral("scheduledFor"), OrderedJson::opt(scheduledFor))
        .add(QStringLiteral("sendWhenOnline"), sendWhenOnline);
    const QString target = channelPath(channelId) + QStringLiteral("/schedule");
    return done200(m_frame.post(target, body, key));
}

QCoro::Task<bool> ChatRepository::cancelScheduled(QString id, ActionKey key)
{
    // The item's own id is enough here; no channel is named.
    const QString path = QStringLiteral("/api/chat/scheduled/") + RepositoryFrame::seg(id);
    return done200(m_frame.del(path, key));
}

QCoro::Task<bool> ChatRepository::reactMessage(QString messageId, QString emoji, ActionKey key)
{
    const QString path =
        QStringLiteral("/api/chat/messages/") + RepositoryFrame::seg(messageId) + QStringLiteral("/react");
    OrderedJson body = OrderedJson::object();
    body.add(QStringLiteral("emoji"), emoji);
    return done200(m_frame.post(path, body, key));
}

QCoro::Task<bool> ChatRepository::deleteMessage(QString messageId, ActionKey key)
{
    const QString path = QStringLiteral("/api/chat/messages/") + RepositoryFrame::seg(messageId);
    return done200(m_frame.del(path, key));
}

QCoro::Task<bool> ChatRepository::renameGroup(QString channelId, QString name, ActionKey key)
{
    OrderedJson body = OrderedJson::object();
    // "action" tells apart the three changes that share the channel's PATCH address: rename,
    // addMembers and leave.
    body.add(QStringLiteral("action"), QStringLiteral("rename")).add(QStringLiteral("name"), name);
    const QString target = channelPath(channelId);
    return done200(m_frame.patch(target, body, key));
}

QCoro::Task<bool> ChatRepository::addMembers(QString channelId, QStringList memberIds, ActionKey key)
{
    OrderedJson body = OrderedJson::object();
    body.add(QStringLiteral("action"), QStringLiteral("addMembers"))
        .add(QStringLiteral("memberIds"), OrderedJson::texts(memberIds));
    const QString target = channelPath(channelId);
    return done200(m_frame.patch(target, body, key));
}

QCoro::Task<bool> ChatRepository::leaveGroup(QString channelId, ActionKey key)
{
    OrderedJson body = OrderedJson::object();
    // The body names no user, only the action.
    body.add(QStringLiteral("action"), QStringLiteral("leave"));
    const QString target = channelPath(channelId);
    return done200(m_frame.patch(target, body, key));
}

QCoro::Task<> ChatRepository::postSignal(QString channelId, QString callId, QString type,
                                         std::optional<QString> payload, std::optional<QString> to,
                                         ActionKey key)
{
    const QString path =
        QStringLiteral("/api/chat/calls/") + RepositoryFrame::seg(channelId) + QStringLiteral("/signal");
    OrderedJson body = OrderedJson::object();
    // The payload goes through orNull and the recipient through opt. opt drops a key without a
    // value, so exchanging the two would change the shape of the body.
    body.add(QStringLiteral("callId"), callId)
        .add(QStringLiteral("type"), type)
        .add(QStringLiteral("payload"), OrderedJson::orNull(payload))
        .add(QStringLiteral("to"), OrderedJson::opt(to));
    // A lost signal is not sent again; the reply is not read.
    co_await m_frame.post(path, body, key);
}

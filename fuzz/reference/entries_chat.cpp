#include "backoffice/chat_repository.h"
#include "reference/entries.h"
#include "reference/records.h"

// The chat reads whatever body arrives, whatever its status.
namespace ref {

namespace {
// "data" of an object body: a list of records (one unreadable refuses it),
// and absent or null only on a 200 an empty one.
template <typename T> void chatList(const Input &in, Check &c, const Desc<T> &d)
{
    const std::optional<QList<T>> app = replies::chatList<T>(in.reply);
    std::optional<QList<QJsonObject>> want;
    if (!in.failed && in.object) {
        const QJsonValue data = in.top("data");
        if (absent(data))
            want = in.status == 200 ? std::optional<QList<QJsonObject>>(QList<QJsonObject>()) : std::nullopt;
        else
            want = records(data, d);
    }
    sameRecords(want, app, d, c, std::string("chat list of ") + d.name());
}

void users(const Input &in, Check &c)
{
    chatList(in, c, chatUser());
}

void channels(const Input &in, Check &c)
{
    chatList(in, c, chatChannelSummary());
}

void messages(const Input &in, Check &c)
{
    chatList(in, c, chatMsg());
}

void scheduled(const Input &in, Check &c)
{
    chatList(in, c, chatScheduledItem());
}

// "data" as one object of an object body.
template <typename T> void chatOne(const Input &in, Check &c, const Desc<T> &d, const std::optional<T> &app)
{
    const QJsonValue data = in.top("data");
    if (in.failed || !data.isObject()) {
        c.require(!app, std::string("no ") + d.name() + " without a data object");
        return;
    }
    d.check(data.toObject(), app, c, d.name());
}

void channelInfo(const Input &in, Check &c)
{
    chatOne(in, c, chatChannelInfo(), replies::chatChannelInfo(in.reply));
}

void poll(const Input &in, Check &c)
{
    chatOne(in, c, chatPoll(), replies::chatPoll(in.reply));
}

// The top-level list of objects, or the one public STUN server.
void iceServers(const Input &in, Check &c)
{
    const QList<QJsonObject> app = replies::iceServers(in.reply);
    const std::optional<QList<QJsonObject>> list = in.failed ? std::nullopt : objectsOf(in.top("iceServers"));
    c.require(app == list.value_or(ChatRepository::stunFallback()),
              "ice servers as listed, else the fallback");
}

// "data" as a list of objects passed on; anything else is none.
void signalRows(const Input &in, Check &c)
{
    const std::optional<QList<QJsonObject>> list = in.failed ? std::nullopt : objectsOf(in.top("data"));
    c.require(replies::dataObjects(in.reply) == list.value_or(QList<QJsonObject>()), "signal rows passed on");
}

void createdChannel(const Input &in, Check &c)
{
    const std::optional<QString> want =
        in.failed ? std::nullopt : text(at(in.object.value_or(QJsonObject()), QStringLiteral("data.id")));
    c.same("created channel", replies::createdChannel(in.reply), want);
}

// A 200 with a text "url" and a "mediaType" that is a text or nothing.
void chatUpload(const Input &in, Check &c)
{
    const std::optional<ChatUpload> app = replies::chatUpload(in.reply);
    const QJsonValue url = in.top("url");
    const QJsonValue type = in.top("mediaType");
    const bool read = objectAnswer(in) && url.isString() && (absent(type) || type.isString());
    c.same("chat upload read", app.has_value(), read);
    if (app) {
        c.same("chat upload url", app->url, url.toString());
        c.same("chat upload media type", app->mediaType, text(type).value_or(QStringLiteral("file")));
    }
}
} // namespace

QList<Entry> chatEntries()
{
    return {{"chat users", users},
            {"chat channels", channels},
            {"chat messages", messages},
            {"chat scheduled", scheduled},
            {"chat channel info", channelInfo},
            {"chat poll", poll},
            {"ice servers", iceServers},
            {"call signals", signalRows},
            {"created channel", createdChannel},
            {"chat upload", chatUpload}};
}

} // namespace ref

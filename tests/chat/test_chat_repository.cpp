/*
 * Runs chat operations against a fake HTTP server and checks both directions: the request each one
 * sends and the value it makes of a reply. A table row names an operation, answer() sets one reply
 * for the whole API, and run() calls the repository and turns the typed result into JSON, so that
 * one comparison serves every return type. requests() looks at the recorded request and ignores
 * the result, while results() does the reverse. Uploads have a test of their own, because their
 * body is multipart and they need a real file.
 */
#include "../support/test_context.h"
#include "backoffice/chat_repository.h"
#include "core/secure_store.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// QJsonDocument takes only an array or an object at the top level, so the text is wrapped in
// brackets and the first element taken out again. That lets a row expect a bare value: "failed" is
// parsed as ["failed"] and comes back as a string, and null comes back as null.
QJsonValue parsed(const QByteArray &text)
{
    return QJsonDocument::fromJson("[" + text + "]").array().first();
}

// Keeps an absent value apart from an empty string: the first becomes null, the second "".
QJsonValue opt(const std::optional<QString> &v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

// The order of the keys does not matter here or in the expected texts, since QJsonObject compares
// by key and value. A key left out and a key set to null do differ, so each optional field is
// written out as null.
QJsonValue msgJson(const ChatMsg &m)
{
    QJsonArray reactions;
    for (const MsgReaction &r : m.reactions)
        reactions.append(QJsonObject{{"emoji", r.emoji}, {"count", r.count}, {"mine", r.mine}});
    return QJsonObject{
        {"id", m.id},
        {"senderName", m.senderName},
        {"text", m.text},
        {"kind", m.kind},
        {"attachmentUrl", opt(m.attachmentUrl)},
        {"durationMs", m.durationMs ? QJsonValue(*m.durationMs) : QJsonValue(QJsonValue::Null)},
        {"mine", m.mine},
        {"createdAt", m.createdAt},
        {"reactions", reactions}};
}

// Turns a list read into JSON with each() applied to its elements. A read that failed becomes the
// string "failed" and a read of nothing becomes [], so a row can tell the two apart.
template <typename T, typename F> QJsonValue listJson(const std::optional<QList<T>> &read, F each)
{
    if (!read)
        return QStringLiteral("failed");
    QJsonArray out;
    for (const T &r : *read)
        out.append(each(r));
    return out;
}

// A failed poll is printed from a default ChatPoll, which looks the same as an answer with no call
// and no unread messages. Only "read" separates them, so it has to stay in the output.
QJsonValue pollJson(const std::optional<ChatPoll> &p)
{
    const ChatPoll v = p.value_or(ChatPoll{});
    QJsonValue call(QJsonValue::Null);
    if (v.call)
        call = QJsonObject{{"messageId", v.call->messageId},   {"channelId", v.call->channelId},
                           {"callerName", v.call->callerName}, {"title", v.call->title},
                           {"callId", v.call->callId},         {"video", v.call->isVideo()}};
    return QJsonObject{{"read", bool(p)}, {"call", call}, {"revoked", v.deviceRevoked}, {"unread", v.unread}};
}

// For operations that return a plain list. Unlike listJson() it has no way to show a failure.
QJsonValue objectsJson(const QList<QJsonObject> &list)
{
    QJsonArray out;
    for (const QJsonObject &o : list)
        out.append(o);
    return out;
}

// One operation run against the fake server, its result as JSON.
QJsonValue run(TestContext &t, const QString &op)
{
    ChatRepository &chat = t->get<ChatRepository>();
    // Each run has one key of its own, which only the writes are given.
    const ActionKey key;
    if (op == "users")
        return listJson(await(chat.users()), [](const ChatUser &u) {
            return QJsonObject{{"id", u.id}, {"name", u.name}, {"online", u.online}};
        });
    if (op == "channels")
        return listJson(await(chat.channels()), [](const ChatChannelSummary &c) {
            return QJsonObject{{"id", c.id},         {"isGroup", c.isGroup},
                               {"title", c.title},   {"avatarUrl", opt(c.avatarUrl)},
                               {"online", c.online}, {"lastText", c.lastText},
                               {"unread", c.unread}};
        });
    // The slash in this id, like the one in "m/1" and the space in "s 1" below, is there to show
    // that ids are escaped in the path.
    if (op == "messages")
        return listJson(await(chat.messages("c/1")), msgJson);
    if (op == "poll")
        return pollJson(await(chat.poll()));
    if (op == "iceServers")
        return objectsJson(await(chat.iceServers()));
    if (op == "channelInfo") {
        const auto info = await(chat.channelInfo("c1"));
        if (!info)
            return QJsonValue::Null;
        QJsonArray members;
        for (const ChatMember &m : info->members)
            members.append(
                QJsonObject{{"userId", m.userId}, {"name", m.shownName()}, {"isOwner", m.isOwner}});
        return QJsonObject{{"name", info->name}, {"isOwner", info->isOwner}, {"members", members}};
    }
    if (op == "getSignals")
        return objectsJson(await(chat.getSignals("c1", "audio:1", std::nullopt)));
    if (op == "getSignalsSince")
        return objectsJson(await(chat.getSignals("c1", "audio:1", QStringLiteral("2024-01-01T00:00:00Z"))));
    if (op == "openDm")
        return opt(await(chat.openDm("u2", key)));
    if (op == "createGroup")
        return opt(await(chat.createGroup("Guruh", {"u2", "u1"}, key)));
    if (op == "send")
        return await(chat.send("c1", "salom", "TEXT", key));
    // The fields are attachment type, URL, duration, kind and text, as the bodies in
    // requests_data() show. The two empty optionals here are the ones that the bare row expects to
    // be missing from the body.
    if (op == "sendMedia")
        return await(chat.sendMedia(
            "c1", ChatMediaMessage{"image", "/u/a.jpg", std::nullopt, "IMAGE", std::nullopt}, key));
    if (op == "sendMediaFull")
        return await(chat.sendMedia("c1", ChatMediaMessage{"audio", "/u/v.m4a", 3000, "VOICE", "izoh"}, key));
    if (op == "schedule")
        return await(chat.scheduleMessage("c1", std::nullopt, true, "ertaga", key));
    if (op == "cancelScheduled")
        return await(chat.cancelScheduled("s 1", key));
    if (op == "react")
        return await(chat.reactMessage("m/1", kChatHeart, key));
    if (op == "delete")
        return await(chat.deleteMessage("m1", key));
    if (op == "rename")
        return await(chat.renameGroup("c1", "Yangi", key));
    if (op == "addMembers")
        return await(chat.addMembers("c1", {"u3"}, key));
    if (op == "leave")
        return await(chat.leaveGroup("c1", key));
    // postSignal() gives no result to compare, so null is returned and only its request can be
    // checked.
    if (op == "postSignal") {
        await(chat.postSignal("c1", "audio:1", "hangup", std::nullopt, std::nullopt, key));
        return QJsonValue(QJsonValue::Null);
    }
    if (op == "postSignalTo") {
        await(chat.postSignal("c1", "video:2", "offer", QStringLiteral("{\"sdp\":\"x\"}"),
                              QStringLiteral("u2"), key));
        return QJsonValue(QJsonValue::Null);
    }
    // Ends the whole test program, so a misspelt operation in a row cannot pass as a result.
    qFatal("unknown operation");
}

// Sets one reply for every API call. The text is a status, a space and the body, or "drop" for
// FakeReply::drop(). "403 {...}" is cut at the first space, so later spaces stay in the body. The
// space is needed even when the body is empty, as in "204 ": without one, left(-1) and mid(0)
// would both give the whole text, and the status would become the body too.
void answer(TestContext &t, const QString &reply)
{
    t.server.clearRoutes();
    FakeReply r;
    if (reply == "drop")
        r = FakeReply::drop();
    else {
        const int space = reply.indexOf(' ');
        r = FakeReply::text(reply.left(space).toInt(), reply.mid(space + 1).toUtf8(), "application/json");
    }
    // The handler takes a copy of the reply, because it is called after this function has
    // returned.
    for (const QByteArray method : {"GET", "POST", "PATCH", "DELETE"})
        t.server.onPrefix(method, "/api/", [r](const RecordedRequest &) { return r; });
}

} // namespace

// Every row builds a new TestContext, so recorded requests, routes and stored values do not pass
// from one row to the next.
class ChatRepositoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What each operation sends: method, path with its ids as one segment,
    // query and body; every write carries an action key.
    void requests_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("rawPath");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("users") << "users"
                               << "GET"
                               << "/api/chat/users" << QByteArray();
        // The slash in "c/1" must arrive as %2F. Sent as it is, it would split the id into two
        // path segments and name another route.
        QTest::newRow("messages") << "messages"
                                  << "GET"
                                  << "/api/chat/channels/c%2F1/messages" << QByteArray();
        // The device id in the query is the one that requests() puts into the secure store before
        // the call.
        QTest::newRow("poll") << "poll"
                              << "GET"
                              << "/api/chat/poll?deviceId=dev-1" << QByteArray();
        // The colon of "audio:1" is escaped in the query, and without a start time there is no
        // "since" parameter at all, not an empty one.
        QTest::newRow("signals without since")
            << "getSignals"
            << "GET"
            << "/api/chat/calls/c1/signal?callId=audio%3A1" << QByteArray();
        QTest::newRow("signals since")
            << "getSignalsSince"
            << "GET"
            << "/api/chat/calls/c1/signal?callId=audio%3A1&since=2024-01-01T00%3A00%3A00Z" << QByteArray();
        QTest::newRow("openDm") << "openDm"
                                << "POST"
                                << "/api/chat/channels" << QByteArray(R"({"userId":"u2"})");
        QTest::newRow("createGroup") << "createGroup"
                                     << "POST"
                                     << "/api/chat/channels"
                                     << QByteArray(R"({"name":"Guruh","memberIds":["u2","u1"]})");
        QTest::newRow("send") << "send"
                              << "POST"
                              << "/api/chat/channels/c1/messages"
                              << QByteArray(R"({"text":"salom","kind":"TEXT"})");
        // An absent duration and an absent text are left out of the body, not sent as null. The
        // full row below has both.
        QTest::newRow("sendMedia, bare")
            << "sendMedia"
            << "POST"
            << "/api/chat/channels/c1/messages"
            << QByteArray(R"({"kind":"IMAGE","attachmentUrl":"/u/a.jpg","attachmentType":"image"})");
        QTest::newRow("sendMedia, full")
            << "sendMediaFull"
            << "POST"
            << "/api/chat/channels/c1/messages"
            << QByteArray(
                   R"({"kind":"VOICE","attachmentUrl":"/u/v.m4a","attachmentType":"audio","durationMs":3000,"text":"izoh"})");
        QTest::newRow("schedule") << "schedule"
                                  << "POST"
                                  << "/api/chat/channels/c1/schedule"
                                  << QByteArray(R"({"text":"ertaga","kind":"TEXT","sendWhenOnline":true})");
        QTest::newRow("cancelScheduled") << "cancelScheduled"
                                         << "DELETE"
                                         << "/api/chat/scheduled/s%201" << QByteArray();
        QTest::newRow("react") << "react"
                               << "POST"
                               << "/api/chat/messages/m%2F1/react"
                               << QByteArray("{\"emoji\":\"\u2764\uFE0F\"}");
        QTest::newRow("delete") << "delete"
                                << "DELETE"
                                << "/api/chat/messages/m1" << QByteArray();
        QTest::newRow("rename") << "rename"
                                << "PATCH"
                                << "/api/chat/channels/c1"
                                << QByteArray(R"({"action":"rename","name":"Yangi"})");
        QTest::newRow("addMembers") << "addMembers"
                                    << "PATCH"
                                    << "/api/chat/channels/c1"
                                    << QByteArray(R"({"action":"addMembers","memberIds":["u3"]})");
        QTest::newRow("leave") << "leave"
                               << "PATCH"
                               << "/api/chat/channels/c1" << QByteArray(R"({"action":"leave"})");
        // Here the missing payload is sent as an explicit null, while the missing receiver is left
        // out. The comparison tells these apart, so swapping the two forms fails the row.
        QTest::newRow("hangup without payload")
            << "postSignal"
            << "POST"
            << "/api/chat/calls/c1/signal"
            << QByteArray(R"({"callId":"audio:1","type":"hangup","payload":null})");
        // The payload is itself JSON text and must stay a string inside the body, not become a
        // nested object. Building the expected body with QJsonDocument takes care of the inner
        // quotes.
        QTest::newRow("offer to one")
            << "postSignalTo"
            << "POST"
            << "/api/chat/calls/c1/signal"
            << QJsonDocument(QJsonObject{{"callId", "video:2"},
                                         {"type", "offer"},
                                         {"payload", QStringLiteral("{\"sdp\":\"x\"}")},
                                         {"to", "u2"}})
                   .toJson(QJsonDocument::Compact);
    }
    void requests()
    {
        QFETCH(QString, op);
        QFETCH(QString, method);
        QFETCH(QString, rawPath);
        QFETCH(QByteArray, body);
        TestContext t;
        // Has to be stored before the operation runs, since the poll row expects this id in its
        // query.
        await(t->secureStore().writeString(QStringLiteral("deviceId"), QStringLiteral("dev-1")));
        // An empty object is enough, as the result of run() is not looked at here.
        answer(t, "200 {}");
        run(t, op);
        // Exactly one request: an extra call or a repeat would fail the row, even if the last
        // request were right.
        QCOMPARE(t.server.requests.size(), 1);
        const RecordedRequest sent = t.server.last();
        QCOMPARE(QString::fromLatin1(sent.method), method);
        QCOMPARE(QString::fromUtf8(sent.rawPathAndQuery), rawPath);
        // An empty expected body means that nothing at all may be sent, not even {}. Other bodies
        // are compared as parsed JSON, so the order of their keys is free.
        if (body.isEmpty())
            QVERIFY(sent.body.isEmpty());
        else
            QCOMPARE(sent.json, parsed(body));
        // Checks both sides: the header must be there on every write and must not be there on a
        // GET.
        QCOMPARE(sent.hasHeader("Idempotency-Key"), method != "GET");
    }

    // What each operation makes of a reply: reads parse any status and tell
    // a failure ("failed") from an empty answer; writes need exactly 200.
    void results_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QByteArray>("result");
        // An explicit null is treated like a missing field: the name falls back to a dash and
        // online to false.
        QTest::newRow("users, defaults")
            << "users"
            << R"(200 {"data":[{"id":"u1","name":null,"role":null,"online":null},{"id":"u2","name":"Ali","online":true}]})"
            << QByteArray(
                   R"([{"id":"u1","name":"—","online":false},{"id":"u2","name":"Ali","online":true}])");
        QTest::newRow("users, null data") << "users"
                                          << R"(200 {"data":null})" << QByteArray("[]");
        // The first user is fine, but "yes" is not a boolean, so the whole list fails and the good
        // entry is not returned alone.
        QTest::newRow("users, wrong kind spoils all")
            << "users"
            << R"(200 {"data":[{"id":"u1"},{"id":"u2","online":"yes"}]})" << QByteArray(R"("failed")");
        QTest::newRow("users, refused without data")
            << "users"
            << R"(401 {"error":"Token"})" << QByteArray(R"("failed")");
        // The status alone does not refuse a list: a 403 with readable data gives that data, while
        // the 401 above fails for want of it. A 500 is different, as the next row shows, and fails
        // even with a readable empty list.
        QTest::newRow("users, refused with data")
            << "users"
            << R"(403 {"data":[{"id":"u9"}]})" << QByteArray(R"([{"id":"u9","name":"—","online":false}])");
        QTest::newRow("users, 500") << "users"
                                    << R"(500 {"data":[]})" << QByteArray(R"("failed")");
        QTest::newRow("users, dropped") << "users"
                                        << "drop" << QByteArray(R"("failed")");
        QTest::newRow("users, not JSON") << "users"
                                         << "200 <html>" << QByteArray(R"("failed")");
        // The second channel has only an id and shows the default of every other field. The id has
        // none, so the row below, which lacks it, fails.
        QTest::newRow("channels")
            << "channels"
            << R"(200 {"data":[{"id":"c1","isGroup":true,"title":"Jamoa","avatarUrl":null,"online":true,"lastText":"ok","unread":12,"memberCount":5,"lastAt":"x"},{"id":"c2"}]})"
            << QByteArray(
                   R"([{"id":"c1","isGroup":true,"title":"Jamoa","avatarUrl":null,"online":true,"lastText":"ok","unread":12},{"id":"c2","isGroup":false,"title":"—","avatarUrl":null,"online":false,"lastText":"","unread":0}])");
        QTest::newRow("channels, missing id")
            << "channels"
            << R"(200 {"data":[{"title":"x"}]})" << QByteArray(R"("failed")");
        // Counts are JSON integers: a fraction is a malformed value, not a count.
        QTest::newRow("channels, unread with a fraction")
            << "channels"
            << R"(200 {"data":[{"id":"c1","unread":2.5}]})" << QByteArray(R"("failed")");
        // The member count is not part of what run() prints, yet a bad one still fails the whole
        // list.
        QTest::newRow("channels, member count with a fraction")
            << "channels"
            << R"(200 {"data":[{"id":"c1","unread":2,"memberCount":3.5}]})" << QByteArray(R"("failed")");
        // Fractions are cut here and not refused as in the channel counts: 1500.7 becomes 1500 and
        // 2.9 becomes 2. A reaction without an emoji gets the heart.
        QTest::newRow("messages, defaults and numbers")
            << "messages"
            << R"(200 {"data":[{"id":"m1","durationMs":1500.7,"reactions":[{"count":2.9},{"emoji":"👍","count":1,"mine":true}],"senderId":null,"attachmentType":null}]})"
            << QByteArray("[{\"id\":\"m1\",\"senderName\":\"—\",\"text\":\"\",\"kind\":\"TEXT\","
                          "\"attachmentUrl\":null,\"durationMs\":1500,\"mine\":false,\"createdAt\":\"\","
                          "\"reactions\":[{\"emoji\":\"\u2764\uFE0F\",\"count\":2,\"mine\":false},{\"emoji\":"
                          "\"👍\",\"count\":1,\"mine\":true}]}]");
        QTest::newRow("messages, kind 5")
            << "messages"
            << R"(200 {"data":[{"id":"m1","kind":5}]})" << QByteArray(R"("failed")");
        QTest::newRow("messages, bad reaction")
            << "messages"
            << R"(200 {"data":[{"id":"m1","reactions":[{"emoji":1}]}]})" << QByteArray(R"("failed")");
        QTest::newRow("poll")
            << "poll"
            << R"(200 {"data":{"unread":3,"deviceRevoked":false,"incomingCall":{"messageId":"m9","channelId":"c1","callId":"video:1","title":"Ali"}}})"
            << QByteArray(
                   R"({"read":true,"call":{"messageId":"m9","channelId":"c1","callerName":"—","title":"Ali","callId":"video:1","video":true},"revoked":false,"unread":3})");
        // Nothing is kept from a poll that cannot be read: the reply says that the device is
        // revoked, but the result says false. A caller must therefore look at whether the poll was
        // read before it uses the flag.
        QTest::newRow("poll, unread with a fraction")
            << "poll"
            << R"(200 {"data":{"unread":2.5,"deviceRevoked":true}})"
            << QByteArray(R"({"read":false,"call":null,"revoked":false,"unread":0})");
        QTest::newRow("poll, call without id")
            << "poll"
            << R"(200 {"data":{"unread":3,"incomingCall":{"messageId":"m9"}}})"
            << QByteArray(R"({"read":false,"call":null,"revoked":false,"unread":0})");
        QTest::newRow("poll, call without messageId")
            << "poll"
            << R"(200 {"data":{"unread":3,"deviceRevoked":true,"incomingCall":{"channelId":"c1"}}})"
            << QByteArray(R"({"read":false,"call":null,"revoked":false,"unread":0})");
        // A call that is not an object counts as no call and the rest of the poll survives, so
        // revoked stays true and the null count becomes 0. An object that lacks its messageId or
        // channelId spoils the whole poll instead, as in the two rows above.
        QTest::newRow("poll, call not an object")
            << "poll"
            << R"(200 {"data":{"unread":null,"deviceRevoked":true,"incomingCall":"x"}})"
            << QByteArray(R"({"read":true,"call":null,"revoked":true,"unread":0})");
        // The callId may be missing: it becomes empty and the call is not a video call, whereas
        // "video:1" in the first poll row makes one.
        QTest::newRow("poll, voice call without id")
            << "poll"
            << R"(200 {"data":{"incomingCall":{"messageId":"m1","channelId":"c1"}}})"
            << QByteArray(
                   R"({"read":true,"call":{"messageId":"m1","channelId":"c1","callerName":"—","title":"—","callId":"","video":false},"revoked":false,"unread":0})");
        QTest::newRow("poll, 401") << "poll"
                                   << R"(401 {"error":"Token"})"
                                   << QByteArray(R"({"read":false,"call":null,"revoked":false,"unread":0})");
        // An empty list from the server is kept as it is. The fallback server is used only when
        // the list is missing or the request fails, as the rows below show.
        QTest::newRow("ice, empty") << "iceServers"
                                    << R"(200 {"iceServers":[]})" << QByteArray("[]");
        QTest::newRow("ice, given")
            << "iceServers"
            << R"(200 {"iceServers":[{"urls":"turn:t","username":"a","credential":"b"}]})"
            << QByteArray(R"([{"urls":"turn:t","username":"a","credential":"b"}])");
        QTest::newRow("ice, missing")
            << "iceServers"
            << "200 {}" << QByteArray(R"([{"urls":"stun:stun.l.google.com:19302"}])");
        QTest::newRow("ice, dropped") << "iceServers"
                                      << "drop" << QByteArray(R"([{"urls":"stun:stun.l.google.com:19302"}])");
        QTest::newRow("channelInfo")
            << "channelInfo"
            << R"(200 {"data":{"name":"G","isOwner":true,"members":[{"userId":"u1"}]}})"
            << QByteArray(
                   R"({"isOwner":true,"members":[{"isOwner":false,"name":"—","userId":"u1"}],"name":"G"})");
        // Only the second of the four entries remains: the first has no userId, the third is not
        // an object and the last has a number for its id. Unlike the users list, one bad member
        // does not spoil the others.
        QTest::newRow("channelInfo, unreadable members left out")
            << "channelInfo"
            << R"(200 {"data":{"name":"G","members":[{"name":"Ali"},{"userId":"u2","name":"Vali","isOwner":true},"x",{"userId":5}]}})"
            << QByteArray(
                   R"({"isOwner":false,"members":[{"isOwner":true,"name":"Vali","userId":"u2"}],"name":"G"})");
        QTest::newRow("channelInfo, none") << "channelInfo"
                                           << R"(404 {"error":"x"})" << QByteArray("null");
        // A usable id is taken even from a 400 reply, but not from a 500, as the second
        // createGroup row shows. An id that is a number counts as none.
        QTest::newRow("openDm, refused with id") << "openDm"
                                                 << R"(400 {"data":{"id":"c9"}})" << QByteArray(R"("c9")");
        QTest::newRow("openDm, refused") << "openDm"
                                         << R"(403 {"error":"x"})" << QByteArray("null");
        QTest::newRow("openDm, id of another kind") << "openDm"
                                                    << R"(200 {"data":{"id":9}})" << QByteArray("null");
        QTest::newRow("createGroup") << "createGroup"
                                     << R"(200 {"data":{"id":"g1"}})" << QByteArray(R"("g1")");
        QTest::newRow("createGroup, 500") << "createGroup"
                                          << R"(500 {"data":{"id":"g1"}})" << QByteArray("null");
        QTest::newRow("send, 200") << "send"
                                   << "200 {}" << QByteArray("true");
        // Only 200 counts as success for a write, so other 2xx codes give false as well.
        QTest::newRow("send, 201") << "send"
                                   << "201 {}" << QByteArray("false");
        QTest::newRow("send, 204") << "send"
                                   << "204 " << QByteArray("false");
        QTest::newRow("send, dropped") << "send"
                                       << "drop" << QByteArray("false");
        QTest::newRow("delete, 403") << "delete"
                                     << R"(403 {"error":"x"})" << QByteArray("false");
        // The body of a successful write is not parsed, so text that is not JSON does no harm.
        QTest::newRow("leave, 200 any body") << "leave"
                                             << "200 nope" << QByteArray("true");
    }
    void results()
    {
        QFETCH(QString, op);
        QFETCH(QString, reply);
        QFETCH(QByteArray, result);
        TestContext t;
        answer(t, reply);
        // The route is set first, so whichever method the operation uses meets this reply. Both
        // sides are QJsonValue, which also keeps the types apart: true is not "true".
        QCOMPARE(run(t, op), parsed(result));
    }

    // The upload sends the caller's type under the file's own name; a type
    // that is not one sends nothing.
    void upload_data()
    {
        // The result column is the media type and the URL joined by a bar, or "none" when the
        // upload gives nothing.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("result");
        QTest::newRow("voice") << "audio/mp4"
                               << R"(200 {"url":"/u/v.m4a","mediaType":"audio"})" << true << "audio|/u/v.m4a";
        // A null media type falls back to "file"; the URL alone is enough for a result.
        QTest::newRow("no media type")
            << "image/jpeg"
            << R"(200 {"url":"/u/a.jpg","mediaType":null})" << true << "file|/u/a.jpg";
        QTest::newRow("201") << "image/jpeg"
                             << R"(201 {"url":"/u/a.jpg"})" << true << "none";
        QTest::newRow("url not text") << "image/jpeg"
                                      << R"(200 {"url":5})" << true << "none";
        // The reply would be a good one, so "none" can come only from the type being refused
        // before anything is sent.
        QTest::newRow("invalid type") << "not a type"
                                      << R"(200 {"url":"/u/a"})" << false << "none";
        QTest::newRow("empty type") << ""
                                    << R"(200 {"url":"/u/a"})" << false << "none";
    }
    void upload()
    {
        QFETCH(QString, type);
        QFETCH(QString, reply);
        QFETCH(bool, sent);
        QFETCH(QString, result);
        TestContext t;
        // The .bin ending does not suggest any of the types in the rows, so a right Content-Type
        // must come from the argument and not from the file name.
        const QString path = t.dir.filePath("voice_1.bin");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("abc");
        // Closing writes the buffered bytes out, so the upload finds the whole file on disk.
        f.close();
        answer(t, reply);
        const ActionKey key;
        const auto up = await(t->get<ChatRepository>().uploadChatMedia("c1", path, type, key));
        QCOMPARE(up ? up->mediaType + "|" + up->url : QString("none"), result);
        QCOMPARE(t.server.requests.size(), sent ? 1 : 0);
        // With no request recorded there is no last one to look at, so the checks below must be
        // skipped.
        if (!sent)
            return;
        const QByteArray body = t.server.last().body;
        QCOMPARE(t.server.last().path, QString("/api/upload"));
        QVERIFY(t.server.last().hasHeader("Idempotency-Key"));
        // indexOf() gives -1 for a missing part. The first part must be at 0 or later and each of
        // the others after the one before, so one condition checks both presence and order: kind,
        // channelId, file.
        const qsizetype kind = body.indexOf("name=\"kind\"");
        const qsizetype channel = body.indexOf("name=\"channelId\"");
        const qsizetype file = body.indexOf("name=\"file\"; filename=\"voice_1.bin\"");
        QVERIFY(kind >= 0 && channel > kind && file > channel);
        // The search starts at the file part, so a type given to an earlier part does not count.
        // Header names ignore case, so both spellings are accepted.
        QVERIFY(body.indexOf("Content-Type: " + type.toLatin1(), file) > file ||
                body.indexOf("content-type: " + type.toLatin1(), file) > file);
    }
};

QTEST_MAIN(ChatRepositoryTest)
#include "test_chat_repository.moc"

/*
 * Drives the state behind the chat home screen against a scripted HTTP server and compares its
 * rows, routes, snackbars and outgoing requests with fixed values. Replies are registered before a
 * state first loads; Home then starts the state and waits until that load is over. Where a task
 * opens a dialog or a conversation, the test holds the task, inspects the top route, pops it and
 * awaits the task last. The staff row test measures the items of the real QML screen instead.
 */
#include "backoffice/chat_repository.h"
#include "chat_fixture.h"
#include "core/navigator.h"
#include "features/chat/chat_home_screen_state.h"
#include "qml_harness.h"

using namespace chat;

namespace {
// The title is a QJsonValue so that a row can carry null, as c2 does in rows(). Groups are built
// online too, which lets openChannel() show that a group's flag is not passed on.
QJsonObject channel(const QString &id, const QJsonValue &title, qint64 unread, bool group = false)
{
    return {{"id", id},       {"isGroup", group}, {"title", title},
            {"online", true}, {"lastText", "ok"}, {"unread", unread}};
}

// Call it before the state starts, because start() sets off the first load. A later on() for the
// same path takes over from the reply set here.
void serve(TestContext &t, const QJsonArray &channels, const QJsonArray &users)
{
    t.server.on("GET", "/api/chat/channels", data(channels));
    t.server.on("GET", "/api/chat/users", data(users));
}

// A started state whose first load is over, so a test can read rows at once. If the load outlasts
// the wait, the macro records a failure and returns from the constructor only. The TestContext has
// to outlive this object.
struct Home
{
    explicit Home(TestContext &t)
        : state(t.ctx())
    {
        state.start();
        QTRY_VERIFY(!state.loading());
    }
    ChatHomeScreenState state;
};

// The first item under `from` (not `from` itself) that shows `text`.
QQuickItem *withText(QQuickItem *from, const QString &text)
{
    for (QQuickItem *child : from->childItems()) {
        // A child is compared before its own subtree, and that subtree before the next sibling.
        // The match is exact. An item with no text property reads as an empty string, so an empty
        // `text` would match the first such item.
        if (child->property("text").toString() == text)
            return child;
        if (QQuickItem *found = withText(child, text))
            return found;
    }
    return nullptr;
}

// The top route once it is `url`; none when it never came.
std::optional<Navigator::Route> topOnce(TestContext &t, const QUrl &url)
{
    auto &nav = t->get<Navigator>();
    // The depth test comes first because last() must not be called on an empty list. The wait
    // keeps the event loop turning, which lets the pending task reach its push.
    if (!QTest::qWaitFor([&] { return nav.depth() > 0 && nav.routes().last().url == url; }, kTryTimeoutMs))
        return std::nullopt;
    return nav.routes().last();
}
} // namespace

class ChatHomeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows as the lists show them: server order, badges above 0, defaults.
    void rows()
    {
        TestContext t;
        serve(t,
              {channel("c1", "Ali", 12), channel("c2", QJsonValue::Null, 0), channel("g1", "Jamoa", 1, true)},
              {QJsonObject{{"id", "u1"}, {"name", QJsonValue::Null}, {"online", true}},
               QJsonObject{{"id", "u2"}, {"name", ""}}});
        Home home(t);
        QCOMPARE(home.state.status(), QString("ready"));
        const auto &c = home.state.channels()->items();
        QCOMPARE(c.size(), 3);
        QCOMPARE(c.at(0).unread, QString("12"));
        QCOMPARE(c.at(1).unread, QString());
        QCOMPARE(c.at(1).title, QString("—"));
        QVERIFY(c.at(2).isGroup);
        const auto &u = home.state.users()->items();
        // Null and empty differ here: a null name turns into the dash, an empty name stays empty.
        QCOMPARE(u.at(0).name, QString("—"));
        QVERIFY(u.at(0).online);
        QCOMPARE(u.at(1).name, QString());
        QVERIFY(home.state.refreshTimer().isActive());
        QCOMPARE(home.state.refreshTimer().interval(), 5000);
    }

    // A quiet refresh that fails keeps the lists; a first load that fails
    // shows the error, not empty lists.
    void failedLoads()
    {
        TestContext t;
        serve(t, {channel("c1", "Ali", 1)}, {});
        Home home(t);
        QCOMPARE(home.state.channels()->rowCount(), 1);
        // The lists are already loaded, so this 500 hits a refresh. load(true) is the quiet kind:
        // the one row and the status "ready" must survive it.
        t.server.on("GET", "/api/chat/channels", FakeReply::text(500, "{}"));
        await(home.state.load(true));
        QCOMPARE(home.state.channels()->rowCount(), 1);
        QCOMPARE(home.state.status(), QString("ready"));
        t.server.on("GET", "/api/chat/channels", data(QJsonArray{QJsonObject{{"id", 5}}}));
        await(home.state.load(true));
        QCOMPARE(home.state.channels()->rowCount(), 1);

        // A fresh context, so there are no earlier rows to keep. Users answer normally and only
        // the channels request breaks; one failure of the two is enough for "failed".
        TestContext t2;
        t2.server.on("GET", "/api/chat/channels", FakeReply::drop());
        t2.server.on("GET", "/api/chat/users", data(QJsonArray{}));
        ChatHomeScreenState cold(t2.ctx());
        cold.start();
        QTRY_COMPARE(cold.status(), QString("failed"));
    }

    // An older answer that arrives last is dropped.
    void latestAnswerWins()
    {
        TestContext t;
        // Shared so that copies of the handler see one flag. The first request finds true, answers
        // "old" after 1500 ms and clears it; the second finds false and answers "new" without
        // delay.
        auto slow = std::make_shared<bool>(true);
        t.server.on("GET", "/api/chat/channels", [slow](const RecordedRequest &) {
            FakeReply r = data(QJsonArray{channel(*slow ? "old" : "new", "x", 0)});
            if (*slow)
                r.delayMs = 1500;
            *slow = false;
            return r;
        });
        t.server.on("GET", "/api/chat/users", data(QJsonArray{}));
        // start() is left out, so the two load() calls below make the only requests and their
        // order stays known.
        ChatHomeScreenState s(t.ctx());
        auto first = s.load(true);
        // The first request must have reached the server before the second is sent; otherwise the
        // second could be the one given the slow "old" answer.
        QTRY_COMPARE(t.server.count("GET", "/api/chat/channels"), 1);
        await(s.load(true));
        QCOMPARE(s.channels()->at(0).id, QString("new"));
        // By now "new" is in the list. Awaiting the first load lets its late answer come in, and
        // the row must not go back to "old".
        await(std::move(first));
        QCOMPARE(s.channels()->at(0).id, QString("new"));
    }

    void openChannel_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QVariantMap>("args");
        QTest::newRow("direct")
            << 0 << QVariantMap{{"channelId", "c1"}, {"title", "Ali"}, {"isGroup", false}, {"online", true}};
        // channel() gave the group online: true as well, yet the key must be missing from the
        // route, not merely false.
        QTest::newRow("group, no online line")
            << 1 << QVariantMap{{"channelId", "g1"}, {"title", "Jamoa"}, {"isGroup", true}};
    }
    // A channel opens its conversation; closing it reloads quietly.
    void openChannel()
    {
        QFETCH(int, row);
        QFETCH(QVariantMap, args);
        TestContext t;
        serve(t, {channel("c1", "Ali", 2), channel("g1", "Jamoa", 0, true)}, {});
        Home home(t);
        home.state.openChannel(row);
        const auto route = topOnce(t, Routes::url(Routes::ChatConversation));
        QVERIFY(route);
        QCOMPARE(route->properties, args);
        const int loads = t.server.count("GET", "/api/chat/channels");
        t->get<Navigator>().pop();
        QTRY_VERIFY(t.server.count("GET", "/api/chat/channels") > loads);
        QVERIFY(!home.state.loading());
    }

    // A colleague's row opens the direct channel the server names; a
    // refusal opens nothing and says so.
    void openDm_data()
    {
        // An empty `opened` means that no conversation may open. Two rows mark the boundary: a 400
        // that names c9 still opens it, a 500 that names c7 does not.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("opened");
        QTest::newRow("found") << 200 << R"({"data":{"id":"c7"}})"
                               << "c7";
        QTest::newRow("refused with an id") << 400 << R"({"data":{"id":"c9"}})"
                                            << "c9";
        QTest::newRow("refused") << 403 << R"({"error":"Taqiqlangan"})"
                                 << "";
        QTest::newRow("server fault") << 500 << R"({"data":{"id":"c7"}})"
                                      << "";
    }
    void openDm()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, opened);
        TestContext t;
        serve(t, {}, {QJsonObject{{"id", "u2"}, {"name", "Vali"}, {"online", false}}});
        t.server.on("POST", "/api/chat/channels", FakeReply::text(status, body.toUtf8(), "application/json"));
        Home home(t);
        const int depth = t->get<Navigator>().depth();
        auto opening = home.state.openDmTask(0);
        // Waiting for the POST makes last() that request and not one of the GETs from the first
        // load.
        QTRY_COMPARE(t.server.count("POST", "/api/chat/channels"), 1);
        QCOMPARE(t.server.last().json, QJsonValue(QJsonObject{{"userId", "u2"}}));
        QVERIFY(t.server.last().hasHeader("Idempotency-Key"));
        if (opened.isEmpty()) {
            await(std::move(opening));
            QCOMPARE(t->get<Navigator>().depth(), depth);
            QCOMPARE(lastSnack(t->get<Snackbar>()), ChatHomeScreenState::kOpenFailedText);
            return;
        }
        QVERIFY(t->get<Snackbar>().history().isEmpty());
        const auto route = topOnce(t, Routes::url(Routes::ChatConversation));
        QVERIFY(route);
        QCOMPARE(
            route->properties,
            (QVariantMap{{"channelId", opened}, {"title", "Vali"}, {"online", false}, {"isGroup", false}}));
        t->get<Navigator>().pop();
        await(std::move(opening));
    }

    // "Yangi guruh": the trimmed name or "Guruh", the ids in the order
    // ticked; nothing ticked or "Bekor" sends nothing; a group the server
    // did not make opens nothing and says so.
    void newGroup_data()
    {
        // `answer` is what the dialog is popped with; an invalid QVariant plays the part of
        // "Bekor". `sent` and `title` together pick one of three endings in newGroup(): nothing
        // sent, sent but refused, or opened.
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<FakeReply>("created");
        QTest::addColumn<QByteArray>("sent"); // empty: nothing
        QTest::addColumn<QString>("title");   // empty: nothing opens
        const FakeReply made = data(QJsonObject{{"id", "g5"}});
        // Three spaces trim to nothing, so "Guruh" goes both into the request and into the
        // conversation title. The ids are u2, u1 although the server lists u1 first, which shows
        // that tick order wins.
        QTest::newRow("blank name, u2 then u1")
            << QVariant(QVariantMap{{"name", "   "}, {"memberIds", QVariantList{"u2", "u1"}}}) << made
            << QByteArray(R"({"name":"Guruh","memberIds":["u2","u1"]})") << "Guruh";
        QTest::newRow("named") << QVariant(
                                      QVariantMap{{"name", " Kassa "}, {"memberIds", QVariantList{"u1"}}})
                               << made << QByteArray(R"({"name":"Kassa","memberIds":["u1"]})") << "Kassa";
        QTest::newRow("nobody ticked") << QVariant(QVariantMap{{"name", "X"}, {"memberIds", QVariantList{}}})
                                       << made << QByteArray() << "";
        QTest::newRow("Bekor") << QVariant() << made << QByteArray() << "";
        QTest::newRow("refused") << QVariant(
                                        QVariantMap{{"name", "Kassa"}, {"memberIds", QVariantList{"u1"}}})
                                 << FakeReply::json(403, QJsonObject{{"error", "Taqiqlangan"}})
                                 << QByteArray(R"({"name":"Kassa","memberIds":["u1"]})") << "";
    }
    void newGroup()
    {
        QFETCH(QVariant, answer);
        QFETCH(FakeReply, created);
        QFETCH(QByteArray, sent);
        QFETCH(QString, title);
        TestContext t;
        serve(t, {},
              {QJsonObject{{"id", "u1"}, {"name", "Ali"}}, QJsonObject{{"id", "u2"}, {"name", "Vali"}}});
        t.server.on("POST", "/api/chat/channels", created);
        Home home(t);
        const int depth = t->get<Navigator>().depth();
        auto creating = home.state.newGroupTask();
        const auto dialog = topOnce(t, ChatHomeScreenState::newGroupDialog());
        QVERIFY(dialog);
        QCOMPARE(dialog->kind, Navigator::Dialog);
        QCOMPARE(dialog->properties.value("people").toList().size(), 2);
        t->get<Navigator>().pop(answer);
        if (sent.isEmpty()) {
            await(std::move(creating));
            QCOMPARE(t.server.count("POST", "/api/chat/channels"), 0);
            QCOMPARE(t->get<Navigator>().depth(), depth);
            return;
        }
        if (title.isEmpty()) {
            await(std::move(creating));
            // Compared as parsed objects: the order of the keys does not count, but the order
            // inside memberIds does.
            QCOMPARE(t.server.last().json, QJsonDocument::fromJson(sent).object());
            QCOMPARE(t->get<Navigator>().depth(), depth);
            QCOMPARE(lastSnack(t->get<Snackbar>()), ChatHomeScreenState::kGroupFailedText);
            return;
        }
        const auto route = topOnce(t, Routes::url(Routes::ChatConversation));
        QVERIFY(route);
        QCOMPARE(t.server.last().json, QJsonDocument::fromJson(sent).object());
        QCOMPARE(route->properties, (QVariantMap{{"channelId", "g5"}, {"title", title}, {"isGroup", true}}));
        t->get<Navigator>().pop();
        await(std::move(creating));
    }

    // Row 0 opens the assistant.
    // A staff row reads "Online" in blue or "Offline" in grey under the
    // name, not at the row's end beside the chat icon.
    void staffRowStateUnderName()
    {
        TestContext t;
        serve(t, {},
              {QJsonObject{{"id", "u1"}, {"name", "Ali"}, {"online", true}},
               QJsonObject{{"id", "u2"}, {"name", "Vali"}, {"online", false}}});
        QmlHarness qml;
        t->attach(&qml.engine);
        QVERIFY2(qml.load("import QtQuick\nimport Dorvexa.Chat\nChatHomeScreen {}"), qml.why());
        qml.find("chatTabs")->setProperty("currentIndex", 1);
        QTRY_VERIFY(qml.shows("user_u2"));
        QColor colours[2];
        int i = 0;
        for (const auto &[id, name, state] :
             {std::tuple{"user_u1", "Ali", "Online"}, std::tuple{"user_u2", "Vali", "Offline"}}) {
            QQuickItem *row = qml.find(id);
            QQuickItem *title = withText(row, name);
            QQuickItem *line = withText(row, state);
            QVERIFY(title && line && line->isVisible());
            // The two texts may sit in different parents, so both positions are mapped into the
            // row before they are compared.
            const QPointF at = line->mapToItem(row, QPointF());
            const QPointF titleAt = title->mapToItem(row, QPointF());
            QCOMPARE(at.x(), titleAt.x());
            QVERIFY(at.y() >= titleAt.y() + title->height());
            QVERIFY(at.x() + line->implicitWidth() < row->width() / 2);
            QCOMPARE(line->property("font").value<QFont>().pixelSize(), 12);
            // Index 0 holds the Online colour and 1 the Offline one. The check after the loop asks
            // only that they differ, not for a given shade.
            colours[i++] = line->property("color").value<QColor>();
        }
        QVERIFY(colours[0] != colours[1]);
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // Both lists are empty here, so opening the assistant cannot depend on a channel or a
    // colleague.
    void assistant()
    {
        TestContext t;
        serve(t, {}, {});
        Home home(t);
        home.state.openAssistant();
        QVERIFY(topOnce(t, Routes::url(Routes::Assistant)));
    }
};

QTEST_MAIN(ChatHomeTest)
#include "test_chat_home.moc"

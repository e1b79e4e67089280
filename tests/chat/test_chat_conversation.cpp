/*
 * Checks one open chat conversation against a fake server: day separators, reactions, deletion,
 * scrolling, sending and starting calls. Actions are run through the state's task methods and
 * awaited, so an action and its reload are over before the checks. Most message lists are shared
 * JSON arrays that the server handler reads at the time of a request, which lets a test or another
 * handler change what the next read returns. The conversation also refreshes by itself, so checks
 * on the number of reads are lower bounds.
 */
#include "backoffice/chat_repository.h"
#include "chat_fixture.h"
#include "core/navigator.h"
#include "core/secure_store.h"
#include "features/chat/chat_conversation_screen_state.h"
#include "session/auth_controller.h"

#include <QSignalSpy>

using namespace chat;

namespace {
// Berlin, 10 April 2024 at noon: after the spring change of 31 March.
const QDateTime kNow(QDate(2024, 4, 10), QTime(12, 0), Qt::LocalTime);

struct Conversation
{
    // The reply for the messages must be registered before this runs, because start() begins the
    // first read and the constructor waits for it to end. Spies and request counts set up
    // afterwards therefore leave the first load out.
    explicit Conversation(TestContext &t, const QString &channel = QStringLiteral("c1"))
        : state(t.ctx())
    {
        state.setArguments(channel, QStringLiteral("Ali"), true, false);
        state.start();
        QTRY_VERIFY(!state.loading());
    }
    ChatConversationScreenState state;
};

// The handler holds its own share of the array, so the array lives as long as the handler does. It
// is turned into a reply at each request, so later changes to it are served.
void serveMessages(TestContext &t, std::shared_ptr<QJsonArray> list)
{
    t.server.on("GET", "/api/chat/channels/c1/messages",
                [list](const RecordedRequest &) { return data(*list); });
}

// One entry for each row, empty where the row has none, so a comparison also shows where no
// separator belongs.
QStringList separators(ChatConversationScreenState &s)
{
    QStringList out;
    for (const ChatMessageRow &r : s.messages()->items())
        out << r.separator;
    return out;
}
} // namespace

class ChatConversationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The zone is checked here and not set, because kNow is built in local time before any test
    // function runs. The zone therefore has to come from the environment the test is started in;
    // the expected texts below are Berlin times.
    void initTestCase() { QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Berlin")); }

    void dayLabel_data()
    {
        // The year is added when it differs from today's, in the past or the future. A later day
        // has no word of its own: 11 April is shown as a plain date although it is tomorrow.
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("label");
        QTest::newRow("today") << QDate(2024, 4, 10) << "Bugun";
        QTest::newRow("yesterday") << QDate(2024, 4, 9) << "Kecha";
        QTest::newRow("this year") << QDate(2024, 3, 5) << "5-mart";
        QTest::newRow("earlier year") << QDate(2023, 12, 28) << "28-dekabr 2023";
        QTest::newRow("after today") << QDate(2024, 4, 11) << "11-aprel";
        QTest::newRow("next year") << QDate(2025, 1, 2) << "2-yanvar 2025";
    }
    void dayLabel()
    {
        QFETCH(QDate, day);
        QFETCH(QString, label);
        QCOMPARE(ChatConversationScreenState::dayLabel(day, kNow.date()), label);
    }

    // Separators and times in the computer's zone, from the server's UTC.
    void separatorsAndTimes()
    {
        TestContext t;
        // Today is the day after the clocks went forward. Yesterday, 31 March, has 23 hours, so
        // counting back in steps of 24 hours would not always land on the right date.
        t.clock = std::make_shared<FixedClock>(QDateTime(QDate(2024, 4, 1), QTime(9, 0), Qt::LocalTime));
        t.restart();
        // 30 March 23:30 Berlin (winter) is yesterday's day before; 31 March
        // 01:30 UTC is 03:30 summer time, yesterday across the change.
        auto list = std::make_shared<QJsonArray>(QJsonArray{
            msg("m0", "2023-12-28T10:00:00Z"), msg("m1", "2024-03-05T08:05:00Z"),
            msg("m2", "2024-03-30T22:30:00Z"), msg("m3", "2024-03-31T01:30:00Z"),
            msg("m4", "2024-03-31T20:00:00Z"), msg("m5", ""), msg("m6", "2024-04-01T06:59:00.000Z")});
        serveMessages(t, list);
        Conversation c(t);
        // A separator stands on the first message of a day: m4 shares 31 March with m3 and gets
        // none. m5 has no time and gets none either, and it does not keep m6 from starting today.
        QCOMPARE(separators(c.state),
                 (QStringList{"28-dekabr 2023", "5-mart", "30-mart", "Kecha", "", "", "Bugun"}));
        QStringList times;
        for (const ChatMessageRow &r : c.state.messages()->items())
            times << r.time;
        // Winter times gain one hour and summer times two: 10:00 becomes 11:00, 20:00 becomes
        // 22:00. An empty "createdAt" gives an empty time. m6 shows that fractions of a second are
        // accepted.
        QCOMPARE(times, (QStringList{"11:00", "09:05", "23:30", "03:30", "22:00", "", "08:59"}));
    }

    // A scheduled local time goes as UTC: Berlin is UTC+1 in March.
    void scheduledTimeInBerlin()
    {
        QCOMPARE(ChatConversationScreenState::utcIso(QDate(2025, 3, 5), QTime(9, 30)),
                 QString("2025-03-05T08:30:00.000Z"));
    }

    // A call from someone else reads as its pill and takes no like or delete.
    void callMessage()
    {
        TestContext t;
        // The text of a CALL message is the call's id, not something to read; the row shows a
        // label in its place. The reaction added below must not reach the row either.
        QJsonObject call = msg("k1", "2024-04-10T08:00:00Z", false, "CALL", "video:abc:1");
        call.insert("reactions", QJsonArray{QJsonObject{{"emoji", "👍"}, {"count", 1}}});
        serveMessages(
            t, std::make_shared<QJsonArray>(QJsonArray{call, msg("m1", "2024-04-10T08:01:00Z", true)}));
        // The server would accept a reaction, so a count of 0 further down means that the page did
        // not ask.
        t.server.onPrefix("POST", "/api/chat/messages/",
                          [](const RecordedRequest &) { return data(QJsonObject{}); });
        Conversation c(t);
        // Compared again after removeTask(): an unchanged depth means that no question was opened.
        const int depth = t->get<Navigator>().depth();
        const ChatMessageRow row = c.state.messages()->at(0);
        QVERIFY(row.isCall);
        QCOMPARE(row.senderName + ": " + row.text, QString("Ali: Qo'ng'iroqqa qo'shilish"));
        QVERIFY(row.time.isEmpty() && row.reactions.isEmpty());
        await(c.state.likeTask(0));
        await(c.state.removeTask(0));
        QCOMPARE(t.server.count("POST", "/api/chat/messages/k1/react"), 0);
        QCOMPARE(t->get<Navigator>().depth(), depth);
    }

    // A double tap likes with the heart; tapping a chip sends its emoji;
    // each reloads.
    void reactions()
    {
        TestContext t;
        // The slash in the id is there on purpose. Unescaped it would split the id into two path
        // segments, so the raw path is checked for "m%2F1" below.
        QJsonObject m = msg("m/1", "2024-04-10T08:00:00Z");
        m.insert("reactions", QJsonArray{QJsonObject{{"emoji", "🔥"}, {"count", 2}, {"mine", true}}});
        serveMessages(t, std::make_shared<QJsonArray>(QJsonArray{m}));
        t.server.onPrefix("POST", "/api/chat/messages/",
                          [](const RecordedRequest &) { return data(QJsonObject{}); });
        Conversation c(t);
        QCOMPARE(c.state.messages()->at(0).reactions.value(0).toMap().value("label").toString(),
                 QString("🔥 2"));
        const int loads = t.server.count("GET", "/api/chat/channels/c1/messages");
        await(c.state.likeTask(0));
        // The awaited task includes the reload, so the last request is the read and not the POST.
        QCOMPARE(t.server.last().method, QByteArray("GET"));
        auto sent = t.server.requestsTo("POST", "/api/chat/messages/m/1/react");
        QCOMPARE(sent.size(), 1);
        // The heart is followed by the variation selector U+FE0F. JSON strings are compared
        // exactly, so a bare U+2764 would fail here.
        QCOMPARE(sent.at(0).json, QJsonValue(QJsonObject{{"emoji", "\u2764\uFE0F"}}));
        QVERIFY(sent.at(0).rawPathAndQuery.contains("m%2F1"));
        // This reaction is already the user's own. The tap sends the same kind of body as a new
        // one, with the emoji alone and nothing that says on or off.
        await(c.state.reactTask(0, "🔥"));
        // Fetched again to include the new request; index 0 is still the heart.
        sent = t.server.requestsTo("POST", "/api/chat/messages/m/1/react");
        QCOMPARE(sent.at(1).json, QJsonValue(QJsonObject{{"emoji", "🔥"}}));
        // The 3 s refresh may add its own reads.
        QVERIFY(t.server.count("GET", "/api/chat/channels/c1/messages") >= loads + 2);
    }

    // A long press on one's own message asks first; only yes deletes.
    void remove_data()
    {
        // An invalid answer means that no question is expected, so the test does not wait for one.
        QTest::addColumn<int>("row");
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("own, yes") << 0 << QVariant(true) << true;
        QTest::newRow("own, Bekor") << 0 << QVariant(false) << false;
        QTest::newRow("someone else's") << 1 << QVariant() << false;
    }
    void remove()
    {
        QFETCH(int, row);
        QFETCH(QVariant, answer);
        QFETCH(bool, deleted);
        TestContext t;
        auto list = std::make_shared<QJsonArray>(
            QJsonArray{msg("m1", "2024-04-10T08:00:00Z", true), msg("m2", "2024-04-10T08:01:00Z")});
        serveMessages(t, list);
        // Removes the message from the same array that the reads are served from, so a row count
        // of 1 at the end comes from a reload after the deletion.
        t.server.on("DELETE", "/api/chat/messages/m1", [list](const RecordedRequest &) {
            list->removeAt(0);
            return data(QJsonObject{{"id", "m1"}});
        });
        Conversation c(t);
        // Started but not awaited yet: the task pauses at the question, and awaiting it before the
        // question is answered would block the test.
        auto removing = c.state.removeTask(row);
        auto &nav = t->get<Navigator>();
        if (answer.isValid()) {
            QTRY_VERIFY(nav.depth() > 0);
            const auto q = nav.routes().last().properties;
            QCOMPARE(q.value("title").toString(), QString("Xabarni o'chirish"));
            QCOMPARE(q.value("text").toString(), QString("Bu xabar o'chirilsinmi?"));
            nav.pop(answer);
        }
        await(std::move(removing));
        // Bekor and a message from someone else both end the task without a request.
        QCOMPARE(t.server.count("DELETE", "/api/chat/messages/m1"), deleted ? 1 : 0);
        if (deleted)
            QVERIFY(
                t.server.requestsTo("DELETE", "/api/chat/messages/m1").at(0).hasHeader("Idempotency-Key"));
        QCOMPARE(c.state.messages()->rowCount(), deleted ? 1 : 2);
    }

    // Within 80 px of the end a refresh follows the new messages; further up
    // it stays.
    void followsTheEnd_data()
    {
        // The limit is inclusive: 80 still follows, 81 does not.
        QTest::addColumn<double>("distance");
        QTest::addColumn<bool>("jumps");
        QTest::newRow("81 px up") << 81.0 << false;
        QTest::newRow("80 px up") << 80.0 << true;
        QTest::newRow("at the end") << 0.0 << true;
    }
    void followsTheEnd()
    {
        QFETCH(double, distance);
        QFETCH(bool, jumps);
        TestContext t;
        auto list = std::make_shared<QJsonArray>(QJsonArray{msg("m1", "2024-04-10T08:00:00Z")});
        serveMessages(t, list);
        Conversation c(t);
        // Attached after the first load, so a scroll caused by opening the conversation is not
        // counted.
        QSignalSpy scrolled(&c.state, &ChatConversationScreenState::scrollToBottom);
        c.state.setViewPosition(true, distance);
        // Gives the refresh something new to show; the row count of 2 below proves that it arrived
        // before the scroll is judged.
        list->append(msg("m2", "2024-04-10T08:02:00Z"));
        await(c.state.load(true));
        QCOMPARE(c.state.messages()->rowCount(), 2);
        if (jumps)
            QVERIFY(!scrolled.isEmpty());
        else
            QVERIFY(scrolled.isEmpty());
    }

    // A failed or unreadable refresh keeps the messages; a first load that
    // fails shows the error.
    void failedLoads()
    {
        TestContext t;
        serveMessages(t, std::make_shared<QJsonArray>(QJsonArray{msg("m1", "2024-04-10T08:00:00Z")}));
        Conversation c(t);
        QCOMPARE(c.state.status(), QString("ready"));
        t.server.on("GET", "/api/chat/channels/c1/messages", FakeReply::text(500, "{}"));
        await(c.state.load(true));
        // Valid JSON with a known id, but "kind" is a number. One such message makes the whole
        // answer unreadable, and the rows on show stay as they are.
        t.server.on("GET", "/api/chat/channels/c1/messages",
                    data(QJsonArray{QJsonObject{{"id", "m1"}, {"kind", 5}}}));
        await(c.state.load(true));
        QCOMPARE(c.state.messages()->rowCount(), 1);
        QCOMPARE(c.state.status(), QString("ready"));

        TestContext t2;
        t2.server.on("GET", "/api/chat/channels/c1/messages", FakeReply::drop());
        // This state has no earlier messages to fall back on, so the failure becomes its status.
        ChatConversationScreenState cold(t2.ctx());
        cold.setArguments("c1", "Ali", true, false);
        cold.start();
        QTRY_COMPARE(cold.status(), QString("failed"));

        TestContext t3;
        // An empty list is a good answer: the status is "empty" and not "failed".
        t3.server.on("GET", "/api/chat/channels/c1/messages", data(QJsonArray{}));
        Conversation empty(t3);
        QCOMPARE(empty.state.status(), QString("empty"));
    }

    // Sending: blanks send nothing; a sent text empties the field, reloads
    // and shows the end; a failed one comes back with the snack.
    void send_data()
    {
        // `after` is the text left in the field. Blanks stay as typed because nothing was sent,
        // and " salom " goes out trimmed.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("canSend");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("snacks");
        QTest::newRow("blanks") << "   " << 200 << false << "   " << QStringList{};
        QTest::newRow("sent") << " salom " << 200 << true << "" << QStringList{};
        QTest::newRow("201 is no success")
            << "salom" << 201 << true << "salom" << QStringList{"Xabar yuborilmadi"};
        QTest::newRow("500") << "salom" << 500 << true << "salom" << QStringList{"Xabar yuborilmadi"};
    }
    void send()
    {
        QFETCH(QString, typed);
        QFETCH(int, status);
        QFETCH(bool, canSend);
        QFETCH(QString, after);
        QFETCH(QStringList, snacks);
        TestContext t;
        auto list = std::make_shared<QJsonArray>();
        serveMessages(t, list);
        // The message is added to the served list on a 200 alone, so the row count at the end
        // tells a taken message from a refused one.
        t.server.on("POST", "/api/chat/channels/c1/messages", [list, status](const RecordedRequest &) {
            if (status == 200)
                list->append(msg("n1", "2024-04-10T08:00:00Z", true));
            return FakeReply::json(status, QJsonObject{{"data", QJsonObject{}}});
        });
        Conversation c(t);
        c.state.editDraft(typed);
        QCOMPARE(c.state.canSend(), canSend);
        QSignalSpy scrolled(&c.state, &ChatConversationScreenState::scrollToBottom);
        const int loads = t.server.count("GET", "/api/chat/channels/c1/messages");
        await(c.state.sendTask());
        QCOMPARE(c.state.draft(), after);
        QCOMPARE(t->get<Snackbar>().history(), snacks);
        // Blanks must not reach the server even when the task is called directly, past the
        // disabled button state that canSend() reports.
        if (!canSend) {
            QCOMPARE(t.server.count("POST", "/api/chat/channels/c1/messages"), 0);
            return;
        }
        QCOMPARE(t.server.requestsTo("POST", "/api/chat/channels/c1/messages").at(0).json,
                 QJsonValue(QJsonObject{{"text", "salom"}, {"kind", "TEXT"}}));
        // This is asked of the refused sends too: they are expected to read the messages again and
        // scroll to the end like the successful one.
        QVERIFY(t.server.count("GET", "/api/chat/channels/c1/messages") >= loads + 1);
        QVERIFY(scrolled.size() >= 1);
        QCOMPARE(c.state.messages()->rowCount(), status == 200 ? 1 : 0);
    }

    // A failed send does not overwrite what was typed since.
    void failedSendKeepsNewText()
    {
        TestContext t;
        serveMessages(t, std::make_shared<QJsonArray>());
        auto held = FakeReply::text(500, "{}");
        // The delay keeps the send open long enough for the second text to be typed before the
        // failure comes back.
        held.delayMs = 500;
        t.server.on("POST", "/api/chat/channels/c1/messages", held);
        Conversation c(t);
        c.state.editDraft("birinchi");
        auto sending = c.state.sendTask();
        // The field is emptied at once, before the server answers. That is why a failed send has
        // to put the text back, and why it must first see whether the field is still empty.
        QCOMPARE(c.state.draft(), QString());
        c.state.editDraft("ikkinchi");
        await(std::move(sending));
        // In send() the field was still empty at the failure and the old text returned; here the
        // newer text wins and the snack alone reports the loss.
        QCOMPARE(c.state.draft(), QString("ikkinchi"));
        QCOMPARE(lastSnack(t->get<Snackbar>()), QString("Xabar yuborilmadi"));
    }

    // Starting a call posts the CALL message with a new call id and only
    // then opens the call page by its route (also when the message failed);
    // a group call opens the group page and needs a signed-in user. Once
    // the page closes the messages reload quietly.
    void startCall_data()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("messageStatus");
        QTest::newRow("direct") << false << false << 200;
        QTest::newRow("direct, message failed") << false << false << 500;
        QTest::newRow("group") << true << true << 200;
        QTest::newRow("group without a user") << true << false << 200;
    }
    void startCall()
    {
        QFETCH(bool, group);
        QFETCH(bool, signedIn);
        QFETCH(int, messageStatus);
        TestContext t;
        serveMessages(t, std::make_shared<QJsonArray>());
        FakeReply posted = FakeReply::json(messageStatus, QJsonObject{});
        // The delay leaves time to look at the page stack while the message is still under way.
        posted.delayMs = 500;
        t.server.on("POST", "/api/chat/channels/c1/messages", posted);
        if (signedIn) {
            // Token and user are stored before this test first asks for the AuthController, and
            // its loading is waited out. The id "me1" comes back below as the group page's
            // "myUserId".
            await(t->secureStore().saveToken("tok"));
            await(t->secureStore().saveUser(R"({"id":"me1","name":"Ali","role":"OWNER"})"));
            QTRY_VERIFY(!t->get<AuthController>().state().loading);
        }
        ChatConversationScreenState state(t.ctx());
        state.setArguments("c1", "Baraka jamoasi", QVariant(), group);
        state.start();
        QTRY_VERIFY(!state.loading());
        auto &nav = t->get<Navigator>();
        const int depth = nav.depth();
        // Taken before the call starts, as the lower bound for the time inside the call id.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        auto calling = state.startCallTask(true);

        QTRY_COMPARE(t.server.count("POST", "/api/chat/channels/c1/messages"), 1);
        QCOMPARE(nav.depth(), depth); // the message is still on its way
        const QJsonObject message =
            t.server.requestsTo("POST", "/api/chat/channels/c1/messages").at(0).json.toObject();
        QCOMPARE(message.value("kind").toString(), QString("CALL"));
        // The message text is the whole call id. The page must be opened with the same one, so
        // that those who answer the message join the same call.
        const QString callId = message.value("text").toString();
        QVERIFY(callId.startsWith("video:"));
        // "video:" is six characters long, and the next 11 are the time in milliseconds since 1970
        // in hexadecimal. Present-day times take exactly 11 such digits, up to 16^11 milliseconds.
        QVERIFY(callId.mid(6, 11).toLongLong(nullptr, 16) >= before);

        const int loads = t.server.count("GET", "/api/chat/channels/c1/messages");
        // Without a user the message has already been posted by now, but no call page opens and
        // the task ends by itself.
        if (group && !signedIn) {
            await(std::move(calling));
            QCOMPARE(nav.depth(), depth);
        } else {
            QTRY_COMPARE(nav.depth(), depth + 1);
            const Navigator::Route top = nav.routes().last();
            if (group) {
                QCOMPARE(top.url, Routes::url(Routes::GroupCall));
                // Whole maps are compared, so a missing, renamed or additional property fails the
                // test. The direct call below gets a different set and does not need the user's
                // id.
                QCOMPARE(top.properties, (QVariantMap{{"channelId", "c1"},
                                                      {"callId", callId},
                                                      {"myUserId", "me1"},
                                                      {"title", "Baraka jamoasi"},
                                                      {"video", true}}));
            } else {
                QCOMPARE(top.url, Routes::url(Routes::Call));
                QCOMPARE(top.properties, (QVariantMap{{"channelId", "c1"},
                                                      {"callId", callId},
                                                      {"title", "Baraka jamoasi"},
                                                      {"isGroup", false},
                                                      {"isCaller", true},
                                                      {"video", true}}));
            }
            // The task waits for the call page to close, so the page has to be popped before the
            // task can be awaited.
            nav.pop();
            await(std::move(calling));
        }
        // Applies to the call without a page as well: it also ends with a reload. The state must
        // not be left loading when the task is over.
        QVERIFY(t.server.count("GET", "/api/chat/channels/c1/messages") > loads);
        QVERIFY(!state.loading());
    }
};

QTEST_MAIN(ChatConversationTest)
#include "test_chat_conversation.moc"

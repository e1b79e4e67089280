/*
 * Drives ChatPoller against a scripted server and checks what a row of poll answers does to the
 * unread count, the snackbar notices, the sound and the session. cycles() signs a stored user in,
 * starts the poller and then awaits tick() once per step, so the answers are used up in order.
 * timing() leaves the poller to its own timer and checks when the first request goes out. Both set
 * the server's route before start(), since a poll may come from then on.
 */
#include "backoffice/chat_repository.h"
#include "chat_fixture.h"
#include "core/secure_store.h"
#include "features/chat/chat_poller.h"
#include "session/auth_controller.h"
#include "session/chat_unread.h"

using namespace chat;

namespace {
// One poll answer per step: a count, "revoked", or "fail" (a 500).
FakeReply pollAnswer(const QString &step)
{
    if (step == "fail")
        return FakeReply::text(500, "{}", "application/json");
    if (step == "revoked")
        return data(QJsonObject{{"unread", 0}, {"deviceRevoked", true}});
    // Any other step is read as a number, and toInt() gives 0 for text that is not one, so a
    // misspelt step would pass as a count of zero.
    return data(
        QJsonObject{{"unread", step.toInt()}, {"deviceRevoked", false}, {"incomingCall", QJsonValue::Null}});
}
} // namespace

class ChatPollerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The count, the notice and the sign-out over a row of answers.
    void cycles_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("badge");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<bool>("signedOut");
        // A notice tells the rise over the last count, not the total: 3 from zero, then 5 - 3 = 2,
        // while the badge holds 5.
        QTest::newRow("rising") << QStringList{"3", "5"} << 5
                                << QStringList{"💬 3 ta yangi xabar", "💬 2 ta yangi xabar"} << false;
        QTest::newRow("falling") << QStringList{"5", "4"} << 4 << QStringList{"💬 5 ta yangi xabar"} << false;
        QTest::newRow("a failure in between")
            << QStringList{"5", "fail", "5"} << 5 << QStringList{"💬 5 ta yangi xabar"} << false;
        QTest::newRow("failure first") << QStringList{"fail"} << 0 << QStringList{} << false;
        QTest::newRow("revoked, then normal")
            << QStringList{"revoked", "2"} << 2 << QStringList{"💬 2 ta yangi xabar"} << false;
        QTest::newRow("revoked, normal, revoked")
            << QStringList{"revoked", "2", "revoked"} << 2 << QStringList{"💬 2 ta yangi xabar"} << false;
        // Two revoked answers sign the user out. The badge stays at 4 although a revoked answer
        // carries a count of 0. A normal answer in between starts the tally again, as the row
        // above shows, but a failure does not, as the row below shows.
        QTest::newRow("revoked twice")
            << QStringList{"4", "revoked", "revoked"} << 4 << QStringList{"💬 4 ta yangi xabar"} << true;
        QTest::newRow("revoked, failure, revoked")
            << QStringList{"revoked", "fail", "revoked"} << 0 << QStringList{} << true;
    }
    void cycles()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, badge);
        QFETCH(QStringList, notices);
        QFETCH(bool, signedOut);
        TestContext t;
        CountedSound &sound = countSounds(t);
        const QJsonObject user{{"id", "u1"},
                               {"name", "Ali"},
                               {"email", "ali@x.uz"},
                               {"role", "OWNER"},
                               {"organizationId", "org1"}};
        await(t->secureStore().saveToken("tok"));
        await(
            t->secureStore().saveUser(QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact))));
        QTRY_VERIFY(!t->get<AuthController>().state().loading);
        QVERIFY(t->get<AuthController>().state().user.has_value());
        // The handler is a const lambda that may be copied, so the position lives behind a shared
        // pointer and moves on for every copy.
        auto step = std::make_shared<int>(0);
        // A timed poll on a slow machine may come after the steps: it fails,
        // and a failed poll changes nothing.
        t.server.on("GET", "/api/chat/poll", [steps, step](const RecordedRequest &) {
            return pollAnswer(*step < steps.size() ? steps.at((*step)++) : QStringLiteral("fail"));
        });
        ChatPoller &poller = t->get<ChatPoller>();
        poller.start();
        for (qsizetype i = 0; i < steps.size(); ++i)
            await(poller.tick());
        QCOMPARE(t->get<ChatUnread>().count(), badge);
        QCOMPARE(t->get<Snackbar>().history(), notices);
        QCOMPARE(sound.played, int(notices.size()));
        QCOMPARE(poller.running(), !signedOut);
        QCOMPARE(t->get<AuthController>().state().user.has_value(), !signedOut);
        if (!notices.isEmpty())
            QCOMPARE(t->get<Snackbar>().shownMs(), ChatPoller::kNoticeMs);
    }

    // The first poll comes one interval after the start, not at once: with
    // every event of the start handled no poll has begun, then one comes.
    void timing()
    {
        TestContext t;
        countSounds(t);
        t.server.on("GET", "/api/chat/poll", pollAnswer("1"));
        ChatPoller &poller = t->get<ChatPoller>();
        poller.start();
        poller.start(); // a second start changes nothing
        QVERIFY(poller.running());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCOMPARE(poller.pollsInFlight(), 0);
        QCOMPARE(t.server.count("GET", "/api/chat/poll"), 0);
        QTRY_COMPARE_WITH_TIMEOUT(t.server.count("GET", "/api/chat/poll"), 1, 15000);
        // The server counts the request before the poller has handled the answer, so the count has
        // to be waited for as well.
        QTRY_COMPARE(t->get<ChatUnread>().count(), 1);
        poller.stop();
        QVERIFY(!poller.running());
    }
};

QTEST_MAIN(ChatPollerTest)
#include "test_chat_poller.moc"

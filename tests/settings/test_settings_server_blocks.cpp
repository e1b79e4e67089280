/*
 * Drives two settings blocks kept on the server, the Telegram link and the low stock switches,
 * against a fake server and without loading QML. A test scripts the replies first, then builds the
 * state on the same context, awaits its load and runs an action as a task. Flags such as busy are
 * checked between starting a task and awaiting it, and again once it is done. What went out is
 * judged from the recorded requests, what the user saw from the recorded opener, the top route and
 * the snack log.
 */
#include "features/settings/low_stock_state.h"
#include "features/settings/telegram_link_state.h"
#include "platform/url_opener.h"
#include "recording_opener.h"
#include "settings_fixture.h"

#include <QJsonDocument>

using namespace settings_test;

namespace {
const QString kLink = QStringLiteral("/api/users/me/telegram-link");
const QString kOrg = QStringLiteral("/api/organization");

// Links "opened" by the system; `works` says whether it took them.
// The server keeps whether the account is linked.
void serveLink(TestContext &t, std::shared_ptr<bool> linked, FakeReply linkReply)
{
    // The flag is shared rather than copied, so each GET answers with its value at the time of the
    // request and a test can change it between two reads.
    t.server.on("GET", kLink, [linked](const RecordedRequest &) {
        return FakeReply::json(QJsonObject{{"data", QJsonObject{{"linked", *linked}}}});
    });
    t.server.on("POST", kLink, linkReply);
    t.server.on("DELETE", kLink, [linked](const RecordedRequest &) {
        *linked = false;
        return FakeReply::json(QJsonObject{{"data", QJsonObject{{"linked", false}}}});
    });
}
} // namespace

// Qt Test runs a slot such as linkedState once for each row added by the slot of the same name
// with _data. The slots connect and disconnect hide the QObject functions of those names inside
// this class.
class SettingsServerBlocksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linkedState_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("linked");
        QTest::newRow("linked") << R"({"data":{"linked":true}})" << true;
        QTest::newRow("not linked") << R"({"data":{"linked":false}})" << false;
        // Only a JSON true counts as linked: a missing value, the text "yes" and a cut-off body
        // all end as false, with loading finished.
        QTest::newRow("no value") << R"({"data":{}})" << false;
        QTest::newRow("a text") << R"({"data":{"linked":"yes"}})" << false;
        QTest::newRow("not JSON") << R"({"data":)" << false;
    }
    void linkedState()
    {
        QFETCH(QString, reply);
        QFETCH(bool, linked);
        TestContext t;
        t.server.on("GET", kLink, FakeReply::text(200, reply.toUtf8(), "application/json"));
        TelegramLinkState s(t.ctx());
        QVERIFY(s.loading());
        await(s.loadTask());
        QVERIFY(!s.loading());
        QCOMPARE(s.linked(), linked);
    }

    void connect_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("systemOpens");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QStringList>("snacks");
        const QString tme = QStringLiteral("https://t.me/dorvexa_bot?start=abc");
        QTest::newRow("opened") << 200 << tme << true << QStringList{tme} << false << QStringList{};
        QTest::newRow("system can't open it")
            << 200 << tme << false << QStringList{tme} << true << QStringList{};
        QTest::newRow("tg link") << 200 << "tg://resolve?domain=dorvexa_bot" << true
                                 << QStringList{"tg://resolve?domain=dorvexa_bot"} << false << QStringList{};
        QTest::newRow("plain http not opened")
            << 200 << "http://t.me/x" << true << QStringList{} << true << QStringList{};
        QTest::newRow("a file not opened")
            << 200 << "file:///etc/passwd" << true << QStringList{} << true << QStringList{};
        // An empty link makes the test send an empty data object, so this row and the next differ
        // only in the status and must end in the same snack.
        QTest::newRow("server error") << 500 << "" << true << QStringList{} << false
                                      << QStringList{"Havola olinmadi (bot sozlanmaganmi?)"};
        QTest::newRow("no link in the reply") << 200 << "" << true << QStringList{} << false
                                              << QStringList{"Havola olinmadi (bot sozlanmaganmi?)"};
    }
    // A link is handed to the system only when it is https or tg; otherwise,
    // or when the system can't open it, the user sees it in a dialog. The
    // state is read again a while later either way.
    void connect()
    {
        QFETCH(int, status);
        QFETCH(QString, link);
        QFETCH(bool, systemOpens);
        QFETCH(QStringList, opened);
        QFETCH(bool, dialog);
        QFETCH(QStringList, snacks);
        TestContext t;
        profile::SnackLog snackLog(t);
        auto opener = std::make_unique<RecordingOpener>(t.ctx());
        // The reference stays good after the move below, since moving the unique_ptr hands over
        // the pointer and leaves the object where it is.
        RecordingOpener &system = *opener;
        system.works = systemOpens;
        t->provide<UrlOpener>(std::move(opener));
        auto linked = std::make_shared<bool>(false);
        const QJsonObject data = link.isEmpty() ? QJsonObject{} : QJsonObject{{"link", link}};
        serveLink(t, linked, FakeReply::json(status, QJsonObject{{"data", data}}));
        TelegramLinkState s(t.ctx());
        await(s.loadTask());
        // Pins the real delay at three seconds, while this instance gets 50 ms so that the later
        // re-read falls well inside the QTRY timeout.
        QCOMPARE(TelegramLinkState::kRereadDelay.count(), 3000);
        s.rereadDelay = std::chrono::milliseconds(50);
        *linked = status == 200 && !link.isEmpty(); // the user follows the link
        // The flag was changed after the first load, so only a second GET can turn linked to true.
        auto connecting = s.connectTask();
        QVERIFY(s.busy());
        await(std::move(connecting));
        QVERIFY(!s.busy());
        // The opener notes a link even when it reports failure, so a link the system can't open is
        // expected both here and in the dialog.
        QCOMPARE(system.opened, opened);
        QCOMPARE(top(t) == QStringLiteral("TelegramLinkDialog.qml"), dialog);
        if (dialog)
            QCOMPARE(topProperties(t).value("link").toString(), link);
        QCOMPARE(snackLog.texts, snacks);
        if (snacks.isEmpty()) {
            // The re-read comes after connectTask has ended, hence the waiting checks. The server
            // counts the GET before the state has its answer, so linked is waited for separately.
            QTRY_COMPARE(t.server.count("GET", kLink), 2);
            QTRY_VERIFY(s.linked());
        } else {
            QCOMPARE(t.server.count("GET", kLink), 1);
        }
    }

    // Unlinking reads the state again before the button comes back.
    void disconnect()
    {
        TestContext t;
        auto linked = std::make_shared<bool>(true);
        serveLink(t, linked, FakeReply::json(500, QJsonObject{}));
        TelegramLinkState s(t.ctx());
        await(s.loadTask());
        QVERIFY(s.linked());
        auto unlinking = s.disconnectTask();
        QVERIFY(s.busy());
        await(std::move(unlinking));
        QVERIFY(!s.busy());
        QVERIFY(!s.linked());
        QCOMPARE(t.server.count("DELETE", kLink), 1);
        // One GET is from the load and one from inside disconnectTask, so nothing has to be waited
        // for here, unlike after connecting.
        QCOMPARE(t.server.count("GET", kLink), 2);
    }

    void lowStock_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("notify");
        QTest::addColumn<bool>("email");
        QTest::newRow("nothing set") << R"({"data":{}})"
                                     << "ready" << true << false;
        QTest::newRow("both set") << R"({"data":{"lowStockNotify":false,"lowStockEmail":true}})"
                                  << "ready" << false << true;
        // Values of another kind fall back to the defaults, notify on and email off, and the
        // record still counts as read.
        QTest::newRow("wrong types") << R"({"data":{"lowStockNotify":"no","lowStockEmail":1}})"
                                     << "ready" << true << false;
        // Not read: no switches to toggle, since each toggle saves both values.
        QTest::newRow("no record") << R"({"data":null})"
                                   << "failed" << true << false;
        QTest::newRow("broken") << R"({"data":{)"
                                << "failed" << true << false;
    }
    void lowStock()
    {
        QFETCH(QString, reply);
        QFETCH(bool, notify);
        QFETCH(bool, email);
        TestContext t;
        t.server.on("GET", kOrg, FakeReply::text(200, reply.toUtf8(), "application/json"));
        LowStockState s(t.ctx());
        QVERIFY(s.loading());
        await(s.loadTask());
        QVERIFY(!s.loading());
        QTEST(s.status(), "status");
        QCOMPARE(s.notify(), notify);
        QCOMPARE(s.email(), email);
    }

    // Each toggle shows at once and sends both values; a refused save keeps
    // what the user chose.
    void lowStockSaves()
    {
        TestContext t;
        t.server.on("GET", kOrg, FakeReply::json(QJsonObject{{"data", QJsonObject{}}}));
        t.server.on("PATCH", kOrg, FakeReply::json(403, QJsonObject{{"error", "Ruxsat yo'q"}}));
        LowStockState s(t.ctx());
        await(s.loadTask());
        auto emailOn = s.setEmailTask(true);
        // Checked before the task is awaited, so the switch has to move without waiting for the
        // PATCH answer.
        QVERIFY(s.email());
        await(std::move(emailOn));
        auto notifyOff = s.setNotifyTask(false);
        QVERIFY(!s.notify());
        await(std::move(notifyOff));
        QVERIFY(s.email());
        const auto sent = t.server.requestsTo("PATCH", kOrg);
        QCOMPARE(sent.size(), 2);
        // From notify on and email off, the bodies go {true, true} and then {false, true}. The
        // second still carries the email choice although its own save got a 403. The extra
        // parentheses keep the macro from splitting the braces at their commas.
        QCOMPARE(sent[0].json.toObject(), (QJsonObject{{"lowStockNotify", true}, {"lowStockEmail", true}}));
        QCOMPARE(sent[1].json.toObject(), (QJsonObject{{"lowStockNotify", false}, {"lowStockEmail", true}}));
    }
};

QTEST_MAIN(SettingsServerBlocksTest)
#include "test_settings_server_blocks.moc"

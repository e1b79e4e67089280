/*
 * Checks how an incoming call reported by the chat poll turns into ringing, and how that ringing
 * ends. Ringing fakes the server, sound, haptics and ring player; a test writes the call into its
 * shared JSON object and awaits the poller's tick(), which opens the ringing dialog on the
 * Navigator stack and starts the ring loop. The dialog is then closed by button, back navigation
 * or timeout, and the tests compare routes, seen message ids and requests. The ring loop is also
 * run on its own, without the poller, to pin down its choice of sound and its interval.
 */
#include "../calls/call_fixture.h"
#include "backoffice/chat_repository.h"
#include "chat_fixture.h"
#include "core/secure_store.h"
#include "core/settings.h"
#include "features/chat/chat_poller.h"
#include "platform/haptics.h"
#include "platform/ring_player.h"
#include "qml_harness.h"
#include "session/auth_controller.h"

using namespace chat;

namespace {
// Counts the heavy impacts so that a test can match them against the ticks it made; the ring loop
// is expected to give one per tick.
class CountedHaptics : public Haptics
{
public:
    using Haptics::Haptics;
    void heavyImpact() override { ++impacts; }
    int impacts = 0;
};

// Records what it is asked to loop; `broken` refuses every sound.
class FakeRingPlayer : public RingPlayer
{
public:
    using RingPlayer::RingPlayer;
    // A refusal leaves `playing` as it was, so a loop that starts on a broken player still reads
    // as silent.
    bool playLooping(const QString &asset) override
    {
        if (broken)
            return false;
        playing = asset;
        return true;
    }
    // An empty `playing` is what rests() and ringLoop() take for silence.
    void stop() override { playing.clear(); }
    // Reports the failure without touching `playing`. A test that finds it empty afterwards
    // therefore knows that the ring loop itself told the player to stop.
    void failLater() { Q_EMIT failed(); }
    bool broken = false;
    QString playing;
};

// The poller remembers calls by messageId, so a new id makes a new call even when callId stays the
// same. The prefix of callId carries the kind of call: "video:9" is expected to open with video,
// "audio:9" without.
QJsonObject callJson(const QString &messageId, bool isGroup = false, const QString &callId = "video:9")
{
    return {{"messageId", messageId}, {"channelId", "c1"}, {"callerName", "Dilshod Karimov"},
            {"title", "Dilshod"},     {"callId", callId},  {"isGroup", isGroup}};
}

// The poller with its sounds faked, optionally under a window that hosts the
// route stack; each poll answers with `call` (none when empty).
struct Ringing
{
    explicit Ringing(bool window = true, const QString &ringtone = "chime")
        : sound(countSounds(t))
        , haptics(t->provide<Haptics>(std::make_unique<CountedHaptics>(t.ctx())))
        , player(t->provide<RingPlayer>(std::make_unique<FakeRingPlayer>(t.ctx())))
        , call(std::make_shared<QJsonObject>())
    {
        // The ringtone is stored before the first tick, because the loop picks its sound when it
        // starts.
        await(t->get<SettingsController>().setCallRingtone(ringtone));
        // The handler keeps its own share of the object, so writing to *r.call changes the answer
        // of the next poll without registering the route again.
        auto current = call;
        t.server.on("GET", "/api/chat/poll", [current](const RecordedRequest &) {
            QJsonObject body{{"unread", 0}, {"deviceRevoked", false}};
            // An empty object goes out as JSON null, the answer for no call; a default QJsonValue
            // is null.
            body.insert("incomingCall", current->isEmpty() ? QJsonValue() : QJsonValue(*current));
            return data(body);
        });
        // Leaves `shown` null and the engine unattached. screenshots() relies on this to attach
        // the engine itself and show another window.
        if (!window)
            return;
        t->attach(&qml.engine);
        // The layer hands itself to Navigator once it is complete, with an empty home page as the
        // bottom route. Depth 1 therefore means that no dialog or call page is open.
        shown = qml.show("import QtQuick\nimport QtQuick.Controls\nimport Dorvexa.Core\n"
                         "ApplicationWindow { width: 1024; height: 700\n"
                         "  Item { id: layer; anchors.fill: parent\n"
                         "         Component.onCompleted: Navigator.attach(layer, home) }\n"
                         "  Component { id: home; Item {} }\n}");
    }
    ChatPoller &poller() { return t->get<ChatPoller>(); }
    Navigator &nav() { return t->get<Navigator>(); }
    // Counts the dialogs instead of asking whether there is one, so that a second dialog stacked
    // on the first would be noticed.
    int dialogs() const
    {
        int n = 0;
        for (const Navigator::Route &r : t.context->get<Navigator>().routes())
            n += r.url == Routes::url(Routes::RingingDialog);
        return n;
    }
    // Everything but a GET counts as a write. The tests expect 0, since ringing, declining and
    // accepting are not reported to the server.
    int writes() const
    {
        int n = 0;
        for (const RecordedRequest &r : t.server.requests)
            n += r.method != "GET";
        return n;
    }
    QQuickItem *find(const char *name) { return findItem(shown.get(), QString::fromLatin1(name)); }
    // True when nothing is left of a ring: the poller's flag, the loop, the timeout timer and the
    // player all have to be quiet. It says nothing of the dialog, which can outlast the ringing
    // after stop(). The cast holds because the constructor provides a FakeRingPlayer.
    bool rests()
    {
        return !poller().ringing() && !poller().ringLoop().running() && !poller().ringTimerActive() &&
               static_cast<FakeRingPlayer &>(player).playing.isEmpty();
    }

    // Declared first because the references below are taken from it during construction; it is
    // also destroyed last, after the window and the engine.
    TestContext t;
    CountedSound &sound;
    Haptics &haptics;
    RingPlayer &player;
    std::shared_ptr<QJsonObject> call;
    QmlHarness qml;
    // Declared after `qml`, so the window goes before the engine that its items run on.
    std::unique_ptr<QQuickWindow> shown;
};
} // namespace

// Every test builds its own Ringing, and screenshots() one for each look, so seen ids, routes and
// recorded requests start empty.
class ChatRingingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One call rings once however often it is reported; a call reported
    // while another rings is not marked seen and rings after it.
    void seenCalls()
    {
        Ringing r;
        QVERIFY(r.shown);
        *r.call = callJson("m1");
        // Ten polls answer with the same m1. The first one rings; the other nine find its id among
        // the seen calls and must add neither a dialog nor an alert.
        for (int i = 0; i < 10; ++i)
            await(r.poller().tick());
        QTRY_VERIFY(r.find("ringingDialog"));
        QCOMPARE(r.dialogs(), 1);
        QVERIFY(r.poller().ringing());
        QCOMPARE(r.sound.played, 1); // the one alert; the ringtone loops
        QCOMPARE(r.nav().routes().last().kind, Navigator::Dialog);
        QCOMPARE(r.find("ringingLine")->property("text").toString(),
                 QString("Dilshod Karimov qo'ng'iroq qilmoqda..."));
        QCOMPARE(r.find("ringingTitle")->property("text").toString(), QString("Dilshod"));

        *r.call = callJson("m2");
        // m1 still rings, so m2 has to be passed over without being noted. Were its id stored
        // here, it would count as seen and could not ring once m1 is declined.
        await(r.poller().tick());
        QCOMPARE(r.dialogs(), 1);
        QCOMPARE(r.poller().seenCalls(), QSet<QString>{"m1"});

        // Forces a collection while the dialog is open, so the click below would fail if something
        // the dialog needs were held by nothing but collectable script objects.
        r.qml.engine.collectGarbage();
        clickItem(r.shown.get(), r.find("declineButton"));
        QTRY_VERIFY(r.rests());
        QCOMPARE(r.dialogs(), 0);
        // The server still answers with m2, and now that nothing rings the same report opens a
        // dialog of its own.
        await(r.poller().tick());
        QCOMPARE(r.dialogs(), 1);
        QCOMPARE(r.poller().seenCalls(), (QSet<QString>{"m1", "m2"}));
        QCOMPARE(r.writes(), 0);
        QVERIFY2(r.qml.warnings.isEmpty(), r.qml.why());
    }

    // Without a window nothing shows, and the call stays seen for good.
    void noWindow()
    {
        Ringing r(false);
        *r.call = callJson("m1");
        await(r.poller().tick());
        // The id is stored although nobody saw or heard the call, so a later poll with m1 would
        // not ring either.
        QCOMPARE(r.poller().seenCalls(), QSet<QString>{"m1"});
        QVERIFY(r.rests());
        QCOMPARE(r.nav().depth(), 1);
        QCOMPARE(r.sound.played, 0);
    }

    // Every way the dialog closes ends the ringing; only accepting opens
    // something, and nothing at all reaches the server.
    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("isGroup");
        QTest::addColumn<bool>("signedIn");
        // "dialog" is a third case beside a route name and "": the ringing dialog itself is
        // expected to stay.
        QTest::addColumn<QString>("opens"); // route name, "" none
        QTest::addColumn<QString>("callId");
        QTest::newRow("Rad etish") << "decline" << false << true << ""
                                   << "video:9";
        QTest::newRow("Escape") << "escape" << false << true << ""
                                << "video:9";
        QTest::newRow("30 s") << "timeout" << false << true << ""
                              << "video:9";
        // stop() ends the ringing but does not close the dialog, and the timeout that follows
        // finds nothing ringing and leaves the dialog alone as well.
        QTest::newRow("poller stopped, then 30 s") << "stop" << false << true << "dialog"
                                                   << "video:9";
        QTest::newRow("Qabul qilish") << "accept" << false << true << "Call"
                                      << "video:9";
        QTest::newRow("Qabul qilish, voice") << "accept" << false << true << "Call"
                                             << "audio:9";
        QTest::newRow("Qabul qilish, group") << "accept" << true << true << "GroupCall"
                                             << "video:9";
        // The group page is given the user's own id as myUserId. With nobody signed in there is
        // none to give, so accepting just closes the dialog.
        QTest::newRow("Qabul qilish, group, nobody signed in") << "accept" << true << false << ""
                                                               << "video:9";
    }
    void closing()
    {
        QFETCH(QString, how);
        QFETCH(bool, isGroup);
        QFETCH(bool, signedIn);
        QFETCH(QString, opens);
        QFETCH(QString, callId);
        Ringing r;
        QVERIFY(r.shown);
        // The call fakes are in place before the tick, because the accept rows go on to open a
        // real call page.
        calls::Relay relay(r.t);
        FakeRtcEngine::install(r.t.ctx());
        if (signedIn) {
            const QJsonObject user{{"id", "u1"},
                                   {"name", "Ali"},
                                   {"email", "ali@x.uz"},
                                   {"role", "OWNER"},
                                   {"organizationId", "org1"}};
            // Token and user are both stored before the wait for AuthController to finish loading;
            // a group accept needs the user u1 by the time the button is clicked.
            await(r.t->secureStore().saveToken("tok"));
            await(r.t->secureStore().saveUser(
                QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact))));
            QTRY_VERIFY(!r.t->get<AuthController>().state().loading);
        }
        *r.call = callJson("m1", isGroup, callId);
        await(r.poller().tick());
        QTRY_VERIFY(r.find("ringingDialog"));
        QVERIFY(r.poller().ringTimerActive());
        if (how == "decline")
            clickItem(r.shown.get(), r.find("declineButton"));
        else if (how == "escape")
            QVERIFY(r.nav().maybePop());
        else if (how == "timeout")
            r.poller().ringTimedOut();
        else if (how == "stop") {
            r.poller().stop();
            r.poller().ringTimedOut(); // no longer ringing: the dialog stays
        } else
            clickItem(r.shown.get(), r.find("acceptButton"));
        // Holds for all rows, also for the stopped poller whose dialog is still open, because
        // rests() looks at the ringing and not at the routes.
        QTRY_VERIFY(r.rests());
        const QList<Navigator::Route> routes = r.nav().routes();
        if (opens.isEmpty()) {
            QTRY_COMPARE(r.nav().depth(), 1);
        } else if (opens == "dialog") {
            QCOMPARE(r.dialogs(), 1);
        } else {
            const Routes::Route route = opens == "Call" ? Routes::Call : Routes::GroupCall;
            // The call page must be on top with no ringing dialog left below it, or going back
            // from the call would uncover a call already answered.
            QTRY_COMPARE(r.nav().routes().last().url, Routes::url(route));
            QCOMPARE(r.dialogs(), 0);
            const QVariantMap props = r.nav().routes().last().properties;
            QCOMPARE(props.value("callId").toString(), callId);
            // "video:9" gives true and "audio:9" false; the whole callId, prefix included, is
            // passed on unchanged.
            QCOMPARE(props.value("video").toBool(), callId.startsWith("video:"));
            QCOMPARE(props.value("channelId").toString(), QString("c1"));
            if (route == Routes::Call)
                QCOMPARE(props.value("isCaller").toBool(), false);
            else
                QCOMPARE(props.value("myUserId").toString(), QString("u1"));
        }
        QCOMPARE(r.writes(), 0);
        // Closes the call page while the fakes still exist, then waits for the requests it may
        // have started, so none is pending when the context is destroyed.
        r.nav().popToFirst();
        QTRY_VERIFY(networkIdle(r.t));
    }

    // The ring loop by the ringtone of the settings, driven tick by tick.
    void ringLoop_data()
    {
        QTest::addColumn<QString>("ringtone");
        QTest::addColumn<QString>("player"); // "", "broken", "fails later"
        QTest::addColumn<QString>("loops");  // asset, "" for the alert
        QTest::addColumn<int>("everyMs");
        // The first three rows name no bundled sound, so the loop repeats the alert every 1200 ms.
        // A known name such as "chime" becomes "assets/ringtones/chime.wav", which the player
        // loops, and the interval is 1500 ms.
        QTest::newRow("device's own") << "default"
                                      << ""
                                      << "" << 1200;
        QTest::newRow("empty") << ""
                               << ""
                               << "" << 1200;
        QTest::newRow("unknown") << "xyz"
                                 << ""
                                 << "" << 1200;
        QTest::newRow("chime") << "chime"
                               << ""
                               << "assets/ringtones/chime.wav" << 1500;
        QTest::newRow("classic") << "classic"
                                 << ""
                                 << "assets/ringtones/classic.wav" << 1500;
        // Both failing rows must end exactly like "default", whether the player refuses at once or
        // reports the failure after it has started.
        QTest::newRow("chime cannot play") << "chime"
                                           << "broken"
                                           << "" << 1200;
        QTest::newRow("chime fails once loaded") << "chime"
                                                 << "fails later"
                                                 << "" << 1200;
    }
    void ringLoop()
    {
        QFETCH(QString, ringtone);
        QFETCH(QString, player);
        QFETCH(QString, loops);
        QFETCH(int, everyMs);
        Ringing r(false, ringtone);
        auto &fake = static_cast<FakeRingPlayer &>(r.player);
        // Set before start(), which is when the loop asks the player for the sound.
        fake.broken = player == "broken";
        RingLoop loop(r.t.ctx());
        loop.start();
        if (player == "fails later")
            fake.failLater();
        QVERIFY(loop.running());
        QCOMPARE(fake.playing, loops);
        QCOMPARE(loop.playsRingtone(), !loops.isEmpty());
        QCOMPARE(int(loop.every().count()), everyMs);
        loop.tick();
        loop.tick();
        // Two ticks give two impacts with either kind of sound, and start() adds none of its own.
        QCOMPARE(static_cast<CountedHaptics &>(r.haptics).impacts, 2);
        // The alert has to be played anew on each tick, hence 2. A ringtone loops inside the
        // player, so there the alert stays at 0.
        QCOMPARE(r.sound.played, loops.isEmpty() ? 2 : 0);
        loop.stop();
        QVERIFY(!loop.running());
        QVERIFY(fake.playing.isEmpty());
    }

    // DORVEXA_SCREENSHOTS=<folder> keeps ringing-light.png and ringing-dark.png:
    // the dialog over a page of the window.
    void screenshots()
    {
        if (screenshotFolder().isEmpty())
            QSKIP("DORVEXA_SCREENSHOTS not set");
        for (const char *look : {"Light", "Dark"}) {
            // Built without its window, because this test shows one with a theme and a page behind
            // the dialog; the engine is therefore attached here.
            Ringing r(false);
            r.t->attach(&r.qml.engine);
            // %1 becomes Light or Dark, and Theme.dark is then derived from the Material theme so
            // that both palettes agree.
            const QString source = QStringLiteral(R"(
                import QtQuick
                import QtQuick.Controls
                import QtQuick.Controls.Material
                import Dorvexa.Core
                import Dorvexa.Ui
                ApplicationWindow {
                    width: 1024; height: 700
                    Material.theme: Material.%1
                    Material.primary: Theme.primary
                    Material.accent: Theme.primary
                    Component.onCompleted: Theme.dark = Material.theme === Material.Dark
                    Item { id: layer; anchors.fill: parent
                           Component.onCompleted: Navigator.attach(layer, home) }
                    Component { id: home
                        Rectangle { color: Theme.background
                            Label { anchors.centerIn: parent; text: "Kassa"; font.pixelSize: 40 } } }
                })")
                                       .arg(QString::fromLatin1(look));
            r.shown = r.qml.show(source.toUtf8());
            QVERIFY(r.shown);
            *r.call = callJson("m1");
            await(r.poller().tick());
            QTRY_VERIFY(r.find("ringingDialog"));
            saveScreenshot(r.shown.get(), QStringLiteral("ringing-") + QString::fromLatin1(look).toLower());
            // Ends the ringing before the warnings are read, so that those raised while the dialog
            // closes count too.
            r.poller().ringTimedOut();
            QTRY_VERIFY(r.rests());
            QVERIFY2(r.qml.warnings.isEmpty(), r.qml.why());
        }
    }
};

QTEST_MAIN(ChatRingingTest)
#include "test_chat_ringing.moc"

/*
 * Plays calls between two app contexts that share one demo back office: the owner's, from
 * DemoFixture, and a second member's. What one side posts goes through the server and is checked
 * by reading it back with the other side's poll or getSignals, or on its call page. The owner is
 * signed in before the second member is made. The group pictures work differently: one TestContext
 * with a scripted relay plays all the peers. The picture tests swap in a fake media engine and
 * paint test bars into the page's video sinks.
 */
#include "../demo/demo_fixture.h"
#include "backoffice/call_id.h"
#include "backoffice/chat_repository.h"
#include "call_fixture.h"
#include "group_call_fixture.h"
#include "qml_harness.h"

#include <QQuickItem>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

using namespace calls;

namespace {
// Another member's copy of the app (the cashier's by default) against the
// same demo back office.
struct Cashier
{
    // Signs in by posting to the login endpoint and saving the returned token, with no login page
    // involved. Any status but 200 saves no token and is not reported here; it shows up only in
    // the checks of the test that uses this member.
    explicit Cashier(DemoFixture &d, const char *email = DemoFixture::kCashier)
    {
        // Only the base URL is replaced, so this member shares the owner's server while the
        // remaining options come from its own TestContext.
        AppContext::Options options = t.options();
        options.baseUrl = d.server->baseUrl();
        app = std::make_unique<AppContext>(options);
        const ApiResponse r = await(app->apiClient().post(
            "/api/auth/login", QJsonObject{{"email", email}, {"password", "demo1234"}}));
        if (r.status == 200)
            await(app->secureStore().saveToken(r.json[QStringLiteral("token")].toString()));
    }
    // Lets running requests finish before the members are destroyed. The wait is bounded by
    // kWaitMs and its result is dropped, so a timeout here does not fail the test.
    ~Cashier()
    {
        (void)QTest::qWaitFor([this] { return networkIdle(*app); }, DemoFixture::kWaitMs);
    }
    ChatRepository &chat() { return app->get<ChatRepository>(); }
    // Declared before app, so it is destroyed after it: app is built from this context's options.
    TestContext t;
    std::unique_ptr<AppContext> app;
};

// Finds the cashier by display name in the owner's user list and opens the direct chat, returning
// its channel id. A failed user list, no matching name and a failed openDm all give an empty
// string. The owner must be signed in first.
QString cashierDm(DemoFixture &d)
{
    ChatRepository &chat = d.app->get<ChatRepository>();
    const auto users = await(chat.users());
    for (const ChatUser &u : users.value_or(QList<ChatUser>()))
        if (u.name == "Malika Rahimova")
            return await(chat.openDm(u.id, ActionKey())).value_or(QString());
    return {};
}

// A group chat already present in the demo data, so tests use its id directly, while the direct
// chat has to be opened through cashierDm.
const QString kTeam = QStringLiteral("ch-team");

// Makes a 320x240 test picture of eight vertical bars. If the frame cannot be mapped for writing,
// it is returned unpainted.
QVideoFrame bars()
{
    QVideoFrame frame(QVideoFrameFormat(QSize(320, 240), QVideoFrameFormat::Format_RGBA8888));
    if (frame.map(QVideoFrame::WriteOnly)) {
        // The format stores bytes as R, G, B, A, so on a little-endian machine the number reads
        // 0xAABBGGRR: 0xff00c0c0 is red c0, green c0, blue 00, a yellow bar.
        const quint32 colours[] = {0xffc0c0c0, 0xff00c0c0, 0xffc0c000, 0xff00c000,
                                   0xffc000c0, 0xff0000c0, 0xffc00000, 0xff303030};
        for (int y = 0; y < 240; ++y) {
            // Rows are stepped by bytesPerLine, not by 320 * 4 = 1280 bytes, because a mapped
            // frame may pad its rows. Each bar is 40 pixels wide: x = 39 takes colour 0, x = 40
            // colour 1, and x = 319 colour 7, the last one.
            auto *row = reinterpret_cast<quint32 *>(frame.bits(0) + y * frame.bytesPerLine(0));
            for (int x = 0; x < 320; ++x)
                row[x] = colours[x / 40];
        }
        frame.unmap();
    }
    return frame;
}

// The engines take the views' sinks as QObject.
void showBars(QObject *view)
{
    // The cast gives null for a null view or one of another type. QVERIFY then marks the test
    // failed but returns from this helper only; the caller runs on.
    auto *sink = qobject_cast<QVideoSink *>(view);
    QVERIFY(sink);
    sink->setVideoFrame(bars());
}
} // namespace

// Each test builds its fixture, members and pages as locals, so no state passes between tests.
// Locals die in reverse order: pages first, then the second member's app, then the demo server's
// fixture. Keep that order when adding a page or member.
class CallsDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The owner's video call to the cashier: "Qo'ng'iroq qilinmoqda...",
    // the cashier's poll reports it and finds the offer; after 45 s
    // "Javob bo'lmadi", the hangup ends the ringing.
    void unansweredCall()
    {
        DemoFixture d(DemoFixture::Chat::Read);
        QVERIFY(d.signInReady(DemoFixture::kOwner));
        const QString dm = cashierDm(d);
        QVERIFY(!dm.isEmpty());
        Cashier cashier(d);
        // Nothing rings before the call starts, so the call found by the later poll must come from
        // this test.
        QVERIFY(!await(cashier.chat().poll())->call);

        // As the conversation starts it: the CALL message, then the page.
        const QString callId = newCallId(true, d.app->clock());
        // The message text is the call id itself, and the page below gets the same id, so the
        // ringing and the signals belong to one call.
        QVERIFY(await(d.app->get<ChatRepository>().send(dm, callId, "CALL", ActionKey())));
        CallScreenState::Arguments a;
        a.channelId = dm;
        a.callId = callId;
        a.title = "Malika Rahimova";
        a.isCaller = true;
        a.video = true;
        CallPage call(*d.app, a);
        // The offer is read below once, without retrying, so set-up has to be over first.
        QTRY_VERIFY_WITH_TIMEOUT(call.state->setUpDone(), DemoFixture::kWaitMs);
        QCOMPARE(call.state->status(), QString("Qo'ng'iroq qilinmoqda..."));
        QCOMPARE(await(d.app->get<ChatRepository>().iceServers()), QList<QJsonObject>());

        const auto poll = await(cashier.chat().poll());
        QVERIFY(poll && poll->call);
        QCOMPARE(poll->call->callId, call.state->callIdValue());
        QVERIFY(poll->call->isVideo());
        QCOMPARE(poll->call->channelId, dm);
        // In a direct chat the title is the other side's name: the cashier sees the owner, while
        // the owner's page is titled with the cashier.
        QCOMPARE(poll->call->title, QString("Dilshod Karimov"));
        const auto rows = await(cashier.chat().getSignals(dm, call.state->callIdValue(), std::nullopt));
        // The CALL message makes the phone ring but is not a signal row, so the offer stands
        // alone.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).value("type").toString(), QString("offer"));
        QVERIFY(rows.at(0).value("createdAt").isString());
        // The caller never reads its own signals.
        QVERIFY(await(d.app->get<ChatRepository>().getSignals(dm, call.state->callIdValue(), std::nullopt))
                    .isEmpty());

        // Called directly, so the test does not sit through the 45 seconds.
        call.state->answerTimedOut();
        QCOMPARE(call.state->status(), QString("Javob bo'lmadi"));
        QTRY_VERIFY_WITH_TIMEOUT(call.closed(), DemoFixture::kWaitMs);
        QVERIFY(!await(cashier.chat().poll())->call);
        // Passing the offer's own createdAt as "since" leaves the offer out, so one row remains:
        // the hangup.
        const auto after = await(cashier.chat().getSignals(dm, call.state->callIdValue(),
                                                           rows.at(0).value("createdAt").toString()));
        QCOMPARE(after.size(), 1);
        QCOMPARE(after.at(0).value("type").toString(), QString("hangup"));
    }

    // The relay hands each reader only what is meant for it, after "since".
    void relayAddressing()
    {
        DemoFixture d(DemoFixture::Chat::Read);
        QVERIFY(d.signInReady(DemoFixture::kOwner));
        const QString dm = cashierDm(d);
        Cashier cashier(d);
        ChatRepository &owner = d.app->get<ChatRepository>();
        // Of the four rows posted here, the cashier may read two under "audio:1": the open join
        // and the candidate. The second join is addressed to someone else and the offer belongs to
        // "audio:2".
        await(owner.postSignal(dm, "audio:1", "join", std::nullopt, std::nullopt, ActionKey()));
        await(owner.postSignal(dm, "audio:1", "join", std::nullopt, QString("someone-else"), ActionKey()));
        await(owner.postSignal(dm, "audio:2", "offer", QString("{}"), std::nullopt, ActionKey()));
        await(owner.postSignal(dm, "audio:1", "candidate", QString("{\"candidate\":\"c\"}"), std::nullopt,
                               ActionKey()));
        const auto all = await(cashier.chat().getSignals(dm, "audio:1", std::nullopt));
        QCOMPARE(all.size(), 2);
        QCOMPARE(all.at(0).value("type").toString(), QString("join"));
        // An absent payload arrives as an explicit JSON null; a missing key would be Undefined and
        // fail isNull().
        QVERIFY(all.at(0).value("payload").isNull());
        // createdAt is a number sent as text, so it is compared as a number: as text, "10" would
        // sort before "9". The values must differ, or "since" could not separate the two rows.
        QVERIFY(all.at(0).value("createdAt").toString().toLongLong() <
                all.at(1).value("createdAt").toString().toLongLong());
        QCOMPARE(all.at(1).value("payload").toString(), QString("{\"candidate\":\"c\"}"));
        const auto later =
            await(cashier.chat().getSignals(dm, "audio:1", all.at(0).value("createdAt").toString()));
        QCOMPARE(later.size(), 1);
        QCOMPARE(later.at(0).value("type").toString(), QString("candidate"));
    }

    // Pictures of the call page: a voice call and a video call with the
    // own camera in the corner, light and dark.
    void screens_data()
    {
        QTest::addColumn<bool>("video");
        QTest::newRow("voice") << false;
        QTest::newRow("video") << true;
    }
    void screens()
    {
        QFETCH(bool, video);
        DemoFixture d(DemoFixture::Chat::Read);
        QVERIFY(d.signInReady(DemoFixture::kOwner));
        const QString dm = cashierDm(d);
        // Installed before the page is created, and kept by reference so that the callback can
        // reach the preview sink handed to the engine.
        FakeRtcEngine &engine = FakeRtcEngine::install(*d.app);
        QmlHarness qml;
        d.app->attach(&qml.engine);
        // The call id's prefix has to agree with the video flag: "video:1" goes with true,
        // "audio:1" with false.
        screenshotsInBothThemes(
            qml, "import Dorvexa.Calls",
            QStringLiteral("CallScreen { anchors.fill: parent; channelId: \"%1\"; callId: \"%2:1\"; title: "
                           "\"Malika Rahimova\"; isCaller: true; video: %3 }")
                .arg(dm, video ? "video" : "audio", video ? "true" : "false"),
            video ? "call-video" : "call-voice", [&engine, video](QQuickWindow *w) {
                // The callback starts by waiting for the status text, since the page loads and
                // sets itself up asynchronously; the preview is checked only after that.
                QTRY_VERIFY_WITH_TIMEOUT(findItem(w, "statusLine") &&
                                             findItem(w, "statusLine")->property("text").toString() ==
                                                 "Qo'ng'iroq qilinmoqda...",
                                         DemoFixture::kWaitMs);
                if (video) {
                    QVERIFY(engine.localMedia() && engine.localMedia()->preview);
                    showBars(engine.localMedia()->preview);
                    QVERIFY(findItem(w, "localPreview"));
                } else {
                    QVERIFY(!findItem(w, "localPreview") && !findItem(w, "cameraButton"));
                }
            });
        // Any QML warning raised while the pages were shown fails the test, with why() as the
        // message.
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
    // The owner's group call rings every other member with the group's
    // name and the caller until the owner leaves; relay rows addressed to
    // one member reach only that member.
    void groupRinging()
    {
        DemoFixture d(DemoFixture::Chat::Read);
        QVERIFY(d.signInReady(DemoFixture::kOwner));
        Cashier cashier(d);
        ChatRepository &owner = d.app->get<ChatRepository>();
        await(owner.send(kTeam, "audio:9", "CALL", ActionKey()));
        {
            const auto poll = await(cashier.chat().poll());
            QVERIFY(poll && poll->call);
            QVERIFY(poll->call->isGroup);
            // For a group the title is the group's name, so the caller travels separately in
            // callerName.
            QCOMPARE(poll->call->title, QString("Baraka jamoasi"));
            QCOMPARE(poll->call->callerName, QString("Dilshod Karimov"));
            QCOMPARE(poll->call->callId, QString("audio:9"));
            QCOMPARE(poll->call->channelId, kTeam);
        }
        // The caller's own poll does not report the call it started.
        QVERIFY(!await(owner.poll())->call);

        await(owner.postSignal(kTeam, "audio:9", "join", std::nullopt, std::nullopt, ActionKey()));
        await(
            owner.postSignal(kTeam, "audio:9", "offer", QString("{}"), QString("usr-cashier"), ActionKey()));
        await(owner.postSignal(kTeam, "audio:9", "offer", QString("{}"), QString("usr-admin"), ActionKey()));
        const auto rows = await(cashier.chat().getSignals(kTeam, "audio:9", std::nullopt));
        // Three rows were posted; the offer to "usr-admin" is held back, leaving the open join and
        // the cashier's own offer.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).value("type").toString(), QString("join"));
        QCOMPARE(rows.at(1).value("to").toString(), QString("usr-cashier"));
        // Another member's "leave" rings on; the caller's ends it.
        await(cashier.chat().postSignal(kTeam, "audio:9", "leave", std::nullopt, std::nullopt, ActionKey()));
        QVERIFY(await(cashier.chat().poll())->call);
        await(owner.postSignal(kTeam, "audio:9", "leave", std::nullopt, std::nullopt, ActionKey()));
        QVERIFY(!await(cashier.chat().poll())->call);
    }

    // Owner and cashier in one group call: the cashier (the smaller id)
    // offers, the owner answers, and each page shows two tiles; the
    // owner's red button takes the owner's tile from the cashier's page.
    void groupCallJoined()
    {
        DemoFixture d(DemoFixture::Chat::Read);
        QVERIFY(d.signInReady(DemoFixture::kOwner));
        Cashier cashier(d);
        // The owner's page finishes set-up before the cashier's opens, so the cashier is the
        // newcomer.
        GroupPage owner(*d.app, "usr-owner", false, kTeam);
        QTRY_VERIFY_WITH_TIMEOUT(owner.state->setUpDone(), DemoFixture::kWaitMs);
        GroupPage other(*cashier.app, "usr-cashier", false, kTeam);
        // The remote answer set on the cashier's side is the last step of the exchange, so both
        // logs can be compared afterwards. pcOf is tested before its log is read, as the
        // connection may not exist yet on early tries.
        QTRY_VERIFY_WITH_TIMEOUT(owner.state->tiles()->count() == 2 && other.state->tiles()->count() == 2 &&
                                     other.pcOf("usr-owner") &&
                                     other.pcOf("usr-owner")->log.contains("setRemote answer"),
                                 DemoFixture::kWaitMs);
        QCOMPARE(owner.state->headerText(), QString("2 ishtirokchi"));
        QCOMPARE(other.state->tiles()->at(1).label, QString("Dilshod Karimov"));
        QCOMPARE(owner.state->tiles()->at(1).label, QString("Malika Rahimova"));
        // "usr-cashier" sorts before "usr-owner", so the owner makes no offer: its log begins with
        // the remote one.
        QCOMPARE(owner.pcOf("usr-cashier")->log,
                 (QStringList{"addMedia audio", "setRemote offer", "createAnswer", "setLocal answer"}));
        // Only the first three steps are compared; the log goes on with the answer awaited above.
        QCOMPARE(other.pcOf("usr-owner")->log.mid(0, 3),
                 (QStringList{"addMedia audio", "createOffer", "setLocal offer"}));

        await(owner.state->hangupTask());
        QVERIFY(owner.closed());
        // The cashier's page learns of the leaving from the relay, hence the wait. It then stays
        // open with its own tile alone.
        QTRY_VERIFY_WITH_TIMEOUT(other.state->tiles()->count() == 1, DemoFixture::kWaitMs);
        QVERIFY(!other.closed());
        await(other.state->hangupTask());
    }

    // Pictures of the group call page: voice and video, one and four
    // peers, light and dark.
    void groupScreens_data()
    {
        QTest::addColumn<bool>("video");
        QTest::addColumn<int>("peers");
        // With the own tile these rows give 2 and 5 tiles, so the pictures cover both the
        // two-column and the three-column grid.
        QTest::newRow("voice, 1 peer") << false << 1;
        QTest::newRow("video, 1 peer") << true << 1;
        QTest::newRow("voice, 4 peers") << false << 4;
        QTest::newRow("video, 4 peers") << true << 4;
    }
    void groupScreens()
    {
        QFETCH(bool, video);
        QFETCH(int, peers);
        // Only two demo accounts sign in: the others are played by the fake relay.
        TestContext t;
        Relay relay(t);
        const QStringList names{"Dilshod Karimov", "Malika Rahimova", "Jasur Toshmatov", "Nodira Yusupova",
                                "Bekzod Aliyev"};
        QJsonArray list;
        for (int i = 0; i < names.size(); ++i)
            list.append(QJsonObject{{"userId", QString("u%1").arg(i + 1)}, {"name", names.at(i)}});
        t.server.on("GET", kChannelPath,
                    FakeReply::json(
                        QJsonObject{{"data", QJsonObject{{"name", "Baraka jamoasi"}, {"members", list}}}}));
        // User u1 is the page's own, so peers start at u2: with 4 peers, i runs 0 to 3 and joins
        // u2 to u5. The rows are in place before the page opens, ready for its polls.
        for (int i = 0; i < peers; ++i)
            relay.rows->append(groupRow(QString("s%1").arg(i), "join", QString("u%1").arg(i + 2)));
        FakeRtcEngine &engine = FakeRtcEngine::install(t.ctx());
        QmlHarness qml;
        t->attach(&qml.engine);
        const QString header = QString("%1 ishtirokchi").arg(peers + 1);
        screenshotsInBothThemes(
            qml, "import Dorvexa.Calls",
            QStringLiteral("GroupCallScreen { anchors.fill: parent; channelId: \"c1\"; callId: \"%1\"; "
                           "myUserId: \"u1\"; title: \"Baraka jamoasi\"; video: %2 }")
                .arg(video ? "video:1" : "audio:1", video ? "true" : "false"),
            QString("group-%1-%2").arg(video ? "video" : "voice").arg(peers), [&](QQuickWindow *w) {
                // The header counts the own tile too, so "5 ishtirokchi" appears only when all 4
                // peers have joined.
                QTRY_VERIFY_WITH_TIMEOUT(findItem(w, "headerText") &&
                                             findItem(w, "headerText")->property("text").toString() == header,
                                         DemoFixture::kWaitMs);
                if (!video)
                    return;
                showBars(engine.localMedia()->preview);
                // Tracks are played to every live connection first, because a peer's video shows
                // only after its video track came. The second loop then paints those that have a
                // sink. Entries that are null or closed are passed over in both.
                for (const auto &pc : engine.peers)
                    if (pc && !pc->closed)
                        pc->playTrack("video");
                for (const auto &pc : engine.peers)
                    if (pc && !pc->closed && pc->remoteSink)
                        showBars(pc->remoteSink);
            });
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(CallsDemoTest)
#include "test_calls_demo.moc"

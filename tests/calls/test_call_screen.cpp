#include "backoffice/chat_repository.h"
#include "call_fixture.h"
#include "core/secure_store.h"
#include "features/calls/call_start.h"
#include "session/auth_controller.h"

#include <QSignalSpy>

using namespace calls;

namespace {
// Every message logged while alive.
struct LogCapture
{
    LogCapture() { previous = qInstallMessageHandler(&LogCapture::handle); }
    ~LogCapture() { qInstallMessageHandler(previous); }
    static void handle(QtMsgType, const QMessageLogContext &, const QString &m) { lines() << m; }
    static QStringList &lines()
    {
        static QStringList all;
        return all;
    }
    QtMessageHandler previous = nullptr;
};

const QJsonObject kOffer{{"sdp", "v=0 remote offer"}, {"type", "offer"}};
const QJsonObject kAnswer{{"sdp", "v=0 remote answer"}, {"type", "answer"}};
} // namespace

// The one-to-one call page's state, driven by the scripted engine against
// the fake relay.
class CallScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The caller sets up, offers once, and waits 45 s; the answer and the
    // candidates of the other side follow, its own candidates go out.
    void callerExchange()
    {
        TestContext t;
        Relay relay(t);
        CallPage p(t, caller());
        QTRY_VERIFY(p.state->setUpDone());
        QCOMPARE(p.state->status(), QString("Qo'ng'iroq qilinmoqda..."));
        QCOMPARE(p.engine.requests.size(), 1);
        QVERIFY(p.engine.requests.at(0).video);
        QCOMPARE(p.engine.peer()->config.sdpSemantics, QString("unified-plan"));
        QCOMPARE(p.engine.peer()->log.mid(0, 3),
                 (QStringList{"addMedia audio,video", "createOffer", "setLocal offer"}));
        QCOMPARE(posted(t),
                 (QList<QJsonObject>{QJsonObject{{"callId", "video:1"},
                                                 {"type", "offer"},
                                                 {"payload", R"({"sdp":"v=0 offer","type":"offer"})"}}}));
        QVERIFY(p.state->answerTimer().isActive());
        QCOMPARE(p.state->answerTimer().interval(), 45000);
        QVERIFY(p.state->pollTimer().isActive());
        QCOMPARE(p.state->pollTimer().interval(), 1000);
        pollByHand(p.state->pollTimer());
        QCOMPARE(p.engine.speaker, QList<bool>{true});

        // A candidate that comes before the answer waits for it.
        *relay.rows = {signalRow("s1", "candidate", candidate("early")), signalRow("s2", "answer", kAnswer),
                       signalRow("s3", "candidate", candidate("late"))};
        await(p.state->pollSignals());
        QCOMPARE(p.engine.peer()->log.mid(3),
                 (QStringList{"setRemote answer", "addIce early", "addIce late"}));

        p.engine.peer()->playCandidate(IceCandidate::fromJson(candidate("mine")));
        QTRY_COMPARE(postedTypes(t), (QStringList{"offer", "candidate"}));
        QCOMPARE(QJsonDocument::fromJson(posted(t).last().value("payload").toString().toUtf8()).object(),
                 candidate("mine"));
        QVERIFY(!posted(t).last().contains("to"));

        p.engine.peer()->playState(PeerState::Connected);
        QCOMPARE(p.state->status(), QString());
        p.engine.peer()->playTrack("video");
        QVERIFY(p.state->connected());
        QVERIFY(!p.state->answerTimer().isActive());
        QCOMPARE(p.state->statusLine(), QString("Suhbatlashmoqda"));
        QVERIFY(p.state->showRemoteVideo());
        QTRY_VERIFY(networkIdle(t));
    }

    // No answer in 45 s: "Javob bo'lmadi", one hangup, the page closes. A
    // track before then stops the timer: no hangup.
    void answerTimer_data()
    {
        QTest::addColumn<bool>("trackFirst");
        QTest::newRow("nobody answers") << false;
        QTest::newRow("a track at 30 s") << true;
    }
    void answerTimer()
    {
        QFETCH(bool, trackFirst);
        TestContext t;
        Relay relay(t, 0, 300);
        CallPage p(t, caller());
        QTRY_VERIFY(p.state->setUpDone());
        if (trackFirst)
            p.engine.peer()->playTrack("audio");
        QCOMPARE(p.state->answerTimer().isActive(), !trackFirst);
        p.state->answerTimedOut();
        if (trackFirst) {
            QVERIFY(eventsDrained() && networkIdle(t));
            QCOMPARE(postedTypes(t), QStringList{"offer"});
            QVERIFY(!p.closed());
            return;
        }
        QCOMPARE(p.state->status(), QString("Javob bo'lmadi"));
        QTRY_VERIFY(p.closed());
        QCOMPARE(posted(t).last(),
                 (QJsonObject{{"callId", "video:1"}, {"type", "hangup"}, {"payload", QJsonValue()}}));
        QCOMPARE(postedTypes(t), (QStringList{"offer", "hangup"}));
        QVERIFY(p.engine.localMedia()->stopped());
        QVERIFY(p.engine.peer()->closed);
        QVERIFY(!p.state->pollTimer().isActive());
    }

    // A callee that accepts after the caller gave up: the first poll holds
    // offer, candidate and hangup; it answers once and closes, posting no hangup.
    void calleeLateAccept()
    {
        TestContext t;
        Relay relay(t);
        *relay.rows = {signalRow("s1", "offer", kOffer), signalRow("s2", "candidate", candidate("c")),
                       signalRow("s3", "hangup")};
        CallPage p(t, callee());
        QTRY_VERIFY(p.setUpForHandPolls());
        QCOMPARE(p.state->status(), QString("Ulanmoqda..."));
        QVERIFY(!p.state->answerTimer().isActive());
        QVERIFY(postedTypes(t).isEmpty());
        QCOMPARE(p.engine.speaker, QList<bool>{true});
        await(p.state->pollSignals());
        QVERIFY(p.closed());
        QCOMPARE(p.engine.peer()->log, (QStringList{"addMedia audio,video", "setRemote offer", "createAnswer",
                                                    "setLocal answer", "addIce c", "close"}));
        QTRY_VERIFY(networkIdle(t));
        QCOMPARE(posted(t),
                 (QList<QJsonObject>{QJsonObject{{"callId", "video:1"},
                                                 {"type", "answer"},
                                                 {"payload", R"({"sdp":"v=0 answer","type":"answer"})"}}}));
        QCOMPARE(t.server.requestsTo("GET", kSignalPath).at(0).query.size(), 1);
    }

    // Candidates before the offer are added right after it; overlapping
    // polls that both read s1 handle it once.
    void candidatesAndOverlap()
    {
        TestContext t;
        Relay relay(t, 200);
        *relay.rows = {signalRow("s0", "candidate", candidate("first")), signalRow("s1", "offer", kOffer)};
        CallPage p(t, callee());
        QTRY_VERIFY(p.setUpForHandPolls());
        auto a = p.state->pollSignals();
        auto b = p.state->pollSignals();
        await(std::move(a));
        await(std::move(b));
        QCOMPARE(p.engine.peer()->log, (QStringList{"addMedia audio,video", "setRemote offer", "addIce first",
                                                    "createAnswer", "setLocal answer"}));
        QCOMPARE(postedTypes(t), QStringList{"answer"});
    }

    // A null createdAt makes the next read ask from the start; an unreadable
    // payload is dropped and the next row handled.
    void sinceAndBadPayload()
    {
        TestContext t;
        Relay relay(t);
        *relay.rows = {signalRow("s1", "candidate", "{", QJsonValue("t1")),
                       signalRow("s2", "offer", kOffer, QJsonValue())};
        CallPage p(t, callee());
        QTRY_VERIFY(p.setUpForHandPolls());
        await(p.state->pollSignals());
        QCOMPARE(p.engine.peer()->log.mid(1, 1), QStringList{"setRemote offer"});
        await(p.state->pollSignals());
        const auto reads = t.server.requestsTo("GET", kSignalPath);
        QVERIFY(reads.size() >= 2);
        QCOMPARE(reads.at(0).queryValue("callId"), QString("video:1"));
        QVERIFY(!reads.at(0).rawPathAndQuery.contains("since"));
        QVERIFY(!reads.last().rawPathAndQuery.contains("since"));
        *relay.rows = {signalRow("s3", "candidate", candidate("x"), QJsonValue("t3"))};
        await(p.state->pollSignals());
        await(p.state->pollSignals());
        QCOMPARE(t.server.requestsTo("GET", kSignalPath).last().queryValue("since"), QString("t3"));
        QCOMPARE(p.engine.peer()->log.filter("addIce"), QStringList{"addIce x"});
    }

    // An engine error on one row is swallowed; the next row goes on.
    void engineErrorSwallowed()
    {
        TestContext t;
        Relay relay(t);
        CallPage p(t, caller());
        QTRY_VERIFY(p.setUpForHandPolls());
        p.engine.failing = QStringList{"setRemote"};
        *relay.rows = {signalRow("s1", "answer", kAnswer), signalRow("s2", "candidate", candidate("q"))};
        await(p.state->pollSignals());
        QCOMPARE(p.engine.peer()->log.last(), QString("setRemote answer"));
        p.engine.failing.clear();
        *relay.rows = {signalRow("s1", "answer", kAnswer), signalRow("s3", "answer", kAnswer)};
        await(p.state->pollSignals());
        QCOMPARE(p.engine.peer()->log.mid(p.engine.peer()->log.size() - 2),
                 (QStringList{"setRemote answer", "addIce q"}));
    }

    // The red button twice during a slow post: two hangups, one end.
    void redButtonTwice()
    {
        TestContext t;
        Relay relay(t, 0, 400);
        CallPage p(t, callee());
        QTRY_VERIFY(p.state->setUpDone());
        QSignalSpy depth(&p.nav, &Navigator::depthChanged);
        auto first = p.state->hangupTask();
        auto second = p.state->hangupTask();
        await(std::move(first));
        await(std::move(second));
        QCOMPARE(postedTypes(t), (QStringList{"hangup", "hangup"}));
        QCOMPARE(depth.size(), 1);
        QVERIFY(p.closed());
        QCOMPARE(p.engine.stoppedStreams.size(), 1);
        QCOMPARE(p.engine.peer()->log.count("close"), 1);
    }

    // Leaving by Escape posts nothing and frees camera and microphone; a
    // connection that drops closes the page without a post.
    void leavingWithoutSignal()
    {
        TestContext t;
        Relay relay(t);
        CallPage p(t, callee());
        QTRY_VERIFY(p.state->setUpDone());
        QPointer<FakeLocalMedia> media = p.engine.localMedia();
        p.nav.pop();
        p.state.reset();
        QVERIFY(media.isNull() || media->stopped());
        QCOMPARE(p.engine.stoppedStreams, QStringList{"local-stream"});
        QVERIFY(eventsDrained() && networkIdle(t));
        QVERIFY(postedTypes(t).isEmpty());

        CallPage q(t, callee());
        QTRY_VERIFY(q.state->setUpDone());
        q.engine.peer()->playState(PeerState::Disconnected);
        QVERIFY(q.closed());
        QVERIFY(q.engine.localMedia()->stopped());
        q.engine.peer()->playTrack("video");
        QVERIFY(!q.state->connected());
        QVERIFY(eventsDrained() && networkIdle(t));
        QVERIFY(postedTypes(t).isEmpty());
    }

    // A voice call asks for no camera, starts on the earpiece and has no
    // preview; connected it reads "Suhbatlashmoqda".
    void voiceCall()
    {
        TestContext t;
        Relay relay(t);
        CallPage p(t, caller(false));
        QTRY_VERIFY(p.state->setUpDone());
        QCOMPARE(p.engine.requests.size(), 1);
        QCOMPARE(p.engine.requests.at(0).toJson(), (QJsonObject{{"audio", true}, {"video", false}}));
        QVERIFY(!p.state->speakerOn() && !p.state->camOn() && !p.state->showPreview());
        QCOMPARE(p.engine.speaker, QList<bool>{false});
        p.engine.peer()->playTrack("audio");
        QCOMPARE(p.state->statusLine(), QString("Suhbatlashmoqda"));
        QVERIFY(!p.state->showRemoteVideo());
        p.state->toggleSpeaker();
        QCOMPARE(p.engine.speaker, (QList<bool>{false, true}));
        QVERIFY(p.state->speakerOn());
    }

    // Toggles mute the tracks; switching the camera flips the mirror only
    // when it worked.
    void toggles()
    {
        TestContext t;
        Relay relay(t);
        CallPage p(t, callee());
        QTRY_VERIFY(p.state->setUpDone());
        FakeLocalMedia *m = p.engine.localMedia();
        QVERIFY(p.state->showPreview());
        p.state->toggleMic();
        QVERIFY(!m->enabled("audio") && m->enabled("video") && !p.state->micOn());
        p.state->toggleCam();
        QVERIFY(!m->enabled("video") && !p.state->showPreview());
        p.state->toggleMic();
        QVERIFY(m->enabled("audio"));
        QVERIFY(!m->stopped());
        await(p.state->switchCameraTask());
        QVERIFY(!p.state->frontCamera());
        p.engine.switchWorks = false;
        await(p.state->switchCameraTask());
        QVERIFY(!p.state->frontCamera());
        QCOMPARE(m->switches, 2);
    }

    // No camera: a video call goes on with the microphone alone (an
    // audio-only offer). No microphone: set-up stops with its own words;
    // the red button still posts and closes.
    void missingDevices()
    {
        TestContext t;
        Relay relay(t);
        {
            CallPage p(t, caller());
            p.engine.hasCamera = false;
            QTRY_VERIFY(p.state->setUpDone());
            QCOMPARE(p.engine.requests.size(), 2);
            QVERIFY(p.engine.requests.at(0).video && !p.engine.requests.at(1).video);
            QCOMPARE(p.engine.peer()->addedKinds, QStringList{"audio"});
            QVERIFY(p.state->cameraMissing() && !p.state->camOn() && !p.state->showPreview());
            QCOMPARE(postedTypes(t), QStringList{"offer"});
            await(p.state->hangupTask());
        }
        t.server.requests.clear();
        CallPage p(t, caller());
        p.engine.hasMicrophone = false;
        QTRY_VERIFY(p.state->setUpDone());
        QCOMPARE(p.state->status(), QString("Mikrofon topilmadi"));
        QVERIFY(p.state->followsOnly());
        QVERIFY(!p.state->answerTimer().isActive());
        QVERIFY(postedTypes(t).isEmpty());
        await(p.state->hangupTask());
        QCOMPARE(postedTypes(t), QStringList{"hangup"});
        QVERIFY(p.closed());
    }

    // A page whose set-up stopped (no microphone) answers nothing and sends
    // nothing, but still follows the call: the other side's hangup closes it,
    // on either side of the call.
    void setUpStoppedFollowsHangup_data()
    {
        QTest::addColumn<bool>("isCaller");
        QTest::newRow("callee") << false;
        QTest::newRow("caller") << true;
    }
    void setUpStoppedFollowsHangup()
    {
        QFETCH(bool, isCaller);
        TestContext t;
        Relay relay(t);
        CallPage p(t, isCaller ? caller() : callee());
        p.engine.hasMicrophone = false;
        QTRY_VERIFY(p.setUpForHandPolls());
        QCOMPARE(p.state->status(), QString("Mikrofon topilmadi"));
        QVERIFY(p.state->pollTimer().isActive());

        *relay.rows = {signalRow("s1", "offer", kOffer), signalRow("s2", "answer", kAnswer),
                       signalRow("s3", "candidate", candidate("c"))};
        await(p.state->pollSignals());
        QVERIFY(!p.closed());
        QVERIFY(p.engine.peer()->log.isEmpty());
        relay.rows->append(signalRow("s4", "hangup"));
        await(p.state->pollSignals());
        QVERIFY(p.closed());
        QVERIFY(p.state->ended());
        QVERIFY(!p.state->pollTimer().isActive());
        QCOMPARE(p.engine.peer()->log, QStringList{"close"});
        QTRY_VERIFY(networkIdle(t));
        QVERIFY(postedTypes(t).isEmpty());
    }

    // TURN credentials reach the engine as given and no line of a call's log.
    void credentialsNeverLogged()
    {
        LogCapture::lines().clear();
        LogCapture capture;
        TestContext t;
        Relay relay(t);
        const QJsonArray turn{
            QJsonObject{{"urls", "turn:h:3478"}, {"username", "u/1"}, {"credential", "p+=/"}}};
        t.server.on("GET", "/api/turn", FakeReply::json(QJsonObject{{"iceServers", turn}}));
        *relay.rows = {signalRow("s1", "answer", kAnswer), signalRow("s2", "candidate", "{")};
        CallPage p(t, caller());
        QTRY_VERIFY(p.setUpForHandPolls());
        QCOMPARE(p.engine.peer()->config.iceServers.value(0).value("credential").toString(), QString("p+=/"));
        await(p.state->pollSignals());
        p.engine.peer()->playState(PeerState::Failed);
        QVERIFY(p.closed());
        const QString all = LogCapture::lines().join('\n');
        QVERIFY(!all.contains("u/1") && !all.contains("p+=/") && !all.contains("u%2F1"));
    }

    // Opened by its route for a group call that rang, the page hands over
    // to the group call page, or closes without a signed-in user.
    void incomingGroupByRoute()
    {
        TestContext t;
        Relay relay(t);
        await(t->secureStore().saveToken("tok"));
        await(t->secureStore().saveUser(R"({"id":"me1","name":"Ali","role":"OWNER"})"));
        QTRY_VERIFY(!t->get<AuthController>().state().loading);
        CallScreenState::Arguments a = callee();
        a.isGroup = true;
        CallPage p(t, a);
        QTRY_COMPARE(p.nav.routes().last().url, Routes::url(Routes::GroupCall));
        QCOMPARE(p.nav.routes().last().properties.value("callId").toString(), QString("video:1"));
        QVERIFY(p.engine.requests.isEmpty());
        p.nav.pop();
        QTRY_VERIFY(p.closed());
        QCOMPARE(t.server.count("GET", kSignalPath), 0);
    }

    // A call that rang opens the one-to-one page as the callee, a group call
    // the group page, and a group call without a user nothing.
    void acceptIncoming()
    {
        TestContext t;
        auto &nav = t->get<Navigator>();
        IncomingCall call;
        call.messageId = "m1";
        call.channelId = "c1";
        call.title = "Malika";
        call.callId = "audio:1";
        auto direct = acceptIncomingCall(t.ctx(), call);
        QCOMPARE(nav.routes().last().url, Routes::url(Routes::Call));
        QCOMPARE(nav.routes().last().properties, (QVariantMap{{"channelId", "c1"},
                                                              {"callId", "audio:1"},
                                                              {"title", "Malika"},
                                                              {"isGroup", false},
                                                              {"isCaller", false},
                                                              {"video", false}}));
        nav.pop();
        await(std::move(direct));
        call.isGroup = true;
        call.callId = "video:2";
        await(acceptIncomingCall(t.ctx(), call));
        QCOMPARE(nav.depth(), 1);
    }
};

QTEST_MAIN(CallScreenTest)
#include "test_call_screen.moc"

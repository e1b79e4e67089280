/*
 * Loads the one-to-one and the group call pages offscreen and checks that what they show, what the
 * engine does and what is posted to the relay agree. The relay, the members and the engine are set
 * up first and the context is attached to the QML engine before loading, because the page begins
 * its set-up by itself. Each test then waits for a state, and most go on to click controls, play a
 * remote track or add relay rows and poll. Tests end by requiring that QML gave no warnings, so a
 * broken binding fails them even when the visible result is right.
 */
#include "group_call_fixture.h"
#include "qml_harness.h"

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QQuickItem>

using namespace calls;

namespace {
// The title is in lower case on purpose for the check of the initial: "malika" has to show as "M".
QByteArray pageSource(bool video)
{
    return QStringLiteral(R"(
        import QtQuick
        import Dorvexa.Calls
        CallScreen { channelId: "c1"; callId: "%1"; title: "malika"; isCaller: true; video: %2 })")
        .arg(video ? "video:1" : "audio:1", video ? "true" : "false")
        .toUtf8();
}

// False both for a hidden item and for one that was never made; where that difference matters, the
// tests look at find() directly.
bool shown(QmlHarness &qml, const char *name)
{
    QQuickItem *item = qml.find(QString::fromLatin1(name));
    return item && item->isVisible();
}

// Every item of that name under `from`, delegates included.
QList<QQuickItem *> allNamed(QQuickItem *from, const QString &name)
{
    // Follows the visual children and not the QObject children, since delegates hang in the visual
    // tree. A parent comes before its children, and siblings keep their childItems order.
    QList<QQuickItem *> out;
    if (from->objectName() == name)
        out << from;
    for (QQuickItem *child : from->childItems())
        out << allNamed(child, name);
    return out;
}

// The scripted engine, starting until the test lets it.
class StartingEngine : public FakeRtcEngine
{
public:
    explicit StartingEngine(AppContext &ctx)
        : FakeRtcEngine(ctx)
    {
        // Marks the promise as running, so its future stays unfinished until a test calls
        // finish().
        starting.start();
    }
    // Suspends the set-up that awaits it, without blocking the event loop, so the page can go on
    // drawing and answering the test meanwhile.
    QCoro::Task<> prepare() override
    {
        // Held in a local so that the future lives in the coroutine frame for as long as the wait
        // lasts.
        QFuture<void> started = starting.future();
        co_await started;
    }
    QPromise<void> starting;
};

// An absent item gives an empty name, so a comparison with a real icon name fails cleanly instead
// of following a null pointer.
QString iconOf(QmlHarness &qml, const char *name)
{
    QQuickItem *item = qml.find(QString::fromLatin1(name));
    return item ? item->property("iconName").toString() : QString();
}
} // namespace

// The call page offscreen, driven by the scripted engine: what a voice and
// a video call show, and the controls reaching the state.
class CallPageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void page_data()
    {
        QTest::addColumn<bool>("video");
        QTest::newRow("voice") << false;
        QTest::newRow("video") << true;
    }
    void page()
    {
        QFETCH(bool, video);
        TestContext t;
        Relay relay(t);
        // Has to be in place before the page loads, since the page's set-up takes its engine from
        // the context.
        FakeRtcEngine &engine = FakeRtcEngine::install(t.ctx());
        QmlHarness qml;
        t->attach(&qml.engine);
        QQuickItem *root = qml.load(pageSource(video));
        QVERIFY2(root, qml.why());
        // The page makes its own state object; the test borrows it through the property and must
        // not use it after the page is gone.
        auto *state = root->property("screenState").value<CallScreenState *>();
        QVERIFY(state);
        QTRY_VERIFY(state->setUpDone());
        QCOMPARE(qml.find("initial")->property("text").toString(), QString("M"));
        QCOMPARE(qml.find("statusLine")->property("text").toString(), QString("Qo'ng'iroq qilinmoqda..."));
        QCOMPARE(shown(qml, "localPreview"), video);
        QCOMPARE(shown(qml, "switchCameraButton"), video);
        QCOMPARE(shown(qml, "cameraButton"), video);
        QVERIFY(shown(qml, "micButton") && shown(qml, "hangupButton") && shown(qml, "speakerButton"));
        // A video call starts on the loudspeaker and a voice call at the ear, so the one click
        // further down is expected to swap the icon in opposite directions.
        QCOMPARE(iconOf(qml, "speakerButton"), QString(video ? "volume_up" : "hearing"));
        QCOMPARE(qml.find("speakerButton")->width(), 48.0);
        QCOMPARE(qml.find("hangupButton")->width(), 60.0);
        // A voice call makes no video view: each makes a GL context on the UI thread.
        QCOMPARE(engine.localMedia()->preview != nullptr, video);
        // Asks for absence, not just invisibility: in a voice call a hidden preview item would
        // already be too much.
        QCOMPARE(qml.find("localPreview") != nullptr, video);

        // Stands for the other side's media arriving, which is what moves the status line from
        // calling to talking.
        engine.peer()->playTrack(video ? "video" : "audio");
        // In a voice call this holds at once and does not wait, so the two checks after it rely on
        // the page having already taken in the track.
        QTRY_COMPARE(shown(qml, "remoteVideo"), video);
        QCOMPARE(shown(qml, "nameCard"), !video);
        QCOMPARE(qml.find("statusLine")->property("text").toString(), QString("Suhbatlashmoqda"));

        qml.click(qml.find("micButton"));
        QTRY_COMPARE(iconOf(qml, "micButton"), QString("mic_off"));
        // The icon alone could change without effect; this checks that the click also reached the
        // audio track.
        QVERIFY(!engine.localMedia()->enabled("audio"));
        qml.click(qml.find("speakerButton"));
        QTRY_COMPARE(iconOf(qml, "speakerButton"), QString(video ? "hearing" : "volume_up"));
        if (video) {
            qml.click(qml.find("cameraButton"));
            QTRY_COMPARE(iconOf(qml, "cameraButton"), QString("videocam_off"));
            QVERIFY(!shown(qml, "localPreview"));
        }
        qml.click(qml.find("hangupButton"));
        // Waits on the posted signals because the post runs asynchronously after the click; the
        // hangup must also be the last signal sent.
        QTRY_COMPARE(postedTypes(t).last(), QString("hangup"));
        QTRY_VERIFY(engine.localMedia()->stopped());
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // A video call without a camera: sound only, the camera crossed.
    void noCamera()
    {
        TestContext t;
        Relay relay(t);
        FakeRtcEngine &engine = FakeRtcEngine::install(t.ctx());
        // Set before loading, because set-up asks the engine for its media as soon as the page
        // starts.
        engine.hasCamera = false;
        QmlHarness qml;
        t->attach(&qml.engine);
        QQuickItem *root = qml.load(pageSource(true));
        QVERIFY2(root, qml.why());
        auto *state = root->property("screenState").value<CallScreenState *>();
        QTRY_VERIFY(state->setUpDone());
        QCOMPARE(iconOf(qml, "cameraButton"), QString("videocam_off"));
        // Without a camera there is nothing to switch on, so the button stays visible as crossed
        // but takes no clicks.
        QVERIFY(!qml.find("cameraButton")->isEnabled());
        QVERIFY(!shown(qml, "localPreview"));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // While the engine starts, a page makes no video view (a view would
    // start GStreamer on the UI thread) and takes no step of the engine;
    // once it has started, the views come and set-up goes on.
    void viewsWaitForTheEngine_data()
    {
        QTest::addColumn<bool>("group");
        QTest::newRow("one-to-one") << false;
        QTest::newRow("group") << true;
    }
    void viewsWaitForTheEngine()
    {
        QFETCH(bool, group);
        TestContext t;
        Relay relay(t);
        members(t);
        auto made = std::make_unique<StartingEngine>(t.ctx());
        // The reference is taken before ownership moves to the context; the object itself does not
        // move, so the test can still finish the promise through it.
        StartingEngine &engine = *made;
        t->provide<RtcEngine>(std::move(made));
        QmlHarness qml;
        t->attach(&qml.engine);
        QQuickItem *root = qml.load(group ? QByteArray(R"(
            import QtQuick
            import Dorvexa.Calls
            GroupCallScreen { width: 800; height: 600; channelId: "c1"; callId: "video:1"; myUserId: "u1"
                              title: "Baraka jamoasi"; video: true })")
                                          : pageSource(true));
        QVERIFY2(root, qml.why());
        // Read as the base type that serves both pages, so the same checks run for either row.
        auto *state = root->property("screenState").value<CallPageState *>();
        QVERIFY(state);
        // Set-up has read what it reads before it needs the engine.
        QTRY_VERIFY(t.server.count("GET", group ? kChannelPath : QStringLiteral("/api/turn")) == 1 &&
                    networkIdle(t));
        const char *view = group ? "tileVideo" : "localPreview";
        // These checks are for things that must not have happened, so they only mean something
        // after the wait above; taken earlier they would pass simply because set-up had not come
        // this far.
        QVERIFY(!state->mediaReady());
        QVERIFY(!qml.find(view) && !qml.find("remoteVideo"));
        QVERIFY(engine.peers.isEmpty() && engine.requests.isEmpty());

        // Resumes the waiting prepare(), and with it the rest of set-up.
        engine.starting.finish();
        QTRY_VERIFY(state->mediaReady());
        QTRY_VERIFY(qml.find(view));
        QTRY_VERIFY(engine.localMedia() && engine.localMedia()->preview);
        // A posted signal shows that set-up went on past the views to the relay.
        QTRY_VERIFY(group ? !postedTo(t).isEmpty() : !postedTypes(t).isEmpty());
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // The group page offscreen: the header, the grid's tiles and columns as
    // peers come and go, each tile's view fed, and the controls.
    void groupPage_data()
    {
        QTest::addColumn<bool>("video");
        QTest::newRow("voice") << false;
        QTest::newRow("video") << true;
    }
    void groupPage()
    {
        QFETCH(bool, video);
        TestContext t;
        Relay relay(t);
        members(t);
        FakeRtcEngine &engine = FakeRtcEngine::install(t.ctx());
        QmlHarness qml;
        t->attach(&qml.engine);
        QQuickItem *root = qml.load(QStringLiteral(R"(
            import QtQuick
            import Dorvexa.Calls
            GroupCallScreen { width: 800; height: 600; channelId: "c1"; callId: "%1"; myUserId: "u1"
                              title: "Baraka jamoasi"; video: %2 })")
                                        .arg(video ? "video:1" : "audio:1", video ? "true" : "false")
                                        .toUtf8());
        QVERIFY2(root, qml.why());
        auto *state = root->property("screenState").value<GroupCallScreenState *>();
        QVERIFY(state);
        QTRY_VERIFY(state->setUpDone());
        auto text = [&qml](const char *name) {
            return qml.find(QString::fromLatin1(name))->property("text").toString();
        };
        QCOMPARE(text("groupTitle"), QString("Baraka jamoasi"));
        QCOMPARE(text("headerText"), QString("Ulanmoqda..."));
        // A group call starts on the loudspeaker in voice as well, unlike a one-to-one voice call.
        QCOMPARE(iconOf(qml, "speakerButton"), QString("volume_up"));
        QCOMPARE(shown(qml, "cameraButton"), video);
        QCOMPARE(shown(qml, "switchCameraButton"), video);
        // A voice call makes no view until a video shows: each view makes a GL context on the UI thread.
        QCOMPARE(engine.localMedia()->preview != nullptr, video);
        // Alone in the call, the user's own tile is the only one and takes a single column.
        QCOMPARE(qml.find("tileGrid")->property("columns").toInt(), 1);

        *relay.rows = {groupRow("s1", "join", "u2")};
        // Polls at once so the new row need not wait for the page's timer, and returns when that
        // poll has been handled.
        await(state->pollSignals());
        QTRY_COMPARE(allNamed(root, "peerTile").size(), 1);
        // The header counts the user too: one peer tile and oneself make 2.
        QCOMPARE(text("headerText"), QString("2 ishtirokchi"));
        QCOMPARE(qml.find("tileGrid")->property("columns").toInt(), 2);
        QQuickItem *peer = allNamed(root, "peerTile").at(0);
        QCOMPARE(peer->property("label").toString(), QString("Malika Rahimova"));
        QVERIFY(peer->width() > 100 && peer->width() == peer->height());
        // The initial comes from the member list, where u1 is Dilshod Karimov, and not from the
        // call's title.
        QCOMPARE(qml.find("ownTile")->property("initial").toString(), QString("D"));
        // In a video call the view is connected on joining. In a voice call it is missing until
        // the video track played next makes the tile create one.
        QCOMPARE(engine.peer()->remoteSink != nullptr, video);
        engine.peer()->playTrack("video");
        QTRY_VERIFY(findItem(peer, "tileVideo") && findItem(peer, "tileVideo")->isVisible());
        QVERIFY(engine.peer()->remoteSink);
        QVERIFY(!findItem(peer, "tileAvatar")->isVisible());

        for (const QString id : {"u3", "u4", "u5"})
            relay.rows->append(groupRow("j" + id, "join", id));
        // The relay returns the earlier join of u2 again along with the three new rows; it must
        // not add a second tile, so the peers are u2 to u5, four in all. With the own tile that
        // makes five, laid out in three columns.
        await(state->pollSignals());
        QTRY_COMPARE(allNamed(root, "peerTile").size(), 4);
        QCOMPARE(text("headerText"), QString("5 ishtirokchi"));
        QCOMPARE(qml.find("tileGrid")->property("columns").toInt(), 3);

        // The second tile now shows u3: its view feeds u3's connection.
        relay.rows->append(groupRow("l2", "leave", "u2"));
        await(state->pollSignals());
        QTRY_COMPARE(allNamed(root, "peerTile").size(), 3);
        // The cast holds because the installed engine is the fake one, whose connections are all
        // of this type.
        QVERIFY(static_cast<FakePeerConnection *>(state->peer("u3")->pc.get())->remoteSink);

        qml.click(qml.find("hangupButton"));
        // Plain "leave" without a ">" part means that the signal names no single member as
        // receiver.
        QTRY_COMPARE(postedTo(t).last(), QString("leave"));
        QTRY_VERIFY(engine.localMedia()->stopped());
        // Checked once before the page is destroyed and again after, so a failure tells use from
        // teardown.
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
        // The grid goes with its page, its tiles without warnings.
        qml.root.reset();
        // Lets pending events run first, so warnings from late deletions are counted. The root,
        // tile and state pointers taken above must not be used from here on.
        QVERIFY(eventsDrained());
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

// The pages are made of Qt Quick items, so this program needs the full GUI application object.
QTEST_MAIN(CallPageTest)
#include "test_call_page.moc"

#include "../support/test_context.h"
#include "media/gst_parts.h"
#include "media/gst_rtc_engine.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QVideoSink>
#include <QtTest>

namespace {
// One end of a connection: what it found and saw, and how many of its
// candidates the other end has been given.
struct End
{
    std::unique_ptr<PeerConnection> pc;
    QList<IceCandidate> found;
    QStringList tracks;
    QList<PeerState> states;
    QVideoSink view;
    int frames = 0;
    qsizetype given = 0;

    void watch()
    {
        QObject::connect(pc.get(), &PeerConnection::localCandidate, pc.get(),
                         [this](const IceCandidate &c) { found << c; });
        QObject::connect(pc.get(), &PeerConnection::remoteTrack, pc.get(),
                         [this](const QString &kind, const QString &) { tracks << kind; });
        QObject::connect(pc.get(), &PeerConnection::stateChanged, pc.get(),
                         [this](PeerState s) { states << s; });
        QObject::connect(&view, &QVideoSink::videoFrameChanged, &view, [this] { ++frames; });
        pc->setRemoteVideoSink(&view);
    }
};

// One side of a call as the app builds it: its own engine (test sources in
// place of the devices, through the app's chains), the capture, one end.
struct Side
{
    Side(AppContext &ctx, const MediaRequest &request)
        : engine(ctx, true)
    {
        RtcEngine::Capture got = await(engine.openMedia(request));
        media = std::move(got.media);
        if (!media)
            return;
        end.pc = engine.createPeerConnection(PeerConfig{});
        if (end.pc) {
            end.pc->addMedia(*media);
            end.watch();
        }
    }
    GstRtcEngine engine;
    std::unique_ptr<LocalMedia> media;
    End end;
};

// A buffer is 10 to 20 ms of sound: a second of it both ways.
constexpr qint64 kHeard = 50;

// Gives each end the candidates the other found since the last call.
void exchange(End &a, End &b)
{
    for (; a.given < a.found.size(); ++a.given)
        await(b.pc->addIceCandidate(a.found.at(a.given)));
    for (; b.given < b.found.size(); ++b.given)
        await(a.pc->addIceCandidate(b.found.at(b.given)));
}

// Offer and answer; the candidates then follow until `done`.
bool bring(End &a, End &b, const std::function<bool()> &done)
{
    const SessionDescription offer = await(a.pc->createOffer());
    await(a.pc->setLocalDescription(offer));
    await(b.pc->setRemoteDescription(offer));
    const SessionDescription answer = await(b.pc->createAnswer());
    await(b.pc->setLocalDescription(answer));
    await(a.pc->setRemoteDescription(answer));
    return QTest::qWaitFor([&] { return (exchange(a, b), done()); }, 30000);
}

// The state of the engine's first element made by `factory`.
GstState stateOf(GstRtcEngine &engine, const char *factory)
{
    GstState state = GST_STATE_VOID_PENDING;
    GstIterator *it = gst_bin_iterate_elements(engine.parts().bin());
    GValue item = G_VALUE_INIT;
    while (state == GST_STATE_VOID_PENDING && gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        auto *e = GST_ELEMENT(g_value_get_object(&item));
        GstElementFactory *f = gst_element_get_factory(e);
        if (f && g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(f)), factory) == 0)
            gst_element_get_state(e, &state, nullptr, 0);
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    return state;
}

// A sink in the engine's pipeline that waits for a first buffer that never
// comes: GStreamer holds the pipeline in PAUSED meanwhile.
struct WaitingSink
{
    explicit WaitingSink(GstRtcEngine &engine)
        : pipeline(engine.parts().pipeline.get())
        , sink(gst_element_factory_make("appsink", "waiting"))
    {
        g_object_set(sink, "async", TRUE, nullptr);
        gst_bin_add(GST_BIN(pipeline), sink);
        gst_element_set_state(sink, GST_STATE_PLAYING);
    }
    ~WaitingSink()
    {
        gst_element_set_state(sink, GST_STATE_NULL);
        gst_bin_remove(GST_BIN(pipeline), sink);
    }
    bool holds() const
    {
        GstState state = GST_STATE_VOID_PENDING;
        gst_element_get_state(pipeline, &state, nullptr, 0);
        return state == GST_STATE_PAUSED;
    }
    GstElement *pipeline;
    GstElement *sink;
};

// One side of a voice call set up in the app's order: the connection, then
// the capture (a live tone through the microphone's chain), then the one
// given to the other.
struct AppSide
{
    explicit AppSide(GstRtcEngine &e)
        : engine(e)
    {
        end.pc = engine.createPeerConnection(PeerConfig{});
        if (end.pc)
            end.watch();
    }
    bool capture()
    {
        media = await(engine.openMedia(MediaRequest{})).media;
        return media != nullptr;
    }
    void close()
    {
        end.pc->close();
        media->stop();
    }
    GstRtcEngine &engine;
    std::unique_ptr<LocalMedia> media;
    End end;
};
} // namespace

class RtcLoopbackTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!GstRtcEngine::available())
            QSKIP("a GStreamer plugin a call needs is missing");
        if (!GstRtcEngine::cancelsEcho())
            QSKIP("the echo canceller's plugin (webrtcdsp) is missing");
    }

    // Two engines call each other with the capture the app builds for a
    // microphone, echo canceller included: both connect, each plays the
    // other's sound through its canceller's probe, and sees the other's
    // pictures in a video call.
    void call_data()
    {
        QTest::addColumn<bool>("video");
        QTest::newRow("voice") << false;
        QTest::newRow("video") << true;
    }
    void call()
    {
        QFETCH(bool, video);
        TestContext t;
        MediaRequest request;
        request.video = video;
        Side a(t.ctx(), request);
        Side b(t.ctx(), request);
        QVERIFY(a.media && b.media && a.end.pc && b.end.pc);
        QCOMPARE(a.media->tracks().size(), video ? 2 : 1);
        for (Side *s : {&a, &b}) {
            const QStringList parts = s->engine.elementFactories();
            QCOMPARE(parts.count("webrtcdsp"), 1);
            QCOMPARE(parts.count("webrtcechoprobe"), 1);
        }

        QElapsedTimer clock;
        clock.start();
        const SessionDescription offer = await(a.end.pc->createOffer());
        QCOMPARE(offer.type, QString("offer"));
        QVERIFY(offer.sdp.contains("OPUS"));
        QCOMPARE(offer.sdp.contains("VP8"), video);
        await(a.end.pc->setLocalDescription(offer));
        await(b.end.pc->setRemoteDescription(offer));
        const SessionDescription answer = await(b.end.pc->createAnswer());
        QVERIFY(answer.sdp.contains("a=sendrecv"));
        await(b.end.pc->setLocalDescription(answer));
        await(a.end.pc->setRemoteDescription(answer));
        if (!QTest::qWaitFor([&] { return !a.end.found.isEmpty() && !b.end.found.isEmpty(); }, 10000))
            QSKIP("no host candidate: libnice found no usable interface");
        QVERIFY(a.end.found.first().sdpMid.has_value() && a.end.found.first().sdpMLineIndex.has_value());

        // Candidates keep coming while they are added.
        QTRY_VERIFY_WITH_TIMEOUT((exchange(a.end, b.end), a.end.states.contains(PeerState::Connected) &&
                                                              b.end.states.contains(PeerState::Connected)),
                                 30000);
        QTRY_VERIFY_WITH_TIMEOUT(a.engine.soundPlayed() > 0 && b.engine.soundPlayed() > 0, 30000);
        qInfo("connected and heard both ways %lld ms after the offer", qint64(clock.elapsed()));
        QTRY_VERIFY_WITH_TIMEOUT(a.engine.soundEchoed() > kHeard && b.engine.soundEchoed() > kHeard, 30000);
        QVERIFY(a.end.tracks.contains("audio") && b.end.tracks.contains("audio"));
        if (video) {
            // Pictures may come a little after the sound.
            QTRY_VERIFY_WITH_TIMEOUT(a.end.tracks.contains("video") && b.end.tracks.contains("video"), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(a.end.frames > 0 && b.end.frames > 0, 30000);
        }

        // Muting keeps the tracks; closing stops every signal.
        a.media->setEnabled("audio", false);
        QVERIFY(!a.media->enabled("audio"));
        a.end.pc->close();
        b.end.pc->close();
        const qsizetype statesAfter = a.end.states.size();
        a.media->stop();
        b.media->stop();
        QVERIFY(a.media->stopped());
        QVERIFY(eventsDrained());
        QCOMPARE(a.end.states.size(), statesAfter);
        // All of it passed the probe.
        QCOMPARE(a.engine.soundEchoed(), a.engine.soundPlayed());
        QVERIFY_THROWS_EXCEPTION(RtcError, await(a.end.pc->createOffer()));
        // What the call added is gone again; the pipeline stays for the next.
        QCOMPARE(a.engine.elementFactories(), QStringList());
    }

    // Two calls in a row between the same two engines, each set up as the
    // app does, while a sink of each pipeline waits for data: every part
    // runs all the same, the microphone starts only once the connection
    // takes its sound, and each call carries sound both ways.
    void appOrder()
    {
        TestContext t;
        GstRtcEngine one(t.ctx(), true);
        GstRtcEngine two(t.ctx(), true);
        std::optional<WaitingSink> waitingOne, waitingTwo;
        for (int call = 1; call <= 2; ++call) {
            AppSide a(one);
            AppSide b(two);
            QVERIFY(a.end.pc && b.end.pc);
            if (!waitingOne) {
                waitingOne.emplace(one);
                waitingTwo.emplace(two);
            }
            QTRY_VERIFY(waitingOne->holds() && waitingTwo->holds());
            QVERIFY(a.capture() && b.capture());
            QCOMPARE(one.elementFactories().count("webrtcdsp"), 1);
            QCOMPARE(stateOf(one, "audiotestsrc"), GST_STATE_NULL);
            a.end.pc->addMedia(*a.media);
            b.end.pc->addMedia(*b.media);
            QCOMPARE(stateOf(one, "audiotestsrc"), GST_STATE_PLAYING);
            const qint64 heardOne = one.soundEchoed();
            const qint64 heardTwo = two.soundEchoed();
            const bool up = bring(a.end, b.end, [&] {
                return one.soundEchoed() > heardOne + kHeard && two.soundEchoed() > heardTwo + kHeard;
            });
            if (!up && a.end.found.isEmpty())
                QSKIP("no host candidate: libnice found no usable interface");
            QVERIFY2(up, qPrintable(QString("call %1 carried no sound both ways").arg(call)));
            QVERIFY(waitingOne->holds());
            a.close();
            b.close();
            QVERIFY(eventsDrained());
            QCOMPARE(one.elementFactories(), QStringList{"appsink"});
            QCOMPARE(two.elementFactories(), QStringList{"appsink"});
        }
    }

    // A connection that closes while its decoders are being made: what its
    // streaming threads added and had not yet handed over leaves the
    // pipeline all the same.
    void closedBeforeHandOver()
    {
        TestContext t;
        GstRtcEngine one(t.ctx(), true);
        GstRtcEngine two(t.ctx(), true);
        AppSide a(one);
        AppSide b(two);
        QVERIFY(a.end.pc && b.end.pc && a.capture() && b.capture());
        a.end.pc->addMedia(*a.media);
        b.end.pc->addMedia(*b.media);
        const bool up = bring(a.end, b.end, [&] { return one.elementFactories().contains("decodebin"); });
        if (!up && a.end.found.isEmpty())
            QSKIP("no host candidate: libnice found no usable interface");
        QVERIFY(up);
        // Now without turning the event loop, until the peer's sound has its
        // speaker: that hand-over waits in the loop while the call closes.
        QDeadlineTimer deadline(10000);
        while (!one.elementFactories().contains("fakesink") && !deadline.hasExpired())
            QThread::yieldCurrentThread();
        QVERIFY(one.elementFactories().contains("fakesink"));
        a.close();
        b.close();
        QVERIFY(eventsDrained());
        QCOMPARE(one.elementFactories(), QStringList());
        QCOMPARE(two.elementFactories(), QStringList());
    }

    // A group call: one capture feeds two connections, and the first peer's
    // sound passes its canceller's probe while the second plays beside it.
    // The first closing leaves the other's sound and pictures flowing.
    void sharedCapture()
    {
        TestContext t;
        MediaRequest request;
        request.video = true;
        GstRtcEngine hub(t.ctx(), true);
        std::unique_ptr<LocalMedia> shared = await(hub.openMedia(request)).media;
        QVERIFY(shared);
        Side left(t.ctx(), request);
        Side right(t.ctx(), request);
        QVERIFY(left.end.pc && right.end.pc);
        End toLeft, toRight;
        toLeft.pc = hub.createPeerConnection(PeerConfig{});
        toRight.pc = hub.createPeerConnection(PeerConfig{});
        toLeft.pc->addMedia(*shared);
        toRight.pc->addMedia(*shared);
        toLeft.watch();
        toRight.watch();
        const bool up = bring(toLeft, left.end, [&] { return toLeft.frames > 0 && left.end.frames > 0; }) &&
                        bring(toRight, right.end, [&] { return toRight.frames > 0 && right.end.frames > 0; });
        if (!up && toLeft.found.isEmpty())
            QSKIP("no host candidate: libnice found no usable interface");
        QVERIFY2(up, "no pictures both ways");
        QTRY_VERIFY_WITH_TIMEOUT(left.engine.soundEchoed() > kHeard && right.engine.soundEchoed() > kHeard,
                                 30000);
        QTRY_VERIFY_WITH_TIMEOUT(hub.soundPlayed() > 2 * kHeard && hub.soundEchoed() > kHeard, 30000);
        QVERIFY(hub.soundEchoed() < hub.soundPlayed());
        QCOMPARE(hub.elementFactories().count("webrtcechoprobe"), 1);

        toLeft.pc->close();
        left.end.pc->close();
        const int frames = right.end.frames;
        const qint64 sound = right.engine.soundPlayed();
        const qint64 heard = hub.soundPlayed();
        QTRY_VERIFY_WITH_TIMEOUT(right.end.frames > frames + 5 &&
                                     right.engine.soundPlayed() > sound + kHeard &&
                                     hub.soundPlayed() > heard + kHeard,
                                 10000);
        toRight.pc->close();
        right.end.pc->close();
        for (LocalMedia *m : {shared.get(), left.media.get(), right.media.get()})
            m->stop();
        QVERIFY(eventsDrained());
    }
};

QTEST_MAIN(RtcLoopbackTest)
#include "test_rtc_loopback.moc"

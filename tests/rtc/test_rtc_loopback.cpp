#include "../support/test_context.h"
#include "media/gst_rtc_engine.h"

#include <QSignalSpy>
#include <QVideoSink>
#include <QtTest>

namespace {
// One side of the call: its engine, media and connection, the tracks and
// states it saw, and the candidates it holds back until the remote
// description is set.
struct Side
{
    explicit Side(AppContext &ctx)
        : engine(ctx, true)
    {
    }
    GstRtcEngine engine;
    std::unique_ptr<LocalMedia> media;
    std::unique_ptr<PeerConnection> pc;
    QStringList tracks;
    QList<PeerState> states;
    QList<IceCandidate> found;
    QVideoSink view;
    int frames = 0;
};

void connectTo(Side &from, Side &to)
{
    QObject::connect(from.pc.get(), &PeerConnection::localCandidate, from.pc.get(),
                     [&from](const IceCandidate &c) { from.found << c; });
    QObject::connect(from.pc.get(), &PeerConnection::remoteTrack, from.pc.get(),
                     [&from](const QString &kind, const QString &) { from.tracks << kind; });
    QObject::connect(from.pc.get(), &PeerConnection::stateChanged, from.pc.get(),
                     [&from](PeerState s) { from.states << s; });
    QObject::connect(&from.view, &QVideoSink::videoFrameChanged, &from.view, [&from] { ++from.frames; });
    from.pc->setRemoteVideoSink(&from.view);
    (void)to;
}

// One end of a connection of the shared-capture test: what it found and saw.
struct End
{
    std::unique_ptr<PeerConnection> pc;
    QList<IceCandidate> found;
    QVideoSink view;
    int frames = 0;
    qsizetype given = 0;

    void watch()
    {
        QObject::connect(pc.get(), &PeerConnection::localCandidate, pc.get(),
                         [this](const IceCandidate &c) { found << c; });
        QObject::connect(&view, &QVideoSink::videoFrameChanged, &view, [this] { ++frames; });
        pc->setRemoteVideoSink(&view);
    }
};

// Offer, answer and candidates between two ends until both see frames.
bool bring(End &a, End &b)
{
    const SessionDescription offer = await(a.pc->createOffer());
    await(a.pc->setLocalDescription(offer));
    await(b.pc->setRemoteDescription(offer));
    const SessionDescription answer = await(b.pc->createAnswer());
    await(b.pc->setLocalDescription(answer));
    await(a.pc->setRemoteDescription(answer));
    return QTest::qWaitFor(
        [&] {
            for (; a.given < a.found.size(); ++a.given)
                await(b.pc->addIceCandidate(a.found.at(a.given)));
            for (; b.given < b.found.size(); ++b.given)
                await(a.pc->addIceCandidate(b.found.at(b.given)));
            return a.frames > 0 && b.frames > 0;
        },
        30000);
}
} // namespace

class RtcLoopbackTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Test tones and bars both ways over host candidates: both connect and
    // each receives an audio and a video track, the video as frames.
    void twoEngines()
    {
        if (!GstRtcEngine::available())
            QSKIP("a GStreamer plugin a call needs is missing");
        TestContext t;
        Side a(t.ctx());
        Side b(t.ctx());
        MediaRequest request;
        request.video = true;
        for (Side *s : {&a, &b}) {
            RtcEngine::Capture got = await(s->engine.openMedia(request));
            QVERIFY(got.media);
            s->media = std::move(got.media);
            QCOMPARE(s->media->tracks().size(), 2);
            s->pc = s->engine.createPeerConnection(PeerConfig{});
            QVERIFY(s->pc);
            s->pc->addMedia(*s->media);
        }
        connectTo(a, b);
        connectTo(b, a);

        const SessionDescription offer = await(a.pc->createOffer());
        QCOMPARE(offer.type, QString("offer"));
        QVERIFY(offer.sdp.contains("OPUS") && offer.sdp.contains("VP8"));
        await(a.pc->setLocalDescription(offer));
        await(b.pc->setRemoteDescription(offer));
        const SessionDescription answer = await(b.pc->createAnswer());
        QVERIFY(answer.sdp.contains("a=sendrecv") || answer.sdp.contains("a=sendonly"));
        await(b.pc->setLocalDescription(answer));
        await(a.pc->setRemoteDescription(answer));

        if (!QTest::qWaitFor([&] { return !a.found.isEmpty() && !b.found.isEmpty(); }, 10000))
            QSKIP("no host candidate: libnice found no usable interface");
        QVERIFY(a.found.first().sdpMid.has_value() && a.found.first().sdpMLineIndex.has_value());
        // Candidates keep coming while they are added.
        qsizetype givenA = 0, givenB = 0;
        auto exchange = [&] {
            for (; givenA < a.found.size(); ++givenA)
                await(b.pc->addIceCandidate(a.found.at(givenA)));
            for (; givenB < b.found.size(); ++givenB)
                await(a.pc->addIceCandidate(b.found.at(givenB)));
        };
        QTRY_VERIFY_WITH_TIMEOUT(
            (exchange(), a.states.contains(PeerState::Connected) && b.states.contains(PeerState::Connected)),
            30000);
        QTRY_VERIFY_WITH_TIMEOUT(a.tracks.contains("audio") && a.tracks.contains("video") &&
                                     b.tracks.contains("audio") && b.tracks.contains("video"),
                                 30000);
        QTRY_VERIFY_WITH_TIMEOUT(a.frames > 0 && b.frames > 0, 30000);

        // Muting keeps the tracks; closing stops every signal.
        a.media->setEnabled("video", false);
        QVERIFY(!a.media->enabled("video") && a.media->enabled("audio"));
        a.pc->close();
        b.pc->close();
        const qsizetype statesAfter = a.states.size();
        a.media->stop();
        b.media->stop();
        QVERIFY(a.media->stopped());
        QVERIFY(eventsDrained());
        QCOMPARE(a.states.size(), statesAfter);
        QVERIFY_THROWS_EXCEPTION(RtcError, await(a.pc->createOffer()));
    }
    // A group call: one capture feeds two connections; the first closing
    // leaves the other's pictures flowing.
    void sharedCapture()
    {
        if (!GstRtcEngine::available())
            QSKIP("a GStreamer plugin a call needs is missing");
        TestContext t;
        GstRtcEngine hub(t.ctx(), true);
        GstRtcEngine left(t.ctx(), true);
        GstRtcEngine right(t.ctx(), true);
        MediaRequest request;
        request.video = true;
        std::unique_ptr<LocalMedia> shared = await(hub.openMedia(request)).media;
        std::unique_ptr<LocalMedia> leftMedia = await(left.openMedia(request)).media;
        std::unique_ptr<LocalMedia> rightMedia = await(right.openMedia(request)).media;
        QVERIFY(shared && leftMedia && rightMedia);
        End toLeft, toRight, fromLeft, fromRight;
        toLeft.pc = hub.createPeerConnection(PeerConfig{});
        toRight.pc = hub.createPeerConnection(PeerConfig{});
        fromLeft.pc = left.createPeerConnection(PeerConfig{});
        fromRight.pc = right.createPeerConnection(PeerConfig{});
        toLeft.pc->addMedia(*shared);
        toRight.pc->addMedia(*shared);
        fromLeft.pc->addMedia(*leftMedia);
        fromRight.pc->addMedia(*rightMedia);
        for (End *e : {&toLeft, &toRight, &fromLeft, &fromRight})
            e->watch();
        if (!bring(toLeft, fromLeft) || !bring(toRight, fromRight)) {
            if (toLeft.found.isEmpty())
                QSKIP("no host candidate: libnice found no usable interface");
            QFAIL("no pictures both ways");
        }

        toLeft.pc->close();
        fromLeft.pc->close();
        const int before = fromRight.frames;
        QTRY_VERIFY_WITH_TIMEOUT(fromRight.frames > before + 5, 10000);
        toRight.pc->close();
        fromRight.pc->close();
        for (LocalMedia *m : {shared.get(), leftMedia.get(), rightMedia.get()})
            m->stop();
        QVERIFY(eventsDrained());
    }
};

QTEST_MAIN(RtcLoopbackTest)
#include "test_rtc_loopback.moc"

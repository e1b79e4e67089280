/*
 * Checks the call signalling helpers as plain values: no test here opens a page or waits on a
 * server. Relay rows go in as JSON, pass through a cursor that claims each id, and come out as
 * typed messages; outgoing signals, media requests and ICE server lists are compared in the exact
 * form they are written. Functions ending in _data fill a table, and Qt Test runs the function of
 * the same name once for each row. Each test builds its own objects, so the order of the tests
 * does not matter.
 */
#include "../support/test_context.h"
#include "backoffice/call_id.h"
#include "rtc/call_signalling.h"
#include "media/ice_config.h"
#include "rtc/rtc_types.h"

#include <QJsonArray>
#include <QtTest>

class CallSignalsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void callId_data()
    {
        QTest::addColumn<bool>("video");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<quint32>("random");
        QTest::addColumn<QString>("id");
        // The id is the kind, a colon, the milliseconds in hex and the draw in hex: 1700000000000
        // is 18bcfe56800 and 255 is ff. The casts matter, because QTest needs each value to have
        // exactly its column's type.
        QTest::newRow("video") << true << qint64(1700000000000) << quint32(255) << "video:18bcfe56800ff";
        // Neither part is padded: 16 gives 10 and 0 gives 0, so the id ends in 100.
        QTest::newRow("audio, no leading zeros") << false << qint64(16) << quint32(0) << "audio:100";
        QTest::newRow("largest draw") << true << qint64(1) << quint32(0x7fffffff) << "video:17fffffff";
    }
    void callId()
    {
        QFETCH(bool, video);
        QFETCH(qint64, ms);
        QFETCH(quint32, random);
        QFETCH(QString, id);
        QCOMPARE(newCallId(video, ms, random), id);
        // The kind must be readable from the id alone.
        QCOMPARE(isVideoCallId(id), video);
    }

    // The container's clock and an injected draw; the draw stays below 2^31.
    void callIdFromClock()
    {
        const FixedClock clock(QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC));
        QCOMPARE(newCallId(true, clock, [] { return quint32(255); }), QString("video:18bcfe56800ff"));
        // A draw with all 32 bits set is brought down to 7fffffff, the largest value allowed.
        QCOMPARE(newCallId(false, clock, [] { return quint32(0xffffffff); }),
                 QString("audio:18bcfe568007fffffff"));
        // Without an injected draw the tail is unpredictable, so only the kind and the time part
        // are compared.
        QVERIFY(newCallId(false, clock).startsWith("audio:18bcfe56800"));
    }

    // Rows without an id are skipped, each id is handled once, and "since"
    // follows the last row taken, also to none.
    void cursor()
    {
        SignalCursor c;
        QVERIFY(!c.since());
        const QJsonObject noId{{"type", "offer"}, {"createdAt", "t0"}};
        const QJsonObject s1{{"id", "s1"}, {"type", "offer"}, {"createdAt", "t1"}, {"from", "u2"}};
        const QJsonObject s2{{"id", "s2"}, {"type", "candidate"}, {"createdAt", QJsonValue()}};
        // An id that is a number counts as no id. Placed last in the second read, this row would
        // move "since" to t3 if skipped rows were counted.
        const QJsonObject numericId{{"id", 3}, {"type", "hangup"}, {"createdAt", "t3"}};
        auto taken = c.take({noId, s1});
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken.at(0).id, QString("s1"));
        QCOMPARE(taken.at(0).from, std::optional<QString>("u2"));
        QCOMPARE(c.since(), std::optional<QString>("t1"));
        // s1 was claimed by the first read and numericId is skipped, so s2 alone comes out. Its
        // null createdAt then clears the earlier t1.
        taken = c.take({s1, s2, numericId});
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken.at(0).id, QString("s2"));
        QVERIFY(!taken.at(0).payload);
        QVERIFY(!c.since());
        // With "since" cleared, the next read may bring old rows again; the claimed ids outlive
        // the reset and keep them from being handled twice.
        QVERIFY(c.take({s1, s2}).isEmpty());
    }

    // Each row read into what a call acts on, or dropped: never half read.
    void messages_data()
    {
        const QString offer = R"({"sdp":"v=0","type":"offer"})";
        const QString answer = R"({"sdp":"v=0","type":"answer"})";
        const QString candidate = R"({"candidate":"c","sdpMid":"0","sdpMLineIndex":0})";
        // These rows carry no callId and can still be taken, so a missing call id is accepted
        // while a differing one is not.
        auto row = [](const QString &type, const QJsonValue &payload) {
            return QJsonObject{{"id", "s1"}, {"type", type}, {"from", "u2"}, {"payload", payload}};
        };
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<int>("kind"); // -1: dropped
        const int dropped = -1;
        QTest::newRow("offer") << row("offer", offer) << int(CallMessage::Kind::Offer);
        QTest::newRow("answer") << row("answer", answer) << int(CallMessage::Kind::Answer);
        QTest::newRow("candidate") << row("candidate", candidate) << int(CallMessage::Kind::Candidate);
        // A null candidate is a valid message marking the end of candidates, unlike a candidate of
        // the wrong type, which drops the row.
        QTest::newRow("end of candidates") << row("candidate", R"({"candidate":null})")
                                           << int(CallMessage::Kind::Candidate);
        QTest::newRow("hangup") << row("hangup", QJsonValue()) << int(CallMessage::Kind::Hangup);
        QTest::newRow("join") << row("join", QJsonValue()) << int(CallMessage::Kind::Join);
        QTest::newRow("leave, this call's id") << QJsonObject{{"id", "s1"}, {"type", "leave"}, {"callId", "c1"}}
                                               << int(CallMessage::Kind::Leave);
        QTest::newRow("another call's id") << QJsonObject{{"id", "s1"}, {"type", "hangup"}, {"callId", "c2"}}
                                           << dropped;
        QTest::newRow("call id of a wrong type") << QJsonObject{{"id", "s1"}, {"type", "hangup"}, {"callId", 1}}
                                                 << dropped;
        QTest::newRow("unknown kind") << row("ring", QJsonValue()) << dropped;
        QTest::newRow("type not text") << QJsonObject{{"id", "s1"}, {"type", 3}} << dropped;
        QTest::newRow("type missing") << QJsonObject{{"id", "s1"}} << dropped;
        // A sender may be absent, as in the leave row above, but one that is present must be text.
        QTest::newRow("from not text") << QJsonObject{{"id", "s1"}, {"type", "join"}, {"from", 7}} << dropped;
        QTest::newRow("offer without payload") << row("offer", QJsonValue()) << dropped;
        // The payload has to be JSON packed into a string; the same content as a nested object is
        // refused.
        QTest::newRow("payload not text") << row("offer", QJsonObject{{"sdp", "v=0"}, {"type", "offer"}})
                                          << dropped;
        QTest::newRow("payload not JSON") << row("answer", "{sdp") << dropped;
        QTest::newRow("payload a list") << row("candidate", "[1]") << dropped;
        QTest::newRow("sdp missing") << row("offer", R"({"type":"offer"})") << dropped;
        QTest::newRow("sdp not text") << row("offer", R"({"sdp":1,"type":"offer"})") << dropped;
        // The type inside the payload must agree with the type of the row.
        QTest::newRow("an answer sent as offer") << row("offer", answer) << dropped;
        QTest::newRow("candidate not text") << row("candidate", R"({"candidate":5})") << dropped;
        QTest::newRow("line index a fraction") << row("candidate", R"({"candidate":"c","sdpMLineIndex":0.5})")
                                               << dropped;
        QTest::newRow("mid not text") << row("candidate", R"({"candidate":"c","sdpMid":[]})") << dropped;
    }
    void messages()
    {
        QFETCH(QJsonObject, row);
        QFETCH(int, kind);
        // A new object for each table row is needed: nearly all rows share the id s1, which a
        // shared one would hand out only once.
        CallSignalling signalling;
        const QList<CallMessage> taken = signalling.take({row}, "c1");
        QCOMPARE(taken.size(), kind < 0 ? 0 : 1);
        // Claimed either way: a later read does not bring it back.
        QVERIFY(signalling.take({row}, "c1").isEmpty());
        if (kind < 0)
            return;
        const CallMessage &m = taken.first();
        QCOMPARE(int(m.kind), kind);
        QCOMPARE(m.id, QString("s1"));
        if (m.kind == CallMessage::Kind::Offer)
            QCOMPARE(m.description, (SessionDescription{"v=0", "offer"}));
        // The end-of-candidates row holds no candidate text, so it is left out of this comparison.
        if (m.kind == CallMessage::Kind::Candidate && m.candidate.candidate)
            QCOMPARE(m.candidate, (IceCandidate{"c", "0", 0}));
    }

    // What goes out, byte for byte.
    void outgoing()
    {
        QCOMPARE(OutgoingSignal::offer({"v=0", "offer"}),
                 (OutgoingSignal{"offer", QString(R"({"sdp":"v=0","type":"offer"})")}));
        QCOMPARE(OutgoingSignal::answer({"v=0", "answer"}).payload,
                 std::optional<QString>(R"({"sdp":"v=0","type":"answer"})"));
        // QJsonObject keeps its keys sorted, with capitals before small letters, so sdpMLineIndex
        // precedes sdpMid. A missing mid is written as null, not omitted.
        QCOMPARE(OutgoingSignal::candidate({"c", std::nullopt, 1}).payload,
                 std::optional<QString>(R"({"candidate":"c","sdpMLineIndex":1,"sdpMid":null})"));
        QCOMPARE(OutgoingSignal::hangup(), (OutgoingSignal{"hangup", std::nullopt}));
        QCOMPARE(OutgoingSignal::leave().type, QString("leave"));
    }

    void iceConfig_data()
    {
        QTest::addColumn<QJsonArray>("servers");
        QTest::addColumn<QString>("stun");
        QTest::addColumn<QStringList>("turn");
        // User name and credential are percent-encoded, since a raw slash, as in u/1, would break
        // the URL: it becomes u%2F1.
        QTest::newRow("turn, encoded")
            << QJsonArray{QJsonObject{{"urls", "turn:h:3478"}, {"username", "u/1"}, {"credential", "p+=/"}}}
            << "" << QStringList{"turn://u%2F1:p%2B%3D%2F@h:3478"};
        // One entry with two urls yields two TURN servers, each repeating the credentials, and the
        // transport query stays at the end.
        QTest::newRow("stun and a list of urls")
            << QJsonArray{QJsonObject{{"urls", "stun:stun.example.org:19302"}},
                          QJsonObject{{"urls", QJsonArray{"turn:t:3478?transport=tcp", "turns:t:5349"}},
                                      {"username", "a b"},
                                      {"credential", "c@d:e"}}}
            << "stun://stun.example.org:19302"
            << QStringList{"turn://a%20b:c%40d%3Ae@t:3478?transport=tcp", "turns://a%20b:c%40d%3Ae@t:5349"};
        // Entries with no urls, urls that are not text or a list, or an unknown scheme add no
        // server and do not spoil the rest.
        QTest::newRow("empty and odd entries")
            << QJsonArray{QJsonObject{}, QJsonObject{{"urls", 5}}, QJsonObject{{"urls", "nothing"}}} << ""
            << QStringList{};
    }
    void iceConfig()
    {
        QFETCH(QJsonArray, servers);
        QFETCH(QString, stun);
        QFETCH(QStringList, turn);
        QList<QJsonObject> list;
        for (const QJsonValue &v : servers)
            list << v.toObject();
        const IceConfig c = IceConfig::of(list);
        QCOMPARE(c.stunServer, stun);
        QCOMPARE(c.turnServers, turn);
    }

    // The wire forms of the media request, descriptions and candidates.
    void wireForms()
    {
        // A default request asks for audio alone; setting video adds the front camera as a
        // facingMode constraint.
        MediaRequest video;
        video.video = true;
        QCOMPARE(video.toJson(),
                 (QJsonObject{{"audio", true}, {"video", QJsonObject{{"facingMode", "user"}}}}));
        QCOMPARE(MediaRequest().toJson(), (QJsonObject{{"audio", true}, {"video", false}}));
        QVERIFY(!SessionDescription::fromJson({{"sdp", 1}, {"type", "offer"}}));
        QCOMPARE(SessionDescription::fromJson({{"sdp", "v=0"}, {"type", "offer"}})->toJson(),
                 (QJsonObject{{"sdp", "v=0"}, {"type", "offer"}}));
        // Read directly, a candidate is lenient: the numeric mid and the fractional index become
        // absent while the text is kept. CallSignalling drops a whole row for the same faults.
        const IceCandidate c =
            IceCandidate::fromJson({{"candidate", "a"}, {"sdpMid", 3}, {"sdpMLineIndex", 1.5}});
        QCOMPARE(c.candidate, std::optional<QString>("a"));
        QVERIFY(!c.sdpMid && !c.sdpMLineIndex);
        // Index 0 must survive the round trip as a real value, distinct from no index.
        QCOMPARE(IceCandidate::fromJson({{"candidate", "a"}, {"sdpMid", "0"}, {"sdpMLineIndex", 0}}).toJson(),
                 (QJsonObject{{"candidate", "a"}, {"sdpMid", "0"}, {"sdpMLineIndex", 0}}));
    }
};

// The class with Q_OBJECT lives in a .cpp file, so its moc output has to be included after it, or
// the build lacks its meta-object.
QTEST_MAIN(CallSignalsTest)
#include "test_call_signals.moc"

#include "../support/test_context.h"
#include "backoffice/call_id.h"
#include "features/calls/call_signals.h"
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
        QTest::newRow("video") << true << qint64(1700000000000) << quint32(255) << "video:18bcfe56800ff";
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
        QCOMPARE(isVideoCallId(id), video);
    }

    // The container's clock and an injected draw; the draw stays below 2^31.
    void callIdFromClock()
    {
        const FixedClock clock(QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC));
        QCOMPARE(newCallId(true, clock, [] { return quint32(255); }), QString("video:18bcfe56800ff"));
        QCOMPARE(newCallId(false, clock, [] { return quint32(0xffffffff); }),
                 QString("audio:18bcfe568007fffffff"));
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
        const QJsonObject numericId{{"id", 3}, {"type", "hangup"}, {"createdAt", "t3"}};
        auto taken = c.take({noId, s1});
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken.at(0).id, QString("s1"));
        QCOMPARE(taken.at(0).from, std::optional<QString>("u2"));
        QCOMPARE(c.since(), std::optional<QString>("t1"));
        taken = c.take({s1, s2, numericId});
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken.at(0).id, QString("s2"));
        QVERIFY(!taken.at(0).payload);
        QVERIFY(!c.since());
        QVERIFY(c.take({s1, s2}).isEmpty());
    }

    void iceConfig_data()
    {
        QTest::addColumn<QJsonArray>("servers");
        QTest::addColumn<QString>("stun");
        QTest::addColumn<QStringList>("turn");
        QTest::newRow("turn, encoded")
            << QJsonArray{QJsonObject{{"urls", "turn:h:3478"}, {"username", "u/1"}, {"credential", "p+=/"}}}
            << "" << QStringList{"turn://u%2F1:p%2B%3D%2F@h:3478"};
        QTest::newRow("stun and a list of urls")
            << QJsonArray{QJsonObject{{"urls", "stun:stun.example.org:19302"}},
                          QJsonObject{{"urls", QJsonArray{"turn:t:3478?transport=tcp", "turns:t:5349"}},
                                      {"username", "a b"},
                                      {"credential", "c@d:e"}}}
            << "stun://stun.example.org:19302"
            << QStringList{"turn://a%20b:c%40d%3Ae@t:3478?transport=tcp", "turns://a%20b:c%40d%3Ae@t:5349"};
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
        MediaRequest video;
        video.video = true;
        QCOMPARE(video.toJson(),
                 (QJsonObject{{"audio", true}, {"video", QJsonObject{{"facingMode", "user"}}}}));
        QCOMPARE(MediaRequest().toJson(), (QJsonObject{{"audio", true}, {"video", false}}));
        QVERIFY(!SessionDescription::fromJson({{"sdp", 1}, {"type", "offer"}}));
        QCOMPARE(SessionDescription::fromJson({{"sdp", "v=0"}, {"type", "offer"}})->toJson(),
                 (QJsonObject{{"sdp", "v=0"}, {"type", "offer"}}));
        const IceCandidate c =
            IceCandidate::fromJson({{"candidate", "a"}, {"sdpMid", 3}, {"sdpMLineIndex", 1.5}});
        QCOMPARE(c.candidate, std::optional<QString>("a"));
        QVERIFY(!c.sdpMid && !c.sdpMLineIndex);
        QCOMPARE(IceCandidate::fromJson({{"candidate", "a"}, {"sdpMid", "0"}, {"sdpMLineIndex", 0}}).toJson(),
                 (QJsonObject{{"candidate", "a"}, {"sdpMid", "0"}, {"sdpMLineIndex", 0}}));
    }
};

QTEST_MAIN(CallSignalsTest)
#include "test_call_signals.moc"

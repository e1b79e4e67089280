#include "group_call_fixture.h"

using namespace calls;

namespace {
const QJsonObject kPeerOffer{{"sdp", "v=0 remote offer"}, {"type", "offer"}};
const QJsonObject kPeerAnswer{{"sdp", "v=0 remote answer"}, {"type", "answer"}};

QStringList tileLabels(GroupCallScreenState &s)
{
    QStringList out;
    for (const GroupCallTile &t : s.tiles()->items())
        out << t.label + "/" + t.initial;
    return out;
}
} // namespace

// The group call page's state, driven by scripted engines against the fake
// relay: who joins and offers to whom, tiles and header, leaving.
class GroupCallTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each pair exchanges one offer, from its smaller id; a newcomer's
    // "join" is answered by a "join" to it.
    void joins_data()
    {
        QTest::addColumn<QString>("me");
        QTest::addColumn<QStringList>("joiners");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("u1 meets u2") << "u1" << QStringList{"u2"}
                                     << QStringList{"join", "join>u2", "offer>u2"};
        QTest::newRow("u2 meets u1") << "u2" << QStringList{"u1"} << QStringList{"join", "join>u1"};
        QTest::newRow("u1 meets u3") << "u1" << QStringList{"u3"}
                                     << QStringList{"join", "join>u3", "offer>u3"};
        QTest::newRow("u2 meets u3") << "u2" << QStringList{"u3"}
                                     << QStringList{"join", "join>u3", "offer>u3"};
        QTest::newRow("u3 meets u1, u2")
            << "u3" << QStringList{"u1", "u2"} << QStringList{"join", "join>u1", "join>u2"};
        // Code units: "U" sorts before "u".
        QTest::newRow("U9 meets u1") << "U9" << QStringList{"u1"}
                                     << QStringList{"join", "join>u1", "offer>u1"};
    }
    void joins()
    {
        QFETCH(QString, me);
        QFETCH(QStringList, joiners);
        QFETCH(QStringList, expected);
        TestContext t;
        Relay relay(t);
        members(t);
        GroupPage p(t, me);
        QTRY_VERIFY(p.setUpForHandPolls());
        QCOMPARE(posted(t).value(0),
                 (QJsonObject{{"callId", "video:1"}, {"type", "join"}, {"payload", QJsonValue()}}));
        int n = 0;
        for (const QString &j : joiners)
            relay.rows->append(groupRow(QString("s%1").arg(++n), "join", j));
        await(p.state->pollSignals());
        // A second "join" of a known peer changes nothing.
        for (const QString &j : joiners)
            relay.rows->append(groupRow(QString("s%1").arg(++n), "join", j));
        await(p.state->pollSignals());
        QTRY_VERIFY(networkIdle(t));
        QCOMPARE(postedTo(t), expected);
        QCOMPARE(p.state->peerIds(), joiners);
        QCOMPARE(p.engine.peers.size(), joiners.size());
        for (const QString &j : joiners) {
            QCOMPARE(p.pcOf(j)->addedKinds, (QStringList{"audio", "video"}));
            QCOMPARE(p.pcOf(j)->config.sdpSemantics, QString("unified-plan"));
        }
        // One capture feeds every connection.
        QCOMPARE(p.engine.requests.size(), 1);
    }

    // Own rows, rows without a sender, and an answer or candidate from
    // someone not in the call are dropped; an offer from a stranger makes
    // its peer and is answered to it; candidates wait for the description.
    void rows()
    {
        TestContext t;
        Relay relay(t);
        members(t);
        GroupPage p(t, "u2");
        QTRY_VERIFY(p.setUpForHandPolls());
        *relay.rows = {
            groupRow("s1", "join", "u2"), groupRow("s2", "offer", QJsonValue::Undefined, kPeerOffer),
            groupRow("s3", "answer", "u9", kPeerAnswer), groupRow("s4", "candidate", "u9", candidate("lost")),
            groupRow("s5", "offer", "u2", kPeerOffer)};
        await(p.state->pollSignals());
        QVERIFY(p.state->peerIds().isEmpty());
        QVERIFY(p.engine.peers.isEmpty());

        relay.rows->append(groupRow("s6", "candidate", "u1", candidate("early")));
        relay.rows->append(groupRow("s7", "offer", "u1", kPeerOffer));
        relay.rows->append(groupRow("s8", "candidate", "u1", candidate("late")));
        await(p.state->pollSignals());
        QCOMPARE(p.state->peerIds(), QStringList{"u1"});
        // The candidate before the offer came from a sender without a peer.
        QCOMPARE(p.pcOf("u1")->log, (QStringList{"addMedia audio,video", "setRemote offer", "createAnswer",
                                                 "setLocal answer", "addIce late"}));
        QTRY_VERIFY(networkIdle(t));
        QCOMPARE(posted(t).last(), (QJsonObject{{"callId", "video:1"},
                                                {"type", "answer"},
                                                {"payload", R"({"sdp":"v=0 answer","type":"answer"})"},
                                                {"to", "u1"}}));
        p.pcOf("u1")->playCandidate(IceCandidate::fromJson(candidate("mine")));
        QTRY_COMPARE(postedTo(t).last(), QString("candidate>u1"));

        // Candidates of a joined peer wait for its answer.
        relay.rows->append(groupRow("s9", "join", "u3"));
        relay.rows->append(groupRow("s10", "candidate", "u3", candidate("q")));
        relay.rows->append(groupRow("s11", "answer", "u3", kPeerAnswer));
        await(p.state->pollSignals());
        QCOMPARE(p.pcOf("u3")->log, (QStringList{"addMedia audio,video", "createOffer", "setLocal offer",
                                                 "setRemote answer", "addIce q"}));
    }

    // "leave" or "hangup", and a connection that fails, closes or drops,
    // take the tile away at once.
    void peerGoes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("leave") << "leave";
        QTest::newRow("hangup") << "hangup";
        QTest::newRow("failed") << "failed";
        QTest::newRow("closed") << "closed";
        QTest::newRow("disconnected") << "disconnected";
    }
    void peerGoes()
    {
        QFETCH(QString, how);
        TestContext t;
        Relay relay(t);
        members(t);
        GroupPage p(t, "u1");
        QTRY_VERIFY(p.setUpForHandPolls());
        *relay.rows = {groupRow("s1", "join", "u2"), groupRow("s2", "join", "u3")};
        await(p.state->pollSignals());
        QCOMPARE(p.state->tiles()->count(), 3);
        QPointer<FakePeerConnection> pc = p.pcOf("u2");
        if (how == "leave" || how == "hangup") {
            relay.rows->append(groupRow("s3", how, "u2"));
            await(p.state->pollSignals());
        } else {
            const PeerState state = how == "failed"   ? PeerState::Failed
                                    : how == "closed" ? PeerState::Closed
                                                      : PeerState::Disconnected;
            pc->playState(state);
        }
        QCOMPARE(p.state->peerIds(), QStringList{"u3"});
        QCOMPARE(tileLabels(*p.state), (QStringList{"Siz/D", "aziz/A"}));
        QVERIFY(pc.isNull() || pc->closed);
        QVERIFY(!p.pcOf("u3")->closed);
        QVERIFY(!p.closed());
        QVERIFY(!p.engine.localMedia()->stopped());
    }

    // Columns and header by the number of tiles; alone after the last peer
    // left, the status is empty once a track had come.
    void grid_data()
    {
        QTest::addColumn<int>("peers");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("header");
        QTest::newRow("alone") << 0 << 1 << "Ulanmoqda...";
        QTest::newRow("1 peer") << 1 << 2 << "2 ishtirokchi";
        QTest::newRow("3 peers") << 3 << 2 << "4 ishtirokchi";
        QTest::newRow("4 peers") << 4 << 3 << "5 ishtirokchi";
    }
    void grid()
    {
        QFETCH(int, peers);
        QFETCH(int, columns);
        QFETCH(QString, header);
        TestContext t;
        Relay relay(t);
        members(t);
        GroupPage p(t, "u1", false);
        QTRY_VERIFY(p.setUpForHandPolls());
        for (int i = 0; i < peers; ++i)
            relay.rows->append(groupRow(QString("s%1").arg(i), "join", QString("p%1").arg(i)));
        await(p.state->pollSignals());
        QCOMPARE(p.state->tiles()->count(), peers + 1);
        QCOMPARE(p.state->columns(), columns);
        QCOMPARE(p.state->headerText(), header);
        if (peers == 0)
            return;
        p.pcOf("p0")->playTrack("audio");
        QCOMPARE(p.state->headerText(), header);
        for (int i = 0; i < peers; ++i)
            relay.rows->append(groupRow(QString("l%1").arg(i), "leave", QString("p%1").arg(i)));
        await(p.state->pollSignals());
        QCOMPARE(p.state->headerText(), QString());
        QCOMPARE(p.state->columns(), 1);
    }

    // Names from the member list; without it the peers read "—" and the
    // own tile "S". A peer's video shows once its video track came.
    void names_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonArray>("list");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("members read")
            << 200 << calls::memberList() << QStringList{"Siz/D", "Malika Rahimova/M", "—/—"};
        QTest::newRow("members failed") << 500 << calls::memberList() << QStringList{"Siz/S", "—/—", "—/—"};
        // Only a member with a name is named: without one the own tile keeps "S".
        QJsonArray nameless = calls::memberList();
        nameless[0] = QJsonObject{{"userId", "u1"}, {"name", QJsonValue::Null}};
        nameless[1] = QJsonObject{{"userId", "u2"}, {"name", "Malika Rahimova"}, {"isOwner", true}};
        QTest::newRow("own name null") << 200 << nameless << QStringList{"Siz/S", "Malika Rahimova/M", "—/—"};
    }
    void names()
    {
        QFETCH(int, status);
        QFETCH(QJsonArray, list);
        QFETCH(QStringList, expected);
        TestContext t;
        Relay relay(t);
        members(t, status, list);
        GroupPage p(t, "u1");
        QTRY_VERIFY(p.setUpForHandPolls());
        *relay.rows = {groupRow("s1", "join", "u2"), groupRow("s2", "join", "u7")};
        await(p.state->pollSignals());
        QCOMPARE(tileLabels(*p.state), expected);
        const auto tiles = p.state->tiles()->items();
        QVERIFY(tiles.at(0).own && tiles.at(0).showVideo && tiles.at(0).mirrored);
        QVERIFY(!tiles.at(1).showVideo);
        p.pcOf("u2")->playTrack("audio");
        QVERIFY(!p.state->tiles()->at(1).showVideo);
        p.pcOf("u2")->playTrack("video");
        QVERIFY(p.state->tiles()->at(1).showVideo);
        p.state->toggleCam();
        QVERIFY(!p.state->tiles()->at(0).showVideo);
    }

    // A tick while a poll is still out reads nothing.
    void pollSkipsWhileBusy()
    {
        TestContext t;
        Relay relay(t, 300);
        members(t);
        GroupPage p(t, "u1");
        QTRY_VERIFY(p.state->setUpDone());
        QCOMPARE(p.state->pollTimer().interval(), 1000);
        QVERIFY(p.state->pollTimer().isActive());
        pollByHand(p.state->pollTimer());
        const qsizetype before = t.server.count("GET", kSignalPath);
        auto first = p.state->pollSignals();
        QTRY_COMPARE(t.server.count("GET", kSignalPath), before + 1);
        await(p.state->pollSignals());
        await(std::move(first));
        QCOMPARE(t.server.count("GET", kSignalPath), before + 1);
        await(p.state->pollSignals());
        QCOMPARE(t.server.count("GET", kSignalPath), before + 2);
    }

    // A voice call starts on the loudspeaker and asks for no camera.
    void voiceOnLoudspeaker()
    {
        TestContext t;
        Relay relay(t);
        members(t);
        GroupPage p(t, "u1", false);
        QTRY_VERIFY(p.setUpForHandPolls());
        QCOMPARE(p.engine.requests.at(0).toJson(), (QJsonObject{{"audio", true}, {"video", false}}));
        QCOMPARE(p.engine.speaker, QList<bool>{true});
        QVERIFY(p.state->speakerOn() && !p.state->camOn());
        p.state->toggleSpeaker();
        QCOMPARE(p.engine.speaker, (QList<bool>{true, false}));
    }

    // The red button posts "leave" to everyone and closes; Escape posts
    // nothing; both free camera and microphone and close every connection.
    void leaving_data()
    {
        QTest::addColumn<bool>("redButton");
        QTest::newRow("red button") << true;
        QTest::newRow("escape") << false;
    }
    void leaving()
    {
        QFETCH(bool, redButton);
        TestContext t;
        Relay relay(t);
        members(t);
        GroupPage p(t, "u1");
        QTRY_VERIFY(p.setUpForHandPolls());
        *relay.rows = {groupRow("s1", "join", "u2")};
        await(p.state->pollSignals());
        QTRY_VERIFY(networkIdle(t));
        t.server.requests.clear();
        QPointer<FakePeerConnection> pc = p.pcOf("u2");
        if (redButton) {
            await(p.state->hangupTask());
            QVERIFY(p.closed());
            QCOMPARE(posted(t), (QList<QJsonObject>{QJsonObject{
                                    {"callId", "video:1"}, {"type", "leave"}, {"payload", QJsonValue()}}}));
            QVERIFY(!p.state->pollTimer().isActive());
        } else {
            p.nav.pop();
            p.state.reset();
            QVERIFY(eventsDrained() && networkIdle(t));
            QVERIFY(posted(t).isEmpty());
        }
        QCOMPARE(p.engine.stoppedStreams, QStringList{"local-stream"});
        QVERIFY(pc.isNull() || pc->closed);
    }

    // No camera: the call goes on with the microphone. No microphone: its
    // words and no "join"; the red button still leaves.
    void missingDevices()
    {
        TestContext t;
        Relay relay(t);
        members(t);
        {
            GroupPage p(t, "u1");
            p.engine.hasCamera = false;
            QTRY_VERIFY(p.setUpForHandPolls());
            QVERIFY(p.state->cameraMissing() && !p.state->camOn());
            QCOMPARE(postedTo(t), QStringList{"join"});
            *relay.rows = {groupRow("s1", "join", "u2")};
            await(p.state->pollSignals());
            QCOMPARE(p.pcOf("u2")->addedKinds, QStringList{"audio"});
            QVERIFY(!p.state->tiles()->at(0).showVideo);
        }
        *relay.rows = QJsonArray();
        t.server.requests.clear();
        GroupPage p(t, "u1");
        p.engine.hasMicrophone = false;
        QTRY_VERIFY(p.state->setUpDone());
        QCOMPARE(p.state->headerText(), QString("Mikrofon topilmadi"));
        QVERIFY(!p.state->pollTimer().isActive());
        QTRY_VERIFY(networkIdle(t));
        QVERIFY(postedTo(t).isEmpty());
        await(p.state->hangupTask());
        QCOMPARE(postedTo(t), QStringList{"leave"});
        QVERIFY(p.closed());
    }
};

QTEST_MAIN(GroupCallTest)
#include "test_group_call.moc"

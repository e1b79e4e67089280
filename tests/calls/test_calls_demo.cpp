#include "../demo/demo_fixture.h"
#include "backoffice/chat_repository.h"
#include "call_fixture.h"
#include "qml_harness.h"

#include <QQuickItem>
#include <QVideoFrame>
#include <QVideoFrameFormat>

using namespace calls;

namespace {
// The cashier's copy of the app against the same demo back office.
struct Cashier
{
    explicit Cashier(DemoFixture &d)
    {
        AppContext::Options options = t.options();
        options.baseUrl = d.server->baseUrl();
        app = std::make_unique<AppContext>(options);
        const ApiResponse r = await(app->apiClient().post(
            "/api/auth/login", QJsonObject{{"email", DemoFixture::kCashier}, {"password", "demo1234"}}));
        if (r.status == 200)
            await(app->secureStore().saveToken(r.json[QStringLiteral("token")].toString()));
    }
    ~Cashier()
    {
        (void)QTest::qWaitFor([this] { return networkIdle(*app); }, DemoFixture::kWaitMs);
    }
    ChatRepository &chat() { return app->get<ChatRepository>(); }
    TestContext t;
    std::unique_ptr<AppContext> app;
};

QString cashierDm(DemoFixture &d)
{
    ChatRepository &chat = d.app->get<ChatRepository>();
    const auto users = await(chat.users());
    for (const ChatUser &u : users.value_or(QList<ChatUser>()))
        if (u.name == "Malika Rahimova")
            return await(chat.openDm(u.id, ActionKey())).value_or(QString());
    return {};
}

QVideoFrame bars()
{
    QVideoFrame frame(QVideoFrameFormat(QSize(320, 240), QVideoFrameFormat::Format_RGBA8888));
    if (frame.map(QVideoFrame::WriteOnly)) {
        const quint32 colours[] = {0xffc0c0c0, 0xff00c0c0, 0xffc0c000, 0xff00c000,
                                   0xffc000c0, 0xff0000c0, 0xffc00000, 0xff303030};
        for (int y = 0; y < 240; ++y) {
            auto *row = reinterpret_cast<quint32 *>(frame.bits(0) + y * frame.bytesPerLine(0));
            for (int x = 0; x < 320; ++x)
                row[x] = colours[x / 40];
        }
        frame.unmap();
    }
    return frame;
}
} // namespace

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
        QVERIFY(!await(cashier.chat().poll())->call);

        CallScreenState::Arguments a;
        a.channelId = dm;
        a.title = "Malika Rahimova";
        a.isCaller = true;
        a.video = true;
        a.outgoing = true;
        CallPage call(*d.app, a);
        QTRY_VERIFY_WITH_TIMEOUT(call.state->setUpDone(), DemoFixture::kWaitMs);
        QCOMPARE(call.state->status(), QString("Qo'ng'iroq qilinmoqda..."));
        QCOMPARE(await(d.app->get<ChatRepository>().iceServers()), QList<QJsonObject>());

        const auto poll = await(cashier.chat().poll());
        QVERIFY(poll && poll->call);
        QCOMPARE(poll->call->callId, call.state->callIdValue());
        QVERIFY(poll->call->isVideo());
        QCOMPARE(poll->call->channelId, dm);
        QCOMPARE(poll->call->title, QString("Dilshod Karimov"));
        const auto rows = await(cashier.chat().getSignals(dm, call.state->callIdValue(), std::nullopt));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).value("type").toString(), QString("offer"));
        QVERIFY(rows.at(0).value("createdAt").isString());
        // The caller never reads its own signals.
        QVERIFY(await(d.app->get<ChatRepository>().getSignals(dm, call.state->callIdValue(), std::nullopt))
                    .isEmpty());

        call.state->answerTimedOut();
        QCOMPARE(call.state->status(), QString("Javob bo'lmadi"));
        QTRY_VERIFY_WITH_TIMEOUT(call.closed(), DemoFixture::kWaitMs);
        QVERIFY(!await(cashier.chat().poll())->call);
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
        await(owner.postSignal(dm, "audio:1", "join", std::nullopt, std::nullopt, ActionKey()));
        await(owner.postSignal(dm, "audio:1", "join", std::nullopt, QString("someone-else"), ActionKey()));
        await(owner.postSignal(dm, "audio:2", "offer", QString("{}"), std::nullopt, ActionKey()));
        await(owner.postSignal(dm, "audio:1", "candidate", QString("{\"candidate\":\"c\"}"), std::nullopt,
                               ActionKey()));
        const auto all = await(cashier.chat().getSignals(dm, "audio:1", std::nullopt));
        QCOMPARE(all.size(), 2);
        QCOMPARE(all.at(0).value("type").toString(), QString("join"));
        QVERIFY(all.at(0).value("payload").isNull());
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
        FakeRtcEngine &engine = FakeRtcEngine::install(*d.app);
        QmlHarness qml;
        d.app->attach(&qml.engine);
        screenshotsInBothThemes(
            qml, "import Dorvexa.Calls",
            QStringLiteral("CallScreen { anchors.fill: parent; channelId: \"%1\"; callId: \"%2:1\"; title: "
                           "\"Malika Rahimova\"; isCaller: true; video: %3 }")
                .arg(dm, video ? "video" : "audio", video ? "true" : "false"),
            video ? "call-video" : "call-voice", [&engine, video](QQuickWindow *w) {
                QTRY_VERIFY_WITH_TIMEOUT(findItem(w, "statusLine") &&
                                             findItem(w, "statusLine")->property("text").toString() ==
                                                 "Qo'ng'iroq qilinmoqda...",
                                         DemoFixture::kWaitMs);
                if (video) {
                    QVERIFY(engine.localMedia() && engine.localMedia()->preview);
                    engine.localMedia()->preview->setVideoFrame(bars());
                    QVERIFY(findItem(w, "localPreview"));
                } else {
                    QVERIFY(!findItem(w, "localPreview") && !findItem(w, "cameraButton"));
                }
            });
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

QTEST_MAIN(CallsDemoTest)
#include "test_calls_demo.moc"

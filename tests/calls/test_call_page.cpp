#include "call_fixture.h"
#include "qml_harness.h"

#include <QQuickItem>

using namespace calls;

namespace {
QByteArray pageSource(bool video)
{
    return QStringLiteral(R"(
        import QtQuick
        import Dorvexa.Calls
        CallScreen { channelId: "c1"; callId: "%1"; title: "malika"; isCaller: true; video: %2 })")
        .arg(video ? "video:1" : "audio:1", video ? "true" : "false")
        .toUtf8();
}

bool shown(QmlHarness &qml, const char *name)
{
    QQuickItem *item = qml.find(QString::fromLatin1(name));
    return item && item->isVisible();
}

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
        FakeRtcEngine &engine = FakeRtcEngine::install(t.ctx());
        QmlHarness qml;
        t->attach(&qml.engine);
        QQuickItem *root = qml.load(pageSource(video));
        QVERIFY2(root, qml.why());
        auto *state = root->property("screenState").value<CallScreenState *>();
        QVERIFY(state);
        QTRY_VERIFY(state->setUpDone());
        QCOMPARE(qml.find("initial")->property("text").toString(), QString("M"));
        QCOMPARE(qml.find("statusLine")->property("text").toString(), QString("Qo'ng'iroq qilinmoqda..."));
        QCOMPARE(shown(qml, "localPreview"), video);
        QCOMPARE(shown(qml, "switchCameraButton"), video);
        QCOMPARE(shown(qml, "cameraButton"), video);
        QVERIFY(shown(qml, "micButton") && shown(qml, "hangupButton") && shown(qml, "speakerButton"));
        QCOMPARE(iconOf(qml, "speakerButton"), QString(video ? "volume_up" : "hearing"));
        QCOMPARE(qml.find("speakerButton")->width(), 48.0);
        QCOMPARE(qml.find("hangupButton")->width(), 60.0);
        QCOMPARE(engine.localMedia()->preview != nullptr, true);

        engine.peer()->playTrack(video ? "video" : "audio");
        QTRY_COMPARE(shown(qml, "remoteVideo"), video);
        QCOMPARE(shown(qml, "nameCard"), !video);
        QCOMPARE(qml.find("statusLine")->property("text").toString(), QString("Suhbatlashmoqda"));

        qml.click(qml.find("micButton"));
        QTRY_COMPARE(iconOf(qml, "micButton"), QString("mic_off"));
        QVERIFY(!engine.localMedia()->enabled("audio"));
        qml.click(qml.find("speakerButton"));
        QTRY_COMPARE(iconOf(qml, "speakerButton"), QString(video ? "hearing" : "volume_up"));
        if (video) {
            qml.click(qml.find("cameraButton"));
            QTRY_COMPARE(iconOf(qml, "cameraButton"), QString("videocam_off"));
            QVERIFY(!shown(qml, "localPreview"));
        }
        qml.click(qml.find("hangupButton"));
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
        engine.hasCamera = false;
        QmlHarness qml;
        t->attach(&qml.engine);
        QQuickItem *root = qml.load(pageSource(true));
        QVERIFY2(root, qml.why());
        auto *state = root->property("screenState").value<CallScreenState *>();
        QTRY_VERIFY(state->setUpDone());
        QCOMPARE(iconOf(qml, "cameraButton"), QString("videocam_off"));
        QVERIFY(!qml.find("cameraButton")->isEnabled());
        QVERIFY(!shown(qml, "localPreview"));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // The group call's page for now: its title.
    void groupPlaceholder()
    {
        TestContext t;
        QmlHarness qml;
        t->attach(&qml.engine);
        QQuickItem *root = qml.load(R"(
            import QtQuick
            import Dorvexa.Calls
            GroupCallScreen { channelId: "g1"; callId: "video:1"; myUserId: "u1"; title: "Baraka jamoasi"; video: true })");
        QVERIFY2(root, qml.why());
        QCOMPARE(root->property("screenTitle").toString(), QString("Baraka jamoasi"));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

QTEST_MAIN(CallPageTest)
#include "test_call_page.moc"

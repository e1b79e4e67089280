/*
 * Follows a voice message from the press on the record button to the upload and the message that
 * refers to it. Tests call the screen state's hold, move and release methods as the button would,
 * and stand in for the clock with voiceTick(), while a fake recorder notes which files it was
 * asked to start. When a row expects nothing to be sent, pending events and requests are run out
 * before counting. The last test holds the recorder back with a promise, to look at the time
 * between the press and the open microphone.
 */
#include "chat_fixture.h"
#include "conversation_fixture.h"
#include "file_mode.h"
#include "core/navigator.h"
#include "features/chat/chat_conversation_screen_state.h"
#include "qml_harness.h"

#include <QRegularExpression>

using namespace chat;

// Voice messages from the composer's record button: hold, lock, send or
// bin, and the wait while the microphone opens.
class ChatVoiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Three ticks and a release: the file goes up, then the message with
    // whole seconds; a release before the first tick sends nothing.
    void voiceHeldAndReleased_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<bool>("sent");
        QTest::newRow("three ticks") << 3 << true;
        QTest::newRow("before the first tick") << 0 << false;
    }
    void voiceHeldAndReleased()
    {
        QFETCH(int, ticks);
        QFETCH(bool, sent);
        TestContext t;
        // The recorder and the upload answer are faked before the screen is built, so it meets no
        // real microphone.
        FakeRecorder &recorder = fakeRecorder(t);
        serveUpload(t);
        Screen s(t);
        s.state.holdStarted();
        QVERIFY(s.state.recording());
        QCOMPARE(recorder.started.size(), 1);
        QVERIFY(QRegularExpression("/voice_\\d+\\.m4a$").match(recorder.started.at(0)).hasMatch());
        // The recording goes where other local users cannot read it.
        QCOMPARE(readableByOthers(recorder.started.at(0), false), QString());
        // A tick stands for one second of recording, so three ticks read "0:03" without any
        // waiting.
        for (int i = 0; i < ticks; ++i)
            s.state.voiceTick();
        QCOMPARE(s.state.elapsedText(), QString("0:0%1").arg(ticks));
        s.state.holdReleased();
        QVERIFY(!s.state.recording());
        if (!sent) {
            // Nothing marks the end of a send that does not happen, so queued events and requests
            // are drained before the zero is trusted.
            QVERIFY(eventsDrained());
            QVERIFY(networkIdle(t));
            QCOMPARE(t.server.count("POST", "/api/upload"), 0);
            return;
        }
        // The message is posted after its file, so once it has arrived the upload can be read too.
        // On failure the output shows the snacks and the number of uploads, which tells at which
        // step it stopped.
        QTRY_VERIFY2(t.server.count("POST", "/api/chat/channels/c1/messages") == 1,
                     qPrintable(t->get<Snackbar>().history().join(',') +
                                QString::number(t.server.count("POST", "/api/upload"))));
        const RecordedRequest upload = t.server.requestsTo("POST", "/api/upload").at(0);
        QVERIFY(upload.body.contains("name=\"kind\"\r\n\r\nchat"));
        QVERIFY(upload.body.contains("name=\"channelId\"\r\n\r\nc1"));
        QVERIFY(QRegularExpression("filename=\"voice_\\d+\\.m4a\"")
                    .match(QString::fromLatin1(upload.body))
                    .hasMatch());
        QVERIFY(upload.body.contains("Content-Type: audio/mp4"));
        // The length is counted from the ticks, 3 x 1000 ms, and not read from the file.
        QCOMPARE(t.server.requestsTo("POST", "/api/chat/channels/c1/messages").at(0).json,
                 QJsonValue(QJsonObject{{"kind", "VOICE"},
                                        {"attachmentUrl", "/media/uploads/u1.m4a"},
                                        {"attachmentType", "audio"},
                                        {"durationMs", 3000}}));
        QTRY_VERIFY(!s.state.uploading());
    }

    // Sliding up more than 70 px locks; letting go then keeps recording;
    // "Yuborish" sends and the bin discards.
    void lockedRecording_data()
    {
        QTest::addColumn<double>("moved");
        QTest::addColumn<bool>("send");
        QTest::addColumn<int>("messages");
        QTest::newRow("71 px, Yuborish") << 71.0 << true << 1;
        QTest::newRow("71 px, bin") << 71.0 << false << 0;
        // The limit itself does not lock, so letting go sends at once as in a plain hold; `send`
        // is not looked at in this row.
        QTest::newRow("70 px does not lock") << 70.0 << true << 1;
    }
    void lockedRecording()
    {
        QFETCH(double, moved);
        QFETCH(bool, send);
        QFETCH(int, messages);
        TestContext t;
        fakeRecorder(t);
        serveUpload(t);
        Screen s(t);
        s.state.holdStarted();
        s.state.voiceTick();
        s.state.holdMoved(moved);
        const bool locks = moved > 70;
        QCOMPARE(s.state.locked(), locks);
        s.state.holdReleased();
        // Letting go ends an unlocked recording but leaves a locked one running.
        QCOMPARE(s.state.recording(), locks);
        if (locks) {
            // The clock goes on after the finger has left: one tick before the lock and one after
            // it make "0:02".
            s.state.voiceTick();
            QCOMPARE(s.state.elapsedText(), QString("0:02"));
            if (send)
                s.state.sendRecording();
            else
                s.state.cancelRecording();
            QVERIFY(!s.state.recording() && !s.state.locked());
        }
        // Waits for both the requests and the uploading flag, since the message follows the upload
        // and an early count could miss it.
        QTRY_VERIFY(networkIdle(t) && !s.state.uploading());
        QCOMPARE(t.server.count("POST", "/api/chat/channels/c1/messages"), messages);
        // The bin must stop the file as well as the message, so both counts are 0 there.
        QCOMPARE(t.server.count("POST", "/api/upload"), messages);
    }

    // A tap switches microphone and front camera, not while recording; no
    // audio input, no recording.
    void recordModeAndMicrophone()
    {
        TestContext t;
        FakeRecorder &recorder = fakeRecorder(t);
        Screen s(t);
        QCOMPARE(s.state.recordMode(), QString("voice"));
        s.state.toggleRecordMode();
        QCOMPARE(s.state.recordMode(), QString("video"));
        // Back to "voice", so the toggle during the hold below would show as "video" if it were
        // not ignored.
        s.state.toggleRecordMode();
        s.state.holdStarted();
        s.state.toggleRecordMode();
        QCOMPARE(s.state.recordMode(), QString("voice"));
        // Ends the first recording, so that the next hold is refused for the missing microphone
        // and not because one is already running.
        await(s.state.finishVoice(false));

        recorder.microphone = false;
        s.state.holdStarted();
        QVERIFY(!s.state.recording());
        QCOMPARE(lastSnack(t->get<Snackbar>()), QString("Mikrofon uchun ruxsat kerak"));
        // Still the one file of the first hold: without a microphone the recorder is not even
        // asked to start.
        QCOMPARE(recorder.started.size(), 1);
    }

    // The microphone opens off the UI thread (the media stack may start
    // first): meanwhile the button is getting ready and nothing else of the
    // composer acts; a finger that leaves before, or a screen that closes,
    // records nothing.
    void voiceGettingReady_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("messages");
        QTest::newRow("held until it opened") << "" << 1;
        QTest::newRow("let go before it opened") << "release" << 0;
        QTest::newRow("screen closed before it opened") << "close" << 0;
    }
    void voiceGettingReady()
    {
        QFETCH(QString, meanwhile);
        QFETCH(int, messages);
        TestContext t;
        FakeRecorder &recorder = fakeRecorder(t);
        // Until finish() is called on this promise the start stays pending, which keeps the state
        // in preparing() for as long as the test needs.
        recorder.gate = std::make_unique<QPromise<void>>();
        serveUpload(t);
        // Held by pointer so that the "close" row can destroy the screen while the microphone is
        // still opening.
        auto s = std::make_unique<Screen>(t);
        QmlHarness qml;
        t->attach(&qml.engine);
        QVERIFY(qml.load("import QtQuick\nItem {}"));
        QQmlComponent component(&qml.engine);
        component.setData("import Dorvexa.Chat\nChatComposer { width: 600 }", QUrl());
        // The composer gets a bare pointer to the screen's state, so it has to be destroyed before
        // the screen.
        std::unique_ptr<QObject> composer(
            component.createWithInitialProperties({{"screenState", QVariant::fromValue(&s->state)}}));
        QVERIFY2(composer, qPrintable(component.errorString()));
        qobject_cast<QQuickItem *>(composer.get())->setParentItem(qml.root.get());
        s->state.holdStarted();
        QVERIFY(s->state.preparing());
        QVERIFY(!s->state.recording());
        // The recorder has already been asked while the state is still preparing; a second press
        // must leave this count at 1.
        QCOMPARE(recorder.started.size(), 1);
        // The button shows it is getting ready.
        QTRY_VERIFY(qml.shows("recordSpinner"));
        QVERIFY(!qml.shows("recordIcon"));
        QVERIFY(!qml.find("attachButton")->isEnabled());
        // A second press, a tap, the attach sheet: nothing while it gets ready.
        const int depth = t->get<Navigator>().depth();
        s->state.holdStarted();
        s->state.toggleRecordMode();
        s->state.pickMedia();
        QCOMPARE(recorder.started.size(), 1);
        QCOMPARE(s->state.recordMode(), QString("voice"));
        QCOMPARE(t->get<Navigator>().depth(), depth);
        if (meanwhile == "release")
            s->state.holdReleased();
        if (meanwhile == "close") {
            // The composer goes first because it points into the state that the next line
            // destroys.
            composer.reset();
            s.reset();
            QCOMPARE(recorder.abandoned, 1);
        }
        // In the "close" row the microphone opens after its screen is gone, and the late answer
        // must find nobody to call.
        recorder.gate->finish();
        if (s) {
            QTRY_VERIFY(!s->state.preparing());
            QCOMPARE(s->state.recording(), messages > 0);
            // A start that nobody wants any more is abandoned once; one that became a recording is
            // not.
            QCOMPARE(recorder.abandoned, messages > 0 ? 0 : 1);
            QTRY_VERIFY(!qml.shows("recordSpinner"));
            QVERIFY(qml.shows("recordIcon"));
        }
        if (messages > 0) {
            // The wait for the microphone does not count towards the length: two ticks after it
            // opened give 2000 ms.
            s->state.voiceTick();
            s->state.voiceTick();
            s->state.holdReleased();
            QTRY_COMPARE(t.server.count("POST", "/api/chat/channels/c1/messages"), 1);
            QCOMPARE(t.server.requestsTo("POST", "/api/chat/channels/c1/messages").at(0).json["durationMs"],
                     QJsonValue(2000));
        }
        QVERIFY(eventsDrained());
        QTRY_VERIFY(networkIdle(t));
        QCOMPARE(t.server.count("POST", "/api/upload"), messages);
        // Letting go early or closing the screen is no error, so no row may leave a snack.
        QVERIFY(t->get<Snackbar>().history().isEmpty());
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

QTEST_MAIN(ChatVoiceTest)
#include "test_chat_voice.moc"

/*
 * Checks what a chat conversation does with media and group management, from message JSON through
 * row fields and drawn bubbles to uploads, message posts and channel changes. Fake pickers and
 * openers are handed to the TestContext before the Screen is built. A flow test starts a task,
 * answers the sheets and dialogs it opens through the Navigator, awaits the task and then compares
 * the recorded requests and, where one is expected, the snackbar. The bubbles() test reports
 * player events by calling the QML functions itself, so nothing has to be played.
 */
#include "../support/scripted_image_picker.h"
#include "backoffice/chat_repository.h"
#include "chat_fixture.h"
#include "conversation_fixture.h"
#include "core/navigator.h"
#include "features/chat/chat_conversation_screen_state.h"
#include "file_mode.h"
#include "platform/file_picker.h"
#include "platform/url_opener.h"
#include "qml_harness.h"
#include "recording_opener.h"
#include "ui/kit_dialogs.h"
#include "using_media_backend.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace chat;

namespace {

// Answers every pick with the preset path and ignores both arguments. While `file` is unset the
// answer is nullopt.
class ScriptedFilePicker : public FilePicker
{
public:
    using FilePicker::FilePicker;
    QCoro::Task<std::optional<QString>> pickFile(QString, QStringList) override
    {
        std::optional<QString> chosen = file;
        co_return chosen;
    }
    std::optional<QString> file;
};

} // namespace

// The composer's media and the group sheet, in Tashkent (UTC+5); voice
// recording is in test_chat_voice.
class ChatMediaTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // TZ has to be set before the program starts. A failure in initTestCase stops the run before
    // the test functions, so no date is checked in another zone.
    void initTestCase() { QCOMPARE(qgetenv("TZ"), QByteArray("Asia/Tashkent")); }

    void clockText_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0:00";
        QTest::newRow("12 s") << qint64(12000) << "0:12";
        QTest::newRow("75 s") << qint64(75000) << "1:15";
        // 75 x 60000 = 4500000 ms is 75 minutes; only 75 mod 60 = 15 is shown, and the hour is
        // lost.
        QTest::newRow("75 min, hours not shown") << qint64(75 * 60000) << "15:00";
        // Parts of a second are cut, not rounded: 1999 ms gives 1, not 2.
        QTest::newRow("part of a second") << qint64(1999) << "0:01";
    }
    void clockText()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(ChatConversationScreenState::clockText(ms), text);
    }

    // Media with a file get their body; without one they read as text; a
    // video note shows no reactions.
    void mediaRows()
    {
        QJsonObject voice = msg("v", "2024-04-10T08:00:00Z", false, "VOICE", "izoh");
        voice.insert("attachmentUrl", "/media/a.m4a");
        voice.insert("durationMs", 12000);
        const QJsonObject bare = msg("b", "2024-04-10T08:00:00Z", false, "IMAGE", "rasm yo'q");
        // Has a file and a reaction but no durationMs, so that both the missing length and the
        // dropped reactions can be checked below.
        QJsonObject note = msg("n", "2024-04-10T08:00:00Z", false, "VIDEO_NOTE", "");
        note.insert("attachmentUrl", "/media/n.mp4");
        note.insert("reactions", QJsonArray{QJsonObject{{"emoji", "👍"}, {"count", 1}}});
        QList<ChatMsg> list;
        for (const QJsonObject &o : {voice, bare, note})
            list << *ChatMsg::fromJson(o);
        // 08:00 UTC is 13:00 in Tashkent, so the messages fall on the date passed here.
        const auto rows = ChatConversationScreenState::rowsOf(list, QDate(2024, 4, 10));
        QCOMPARE(rows.at(0).media, QString("VOICE"));
        QCOMPARE(rows.at(0).durationMs, QVariant(qint64(12000)));
        QCOMPARE(rows.at(0).caption, QString("izoh"));
        QCOMPARE(rows.at(1).media, QString());
        QCOMPARE(rows.at(1).text, QString("rasm yo'q"));
        QCOMPARE(rows.at(2).media, QString("VIDEO_NOTE"));
        // durationMs is a QVariant, so an unknown length stays invalid instead of reading as 0.
        QVERIFY(!rows.at(2).durationMs.isValid());
        QVERIFY(rows.at(2).reactions.isEmpty());
    }

    // The bubbles as drawn: lengths, the bar, the end of playback, the
    // note's ring and camera line, and a server path made absolute.
    void bubbles()
    {
        TestContext t;
        // Only a.png is registered; gone.jpg has no reply, which makes its bubble show the
        // broken-image box.
        t.server.on("GET", "/uploads/a.png", FakeReply::text(200, pngBytes(40, 20, Qt::red), "image/png"));
        QmlHarness qml;
        t->attach(&qml.engine);
        auto window =
            qml.show("import QtQuick\nimport Dorvexa.Chat\nWindow { width: 600; height: 700\n"
                     "Column {\n"
                     "VoiceMessageBubble { objectName: 'v12'; url: '/media/a.wav'; durationMs: 12000 }\n"
                     "VoiceMessageBubble { objectName: 'vnone'; url: '/media/a.wav' }\n"
                     "VoiceMessageBubble { objectName: 'vlong'; durationMs: 4500000 }\n"
                     "VideoNoteBubble { objectName: 'n0'; url: 'x'; durationMs: 0 }\n"
                     "VideoNoteBubble { objectName: 'nnone'; url: 'x' }\n"
                     "VideoNoteBubble { objectName: 'n12'; url: 'x'; durationMs: 12000 }\n"
                     "ImageMessageBubble { objectName: 'img'; url: '/uploads/a.png' }\n"
                     "ImageMessageBubble { objectName: 'gone'; url: '/uploads/gone.jpg' }\n"
                     "} }");
        QVERIFY2(window, qml.why());
        // The voice bubbles each hold an item called voiceTime, so the search starts in the named
        // bubble and not in the window.
        auto time = [&](const char *name) {
            QQuickItem *b = findItem(window.get(), name);
            return findItem(b, "voiceTime")->property("text").toString();
        };
        QQuickItem *v12 = findItem(window.get(), "v12");
        QCOMPARE(time("v12"), QString("0:00 / 0:12"));
        QCOMPARE(v12->property("progress").toDouble(), 0.0);
        QCOMPARE(time("vnone"), QString("0:00"));
        QCOMPARE(time("vlong"), QString("0:00 / 15:00"));
        QQuickItem *vnone = findItem(window.get(), "vnone");
        // A reported length of 0 is ignored, so the text stays "0:00" with no total; the 75000 ms
        // reported next is taken and adds "1:15". The arguments are QVariant because untyped QML
        // parameters are.
        QMetaObject::invokeMethod(vnone, "lengthReported", Q_ARG(QVariant, 0));
        QCOMPARE(time("vnone"), QString("0:00"));
        QMetaObject::invokeMethod(vnone, "lengthReported", Q_ARG(QVariant, 75000));
        QCOMPARE(time("vnone"), QString("0:00 / 1:15"));

        // Playing, half way, then the end: the bar empties, the play icon returns.
        QQuickItem *icon = findItem(v12, "voicePlayIcon");
        // The state is reported by hand, in place of a running player. State 1 swaps the icon to
        // pause.
        QMetaObject::invokeMethod(v12, "stateReported", Q_ARG(QVariant, 1)); // PlayingState
        QCOMPARE(icon->property("name").toString(), QString("pause_circle_filled"));
        v12->setProperty("position", 6000);
        QCOMPARE(v12->property("progress").toDouble(), 0.5);
        QCOMPARE(time("v12"), QString("0:06 / 0:12"));
        // The position was left at 6000 of 12000 ms, so the empty bar has to come from these two
        // reports, not from a fresh bubble.
        QMetaObject::invokeMethod(v12, "ended");
        QMetaObject::invokeMethod(v12, "stateReported", Q_ARG(QVariant, 0)); // StoppedState
        QCOMPARE(v12->property("progress").toDouble(), 0.0);
        QCOMPARE(icon->property("name").toString(), QString("play_circle_filled"));

        // A length of 0 and a missing length are treated alike: no duration text and an empty
        // ring.
        for (const char *name : {"n0", "nnone"}) {
            QQuickItem *note = findItem(window.get(), name);
            QVERIFY(!findItem(note, "noteDuration")->isVisible());
            QCOMPARE(findItem(note, "noteRing")->property("value").toDouble(), 0.0);
        }
        QQuickItem *n12 = findItem(window.get(), "n12");
        QVERIFY(findItem(n12, "noteDuration")->isVisible());
        QCOMPARE(findItem(n12, "noteDuration")->property("text").toString(), QString("0:12"));
        // A server path loads from the server: 200 px wide, cropped to its shape.
        QQuickItem *img = findItem(window.get(), "img");
        QCOMPARE(img->property("link").toString(), t->baseUrl() + QStringLiteral("/uploads/a.png"));
        // The picture is 40 x 20, so at 200 wide its height is 200 x 20 / 40 = 100. The size is
        // known only after the download, hence the wait.
        QTRY_COMPARE(img->height(), 100.0);
        QVERIFY(!findItem(img, "brokenImage")->isVisible());
        // The server has no such picture: the grey broken-image box.
        QQuickItem *gone = findItem(window.get(), "gone");
        QTRY_VERIFY(findItem(gone, "brokenImage")->isVisible());
        QCOMPARE(gone->height(), 120.0);
        // The failed download logs a warning that names gone.jpg. Just those warnings are removed,
        // so any other one still fails the test.
        qml.warnings.removeIf([](const QString &w) { return w.contains("gone.jpg"); });
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // A voice message's first tap waits for the media stack, which starts
    // off the UI thread: the bubble shows it is getting ready and makes its
    // player only once the stack has started.
    void voicePlaybackWaitsForTheMediaStack()
    {
        TestContext t;
        GatedStack stack;
        UsingMediaBackend inUse(&stack);
        // Releases the stack even when a failing check returns early. The guard is declared after
        // `stack` and `inUse`, so it runs before they are destroyed. On a full run release() is
        // called twice, here and below, and must bear that.
        const auto open = qScopeGuard([&stack] { stack.release(); });
        QmlHarness qml;
        t->attach(&qml.engine);
        QQuickItem *bubble =
            qml.load("import Dorvexa.Chat\nVoiceMessageBubble { url: '/media/a.m4a'; durationMs: 3000 }");
        QVERIFY2(bubble, qml.why());
        QQuickItem *player = findItem(bubble, "voicePlayer");
        QVERIFY(player);
        // Plays the first tap. `waiting` is set inside the call, so it is checked without a wait;
        // the stack cannot have started yet.
        QMetaObject::invokeMethod(bubble, "toggle");
        QVERIFY(bubble->property("waiting").toBool());
        QTRY_VERIFY(qml.shows("voiceSpinner"));
        QVERIFY(!qml.shows("voicePlayIcon"));
        QVERIFY(!player->property("active").toBool());

        // From here the stack may start. `waiting` falls later, through the event loop, and only
        // then is a player expected.
        stack.release();
        QTRY_VERIFY(!bubble->property("waiting").toBool());
        QVERIFY(player->property("active").toBool());
        QVERIFY(player->property("item").value<QObject *>());
        QVERIFY(!qml.shows("voiceSpinner"));
        QVERIFY(qml.shows("voicePlayIcon"));
    }

    // The sheets, dialogs and the picture page load without a warning.
    void pagesLoad_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *f : {"ChatAttachSheet.qml", "ChatCaptionDialog.qml", "ChatScheduleSheet.qml",
                              "ChatScheduledSheet.qml", "ChatGroupSheet.qml", "ChatAddMembersDialog.qml",
                              "ChatImageViewer.qml"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    void pagesLoad()
    {
        QFETCH(QString, file);
        TestContext t;
        QmlHarness qml;
        t->attach(&qml.engine);
        QQmlComponent component(&qml.engine, QUrl("qrc:/qt/qml/Dorvexa/Chat/" + file));
        // Created without any properties, so each page has to load on its defaults. Being declared
        // last, the object is destroyed before the component and the engine.
        std::unique_ptr<QObject> made(component.create());
        QVERIFY2(made, qPrintable(component.errorString()));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // Videos open through the system, only as web links on the server.
    void openMedia()
    {
        TestContext t;
        auto opener = std::make_unique<RecordingOpener>(t.ctx());
        // Taken before the move: the context then owns the opener, and the reference stays usable
        // as long as the context keeps it.
        RecordingOpener &opened = *opener;
        t->provide<UrlOpener>(std::move(opener));
        Screen s(t);
        // A path gets the server's base URL in front; a full https link goes through unchanged.
        // Both calls return true.
        QVERIFY(s.state.openMedia("/media/v.mp4"));
        QVERIFY(s.state.openMedia("https://cdn.example.com/v.mp4"));
        QCOMPARE(opened.opened,
                 (QStringList{t->baseUrl() + "/media/v.mp4", "https://cdn.example.com/v.mp4"}));
    }

    // A photo with a blank caption goes without text; "Bekor" sends
    // nothing; a failed upload or a refused message says so.
    void photo_data()
    {
        // An invalid `caption` is "Bekor", a null `message` means that no post is expected, and an
        // empty `snack` that no text is shown.
        QTest::addColumn<QVariant>("caption");
        QTest::addColumn<int>("uploadStatus");
        QTest::addColumn<int>("postStatus");
        QTest::addColumn<QJsonValue>("message");
        QTest::addColumn<QString>("snack");
        const QJsonObject bare{
            {"kind", "IMAGE"}, {"attachmentUrl", "/media/uploads/u1.m4a"}, {"attachmentType", "audio"}};
        // A blank caption must leave the text key out altogether, so the captioned case is the
        // bare one plus that key.
        QJsonObject captioned = bare;
        captioned.insert("text", "Yangi tovar");
        QTest::newRow("blank caption") << QVariant("   ") << 200 << 200 << QJsonValue(bare) << QString();
        QTest::newRow("caption") << QVariant(" Yangi tovar ") << 200 << 200 << QJsonValue(captioned)
                                 << QString();
        QTest::newRow("Bekor") << QVariant() << 200 << 200 << QJsonValue() << QString();
        // The two failures end in the same text at different points: here the message is never
        // posted, in the next row it is posted and refused.
        QTest::newRow("upload 500") << QVariant("") << 500 << 200 << QJsonValue() << "Media yuborilmadi";
        QTest::newRow("post 400 after the upload")
            << QVariant("") << 200 << 400 << QJsonValue(bare) << "Media yuborilmadi";
    }
    void photo()
    {
        QFETCH(QVariant, caption);
        QFETCH(int, uploadStatus);
        QFETCH(int, postStatus);
        QFETCH(QJsonValue, message);
        QFETCH(QString, snack);
        TestContext t;
        auto picker = std::make_unique<ScriptedImagePicker>(t.ctx());
        ScriptedImagePicker &pictures = *picker;
        // The picked file is a PNG, while the upload further down must be labelled image/jpeg.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.save(t.dir.path() + "/photo.png");
        pictures.files << t.dir.path() + "/photo.png";
        t->provide<ImagePicker>(std::move(picker));
        serveUpload(t, uploadStatus, postStatus);
        Screen s(t);
        auto picking = s.state.pickMediaTask();
        // The choice 3 leads to the picture picker and then to the caption dialog, which opens
        // before anything is uploaded.
        QVERIFY(replyTo(t, ChatConversationScreenState::attachSheetUrl(), 3));
        QTRY_COMPARE(topRouteFile(t), QString("ChatCaptionDialog.qml"));
        QCOMPARE(pictures.asked, QStringList{"1 80 1600"});
        t->get<Navigator>().pop(caption);
        await(std::move(picking));
        // "Bekor" gives up before the upload, not just before the post.
        QCOMPARE(t.server.count("POST", "/api/upload"), caption.isValid() ? 1 : 0);
        if (caption.isValid())
            QVERIFY(
                t.server.requestsTo("POST", "/api/upload").at(0).body.contains("Content-Type: image/jpeg"));
        const auto posts = t.server.requestsTo("POST", "/api/chat/channels/c1/messages");
        QCOMPARE(posts.size(), message.isNull() ? 0 : 1);
        if (!posts.isEmpty())
            QCOMPARE(posts.at(0).json, message);
        QCOMPARE(lastSnack(t->get<Snackbar>()), snack);
        // Checked for every row: a failure or a cancel must also clear the flag, or the composer
        // would stay blocked as in videosAndBusyComposer().
        QVERIFY(!s.state.uploading());
    }

    // Videos: from a file or the camera page, as "video/mp4" and "VIDEO";
    // while an upload runs, attach and record do nothing.
    void videosAndBusyComposer()
    {
        TestContext t;
        const QString clip = t.dir.path() + "/clip.mp4";
        QFile f(clip);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("mp4");
        f.close();
        auto files = std::make_unique<ScriptedFilePicker>(t.ctx());
        files->file = clip;
        t->provide<FilePicker>(std::move(files));
        FakeRecorder &recorder = fakeRecorder(t);
        // The reply's url and mediaType come back in the post as attachmentUrl and attachmentType.
        auto held = FakeReply::json(QJsonObject{{"url", "/media/uploads/u2.mp4"}, {"mediaType", "video"}});
        // Holds the upload open for 800 ms, the time in which the busy checks below must run.
        held.delayMs = 800;
        t.server.on("POST", "/api/upload", held);
        t.server.on("POST", "/api/chat/channels/c1/messages", data(QJsonObject{}));
        Screen s(t);
        // With false the clip comes from the file picker. The task is kept, not awaited, because
        // the checks need it unfinished.
        auto gallery = s.state.pickVideo(false);
        QTRY_VERIFY(s.state.uploading());
        const int depth = t->get<Navigator>().depth();
        // Returns without opening the attach sheet. If it did open one, nobody here would answer
        // it and the await could not end.
        await(s.state.pickMediaTask());
        s.state.holdStarted();
        s.state.toggleRecordMode();
        QCOMPARE(t->get<Navigator>().depth(), depth);
        QVERIFY(!s.state.recording() && recorder.started.isEmpty());
        // The toggle had no effect either, so the mode is still voice when the upload ends and one
        // more toggle gives video.
        QCOMPARE(s.state.recordMode(), QString("voice"));
        await(std::move(gallery));
        QVERIFY(t.server.requestsTo("POST", "/api/upload").at(0).body.contains("Content-Type: video/mp4"));
        QCOMPARE(t.server.requestsTo("POST", "/api/chat/channels/c1/messages").at(0).json,
                 QJsonValue(QJsonObject{{"kind", "VIDEO"},
                                        {"attachmentUrl", "/media/uploads/u2.mp4"},
                                        {"attachmentType", "video"}}));

        // Video mode: a press opens the camera page; its clip is sent the same
        // way. The page records where other local users cannot read it.
        s.state.toggleRecordMode();
        s.state.holdStarted();
        QTRY_COMPARE(topRouteFile(t), ImagePicker::videoPage().fileName());
        // The file name is put together here from the folder given to the page. An empty string
        // from readableByOthers() is the pass.
        const QString recorded =
            t->get<Navigator>().routes().last().properties.value("folder").toString() + "/video_1.mp4";
        QCOMPARE(readableByOthers(recorded, false), QString());
        QVERIFY(replyTo(t, ImagePicker::videoPage(), clip));
        QTRY_COMPARE(t.server.count("POST", "/api/chat/channels/c1/messages"), 2);
        QVERIFY(recorder.started.isEmpty());
        QTRY_VERIFY(!s.state.uploading());
    }

    // The group sheet as a member and as the owner.
    void groupSheet_data()
    {
        QTest::addColumn<bool>("owner");
        QTest::newRow("member") << false;
        QTest::newRow("owner") << true;
    }
    void groupSheet()
    {
        QFETCH(bool, owner);
        TestContext t;
        QJsonArray members;
        // u1 is the owner among the members in both rows. Whether the viewer is the owner is the
        // separate isOwner of the channel, so the owner mark shows for a plain member too.
        for (int i = 1; i <= 4; ++i)
            members.append(QJsonObject{{"userId", QString("u%1").arg(i)},
                                       {"name", QString("Xodim %1").arg(i)},
                                       {"isOwner", i == 1}});
        t.server.on("GET", "/api/chat/channels/c1",
                    data(QJsonObject{{"name", "Jamoa"}, {"isOwner", owner}, {"members", members}}));
        Screen s(t, true);
        auto opening = s.state.groupInfoTask();
        QTRY_COMPARE(topRouteFile(t), QString("ChatGroupSheet.qml"));
        const QVariantMap props = t->get<Navigator>().routes().last().properties;

        QmlHarness qml;
        t->attach(&qml.engine);
        // The drawn sheet is made apart from the Navigator, in its own window, and then given the
        // properties of the recorded route, so it shows what the state passed on.
        QString script = "import QtQuick\nimport Dorvexa.Chat\nWindow { width: 500; height: 700\n"
                         "ChatGroupSheet { id: sheet; width: parent.width; anchors.bottom: parent.bottom } }";
        auto window = qml.show(script.toUtf8());
        QVERIFY2(window, qml.why());
        QQuickItem *sheet = findItem(window->contentItem(), "chatGroupSheet");
        for (auto it = props.begin(); it != props.end(); ++it)
            sheet->setProperty(it.key().toUtf8(), it.value());
        // Lets one frame pass so that items built from these properties exist before they are
        // looked up.
        QVERIFY(nextFrame(window.get()));
        QVERIFY(findItem(window.get(), "groupHeading"));
        QCOMPARE(findItem(window.get(), "membersHeading")->property("text").toString(),
                 QString("A'zolar (4)"));
        QVERIFY(findItem(window.get(), "leaveGroupRow"));
        // For a member these rows must not be found at all; being hidden would not do.
        QCOMPARE(findItem(window.get(), "renameRow") != nullptr, owner);
        QCOMPARE(findItem(window.get(), "addMembersRow") != nullptr, owner);
        QCOMPARE(findItem(window.get(), "ownerMark") != nullptr, true);
        if (owner)
            QCOMPARE(findItem(window.get(), "groupNameField")->property("text").toString(), QString("Jamoa"));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
        t->get<Navigator>().pop();
        await(std::move(opening));
    }

    // Adding members: candidates are those not in the group, ticked ids go
    // in tick order; nobody ticked or nobody left sends nothing; a staff
    // list that could not be read offers nobody and says so.
    void addMembers_data()
    {
        // A null `sent` means no PATCH. `ticked` matters only in rows where the dialog opens.
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<int>("usersStatus");
        QTest::addColumn<QVariant>("ticked");
        QTest::addColumn<QJsonValue>("sent");
        QTest::addColumn<QString>("said");
        // The server lists u2 before u3; the reverse order here shows that the ticks decide.
        QTest::newRow("u3 then u2") << QStringList{"u1"} << 200 << QVariant(QVariantList{"u3", "u2"})
                                    << QJsonValue(QJsonObject{{"action", "addMembers"},
                                                              {"memberIds", QJsonArray{"u3", "u2"}}})
                                    << "";
        QTest::newRow("none ticked") << QStringList{"u1"} << 200 << QVariant(QVariantList{}) << QJsonValue()
                                     << "";
        QTest::newRow("Bekor") << QStringList{"u1"} << 200 << QVariant() << QJsonValue() << "";
        QTest::newRow("all already members")
            << QStringList{"u1", "u2", "u3"} << 200 << QVariant() << QJsonValue() << "";
        QTest::newRow("staff list failed")
            << QStringList{"u1"} << 500 << QVariant() << QJsonValue() << "Ma'lumotni yuklab bo'lmadi";
    }
    void addMembers()
    {
        QFETCH(QStringList, existing);
        QFETCH(int, usersStatus);
        QFETCH(QVariant, ticked);
        QFETCH(QJsonValue, sent);
        TestContext t;
        // The body is the same good list even with status 500, so it is the status that makes the
        // read fail.
        t.server.on("GET", "/api/chat/users",
                    FakeReply::json(
                        usersStatus,
                        QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "u2"}, {"name", "Bekzod"}},
                                                        QJsonObject{{"id", "u3"}, {"name", "Malika"}}}}}));
        t.server.on("PATCH", "/api/chat/channels/c1", data(QJsonObject{}));
        Screen s(t, true);
        const int base = t->get<Navigator>().depth();
        auto adding = s.state.addMembers(existing);
        // With u1 as the only member, u2 and u3 are left and the dialog offers both. With all
        // three as members, or a failed list, no dialog is expected and the task has to end by
        // itself.
        if (existing.size() < 3 && usersStatus == 200) {
            QTRY_COMPARE(topRouteFile(t), QString("ChatAddMembersDialog.qml"));
            const QVariantList people =
                t->get<Navigator>().routes().last().properties.value("people").toList();
            QCOMPARE(people.size(), 2);
            t->get<Navigator>().pop(ticked);
        }
        await(std::move(adding));
        QCOMPARE(t->get<Navigator>().depth(), base);
        const auto patches = t.server.requestsTo("PATCH", "/api/chat/channels/c1");
        QCOMPARE(patches.size(), sent.isNull() ? 0 : 1);
        if (!patches.isEmpty())
            QCOMPARE(patches.at(0).json, sent);
        QTEST(lastSnack(t->get<Snackbar>()), "said");
    }

    // Leaving closes the conversation even when the server refuses; the
    // owner's rename sends the trimmed name and reloads.
    void leaveAndRename_data()
    {
        QTest::addColumn<QVariantMap>("action");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("sent");
        QTest::addColumn<bool>("closes");
        QTest::newRow("leave") << QVariantMap{{"action", "leave"}} << 200
                               << QJsonValue(QJsonObject{{"action", "leave"}}) << true;
        QTest::newRow("leave refused") << QVariantMap{{"action", "leave"}} << 403
                                       << QJsonValue(QJsonObject{{"action", "leave"}}) << true;
        // The blanks around the name are cut: " Yangi " is sent as "Yangi", and the page stays
        // open.
        QTest::newRow("rename") << QVariantMap{{"action", "rename"}, {"name", " Yangi "}} << 200
                                << QJsonValue(QJsonObject{{"action", "rename"}, {"name", "Yangi"}}) << false;
    }
    void leaveAndRename()
    {
        QFETCH(QVariantMap, action);
        QFETCH(int, status);
        QFETCH(QJsonValue, sent);
        QFETCH(bool, closes);
        TestContext t;
        t.server.on("GET", "/api/chat/channels/c1",
                    data(QJsonObject{{"name", "Jamoa"}, {"isOwner", true}, {"members", QJsonArray{}}}));
        t.server.on("PATCH", "/api/chat/channels/c1", FakeReply::json(status, QJsonObject{{"error", "x"}}));
        Screen s(t, true);
        auto &nav = t->get<Navigator>();
        // Taken before the conversation page is pushed. Leaving must bring the depth back to this
        // number, while a rename ends at base + 1 with the sheet gone and the page still there.
        const int base = nav.depth();
        // The conversation as the top page.
        auto page =
            nav.push(QUrl("qrc:/qt/qml/Dorvexa/Chat/ChatConversationScreen.qml"), {}, Navigator::Page);
        auto opening = s.state.groupInfoTask();
        QVERIFY(replyTo(t, ChatConversationScreenState::groupSheetUrl(), action));
        await(std::move(opening));
        QCOMPARE(t.server.requestsTo("PATCH", "/api/chat/channels/c1").at(0).json, sent);
        QCOMPARE(nav.depth(), closes ? base : base + 1);
        if (!closes)
            nav.pop();
    }
};

// The moc include that follows is needed because a Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(ChatMediaTest)
#include "test_chat_media.moc"

/*
 * Tests the AI assistant page end to end against a fake server: questions with and without photos,
 * the stored history, the actions an answer may propose, dictation, account separation and the QML
 * itself. Most tests script a reply, open a page through Fixture, wait until it can send, and then
 * compare three views of the same exchange: the message list, the recorded request and the history
 * file. Where a task stops at a dialog or another screen, the test waits for the route, answers it
 * with nav.pop and only then awaits the task.
 */
#include "../auth/auth_fixture.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "fake_speech_recognizer.h"
#include "features/assistant/assistant_screen_state.h"
#include "qml_harness.h"
#include "scripted_image_picker.h"
#include "session/account_files.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace test_assistant {
namespace {

// Used for replies and for expected values alike. Comparing objects instead of text makes the
// order of keys and the spacing irrelevant.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// The owner signed in, with a fake recogniser and a scripted picker.
struct Fixture
{
    TestContext t;
    // Kept for scripting only. The context owns the recogniser and the picker, and t is declared
    // first, so it is destroyed after these pointers.
    FakeSpeechRecognizer *speech = nullptr;
    ScriptedImagePicker *picker = nullptr;
    bool signedIn = false;

    // Sign-in comes before any page is opened, because the history path depends on the account.
    // The outcome is only recorded in signedIn, and a test that relies on it checks it itself.
    explicit Fixture(bool speechAvailable = true)
    {
        scriptLogin(t.server);
        signedIn = signInAs(t, "owner").ok;
        auto fake = std::make_unique<FakeSpeechRecognizer>(t.ctx());
        speech = fake.get();
        t->provide<SpeechRecognizer>(std::move(fake));
        speech->available = speechAvailable;
        auto scripted = std::make_unique<ScriptedImagePicker>(t.ctx());
        picker = scripted.get();
        t->provide<ImagePicker>(std::move(scripted));
    }

    // Returns while the history is still being read. Until ready() holds, send() does nothing, as
    // sendingWaits shows.
    std::unique_ptr<AssistantScreenState> page()
    {
        auto s = std::make_unique<AssistantScreenState>(t.ctx());
        s->start();
        return s;
    }
    // One call serves several questions, as in photoQuestion. A later call takes over for the
    // questions after it, which screenActions uses to answer first plainly and then with an
    // action.
    void replies(const QJsonObject &data, int delayMs = 0)
    {
        FakeReply r = FakeReply::json(QJsonObject{{"data", data}});
        r.delayMs = delayMs;
        t.server.on("POST", "/api/assistant", r);
    }
    // Worked out anew on each call for the account signed in at that moment, so after a switch it
    // names another file. Keep the result if the earlier path is still needed.
    QString file() { return AccountFiles::pathFor(t.ctx(), AssistantHistory::kFileName); }
    // A missing file and an empty one both read as empty; use QFile::exists to tell them apart.
    QByteArray fileText()
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QByteArray &json)
    {
        // The account's folder may not exist before the first save, and QFile does not create
        // folders when it opens a file.
        QDir().mkpath(QFileInfo(file()).absolutePath());
        QFile f(file());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(json);
    }
    // A picture file named `name` in the test's folder.
    QString photo(const QString &name)
    {
        const QString path = t.dir.path() + u'/' + name;
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(pngBytes(4, 4, Qt::red));
        return path;
    }
    QList<RecordedRequest> asked(const QString &path = QStringLiteral("/api/assistant")) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &r : t.server.requests)
            if (r.method == "POST" && r.path == path)
                found << r;
        return found;
    }
};

// canSend() is false while the history is read and while an answer is awaited, so this also waits
// out a running question.
bool ready(AssistantScreenState &s)
{
    return QTest::qWaitFor([&] { return s.canSend(); }, kTryTimeoutMs);
}

QStringList texts(const AssistantScreenState &s)
{
    QStringList out;
    for (const AssistantMsg &m : s.messageList())
        out << m.text;
    return out;
}

// Guards the empty list, because last() must not be called on one.
QString lastText(const AssistantScreenState &s)
{
    return s.messageList().isEmpty() ? QString() : s.messageList().last().text;
}

} // namespace

class AssistantTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A photo with an empty field asks "Bu rasmda nima?" with the photo; a
    // later question sends the texts only.
    void photoQuestion_data()
    {
        // The picture holds the same bytes in both rows, so the media type can only come from the
        // file's ending, whatever its case.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mediaType");
        QTest::newRow("jpeg") << "photo.jpg"
                              << "image/jpeg";
        QTest::newRow("upper-case png") << "A.PNG"
                                        << "image/png";
    }
    void photoQuestion()
    {
        QFETCH(QString, name);
        Fixture f;
        QVERIFY(f.signedIn);
        f.replies(obj(R"({"reply":"Bu nakladnoy"})"));
        auto s = f.page();
        QVERIFY(ready(*s));
        const QString photo = f.photo(name);
        s->setPendingImage(photo);
        s->send();
        QTRY_COMPARE(s->messageList().size(), 2);
        QCOMPARE(s->messageList().at(0), (AssistantMsg{"user", "Bu rasmda nima?", photo}));
        QCOMPARE(s->messageList().at(1), (AssistantMsg{"assistant", "Bu nakladnoy", {}}));
        // Two separate memories: the pending photo is used up by sending, while the last sent one
        // stays so that a later receiving action can still find it.
        QCOMPARE(s->pendingImage(), QString());
        QCOMPARE(s->lastSentImage(), photo);

        const RecordedRequest first = f.asked().last();
        QVERIFY(first.hasHeader("Idempotency-Key"));
        const QJsonObject body = first.json.toObject();
        // The message carries the text alone. The picture travels beside the messages in "image",
        // as the file's own bytes in base64, neither scaled nor encoded anew.
        QCOMPARE(body.value("messages").toArray().last().toObject(),
                 obj(R"({"role":"user","content":"Bu rasmda nima?"})"));
        QFile bytes(photo);
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        QCOMPARE(body.value("image").toObject().value("data").toString(),
                 QString(bytes.readAll().toBase64()));
        QTEST(body.value("image").toObject().value("mediaType").toString(), "mediaType");

        s->setInput("  Yana?  ");
        s->send();
        QTRY_COMPARE(s->messageList().size(), 4);
        const QJsonObject second = f.asked().last().json.toObject();
        QVERIFY(!second.contains("image"));
        // Three messages: the first question, its answer and the new one, which goes out without
        // the spaces around it.
        QCOMPARE(second.value("messages").toArray().size(), 3);
        QCOMPARE(second.value("messages").toArray().at(2).toObject(),
                 obj(R"({"role":"user","content":"Yana?"})"));
        QCOMPARE(s->lastSentImage(), photo);
    }

    // Nothing is sent before the history is read, while an answer is awaited,
    // or with neither text nor photo; the typed text stays each time.
    void sendingWaits()
    {
        Fixture f;
        f.writeFile(R"([{"role":"user","text":"Eski savol"},{"role":"assistant","text":"Eski javob"}])");
        // The delay holds the page in its busy state while the test tries to send twice more.
        f.replies(obj(R"({"reply":"Javob"})"), 500);
        auto s = f.page();
        s->setInput("Salom");
        s->send();
        QVERIFY(!s->canSend());
        QVERIFY(ready(*s));
        // The early send was dropped, not queued: nothing goes out even once the history is there,
        // and the user still has the text.
        QVERIFY(f.asked().isEmpty());
        QCOMPARE(s->input(), "Salom");
        QCOMPARE(texts(*s), (QStringList{"Eski savol", "Eski javob"}));

        s->send();
        QVERIFY(s->busy());
        QCOMPARE(s->input(), "");
        s->setInput("Ikkinchi");
        // Both ways of sending are tried while busy, the field and a chip's own text. Neither may
        // reach the server or disturb the typed "Ikkinchi".
        s->send();
        s->send("Kim qarzdor?");
        QTRY_VERIFY(!s->busy());
        QCOMPARE(f.asked().size(), 1);
        // Two old messages plus "Salom" make three, so the restored history goes along as context.
        QCOMPARE(f.asked().first().json.toObject().value("messages").toArray().size(), 3);
        QCOMPARE(s->input(), "Ikkinchi");
        QCOMPARE(texts(*s), (QStringList{"Eski savol", "Eski javob", "Salom", "Javob"}));

        s->setInput("   ");
        s->send();
        // Lets queued events run first; otherwise the unchanged count might only mean that a
        // request had not gone out yet.
        QVERIFY(eventsDrained());
        QCOMPARE(f.asked().size(), 1);
        // A chip asks its own text; the field is cleared all the same.
        s->setInput("yozilgan");
        s->send("Kim qarzdor?");
        // Four messages so far plus the question and its answer make six, which puts the chip's
        // question at index 4.
        QTRY_COMPARE(s->messageList().size(), 6);
        QCOMPARE(s->messageList().at(4).text, "Kim qarzdor?");
        QCOMPARE(s->input(), "");
    }

    // A failed question shows the error as the assistant's message, which is
    // stored and sent with later questions.
    void failures_data()
    {
        // The server's own "error" text wins. Without one a fixed text is shown, and an answer
        // with status 200 but no reply counts as a failure as well. For the 502 the body is not
        // JSON and a general server message takes its place.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::newRow("server text") << 400 << QByteArray(R"({"error":"Limit tugadi"})")
                                     << QString::fromUtf8("\u26A0\uFE0F Limit tugadi");
        QTest::newRow("no text") << 400 << QByteArray("{}")
                                 << QString::fromUtf8("\u26A0\uFE0F Javob olinmadi");
        QTest::newRow("no reply") << 200 << QByteArray(R"({"data":{}})")
                                  << QString::fromUtf8("\u26A0\uFE0F Javob olinmadi");
        QTest::newRow("server fault")
            << 502 << QByteArray("oops") << QString::fromUtf8("\u26A0\uFE0F Server xatosi — keyinroq urinib ko'ring");
    }
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        Fixture f;
        t_on(f, status, body);
        auto s = f.page();
        QVERIFY(ready(*s));
        s->send("Savdo?");
        QTRY_COMPARE(s->messageList().size(), 2);
        QCOMPARE(s->messageList().at(1), (AssistantMsg{"assistant", shown, {}}));
        // A failure must not leave the page busy, or the user could not ask again.
        QVERIFY(s->canSend());
        QVERIFY(QString::fromUtf8(f.fileText()).contains(shown));
    }

    // At most 200 messages are written; reopening shows them. Elements
    // without "role" or "text", and photos that are gone, read leniently;
    // a file of another shape leaves the conversation empty.
    void history()
    {
        Fixture f;
        QJsonArray many;
        // The texts are the numbers 0 to 248, with even ones from the user, so any cut in the list
        // can be read off the first text that remains.
        for (int i = 0; i < 249; ++i)
            many.append(QJsonObject{{"role", i % 2 ? "assistant" : "user"}, {"text", QString::number(i)}});
        f.writeFile(QJsonDocument(many).toJson());
        f.replies(obj(R"({"reply":"oxirgi"})"));
        const QString photo = f.photo("kept.jpg");
        {
            auto s = f.page();
            QVERIFY(ready(*s));
            QCOMPARE(s->messageList().size(), 249);
            s->setPendingImage(photo);
            s->send("Savol \"tirnoq\"");
            // The page itself keeps all 249 + 2 = 251 messages; the limit applies to what is
            // written.
            QTRY_COMPARE(s->messageList().size(), 251);
        }
        const QByteArray written = f.fileText();
        // 251 - 200 = 51 messages are dropped from the front, so the file starts with "51", an odd
        // number and therefore the assistant's. The text is compared byte for byte, which fixes
        // the key order role, text, imagePath; QJsonDocument would sort the keys by name.
        QVERIFY(written.startsWith(R"([{"role":"assistant","text":"51"},{"role":"user","text":"52"})"));
        QVERIFY(written.endsWith("{\"role\":\"user\",\"text\":\"Savol \\\"tirnoq\\\"\",\"imagePath\":\"" +
                                 photo.toUtf8() + "\"},{\"role\":\"assistant\",\"text\":\"oxirgi\"}]"));
        {
            auto s = f.page();
            QVERIFY(ready(*s));
            QCOMPARE(s->messageList().size(), 200);
            QCOMPARE(s->messageList().first().text, "51");
            // Of the 200 restored messages the last two are the question with the photo and its
            // answer, so the question sits at index 198.
            QCOMPARE(s->messageList().at(198).imagePath, photo);
            // The last photo is not restored with the conversation.
            QCOMPARE(s->lastSentImage(), QString());
        }

        // A missing or null role reads as the assistant, a missing text as empty, and a photo path
        // without a file is dropped while its message stays.
        f.writeFile(
            R"([{"text":"rolsiz"},{"role":"user"},{"role":"user","text":"rasm","imagePath":"/yoq/rasm.jpg"},
                       {"role":null,"text":"null rol"}])");
        auto lenient = f.page();
        QVERIFY(ready(*lenient));
        QCOMPARE(lenient->messageList(), (QList<AssistantMsg>{{"assistant", "rolsiz", {}},
                                                              {"user", "", {}},
                                                              {"user", "rasm", {}},
                                                              {"assistant", "null rol", {}}}));
        // Cut-off JSON, an object instead of a list, an element that is not an object, and a text
        // that is a number. One such element discards the whole conversation, even when the others
        // are good.
        for (const QByteArray &bad : {QByteArray("[{\"role\":"), QByteArray(R"({"role":"user"})"),
                                      QByteArray(R"([{"role":"user","text":"a"}, 5])"),
                                      QByteArray(R"([{"role":"user","text":7}])")}) {
            f.writeFile(bad);
            auto s = f.page();
            QVERIFY(ready(*s));
            // The file's content is the failure message, since all four cases share this line.
            QVERIFY2(s->messageList().isEmpty(), bad.constData());
        }
    }

    // Clearing asks first; then the file is gone and the photos stay.
    void clearing()
    {
        Fixture f;
        const QString photo = f.photo("p.jpg");
        f.replies(obj(R"({"reply":"Javob"})"));
        auto s = f.page();
        QVERIFY(ready(*s));
        s->setPendingImage(photo);
        s->send();
        QTRY_COMPARE(s->messageList().size(), 2);
        QVERIFY(QFile::exists(f.file()));
        auto &nav = f.t->get<Navigator>();

        // Refusing comes first, so the same conversation is still there for the round that
        // accepts.
        for (const bool yes : {false, true}) {
            // The task runs up to the dialog and waits there, so it is held in a variable and
            // awaited only after the dialog is answered.
            auto clearing = s->clearHistoryTask();
            QTRY_COMPARE(nav.routes().last().url, Routes::url(Routes::ConfirmDialog));
            // A copy, because the route and its properties go away with the pop.
            const QVariantMap asked = nav.routes().last().properties;
            QCOMPARE(asked.value("title").toString(), "Suhbatni tozalash");
            QCOMPARE(asked.value("text").toString(), "Butun AI suhbat tarixi o'chiriladi. Davom etilsinmi?");
            QCOMPARE(asked.value("confirmText").toString(), "Tozalash");
            QCOMPARE(asked.value("cancelText").toString(), "Bekor");
            QVERIFY(asked.value("destructive").toBool());
            nav.pop(yes);
            // A QCoro task cannot be copied, hence the move. After this the deletion is complete
            // and can be checked without a wait.
            await(std::move(clearing));
            QCOMPARE(s->hasMessages(), !yes);
            QCOMPARE(QFile::exists(f.file()), !yes);
        }
        QVERIFY(QFile::exists(photo));
        // Clearing the conversation does not forget the last sent photo.
        QCOMPARE(s->lastSentImage(), photo);
    }

    // The receiving and order-draft actions open their screens with what the
    // conversation knows, or say what is missing.
    void screenActions_data()
    {
        // result is what the opened screen returns: true when the work was done, an empty value
        // when the user left it. "<photo>" only marks the place of a path that is not known until
        // the test runs.
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<bool>("photoFirst");
        QTest::addColumn<int>("route"); // -1: none opened
        QTest::addColumn<QVariantMap>("args");
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("saved");
        const QString warn = QString::fromUtf8("\u26A0\uFE0F ");
        const QString done = QString::fromUtf8("\u2705 ");
        QTest::newRow("scan without a photo")
            << QByteArray(R"({"type":"scan_receiving"})") << false << -1 << QVariantMap() << QVariant()
            << warn + "Avval kirim hujjati (nakladnoy) rasmini biriktiring." << false;
        QTest::newRow("scan after a photo")
            << QByteArray(R"({"type":"scan_receiving"})") << true << int(Routes::ScanReceiving)
            << QVariantMap{{"imagePaths", QStringList{"<photo>"}}} << QVariant(true)
            << done + "Kirim yaratildi — ombor qoldig'i oshdi." << true;
        // Leaving the screen adds no message, so the assistant's own reply "Ha" stays last.
        QTest::newRow("scan left") << QByteArray(R"({"type":"scan_receiving"})") << true
                                   << int(Routes::ScanReceiving)
                                   << QVariantMap{{"imagePaths", QStringList{"<photo>"}}} << QVariant()
                                   << "Ha" << true;
        QTest::newRow("order without supplier")
            << QByteArray(
                   R"({"type":"prepare_supplier_order","params":{"supplierId":"","supplierName":"X"}})")
            << false << -1 << QVariantMap() << QVariant() << warn + "Yetkazib beruvchi aniqlanmadi." << false;
        QTest::newRow("order without params")
            << QByteArray(R"({"type":"prepare_supplier_order"})") << false << -1 << QVariantMap()
            << QVariant() << warn + "Yetkazib beruvchi aniqlanmadi." << false;
        // A missing name is replaced by a general word, while an empty one, as in the next row, is
        // passed on as it is. The supplier's id has no such substitute: without it no screen
        // opens.
        QTest::newRow("order without name")
            << QByteArray(R"({"type":"prepare_supplier_order","params":{"supplierId":"s1"}})") << false
            << int(Routes::SupplierOrderDraft)
            << QVariantMap{{"supplierId", "s1"}, {"supplierName", "Yetkazib beruvchi"}} << QVariant(true)
            << done + "Yetkazib beruvchi uchun buyurtma tayyorlandi." << true;
        QTest::newRow("order with an empty name")
            << QByteArray(
                   R"({"type":"prepare_supplier_order","params":{"supplierId":"s1","supplierName":""}})")
            << false << int(Routes::SupplierOrderDraft)
            << QVariantMap{{"supplierId", "s1"}, {"supplierName", ""}} << QVariant(true)
            << done + " uchun buyurtma tayyorlandi." << true;
        QTest::newRow("order named")
            << QByteArray(
                   R"({"type":"prepare_supplier_order","params":{"supplierId":"s1","supplierName":"Baraka"}})")
            << false << int(Routes::SupplierOrderDraft)
            << QVariantMap{{"supplierId", "s1"}, {"supplierName", "Baraka"}} << QVariant(true)
            << done + "Baraka uchun buyurtma tayyorlandi." << true;
    }
    void screenActions()
    {
        QFETCH(QByteArray, action);
        QFETCH(bool, photoFirst);
        QFETCH(int, route);
        QFETCH(QVariantMap, args);
        QFETCH(QVariant, result);
        QFETCH(QString, last);
        QFETCH(bool, saved);
        Fixture f;
        auto s = f.page();
        QVERIFY(ready(*s));
        const QString photo = f.photo("nakladnoy.jpg");
        if (photoFirst) {
            f.replies(obj(R"({"reply":"Korinadi"})"));
            s->setPendingImage(photo);
            s->send();
            // Waits for both conditions, so the reply script below is changed only after the first
            // answer has arrived.
            QTRY_VERIFY(!s->busy() && s->messageList().size() == 2);
        }
        QJsonObject data{{"reply", "Ha"}, {"action", QJsonDocument::fromJson(action).object()}};
        // The action comes with a normal reply, which is shown first; its outcome is a further
        // message.
        f.replies(data);
        // The question that proposes the receiving carries no photo.
        auto asking = s->sendTask("Kirim qil");
        auto &nav = f.t->get<Navigator>();
        if (route >= 0) {
            QTRY_COMPARE(nav.routes().last().url, Routes::url(Routes::Route(route)));
            // Read before the pop, while the route is still on the stack.
            QVariantMap opened = nav.routes().last().properties;
            if (opened.contains("imagePaths"))
                QCOMPARE(opened.value("imagePaths").toStringList(), QStringList{photo});
            else
                QCOMPARE(opened, args);
            nav.pop(result);
        }
        // sendTask ends only when the action is finished as well, so the last message is final
        // here.
        await(std::move(asking));
        QCOMPARE(lastText(*s), last);
        // Back at one route: what the action opened has been closed again.
        QCOMPARE(nav.depth(), 1);
        // Warnings reach the file with the next save; success texts at once.
        QCOMPARE(QString::fromUtf8(f.fileText()).contains(last), saved);
    }

    // Any other action is confirmed first, then carried out by the server.
    void confirmedActions_data()
    {
        // A status of 0 means no execute reply is scripted, because a cancelled action must not
        // reach the server.
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("last"); // empty: nothing added
        QTest::newRow("cancelled") << QByteArray(R"({"type":"x"})") << "Amalni bajarish" << false << 0
                                   << QByteArray() << "";
        QTest::newRow("done") << QByteArray(R"({"type":"x"})") << "Amalni bajarish" << true << 200
                              << QByteArray(R"({"data":{"result":"Narx yangilandi"}})")
                              << QString::fromUtf8("\u2705 Narx yangilandi");
        // This action has no type at all and is still offered for confirmation. Its own summary is
        // shown, while actions without one get the general "Amalni bajarish".
        QTest::newRow("refused without text")
            << QByteArray(R"({"summary":"Narxni 10% oshirish","params":{"n":1}})") << "Narxni 10% oshirish"
            << true << 400 << QByteArray("{}") << QString::fromUtf8("\u26A0\uFE0F Bajarilmadi");
        QTest::newRow("refused") << QByteArray(R"({"type":"x","summary":"S"})") << "S" << true << 403
                                 << QByteArray(R"({"error":"Ruxsat berilmagan"})")
                                 << QString::fromUtf8("\u26A0\uFE0F Ruxsat berilmagan");
    }
    void confirmedActions()
    {
        QFETCH(QByteArray, action);
        QFETCH(bool, yes);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, last);
        Fixture f;
        const QJsonObject proposed = QJsonDocument::fromJson(action).object();
        f.replies(QJsonObject{{"reply", "Taklif"}, {"action", proposed}});
        if (status)
            f.t.server.on("POST", "/api/assistant/execute",
                          FakeReply::text(status, body, "application/json"));
        auto s = f.page();
        QVERIFY(ready(*s));
        auto asking = s->sendTask("Qil");
        auto &nav = f.t->get<Navigator>();
        QTRY_COMPARE(nav.routes().last().url, AssistantScreenState::proposalDialogUrl());
        // QTEST compares with the column of that name directly, which is why summary is not
        // fetched above.
        QTEST(nav.routes().last().properties.value("summary").toString(), "summary");
        nav.pop(yes);
        await(std::move(asking));
        QVERIFY(!s->busy());
        if (last.isEmpty()) {
            QCOMPARE(texts(*s), (QStringList{"Qil", "Taklif"}));
            QVERIFY(f.asked("/api/assistant/execute").isEmpty());
            return;
        }
        QCOMPARE(s->messageList().size(), 3);
        QCOMPARE(lastText(*s), last);
        // value(0) gives an empty request when none was recorded, so the test fails on the
        // comparison and does not read past the list.
        const RecordedRequest sent = f.asked("/api/assistant/execute").value(0);
        // The action goes back exactly as the server proposed it, including fields the app does
        // not know.
        QCOMPARE(sent.json.toObject(), (QJsonObject{{"action", proposed}}));
        QVERIFY(sent.hasHeader("Idempotency-Key"));
        // The outcome is stored at once, refusals included, unlike the warnings about a missing
        // photo or supplier in screenActions.
        QVERIFY(QString::fromUtf8(f.fileText()).contains(last));
    }

    // Dictation fills the field and never sends; the recogniser's end or
    // error clears the red state.
    void dictation()
    {
        Fixture f;
        auto s = f.page();
        QVERIFY(ready(*s));
        // Availability comes from an asynchronous initialise, so it may turn true only after the
        // page is ready.
        QTRY_VERIFY(s->speechAvailable());
        s->setInput("eski matn");
        s->toggleMic();
        QVERIFY(s->listening());
        f.speech->hear("sal", false);
        // Each result replaces the whole field: "eski matn" gives way to "sal", and that to
        // "salom".
        QCOMPARE(s->input(), "sal");
        f.speech->hear("salom", true);
        QCOMPARE(s->input(), "salom");
        // The three ways a session ends by itself: done, not listening, and an error. None of them
        // makes the page call stop.
        f.speech->report(SpeechRecognizer::kDone);
        QVERIFY(!s->listening());
        s->toggleMic();
        f.speech->report(SpeechRecognizer::kNotListening);
        QVERIFY(!s->listening());
        s->toggleMic();
        f.speech->fail("error_network");
        QVERIFY(!s->listening());
        s->toggleMic();
        s->toggleMic();
        QVERIFY(!s->listening());
        // Four sessions were started, but only the last was ended by the user's second press,
        // hence the single stop.
        QCOMPARE(f.speech->calls, (QStringList{"start", "start", "start", "start", "stop"}));
        QVERIFY(eventsDrained());
        QVERIFY(f.asked().isEmpty());
        QCOMPARE(s->messageList().size(), 0);

        Fixture off(false);
        auto silent = off.page();
        QVERIFY(ready(*silent));
        QTRY_COMPARE(off.speech->initialized, 1);
        QVERIFY(!silent->speechAvailable());
        // Not available at that moment: it tries to start the service again.
        silent->toggleMic();
        QTRY_COMPARE(off.speech->initialized, 2);
        QVERIFY(!silent->listening());
        // The second attempt asks initialize again, gets false and never reaches start.
        QVERIFY(off.speech->calls.isEmpty());
    }

    // The conversation belongs to the account: another account signed in
    // on the lock screen starts empty, and signing out deletes the file.
    void perAccount()
    {
        Fixture f;
        f.replies(obj(R"({"reply":"Egasi uchun javob"})"));
        QString ownerFile;
        {
            auto s = f.page();
            QVERIFY(ready(*s));
            // Kept while the owner is signed in; the page would give another path after the
            // switch.
            ownerFile = s->historyPath();
            s->send("Kassada qancha pul bor?");
            QTRY_COMPARE(s->messageList().size(), 2);
        }
        QVERIFY(QFile::exists(ownerFile));
        QVERIFY(ownerFile.startsWith(f.t.options().dataDir + "/accounts/"));

        QVERIFY(signInAs(f.t, "cashier").ok);
        {
            auto s = f.page();
            QVERIFY(ready(*s));
            QVERIFY(s->historyPath() != ownerFile);
            QVERIFY(!s->hasMessages());
            // The cashier needs a stored conversation too, otherwise the later checks on that file
            // would prove nothing.
            s->send("Salom");
            QTRY_COMPARE(s->messageList().size(), 2);
        }
        // Has to be worked out here, before switchTo makes the owner the current account again.
        const QString cashierFile = AccountFiles::pathFor(f.t.ctx(), AssistantHistory::kFileName);
        await(auth(f.t).switchTo("owner"));
        {
            auto s = f.page();
            QVERIFY(ready(*s));
            QCOMPARE(texts(*s), (QStringList{"Kassada qancha pul bor?", "Egasi uchun javob"}));
            // The owner's history went to the server with the owner's next question.
        }
        await(auth(f.t).logout());
        QVERIFY(!QFile::exists(ownerFile));
        // Signing out removes the account's whole folder, not just the history file, and leaves
        // the cashier's alone.
        QVERIFY(!QFileInfo::exists(QFileInfo(ownerFile).absolutePath()));
        QVERIFY(QFile::exists(cashierFile));
        await(auth(f.t).removeAccount("cashier"));
        QVERIFY(!QFile::exists(cashierFile));
    }

    // The photo comes from the sheet's source at 85 % and 1600 px; backing
    // out of the sheet keeps the photo attached before.
    void attachPhoto()
    {
        Fixture f;
        auto s = f.page();
        QVERIFY(ready(*s));
        // What the scripted picker will hand out; it has to be set before the sheet is answered.
        f.picker->files = {f.photo("galereya.png")};
        auto &nav = f.t->get<Navigator>();
        auto picking = s->pickImageTask();
        QTRY_COMPARE(nav.routes().last().url, AssistantScreenState::photoSheetUrl());
        QCOMPARE(nav.routes().last().properties.value("cameraAvailable").toBool(), false);
        // The value given to pop is the chosen source, and it comes back as the first number in
        // the picker's record "1 85 1600".
        nav.pop(1);
        await(std::move(picking));
        QCOMPARE(f.picker->asked, QStringList{"1 85 1600"});
        const QString attached = s->pendingImage();
        QVERIFY(QFile::exists(attached));

        auto again = s->pickImageTask();
        QTRY_COMPARE(nav.routes().last().url, AssistantScreenState::photoSheetUrl());
        // A pop without a value stands for backing out.
        nav.pop();
        await(std::move(again));
        QCOMPARE(s->pendingImage(), attached);
        s->removePendingImage();
        QCOMPARE(s->pendingImage(), QString());

        // The sheet and the dialog are loaded by themselves here, without the page, since only
        // their own properties matter.
        QmlHarness qml;
        QVERIFY(qml.load("import Dorvexa.Assistant\nAssistantPhotoSheet { cameraAvailable: false }"));
        QTRY_VERIFY(qml.find("galleryRow"));
        // The camera row is still there without a camera, but disabled.
        QVERIFY(!qml.find("cameraRow")->isEnabled());
        QVERIFY(qml.load("import Dorvexa.Assistant\nAiProposalDialog { summary: \"Narxni oshirish\" }"));
        QCOMPARE(qml.find("proposalTitle")->property("text").toString(), "AI taklifi");
        QCOMPARE(qml.find("proposalSummary")->property("text").toString(), "Narxni oshirish");
        QVERIFY(qml.find("confirmButton")->hasActiveFocus());
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // The page in a window: the empty view's chips ask, Enter asks while
    // idle and not while busy, the microphone shows only where dictation works.
    void page_data()
    {
        QTest::addColumn<bool>("speech");
        QTest::newRow("dictation") << true;
        QTest::newRow("no dictation") << false;
    }
    void page()
    {
        QFETCH(bool, speech);
        Fixture f(speech);
        // The long delay leaves time to click, type and press Enter before the answer arrives.
        f.replies(obj(R"({"reply":"Bugun 1 000 000 som"})"), 800);
        QmlHarness qml;
        // Attached before the load, since the screen builds its state while it is loaded. The
        // harness is declared after the fixture, so the QML is gone before the context.
        f.t->attach(&qml.engine);
        QQuickItem *item = qml.load("import Dorvexa.Assistant\nAssistantScreen { width: 800; height: 700 }");
        QVERIFY(item);
        // The screen makes its own state object, so the test takes it from there and does not call
        // f.page().
        auto *s = qvariant_cast<AssistantScreenState *>(item->property("screenState"));
        QVERIFY(s);
        QVERIFY(ready(*s));
        QTRY_VERIFY(qml.find("emptyView") && qml.find("emptyView")->isVisible());
        QTRY_COMPARE(qml.find("micButton")->isVisible(), speech);
        QVERIFY(!qml.find("clearButton")->isVisible());
        qml.click(qml.find("suggestion"));
        QTRY_VERIFY(s->busy());
        QVERIFY(qml.find("thinkingRow")->isVisible());
        QVERIFY(!qml.find("sendButton")->isEnabled());
        QVERIFY(!qml.find("attachButton")->isEnabled());
        QCOMPARE(s->messageList().first().text, "Bugun qancha savdo bo'ldi?");

        qml.click(qml.find("questionField"));
        qml.typeText("Qarz");
        QCOMPARE(s->input(), "Qarz");
        qml.key(Qt::Key_Return);
        QCOMPARE(s->input(), "Qarz");
        QTRY_VERIFY(!s->busy());
        // Counted only after the answer, so an Enter that had been queued during the wait would
        // show up here as a second request.
        QCOMPARE(f.asked().size(), 1);
        QVERIFY(qml.find("conversation")->isVisible());
        QVERIFY(qml.find("clearButton")->isVisible());
        qml.key(Qt::Key_Return);
        QTRY_COMPARE(f.asked().size(), 2);
        QCOMPARE(s->input(), "");
        // Waits out the second answer, so that warnings raised while it is shown are caught by the
        // check below.
        QTRY_VERIFY(!s->busy());
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

private:
    // Sends the body as it stands, without the "data" wrapper of replies(), so errors and broken
    // JSON can be scripted. It is a plain private function and not a slot, so Qt Test does not run
    // it.
    static void t_on(Fixture &f, int status, const QByteArray &body)
    {
        f.t.server.on("POST", "/api/assistant", FakeReply::text(status, body, "application/json"));
    }
};

} // namespace test_assistant

using test_assistant::AssistantTest;
// The page test needs a GUI application for its window, which this macro sets up. The moc file is
// included at global scope, outside the namespace.
QTEST_MAIN(AssistantTest)
#include "test_assistant.moc"

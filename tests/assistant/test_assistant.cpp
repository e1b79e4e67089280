#include "../auth/auth_fixture.h"
#include "assistant_fixture.h"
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
using assistanttest::Fixture;
using assistanttest::obj;
using assistanttest::ready;
using assistanttest::texts;

class AssistantTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A photo with an empty field asks "Bu rasmda nima?" with the photo; a
    // later question sends the texts only.
    void photoQuestion_data()
    {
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
        QCOMPARE(s->pendingImage(), QString());
        QCOMPARE(s->lastSentImage(), photo);

        const RecordedRequest first = f.asked().last();
        QVERIFY(first.hasHeader("Idempotency-Key"));
        const QJsonObject body = first.json.toObject();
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
        f.replies(obj(R"({"reply":"Javob"})"), 500);
        auto s = f.page();
        s->setInput("Salom");
        s->send();
        QVERIFY(!s->canSend());
        QVERIFY(ready(*s));
        QVERIFY(f.asked().isEmpty());
        QCOMPARE(s->input(), "Salom");
        QCOMPARE(texts(*s), (QStringList{"Eski savol", "Eski javob"}));

        s->send();
        QVERIFY(s->busy());
        QCOMPARE(s->input(), "");
        s->setInput("Ikkinchi");
        s->send();
        s->send("Kim qarzdor?");
        QTRY_VERIFY(!s->busy());
        QCOMPARE(f.asked().size(), 1);
        QCOMPARE(f.asked().first().json.toObject().value("messages").toArray().size(), 3);
        QCOMPARE(s->input(), "Ikkinchi");
        QCOMPARE(texts(*s), (QStringList{"Eski savol", "Eski javob", "Salom", "Javob"}));

        s->setInput("   ");
        s->send();
        QVERIFY(eventsDrained());
        QCOMPARE(f.asked().size(), 1);
        // A chip asks its own text; the field is cleared all the same.
        s->setInput("yozilgan");
        s->send("Kim qarzdor?");
        QTRY_COMPARE(s->messageList().size(), 6);
        QCOMPARE(s->messageList().at(4).text, "Kim qarzdor?");
        QCOMPARE(s->input(), "");
    }

    // A failed question shows the error as the assistant's message, which is
    // stored and sent with later questions.
    void failures_data()
    {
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
            QTRY_COMPARE(s->messageList().size(), 251);
        }
        const QByteArray written = f.fileText();
        QVERIFY(written.startsWith(R"([{"role":"assistant","text":"51"},{"role":"user","text":"52"})"));
        QVERIFY(written.endsWith("{\"role\":\"user\",\"text\":\"Savol \\\"tirnoq\\\"\",\"imagePath\":\"" +
                                 photo.toUtf8() + "\"},{\"role\":\"assistant\",\"text\":\"oxirgi\"}]"));
        {
            auto s = f.page();
            QVERIFY(ready(*s));
            QCOMPARE(s->messageList().size(), 200);
            QCOMPARE(s->messageList().first().text, "51");
            QCOMPARE(s->messageList().at(198).imagePath, photo);
            // The last photo is not restored with the conversation.
            QCOMPARE(s->lastSentImage(), QString());
        }

        f.writeFile(
            R"([{"text":"rolsiz"},{"role":"user"},{"role":"user","text":"rasm","imagePath":"/yoq/rasm.jpg"},
                       {"role":null,"text":"null rol"}])");
        auto lenient = f.page();
        QVERIFY(ready(*lenient));
        QCOMPARE(lenient->messageList(), (QList<AssistantMsg>{{"assistant", "rolsiz", {}},
                                                              {"user", "", {}},
                                                              {"user", "rasm", {}},
                                                              {"assistant", "null rol", {}}}));
        for (const QByteArray &bad : {QByteArray("[{\"role\":"), QByteArray(R"({"role":"user"})"),
                                      QByteArray(R"([{"role":"user","text":"a"}, 5])"),
                                      QByteArray(R"([{"role":"user","text":7}])")}) {
            f.writeFile(bad);
            auto s = f.page();
            QVERIFY(ready(*s));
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

        for (const bool yes : {false, true}) {
            auto clearing = s->clearHistoryTask();
            QTRY_COMPARE(nav.routes().last().url, Routes::url(Routes::ConfirmDialog));
            const QVariantMap asked = nav.routes().last().properties;
            QCOMPARE(asked.value("title").toString(), "Suhbatni tozalash");
            QCOMPARE(asked.value("text").toString(), "Butun AI suhbat tarixi o'chiriladi. Davom etilsinmi?");
            QCOMPARE(asked.value("confirmText").toString(), "Tozalash");
            QCOMPARE(asked.value("cancelText").toString(), "Bekor");
            QVERIFY(asked.value("destructive").toBool());
            nav.pop(yes);
            await(std::move(clearing));
            QCOMPARE(s->hasMessages(), !yes);
            QCOMPARE(QFile::exists(f.file()), !yes);
        }
        QVERIFY(QFile::exists(photo));
        QCOMPARE(s->lastSentImage(), photo);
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
            s->send("Salom");
            QTRY_COMPARE(s->messageList().size(), 2);
        }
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
        QVERIFY(!QFileInfo::exists(QFileInfo(ownerFile).absolutePath()));
        QVERIFY(QFile::exists(cashierFile));
        await(auth(f.t).removeAccount("cashier"));
        QVERIFY(!QFile::exists(cashierFile));
    }

private:
    static void t_on(Fixture &f, int status, const QByteArray &body)
    {
        f.t.server.on("POST", "/api/assistant", FakeReply::text(status, body, "application/json"));
    }
};

} // namespace test_assistant

using test_assistant::AssistantTest;
QTEST_MAIN(AssistantTest)
#include "test_assistant.moc"

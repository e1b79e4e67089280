#include "assistant_fixture.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "features/assistant/assistant_screen_state.h"
#include "qml_harness.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// What the assistant page does besides the conversation: the actions an
// answer proposes, dictation, attaching a photo, the page in a window.
namespace test_assistant_page {
using assistanttest::Fixture;
using assistanttest::obj;
using assistanttest::ready;
using assistanttest::texts;

namespace {

// The empty case is handled here because last() must not be called on an empty list.
QString lastText(const AssistantScreenState &s)
{
    return s.messageList().isEmpty() ? QString() : s.messageList().last().text;
}

} // namespace

// Qt Test pairs a slot with the one named like it plus "_data" and runs it once per row, so column
// names and types there must match the QFETCH calls.
class AssistantPageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The receiving and order-draft actions open their screens with what the
    // conversation knows, or say what is missing.
    void screenActions_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<bool>("photoFirst");
        QTest::addColumn<int>("route"); // -1: none opened
        QTest::addColumn<QVariantMap>("args");
        // What the opened screen hands back when popped: true for a finished job, an invalid
        // QVariant for leaving it.
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<QString>("last");
        // Whether the last text is expected in the conversation file right after the answer.
        QTest::addColumn<bool>("saved");
        const QString warn = QString::fromUtf8("\u26A0\uFE0F ");
        const QString done = QString::fromUtf8("\u2705 ");
        QTest::newRow("scan without a photo")
            << QByteArray(R"({"type":"scan_receiving"})") << false << -1 << QVariantMap() << QVariant()
            << warn + "Avval kirim hujjati (nakladnoy) rasmini biriktiring." << false;
        // The real path is not known until the fixture exists, so "<photo>" only marks the place;
        // screenActions() compares with the photo it made.
        QTest::newRow("scan after a photo")
            << QByteArray(R"({"type":"scan_receiving"})") << true << int(Routes::ScanReceiving)
            << QVariantMap{{"imagePaths", QStringList{"<photo>"}}} << QVariant(true)
            << done + "Kirim yaratildi — ombor qoldig'i oshdi." << true;
        // Leaving the screen adds no message, so the last text is still the reply "Ha", which has
        // been saved.
        QTest::newRow("scan left") << QByteArray(R"({"type":"scan_receiving"})") << true
                                   << int(Routes::ScanReceiving)
                                   << QVariantMap{{"imagePaths", QStringList{"<photo>"}}} << QVariant()
                                   << "Ha" << true;
        // The id decides, not the name: with an empty id the action is turned down although a
        // supplier is named.
        QTest::newRow("order without supplier")
            << QByteArray(
                   R"({"type":"prepare_supplier_order","params":{"supplierId":"","supplierName":"X"}})")
            << false << -1 << QVariantMap() << QVariant() << warn + "Yetkazib beruvchi aniqlanmadi." << false;
        QTest::newRow("order without params")
            << QByteArray(R"({"type":"prepare_supplier_order"})") << false << -1 << QVariantMap()
            << QVariant() << warn + "Yetkazib beruvchi aniqlanmadi." << false;
        // With no name in the params a general word takes its place, both in the screen's
        // arguments and in the success text.
        QTest::newRow("order without name")
            << QByteArray(R"({"type":"prepare_supplier_order","params":{"supplierId":"s1"}})") << false
            << int(Routes::SupplierOrderDraft)
            << QVariantMap{{"supplierId", "s1"}, {"supplierName", "Yetkazib beruvchi"}} << QVariant(true)
            << done + "Yetkazib beruvchi uchun buyurtma tayyorlandi." << true;
        // A name that is present but empty is kept and gets no substitute. The tick's own space
        // and the one before "uchun" then stand side by side in the message.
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
        // The photo goes out with an earlier question, so the later proposal can only find it by
        // looking back in the conversation. Waiting for two messages makes sure that this exchange
        // is over before the next reply is set.
        if (photoFirst) {
            f.replies(obj(R"({"reply":"Korinadi"})"));
            s->setPendingImage(photo);
            s->send();
            QTRY_VERIFY(!s->busy() && s->messageList().size() == 2);
        }
        QJsonObject data{{"reply", "Ha"}, {"action", QJsonDocument::fromJson(action).object()}};
        f.replies(data);
        // The question that proposes the receiving carries no photo.
        auto asking = s->sendTask("Kirim qil");
        auto &nav = f.t->get<Navigator>();
        // The rows with -1 skip this part, and their task ends by itself with a warning.
        if (route >= 0) {
            QTRY_COMPARE(nav.routes().last().url, Routes::url(Routes::Route(route)));
            QVariantMap opened = nav.routes().last().properties;
            // The arguments of a receiving hold a path made during the run, so they are compared
            // with it; an order's arguments are compared with the row as they stand.
            if (opened.contains("imagePaths"))
                QCOMPARE(opened.value("imagePaths").toStringList(), QStringList{photo});
            else
                QCOMPARE(opened, args);
            nav.pop(result);
        }
        await(std::move(asking));
        QCOMPARE(lastText(*s), last);
        // For the rows with -1 this also shows that no screen was left open.
        QCOMPARE(nav.depth(), 1);
        // Warnings reach the file with the next save; success texts at once.
        QCOMPARE(QString::fromUtf8(f.fileText()).contains(last), saved);
    }

    // Any other action is confirmed first, then carried out by the server.
    void confirmedActions_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("last"); // empty: nothing added
        // The action brings no summary, so the dialog falls back to a general text. Status 0 means
        // that the server is not expected to be asked.
        QTest::newRow("cancelled") << QByteArray(R"({"type":"x"})") << "Amalni bajarish" << false << 0
                                   << QByteArray() << "";
        QTest::newRow("done") << QByteArray(R"({"type":"x"})") << "Amalni bajarish" << true << 200
                              << QByteArray(R"({"data":{"result":"Narx yangilandi"}})")
                              << QString::fromUtf8("\u2705 Narx yangilandi");
        // An action without a type is confirmed like any other. The error body is empty, so the
        // message falls back to "Bajarilmadi".
        QTest::newRow("refused without text")
            << QByteArray(R"({"summary":"Narxni 10% oshirish","params":{"n":1}})") << "Narxni 10% oshirish"
            << true << 400 << QByteArray("{}") << QString::fromUtf8("\u26A0\uFE0F Bajarilmadi");
        // When the server gives an error text, that text is shown in place of the general one.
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
        // The cancelled row registers no answer for this path, as its request must never be made.
        if (status)
            f.t.server.on("POST", "/api/assistant/execute",
                          FakeReply::text(status, body, "application/json"));
        auto s = f.page();
        QVERIFY(ready(*s));
        auto asking = s->sendTask("Qil");
        auto &nav = f.t->get<Navigator>();
        QTRY_COMPARE(nav.routes().last().url, AssistantScreenState::proposalDialogUrl());
        // QTEST compares with the column named here, which is why the summary is not fetched
        // above.
        QTEST(nav.routes().last().properties.value("summary").toString(), "summary");
        nav.pop(yes);
        await(std::move(asking));
        QVERIFY(!s->busy());
        // A declined proposal leaves just the question and the reply, and nothing is sent to be
        // carried out.
        if (last.isEmpty()) {
            QCOMPARE(texts(*s), (QStringList{"Qil", "Taklif"}));
            QVERIFY(f.asked("/api/assistant/execute").isEmpty());
            return;
        }
        // The question, the reply and the outcome.
        QCOMPARE(s->messageList().size(), 3);
        QCOMPARE(lastText(*s), last);
        // value(0) gives an empty request if none was recorded, so a missing call fails the
        // comparisons instead of reading past the list.
        const RecordedRequest sent = f.asked("/api/assistant/execute").value(0);
        // The action goes back exactly as it was proposed, unknown fields included, and nothing
        // else is in the body.
        QCOMPARE(sent.json.toObject(), (QJsonObject{{"action", proposed}}));
        // Such a key lets a server recognise a repeated request, which matters for actions that
        // change data.
        QVERIFY(sent.hasHeader("Idempotency-Key"));
        // The outcome is saved at once here, refusals included, unlike the warnings in
        // screenActions().
        QVERIFY(QString::fromUtf8(f.fileText()).contains(last));
    }

    // Dictation fills the field and never sends; the recogniser's end or
    // error clears the red state.
    void dictation()
    {
        Fixture f;
        auto s = f.page();
        QVERIFY(ready(*s));
        QTRY_VERIFY(s->speechAvailable());
        // Old text is put in first to show that dictation replaces the field: it becomes "sal" and
        // then "salom", with nothing joined on.
        s->setInput("eski matn");
        s->toggleMic();
        QVERIFY(s->listening());
        f.speech->hear("sal", false);
        QCOMPARE(s->input(), "sal");
        f.speech->hear("salom", true);
        QCOMPARE(s->input(), "salom");
        f.speech->report(SpeechRecognizer::kDone);
        QVERIFY(!s->listening());
        // Each session ended by the recogniser must leave the button ready to start a new one, so
        // the next toggle is a start and not a stop.
        s->toggleMic();
        f.speech->report(SpeechRecognizer::kNotListening);
        QVERIFY(!s->listening());
        s->toggleMic();
        f.speech->fail("error_network");
        QVERIFY(!s->listening());
        // The fourth session is the only one ended by the user.
        s->toggleMic();
        s->toggleMic();
        QVERIFY(!s->listening());
        // Four starts but a single stop: the first three sessions were ended by the recogniser,
        // and the page does not stop it again.
        QCOMPARE(f.speech->calls, (QStringList{"start", "start", "start", "start", "stop"}));
        // Gives a request sent by mistake the time to show up before the two checks for nothing
        // sent.
        QVERIFY(eventsDrained());
        QVERIFY(f.asked().isEmpty());
        QCOMPARE(s->messageList().size(), 0);

        // The same page with a speech service that is not available.
        Fixture off(false);
        auto silent = off.page();
        QVERIFY(ready(*silent));
        // Waits for the first attempt to start the service, as the flag would be false before it
        // as well.
        QTRY_COMPARE(off.speech->initialized, 1);
        QVERIFY(!silent->speechAvailable());
        // Not available at that moment: it tries to start the service again.
        silent->toggleMic();
        QTRY_COMPARE(off.speech->initialized, 2);
        QVERIFY(!silent->listening());
        QVERIFY(off.speech->calls.isEmpty());
    }

    // The photo comes from the sheet's source at 85 % and 1600 px; backing
    // out of the sheet keeps the photo attached before.
    void attachPhoto()
    {
        Fixture f;
        auto s = f.page();
        QVERIFY(ready(*s));
        // The file the picker will hand back, whichever source is asked for.
        f.picker->files = {f.photo("galereya.png")};
        auto &nav = f.t->get<Navigator>();
        auto picking = s->pickImageTask();
        QTRY_COMPARE(nav.routes().last().url, AssistantScreenState::photoSheetUrl());
        QCOMPARE(nav.routes().last().properties.value("cameraAvailable").toBool(), false);
        // The sheet returns the chosen source as a number, and the same 1 comes first in the
        // picker's recorded call.
        nav.pop(1);
        await(std::move(picking));
        QCOMPARE(f.picker->asked, QStringList{"1 85 1600"});
        const QString attached = s->pendingImage();
        QVERIFY(QFile::exists(attached));

        auto again = s->pickImageTask();
        QTRY_COMPARE(nav.routes().last().url, AssistantScreenState::photoSheetUrl());
        // No value means that the sheet was closed without a choice.
        nav.pop();
        await(std::move(again));
        QCOMPARE(s->pendingImage(), attached);
        s->removePendingImage();
        QCOMPARE(s->pendingImage(), QString());

        // The routes above were only compared by URL, so the sheet and the dialog are loaded here
        // as real QML.
        QmlHarness qml;
        QVERIFY(qml.load("import Dorvexa.Assistant\nAssistantPhotoSheet { cameraAvailable: false }"));
        QTRY_VERIFY(qml.find("galleryRow"));
        // Without a camera the row is still there, but it cannot be used.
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
        f.replies(obj(R"({"reply":"Bugun 1 000 000 som"})"), 800);
        QmlHarness qml;
        f.t->attach(&qml.engine);
        QQuickItem *item = qml.load("import Dorvexa.Assistant\nAssistantScreen { width: 800; height: 700 }");
        QVERIFY(item);
        // Takes the state that the page made for itself, so the checks below see what the clicks
        // and keys really change.
        auto *s = qvariant_cast<AssistantScreenState *>(item->property("screenState"));
        QVERIFY(s);
        QVERIFY(ready(*s));
        QTRY_VERIFY(qml.find("emptyView") && qml.find("emptyView")->isVisible());
        // Retried because whether dictation works becomes known only after the service has tried
        // to start.
        QTRY_COMPARE(qml.find("micButton")->isVisible(), speech);
        QVERIFY(!qml.find("clearButton")->isVisible());
        qml.click(qml.find("suggestion"));
        // From here to the second look at the typed text the first answer must still be on its
        // way; the scripted reply is held back for that.
        QTRY_VERIFY(s->busy());
        QVERIFY(qml.find("thinkingRow")->isVisible());
        QVERIFY(!qml.find("sendButton")->isEnabled());
        QVERIFY(!qml.find("attachButton")->isEnabled());
        QCOMPARE(s->messageList().first().text, "Bugun qancha savdo bo'ldi?");

        // The field takes text while an answer is awaited; only sending is blocked.
        qml.click(qml.find("questionField"));
        qml.typeText("Qarz");
        QCOMPARE(s->input(), "Qarz");
        qml.key(Qt::Key_Return);
        // Enter while busy must neither send the text nor lose it.
        QCOMPARE(s->input(), "Qarz");
        QTRY_VERIFY(!s->busy());
        // One request, from the chip alone, so the blocked Enter was not queued for later either.
        QCOMPARE(f.asked().size(), 1);
        QVERIFY(qml.find("conversation")->isVisible());
        QVERIFY(qml.find("clearButton")->isVisible());
        // The same key now sends the text that stayed in the field, and sending empties it.
        qml.key(Qt::Key_Return);
        QTRY_COMPARE(f.asked().size(), 2);
        QCOMPARE(s->input(), "");
        // Lets the second answer arrive before the page and the fixture are torn down.
        QTRY_VERIFY(!s->busy());
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

} // namespace test_assistant_page

using test_assistant_page::AssistantPageTest;
// Builds a separate program from this file, with the moc output included for the class above.
QTEST_MAIN(AssistantPageTest)
#include "test_assistant_page.moc"

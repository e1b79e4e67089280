/*
 * Asks the demo back office real questions and checks the answers through the screen state,
 * through plain API posts and through the QML page. Each test builds its own DemoFixture and signs
 * in as the owner first. A question whose reply is enough goes through ask(). One that ends in a
 * proposal is kept as a running task: the test waits for the route it opens, pops that route with
 * or without a value, and only then awaits the task. The picture test depends on order too, since
 * one screen state must write the conversation file before the QML page can show it.
 */
#include "../demo/demo_fixture.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "features/assistant/assistant_screen_state.h"
#include "qml_harness.h"
#include "session/account_files.h"
#include "session/auth_controller.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QtTest>

namespace test_assistant_demo {
namespace {

// A photographed invoice: a white page with ruled lines.
QString invoicePhoto(const QString &folder)
{
    QImage page(600, 800, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the page must be filled before anything is drawn on
    // it.
    page.fill(Qt::white);
    QPainter p(&page);
    p.setPen(QPen(Qt::darkGray, 3));
    // Rules eleven lines: y runs 120, 180 and so on to 720, and 780 is past the limit.
    for (int y = 120; y < 760; y += 60)
        p.drawLine(40, y, 560, y);
    p.fillRect(40, 40, 260, 40, Qt::darkBlue);
    // Ends the painting before the page is saved, so the file gets the finished picture.
    p.end();
    const QString path = folder + QStringLiteral("/nakladnoy.jpg");
    page.save(path);
    return path;
}

// Gives false on a timeout instead of failing itself, so the caller's QVERIFY reports the place.
bool ready(AssistantScreenState &s)
{
    return QTest::qWaitFor([&] { return s.canSend(); }, DemoFixture::kWaitMs);
}

QString ask(AssistantScreenState &s, const QString &question)
{
    // The count taken before sending fixes where the answer will be: with 4 messages, the question
    // becomes index 4, the answer index 5, and the wait is for a size of 6.
    const int before = int(s.messageList().size());
    s.send(question);
    // On a timeout the marker text is returned; it has neither the "[Demo] " prefix nor a figure,
    // so the callers that check the text fail on it.
    if (!QTest::qWaitFor([&] { return !s.busy() && s.messageList().size() >= before + 2; },
                         DemoFixture::kWaitMs))
        return QStringLiteral("<no answer>");
    return s.messageList().at(before + 1).text;
}

} // namespace

// The assistant page against the demo back office, as its owner uses it;
// with DORVEXA_SCREENSHOTS set, its pictures in both looks.
class AssistantDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The chip questions answered from the demo's figures, and each of its
    // proposals: a task carried out for real, a receiving, an order draft.
    void answersAndActions()
    {
        DemoFixture d;
        AppContext &app = *d.app;
        QVERIFY(await(app.get<AuthController>().login(DemoFixture::kOwner, "demo1234")).ok);
        AssistantScreenState s(app);
        s.start();
        QVERIFY(ready(s));

        const QString debtors = ask(s, "Kim qarzdor?");
        QVERIFY2(debtors.startsWith("[Demo] ") && debtors.contains("\"Oila\" oshxonasi — 3 750 000 so'm"),
                 qPrintable(debtors));
        for (const char *question : {"Bugun qancha savdo bo'ldi?", "Qaysi tovarlar kam qoldi?",
                                     "Kassada qancha pul bor?", "Oylik savdo qancha?", "Salom"}) {
            // Only the prefix is checked for these, which is enough to tell a demo answer from
            // ask()'s timeout marker.
            const QString reply = ask(s, QString::fromUtf8(question));
            QVERIFY2(reply.startsWith("[Demo] "), qPrintable(reply));
        }
        QVERIFY(ask(s, "Kassada qancha pul bor?").contains("Seyf — 12 000 000 so'm"));

        auto &nav = app.get<Navigator>();
        // The whole sentence becomes the task's name, so this one string is expected in the
        // dialog, in the success message and in the stored row.
        const QString title = QStringLiteral("Ertaga Coca-Cola vakiliga qo'ng'iroq qilish vazifa");
        // Not awaited yet: the task ends only after the dialog is answered, and the dialog is
        // answered further down by this same test.
        auto asking = s.sendTask(title);
        QTRY_VERIFY_WITH_TIMEOUT(nav.depth() > 1, DemoFixture::kWaitMs);
        QCOMPARE(nav.routes().last().url, AssistantScreenState::proposalDialogUrl());
        QCOMPARE(nav.routes().last().properties.value("summary").toString(), "Yangi vazifa: " + title);
        nav.pop(true);
        await(std::move(asking));
        QCOMPARE(s.messageList().last().text, QString::fromUtf8("\u2705 Vazifa yaratildi: ") + title);
        // Reads the tasks back from the server, because the success message alone would not prove
        // that one was stored.
        const ApiResponse tasks = await(d.api->get("/api/tasks"));
        QVERIFY(hasRow(dataList(tasks), "title", title));

        auto ordering = s.sendTask("Buyurtma tayyorla");
        QTRY_VERIFY_WITH_TIMEOUT(nav.depth() > 1, DemoFixture::kWaitMs);
        QCOMPARE(nav.routes().last().url, Routes::url(Routes::SupplierOrderDraft));
        // The question names no supplier, so the test asks only that the demo filled in some id
        // and name.
        QVERIFY(!nav.routes().last().properties.value("supplierId").toString().isEmpty());
        QVERIFY(!nav.routes().last().properties.value("supplierName").toString().isEmpty());
        // Popping without a value leaves the draft without reporting an order.
        nav.pop();
        await(std::move(ordering));

        // The pending photo is what sendTask() sends here, as no text is given.
        s.setPendingImage(invoicePhoto(d.t.dir.path()));
        auto scanning = s.sendTask();
        QTRY_VERIFY_WITH_TIMEOUT(nav.depth() > 1, DemoFixture::kWaitMs);
        QCOMPARE(nav.routes().last().url, Routes::url(Routes::ScanReceiving));
        nav.pop();
        await(std::move(scanning));
        // Back at the page alone, so none of the three proposals left a route behind.
        QCOMPARE(nav.depth(), 1);
    }

    // What the demo's assistant refuses, and the room it gives a photo.
    void routes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("found"); // the error, or the action's type
        QTest::newRow("no messages") << "/api/assistant" << QByteArray(R"({"messages":[]})") << 400
                                     << "Xabar yo'q";
        // An empty "found" on a refusal means that any error text will do.
        QTest::newRow("messages missing") << "/api/assistant" << QByteArray("{}") << 400 << "";
        QTest::newRow("bad photo") << "/api/assistant"
                                   << QByteArray(R"({"messages":[{"role":"user","content":"?"}],
                                                     "image":{"data":"**","mediaType":"image/png"}})")
                                   << 400 << "Rasm ma'lumoti noto'g'ri";
        // The 1,500,000 letters are valid base64 for 1,125,000 bytes, so this row is about size;
        // the bytes are no real JPEG.
        QTest::newRow("large photo")
            << "/api/assistant"
            << QByteArray(R"({"messages":[{"role":"user","content":"?"}],"image":{"data":")") +
                   QByteArray(1500000, 'A') + QByteArray(R"(","mediaType":"image/jpeg"}})")
            << 200 << "scan_receiving";
        QTest::newRow("unknown action")
            << "/api/assistant/execute" << QByteArray(R"({"action":{"type":"x"}})") << 400
            << "Demo bu amalni bajara olmaydi";
        QTest::newRow("task without title")
            << "/api/assistant/execute" << QByteArray(R"({"action":{"type":"create_task","params":{}}})")
            << 400 << "Vazifa nomi yo'q";
    }
    void routes()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, found);
        DemoFixture d;
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        // Text that does not parse would turn into an empty object without a word, so every body
        // in the table has to be valid JSON.
        const ApiResponse r = await(d.api->post(path, QJsonDocument::fromJson(body).object()));
        QTEST(r.status, "status");
        if (r.status == 200)
            QCOMPARE(r.json["data"]["action"]["type"].toString(), found);
        else if (!found.isEmpty())
            QCOMPARE(r.json["error"].toString(), found);
        else
            QVERIFY(r.json["error"].isString());
    }

    // A conversation with a photo and a proposal, then the empty page.
    void screens()
    {
        DemoFixture d;
        AppContext &app = *d.app;
        QVERIFY(await(app.get<AuthController>().login(DemoFixture::kOwner, "demo1234")).ok);
        auto &nav = app.get<Navigator>();
        QString history;
        {
            // The inner scope destroys this state before the QML page builds its own; only the
            // path and the saved file outlive it.
            AssistantScreenState s(app);
            s.start();
            QVERIFY(ready(s));
            history = s.historyPath();
            s.setPendingImage(invoicePhoto(d.t.dir.path()));
            ask(s, {});
            // The photo's receiving is left without creating one.
            QTRY_VERIFY_WITH_TIMEOUT(nav.depth() > 1, DemoFixture::kWaitMs);
            nav.pop();
            ask(s, "Kim qarzdor?");
            ask(s, "Ertaga Baraka bilan uchrashuv vazifa");
            QTRY_VERIFY_WITH_TIMEOUT(nav.depth() > 1, DemoFixture::kWaitMs);
            // Declines the proposal, so the conversation keeps the question and the reply without
            // an outcome.
            nav.pop(false);
            // Lets the work set off by the pops finish while the state still exists.
            QVERIFY(eventsDrained());
        }
        QVERIFY(QFile::exists(history));

        // Declared after the fixture, so the engine is destroyed before the context attached to
        // it.
        QmlHarness qml;
        app.attach(&qml.engine);
        // The photo loaded and the conversation scrolled to its end.
        const auto settled = [](QQuickWindow *w) {
            // The item may not exist yet on the first tries, so it is looked up before its
            // property is read.
            QTRY_VERIFY_WITH_TIMEOUT(findItem(w, "bubblePhoto") &&
                                         findItem(w, "bubblePhoto")->property("ready").toBool(),
                                     DemoFixture::kWaitMs);
            QTRY_VERIFY(findItem(w, "conversation")->property("atYEnd").toBool());
        };
        // The dialog is laid over the page by hand, since no question is running; later siblings
        // are drawn above earlier ones.
        screenshotsInBothThemes(qml, "import Dorvexa.Assistant",
                                "AssistantScreen { anchors.fill: parent }\n"
                                "Rectangle { anchors.fill: parent; color: Theme.scrim }\n"
                                "AiProposalDialog { anchors.centerIn: parent; "
                                "summary: \"Yangi vazifa: Ertaga Baraka bilan uchrashuv\" }",
                                "demo-assistant-conversation", settled, 800);
        // With the saved conversation gone, the next page loaded starts with the empty view.
        QFile::remove(history);
        screenshotsInBothThemes(qml, "import Dorvexa.Assistant", "AssistantScreen { anchors.fill: parent }",
                                "demo-assistant-empty", [](QQuickWindow *w) {
                                    QTRY_VERIFY(findItem(w, "emptyView") &&
                                                findItem(w, "emptyView")->isVisible());
                                });
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

} // namespace test_assistant_demo

using test_assistant_demo::AssistantDemoTest;
// The macro supplies main(), so this test is a program of its own. The moc include is needed
// because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(AssistantDemoTest)
#include "test_assistant_demo.moc"

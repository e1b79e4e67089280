/*
 * Runs the spreadsheet export and import against a scripted server and checks the saved file, the
 * snack bar's history, the result dialog and the returned value. A test of these actions registers
 * the server's reply, puts a scripted picker or opener in place of the platform's one with
 * provide(), and only then starts the action. Most imports go through runImport, which closes the
 * result dialog in the user's place and hands back what it saw as an ImportRun. Further tests
 * destroy the screen in the middle of an import, call the actions from QML and show the result
 * dialog by itself.
 */
#include "../backoffice/endpoint_rows.h"
#include "core/navigator.h"
#include "core/snackbar.h"
#include "../backoffice/endpoint_rows.h"
#include "backoffice/spreadsheet_transfer.h"
#include "platform/file_opener.h"
#include "platform/file_picker.h"
#include "qml_harness.h"
#include "test_context.h"

#include <QFile>
#include <QtTest>

namespace {
// Expected in two rows of importOutcomes, the dropped connection and the file that is gone when it
// has to be read: the user gets one text for both.
const QString kImportNet = QStringLiteral("Import qilinmadi — fayl noto'g'ri yoki tarmoq xatosi");

// The system's file dialog, answered by the test.
class ScriptedPicker : public FilePicker
{
public:
    ScriptedPicker(AppContext &ctx, std::optional<QString> answer, std::function<void()> whilePicking = {})
        : FilePicker(ctx)
        , m_answer(std::move(answer))
        , m_whilePicking(std::move(whilePicking))
    {
    }
    // The body has no co_await, so the answer is ready as soon as the task has started. The hook
    // runs before the answer is given, which lets a test change things while the dialog still
    // counts as open.
    QCoro::Task<std::optional<QString>> pickFile(QString label, QStringList extensions) override
    {
        asked = label + ":" + extensions.join(',');
        // Empty unless a test passes a hook, and calling an empty std::function would throw.
        if (m_whilePicking)
            m_whilePicking();
        co_return m_answer;
    }
    QString asked;

private:
    // std::nullopt plays a user who cancels the dialog.
    std::optional<QString> m_answer;
    std::function<void()> m_whilePicking;
};

// The system's "open with" hand-over, answered by the test.
class ScriptedOpener : public FileOpener
{
public:
    ScriptedOpener(AppContext &ctx, std::optional<QString> failure)
        : FileOpener(ctx)
        , m_failure(std::move(failure))
    {
    }
    std::optional<QString> open(const QString &filePath) override
    {
        // Noted before the answer is given, so a hand-over that fails is listed too.
        opened << filePath;
        return m_failure;
    }
    QStringList opened;

private:
    // The reason why the file did not open, which the export repeats in its message; std::nullopt
    // when the hand-over works.
    std::optional<QString> m_failure;
};

// Every message the snack bar was asked to show, in order.
QStringList snacks(Snackbar &bar)
{
    return bar.history();
}

struct ImportRun
{
    // Stays false when a wait of five seconds runs out. Tests check it first, because result is
    // false as well for an import that ended without creating anything.
    bool finished = false;
    bool result = false;
    std::optional<QVariantMap> dialog; // the result dialog's properties, when one opened
};

// Runs the import, closing the result dialog like the user would.
ImportRun runImport(TestContext &t, QObject *screen, const std::function<void()> &whileUploading = {})
{
    ImportRun run;
    bool done = false;
    auto &nav = t->get<Navigator>();
    // The coroutine reaches run, done and t through the captures of this lambda object, so the
    // lambda has to be a named local that lives as long as the coroutine runs, not a temporary
    // called on the spot.
    auto runner = [&]() -> QCoro::Task<> {
        run.result = co_await spreadsheet::importExcel(t.ctx(), screen, QStringLiteral("products"));
        done = true;
    };
    // QCoro starts a task at once and runs it up to its first suspension, so the hook below acts
    // on an import that is already under way.
    auto task = runner();
    if (whileUploading)
        whileUploading();
    // The import either ends by itself or stops at its result dialog, which raises the depth from
    // 1 to 2; waiting for done alone would hang on the dialog.
    if (!QTest::qWaitFor([&] { return done || nav.depth() > 1; }, 5000))
        return run; // not finished
    if (nav.depth() > 1) {
        // Copied before the pop below, which takes the route off the stack.
        const Navigator::Route route = nav.routes().last();
        // Another route is closed as well but leaves run.dialog empty, so a test that expects the
        // result dialog fails instead of reading the wrong properties.
        if (route.kind == Navigator::Dialog &&
            route.url == QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Documents/ImportResultDialog.qml")))
            run.dialog = route.properties;
        // An import that waits for its dialog goes on only once it is closed, so this comes before
        // the second wait.
        nav.pop();
    }
    run.finished = QTest::qWaitFor([&] { return done; }, 5000);
    return run;
}

QString writeSpreadsheet(TestContext &t)
{
    const QString file = t.dir.path() + "/picked/tovarlar.xlsx";
    // QFile::open does not create missing folders.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    // The file is closed, and so flushed, when f goes out of scope, before the caller gets the
    // path.
    f.write("PK\x03\x04 spreadsheet bytes");
    return file;
}
} // namespace

class SpreadsheetTransferTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exportOutcomes_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("blocked");        // a folder stands where the file goes
        QTest::addColumn<QString>("openerFails"); // "" when the opener takes the file
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("message"); // after "Yuklab olinmoqda..."; <path> is the saved file

        // A reply is a status, a blank and the body, so this one serves the bytes "spreadsheet"
        // that exportOutcomes later finds in the file; "drop" stands for a broken connection.
        QTest::newRow("opened") << "200 spreadsheet" << false << "" << true << "";
        // The download has worked here: the file stays on disk and the message names its path, so
        // "opened" is true although the opener refuses.
        QTest::newRow("no application")
            << "200 spreadsheet" << false << "bu turdagi faylni ochadigan dastur topilmadi" << true
            << "Fayl saqlandi: <path>. Ochilmadi: bu turdagi faylni ochadigan dastur topilmadi";
        QTest::newRow("refused") << R"(404 {"error":"topilmadi"})" << false << "" << false
                                 << "Yuklab olinmadi (404)";
        QTest::newRow("no connection") << "drop" << false << "" << false << "Tarmoq xatosi — internet kerak";
        QTest::newRow("cannot be saved") << "200 spreadsheet" << true << "" << false << "Fayl saqlanmadi: ";
    }
    void exportOutcomes()
    {
        QFETCH(QString, reply);
        QFETCH(bool, blocked);
        QFETCH(QString, openerFails);
        QFETCH(bool, opened);
        QFETCH(QString, message);
        TestContext t;
        t.server.on("GET", "/api/products/export", rows::replyOf(reply));
        auto &opener = t->provide<FileOpener>(std::make_unique<ScriptedOpener>(
            t.ctx(), openerFails.isEmpty() ? std::nullopt : std::optional<QString>(openerFails)));
        // Both the expected place of the saved file and the text that replaces <path> in the
        // expected message.
        const QString target = QDir(t->options().tempDir).absoluteFilePath("mahsulotlar.xlsx");
        // A folder with the file's own name makes opening it for writing fail.
        if (blocked)
            QVERIFY(QDir().mkpath(target));

        await(spreadsheet::exportExcel(t.ctx(), "products", "mahsulotlar.xlsx"));

        const QStringList shown = snacks(t->get<Snackbar>());
        QCOMPARE(shown.value(0), QStringLiteral("Yuklab olinmoqda..."));
        // An empty message means that the starting text is the only one. A failed save ends with a
        // reason that is not fixed here, so only the prefix and the presence of something after it
        // are checked. value(1) yields an empty string when there is no second message, so the
        // comparison fails without reading past the list.
        if (message.isEmpty())
            QCOMPARE(shown.size(), 1);
        else if (blocked)
            QVERIFY2(shown.value(1).startsWith(message) && shown.value(1).size() > message.size(),
                     qPrintable(shown.value(1)));
        else
            QCOMPARE(shown.value(1), QString(message).replace("<path>", target));
        // Comparing the whole list also catches a file handed over twice.
        QCOMPARE(static_cast<ScriptedOpener &>(opener).opened, opened ? QStringList{target} : QStringList{});
        if (opened) {
            QFile saved(target);
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QCOMPARE(saved.readAll(), QByteArray("spreadsheet"));
        }
    }

    void importOutcomes_data()
    {
        QTest::addColumn<QString>("pick"); // "file", "gone" (vanished after picking) or "none"
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("snack");  // after "Import qilinmoqda..."; "" for none
        QTest::addColumn<QString>("dialog"); // created/skipped/errors, "" for no dialog

        QTest::newRow("created") << "file"
                                 << R"(200 {"created":3,"skipped":1,"errors":[]})" << true << ""
                                 << "3/1/";
        // An import that creates nothing returns false even though the server answered 200; it
        // still opens the dialog, which gets e1 to e5 of the eight errors.
        QTest::newRow("eight errors, first five shown")
            << "file"
            << R"(200 {"created":0,"skipped":8,"errors":["e1","e2","e3","e4","e5","e6","e7","e8"]})" << false
            << ""
            << "0/8/e1,e2,e3,e4,e5";
        QTest::newRow("refused with a reason")
            << "file"
            << R"(400 {"error":"Ustunlar topilmadi"})" << false << "Ustunlar topilmadi"
            << "";
        // A body that is not JSON holds no "error" to show, so the general text takes its place.
        QTest::newRow("refused, not JSON") << "file"
                                           << "400 bad" << false << "Import xatosi"
                                           << "";
        QTest::newRow("no connection") << "file"
                                       << "drop" << false << kImportNet << "";
        QTest::newRow("file vanished") << "gone"
                                       << "200 {}" << false << kImportNet << "";
        // "<nothing>" means that not even the starting message appears, while "" still expects
        // that one.
        QTest::newRow("picker cancelled") << "none"
                                          << "200 {}" << false << "<nothing>"
                                          << "";
    }
    void importOutcomes()
    {
        QFETCH(QString, pick);
        QFETCH(QString, reply);
        QFETCH(bool, result);
        QFETCH(QString, snack);
        QFETCH(QString, dialog);
        TestContext t;
        t.server.on("POST", "/api/products/import", rows::replyOf(reply));
        const QString file = writeSpreadsheet(t);
        // The picker still returns this path, so the import meets a file that existed when it was
        // chosen and is gone when it is read.
        if (pick == "gone")
            QFile::remove(file);
        auto &picker = static_cast<ScriptedPicker &>(t->provide<FilePicker>(std::make_unique<ScriptedPicker>(
            t.ctx(), pick == "none" ? std::nullopt : std::optional<QString>(file))));
        QObject screen;

        const ImportRun run = runImport(t, &screen);
        QVERIFY(run.finished);

        QCOMPARE(picker.asked, QStringLiteral("Excel/CSV:xlsx,csv"));
        QCOMPARE(run.result, result);
        const QStringList shown = snacks(t->get<Snackbar>());
        // Cancelling leaves the history empty; otherwise the starting message comes first and the
        // rest must match exactly, so an extra message fails too.
        if (snack == "<nothing>") {
            QCOMPARE(shown, QStringList{});
        } else {
            QCOMPARE(shown.value(0), QStringLiteral("Import qilinmoqda..."));
            QCOMPARE(shown.mid(1), snack.isEmpty() ? QStringList{} : QStringList{snack});
        }
        // Qt itself sends once more when a connection closes before any answer.
        const int sent = t.server.count("POST", "/api/products/import");
        // Only a readable file leads to a request; a cancelled or vanished one must not reach the
        // server.
        QCOMPARE(sent > 0, pick == "file");
        if (dialog.isEmpty()) {
            QVERIFY(!run.dialog);
        } else {
            QVERIFY(run.dialog);
            // Joined into one text such as "3/1/", where nothing after the last slash means no
            // errors.
            const QString got = run.dialog->value("created").toString() + "/" +
                                run.dialog->value("skipped").toString() + "/" +
                                run.dialog->value("errors").toStringList().join(',');
            QCOMPARE(got, dialog);
        }
    }

    // A screen that closes while the upload runs gets the answer and nothing is shown.
    void screenClosedDuringUpload_data()
    {
        QTest::addColumn<int>("created");
        QTest::newRow("created") << 2;
        QTest::newRow("nothing created") << 0;
    }
    void screenClosedDuringUpload()
    {
        QFETCH(int, created);
        TestContext t;
        FakeReply slow = FakeReply::json(QJsonObject{{"created", created}});
        // Keeps the answer back long enough for the screen to be destroyed first.
        slow.delayMs = 200;
        t.server.on("POST", "/api/products/import", slow);
        t->provide<FilePicker>(std::make_unique<ScriptedPicker>(t.ctx(), writeSpreadsheet(t)));
        auto screen = std::make_unique<QObject>();

        // The import holds a raw pointer whose object dies while the upload runs, so it has to
        // notice this before it shows anything.
        const ImportRun run = runImport(t, screen.get(), [&] { screen.reset(); });
        QVERIFY(run.finished);

        QCOMPARE(run.result, created > 0);
        QVERIFY(!run.dialog);
        QCOMPARE(snacks(t->get<Snackbar>()), QStringList{"Import qilinmoqda..."});
    }

    void screenClosedWhilePickingSendsNothing()
    {
        TestContext t;
        t.server.on("POST", "/api/products/import", FakeReply::json(QJsonObject{{"created", 1}}));
        auto screen = std::make_unique<QObject>();
        // Here the screen dies inside pickFile, before the picker gives its answer, so the import
        // must check the screen again before it announces or sends anything.
        t->provide<FilePicker>(
            std::make_unique<ScriptedPicker>(t.ctx(), writeSpreadsheet(t), [&] { screen.reset(); }));

        const ImportRun run = runImport(t, screen.get());
        QVERIFY(run.finished);

        QVERIFY(!run.result);
        // Counts requests of every kind, not just the import's own path.
        QCOMPARE(t.server.requests.size(), 0);
        QCOMPARE(snacks(t->get<Snackbar>()), QStringList{});
    }

    // Screens call the same actions from QML and get the import's answer back.
    void qmlCallsTheActions()
    {
        TestContext t;
        t.server.on("GET", "/api/counterparties/export", FakeReply::text(200, "a;b\n", "text/csv"));
        t.server.on("POST", "/api/counterparties/import", FakeReply::json(QJsonObject{{"created", 1}}));
        auto &opener = static_cast<ScriptedOpener &>(
            t->provide<FileOpener>(std::make_unique<ScriptedOpener>(t.ctx(), std::nullopt)));
        t->provide<FilePicker>(std::make_unique<ScriptedPicker>(t.ctx(), writeSpreadsheet(t)));
        auto &nav = t->get<Navigator>();

        QmlWarnings catcher;
        QmlHarness qml;
        // The import starts right after the export without waiting for it. Its promise is
        // fulfilled only after the result dialog is closed, so the test waits for depth 2, pops,
        // and then looks for true in the property "imported".
        auto window = qml.show(QByteArrayLiteral(
            "import QtQuick\nimport Dorvexa.BackOffice\n"
            "Window { id: w; width: 300; height: 200; property var imported\n"
            "  Component.onCompleted: { Spreadsheet.exportExcel('counterparties', 'kontragentlar.csv');\n"
            "    Spreadsheet.importExcel(w.contentItem, 'counterparties').then(r => w.imported = r) }\n}"));
        QVERIFY(window);
        QTRY_COMPARE(nav.depth(), 2);
        nav.pop();
        QTRY_COMPARE(window->property("imported"), QVariant(true));
        QCOMPARE(opener.opened,
                 QStringList{QDir(t->options().tempDir).absoluteFilePath("kontragentlar.csv")});
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    void resultDialogShowsCountsAndErrors_data()
    {
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("no errors") << QStringList{};
        QTest::newRow("five errors") << QStringList{"Qator 2: nom kerak", "b", "c", "d", "e"};
    }
    void resultDialogShowsCountsAndErrors()
    {
        QFETCH(QStringList, errors);
        TestContext t;
        auto &nav = t->get<Navigator>();
        // The dialog on screen comes from the QML text below, not from this route. The route is
        // there so that the OK button has something to close, taking the depth from 2 back to 1.
        auto closed = nav.push(QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Documents/ImportResultDialog.qml")),
                               {}, Navigator::Dialog);
        QCOMPARE(nav.depth(), 2);

        QmlWarnings catcher;
        QmlHarness qml;
        // The errors are written as compact JSON, which is also a valid array in QML, so quotes
        // and other special characters in a message arrive escaped.
        auto window = qml.show(
            QStringLiteral("import QtQuick\nimport QtQuick.Controls\nimport Dorvexa.Documents\n"
                           "ApplicationWindow { width: 600; height: 500\n"
                           "ImportResultDialog { created: 3; skipped: 1; errors: %1 }\n}")
                .arg(QString::fromUtf8(
                    QJsonDocument(QJsonArray::fromStringList(errors)).toJson(QJsonDocument::Compact)))
                .toUtf8());
        QVERIFY(window);
        QCOMPARE(findItem(window.get(), "createdLine")->property("text").toString(),
                 QStringLiteral("Qo'shildi: 3 ta"));
        QCOMPARE(findItem(window.get(), "skippedLine")->property("text").toString(),
                 QStringLiteral("O'tkazib yuborildi: 1 ta"));
        QCOMPARE(findItem(window.get(), "errorsHeading") != nullptr, !errors.isEmpty());
        QStringList lines;
        QList<QQuickItem *> todo{window->contentItem()};
        // Takes items from the front and adds their children at the back, so sibling lines are
        // collected in the order of the errors.
        while (!todo.isEmpty()) {
            QQuickItem *item = todo.takeFirst();
            if (item->objectName() == QLatin1String("errorLine") && item->isVisible())
                lines << item->property("text").toString();
            todo << item->childItems();
        }
        QStringList expected;
        for (const QString &e : errors)
            expected << "• " + e;
        QCOMPARE(lines, expected);

        clickItem(window.get(), findItem(window.get(), "okButton"));
        QCOMPARE(nav.depth(), 1);
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }
};

// QTEST_MAIN supplies main(); the .moc include below it is needed because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_MAIN(SpreadsheetTransferTest)
#include "test_spreadsheet_transfer.moc"

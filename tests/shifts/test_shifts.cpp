/*
 * Tests closing a shift, its report and the list of shifts at three levels: plain text functions,
 * screen states against a fake server, and QML pages, some of them on the demo back office. A
 * typical state test selects a point, scripts the replies and loads the state. Closing is a
 * conversation: closeTask opens dialogs through the Navigator, the test waits for each route,
 * answers it with pop and only then awaits the task. Awaiting sooner would wait for an answer that
 * has not been given. Results are read from the state, the session and the recorded requests.
 */
#include "../demo/demo_fixture.h"
#include "backoffice/json_key_order.h"
#include "backoffice/pos_session_controller.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "data/db/app_database.h"
#include "features/shifts/shift_report.h"
#include "features/shifts/shift_report_screen_state.h"
#include "features/shifts/shift_routes.h"
#include "features/shifts/shifts_list_screen_state.h"
#include "qml_harness.h"
#include "recording_print_service.h"
#include "replies.h"
#include "session/auth_controller.h"
#include "shifts_fixture.h"
#include "snack_history.h"
#include "test_context.h"

#include <QJsonArray>
#include <QQmlContext>
#include <QSignalSpy>
#include <QtTest>
#include <SQLiteCpp/Database.h>

using namespace shifts_test;

namespace {

// Amounts are grouped with a no-break space, so 12500 reads 12, U+00A0, 500. An ordinary space in
// an expected text would look the same and fail the comparison.
const QString kNbsp(QChar(0x00A0));

// Joins label and value into one string per row, so a whole card compares as a single list, order
// included.
QStringList lines(const RecordListModel<ReportLine> &rows)
{
    QStringList out;
    for (const ReportLine &l : rows.items())
        out << l.label + " = " + l.value;
    return out;
}

// Waits for `url` to be the top route; its properties.
std::optional<QVariantMap> routeOpened(TestContext &t, const QUrl &url)
{
    auto &nav = t->get<Navigator>();
    // Depth 1 is the bottom route alone, so a match needs something pushed above it. Only the url
    // is compared: a route of the same url left open by an earlier step would match at once, so
    // pop it first.
    if (!QTest::qWaitFor([&] { return nav.depth() > 1 && nav.routes().last().url == url; }))
        return std::nullopt;
    return nav.routes().last().properties;
}

// Puts n unsent sales of shift S1 into the local database, past the app's own code, through a
// second connection to the same file. With n = 0 it still creates the file but adds no row.
void queueSales(TestContext &t, int n)
{
    await(t->get<AppDatabase>().pendingCount()); // creates the file and its tables
    // Opened without the create flag, so this throws if the file is not there yet; the awaited
    // count above has to come first.
    SQLite::Database db((t->options().dataDir + QStringLiteral("/dorvexa_kassa.sqlite")).toStdString(),
                        SQLite::OPEN_READWRITE);
    for (int i = 0; i < n; ++i)
        db.exec(QStringLiteral(
                    "INSERT INTO pending_sales (local_id, point_id, shift_id, payload, total, created_at) "
                    "VALUES ('s%1', 'P', 'S1', '{}', 10.0, %2)")
                    .arg(i)
                    .arg(1700000000 + i)
                    .toStdString());
}

} // namespace

// Each test builds its own context or demo, so no server replies, session or routes carry over
// from one to the next.
class ShiftsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The prefill is the expected cash rounded to whole units. Zero and negative amounts give an
    // empty field instead of a number.
    void closingCashTexts_data()
    {
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("prefill");
        QTest::newRow("half rounds up") << 1234.5 << "1235";
        QTest::newRow("below half") << 1234.4 << "1234";
        QTest::newRow("zero") << 0.0 << "";
        QTest::newRow("negative") << -500.0 << "";
        // Too large for a 32-bit integer, and it must come out in plain digits without an
        // exponent.
        QTest::newRow("large") << 12345678901.5 << "12345678902";
    }
    void closingCashTexts()
    {
        QFETCH(double, expected);
        QFETCH(QString, prefill);
        QCOMPARE(shiftreport::closingCashPrefill(expected), prefill);
        // Reads the prefill back: 1234.5 becomes "1235" and then 1235, the same as std::round. An
        // empty prefill reads as 0, so -500 comes back as 0 and not as -500.
        QCOMPARE(shiftreport::closingCash(prefill), prefill.isEmpty() ? 0.0 : std::round(expected));
        // Spaces around and between the digits are dropped, and a text that is no number counts as
        // 0.
        QCOMPARE(shiftreport::closingCash(" 12 500 "), 12500.0);
        QCOMPARE(shiftreport::closingCash("abc"), 0.0);
    }

    void showsTheReport()
    {
        TestContext t;
        selectPoint(t);
        // S9 is served while the open shift is S1, so the report can only load if the given id
        // wins over the session's shift.
        serveReport(t, "S9");
        auto s = report("S9", 3);
        QCOMPARE(t.server.last().queryValue("shiftId"), QString("S9"));
        QVERIFY(s->error().isEmpty());
        QVERIFY(s->canPrint());
        QCOMPARE(s->title(), QString("Smena #3 — Z-hisobot"));
        // The count 7.0 is shown as 7 and the total 1535000.4 loses its fraction. The returns line
        // joins a count and an amount, and the expected cash 1234.5 rounds up to 1 235, in step
        // with the prefill of the cash dialog.
        QCOMPARE(
            lines(s->summaryLines()),
            (QStringList{"Cheklar soni = 7 ta", "Savdo summasi = 1" + kNbsp + "535" + kNbsp + "000 so'm",
                         "Naqd savdo = 1" + kNbsp + "500" + kNbsp + "000 so'm",
                         "Kassa kirim = 20" + kNbsp + "000 so'm", "Kassa chiqim = 5" + kNbsp + "000 so'm",
                         "Qaytarmalar = 2 ta · 10" + kNbsp + "000 so'm",
                         "Kutilgan naqd = 1" + kNbsp + "235 so'm"}));
        QVERIFY(s->summaryLines().items().last().bold);
        // In the server's order; a code without a label shows as itself.
        QCOMPARE(lines(s->paymentLines()),
                 (QStringList{"QR (3 ta) = 30" + kNbsp + "000 so'm",
                              "Naqd (12 ta) = 1" + kNbsp + "500" + kNbsp + "000 so'm",
                              "PAYME (1 ta) = 5" + kNbsp + "000 so'm"}));
        // Counts the three sales in the list, not the salesCount of 7 in the summary.
        QCOMPARE(s->salesHeading(), QString("Cheklar (3)"));
        const auto &sales = s->saleLines().items();
        // The last field joins payment type and counterparty with a dot. With only one of them
        // there is no separator, with neither it is empty, and a null total reads as 0.
        QCOMPARE(sales.at(0), (ShiftSaleLine{"41", "12" + kNbsp + "500 so'm", "QR · Aziz aka"}));
        QCOMPARE(sales.at(1), (ShiftSaleLine{"42", "3" + kNbsp + "000 so'm", ""}));
        QCOMPARE(sales.at(2), (ShiftSaleLine{"", "0 so'm", "Qarz"}));

        // Without a number the title takes the open shift's.
        auto open = report("S9");
        QCOMPARE(open->title(), QString("Smena #7 — Z-hisobot"));
    }

    void reportNotLoaded_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("404") << 404 << QByteArray(R"({"error":"Smena topilmadi"})");
        QTest::newRow("500") << 500 << QByteArray("{}");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>");
        QTest::newRow("no data") << 200 << QByteArray(R"({"ok":true})");
        // The one row that loads: the reply has a data object, so its misfit fields are treated as
        // absent instead of failing the report.
        QTest::newRow("summary of wrong kinds")
            << 200 << QByteArray(R"({"data":{"summary":{"salesCount":"7","byPaymentType":[1]}}})");
    }
    void reportNotLoaded()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TestContext t;
        selectPoint(t);
        t.server.on("GET", "/api/retail-shifts/S1", FakeReply::text(status, body, "application/json"));
        // The sales fail in each row, so the row that loads its report also shows a report whose
        // sales are missing.
        t.server.on("GET", "/api/retail-sales", FakeReply::json(500, QJsonObject{}));
        auto s = report();
        // The tag is a const char pointer; wrapping it in a QByteArray makes == compare the text
        // and not the addresses.
        const bool loaded = QByteArray(QTest::currentDataTag()) == "summary of wrong kinds";
        QCOMPARE(s->canPrint(), loaded);
        QCOMPARE(s->error(), loaded ? QString() : QString("Hisobotni yuklab bo'lmadi (internet?)"));
        QCOMPARE(s->status(), loaded ? QString("ready") : QString("failed"));
        // The summary keeps its lines with zeros in both outcomes. In the loaded row the count
        // came as the text "7", which is not taken as a number, and the array in byPaymentType
        // yields no payment lines.
        QCOMPARE(s->summaryLines().items().first().value, QString("0 ta"));
        QCOMPARE(s->summaryLines().items().last().value, QString("0 so'm"));
        QCOMPARE(s->paymentLines().rowCount(), 0);
        // The report came, its sales did not: no count stands in for them.
        QCOMPARE(s->salesFailed(), loaded);
        QCOMPARE(s->salesHeading(), loaded ? QString("Cheklar") : QString("Cheklar (0)"));
        // The cast is sound because provide hands back the object given to it here. The recorder
        // goes in before printTask runs, so the job lands in it and not in a real print service.
        auto &printer = static_cast<RecordingPrintService &>(
            t->provide<PrintService>(std::make_unique<RecordingPrintService>(t.ctx())));
        await(s->printTask());
        // Printing follows canPrint: a report that did not load sends no job, even when printTask
        // is called directly.
        QCOMPARE(printer.jobs.size(), loaded ? 1 : 0);
    }

    void noShiftToReport()
    {
        TestContext t;
        selectPoint(t, false);
        auto s = report();
        QVERIFY(s->noShift());
        QVERIFY(!s->loading());
        // With neither a given id nor an open shift there is nothing to ask for, so loading ends
        // without a sales request and the title has no number.
        QCOMPARE(t.server.count("GET", "/api/retail-sales"), 0);
        QCOMPARE(s->title(), QString("Smena # — Z-hisobot"));
    }

    void closing_data()
    {
        QTest::addColumn<int>("pending");
        QTest::addColumn<bool>("goOn");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("error"); // empty: closed
        const QByteArray ok = R"({"data":{"id":"S1","status":"CLOSED"}})";
        QTest::newRow("nothing queued, closed") << 0 << true << "1235" << 200 << ok << "";
        // An emptied cash field is still an answer: the shift closes with a closingCash of 0,
        // unlike a dismissed dialog, which stops the closing.
        QTest::newRow("queued, closed anyway") << 3 << true << "" << 200 << ok << "";
        QTest::newRow("queued, cancelled") << 3 << false << "" << 0 << QByteArray() << "";
        QTest::newRow("cash dialog dismissed") << 0 << true << "<none>" << 0 << QByteArray() << "";
        QTest::newRow("refused with a reason")
            << 0 << true << "900" << 400 << QByteArray(R"({"error":"E"})") << "E";
        QTest::newRow("not JSON") << 0 << true << "900" << 200 << QByteArray("<html>")
                                  << "Server xatosi — keyinroq urinib ko'ring";
        // A 200 alone does not prove the shift closed; without a record in the data it is reported
        // as not closed and the session keeps its shift.
        QTest::newRow("data null") << 0 << true << "900" << 200 << QByteArray(R"({"data":null})")
                                   << "Smena yopilmadi";
        QTest::newRow("server down") << 0 << true << "900" << 502 << QByteArray("{}")
                                     << "Server xatosi — keyinroq urinib ko'ring";
    }
    void closing()
    {
        QFETCH(int, pending);
        QFETCH(bool, goOn);
        QFETCH(QString, typed);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, error);
        TestContext t;
        // The unsent sales have to be there before closeTask, because their number decides whether
        // the warning comes first and which count it names.
        queueSales(t, pending);
        selectPoint(t);
        serveReport(t, "S1");
        t.server.on("PATCH", "/api/retail-shifts/S1", FakeReply::text(status, reply, "application/json"));
        auto s = report({}, {}, true);
        // Created before the task starts, so that no signal is missed.
        QSignalSpy closed(s.get(), &ShiftReportScreenState::closed);
        // The task now runs up to its first dialog. It is awaited further down, once the dialogs
        // have been answered.
        auto task = s->closeTask();
        auto &nav = t->get<Navigator>();
        if (pending > 0) {
            const auto asked = routeOpened(t, Routes::url(Routes::ConfirmDialog));
            QVERIFY(asked);
            QCOMPARE(asked->value("title").toString(), QString("Diqqat"));
            QCOMPARE(
                asked->value("text").toString(),
                QString("3 ta chek hali serverga yuborilmagan (oflayn). Avval ularni yuboring, aks holda "
                        "Z-hisobotga kirmaydi."));
            QCOMPARE(asked->value("confirmText").toString(), QString("Baribir yopish"));
            QCOMPARE(asked->value("cancelText").toString(), QString("Bekor"));
            // Pops the dialog with the answer as its result: true goes on to the cash dialog,
            // false ends the closing there.
            nav.pop(goOn);
        }
        if (goOn) {
            const auto cash = routeOpened(t, ShiftRoutes::closeDialog());
            QVERIFY(cash);
            // The prefill comes from the report's expectedCash of 1234.5, while the text beside it
            // shows the same amount grouped and with its currency.
            QCOMPARE(cash->value("cashText").toString(), QString("1235"));
            QCOMPARE(cash->value("expectedText").toString(), "Kutilgan naqd: 1" + kNbsp + "235 so'm");
            // An invalid QVariant stands for leaving the dialog without an answer; an empty string
            // would count as an answer of 0.
            nav.pop(typed == "<none>" ? QVariant() : QVariant(typed));
        }
        await(std::move(task));
        const auto patches = t.server.requestsTo("PATCH", "/api/retail-shifts/S1");
        if (status == 0) {
            // Given up at either dialog, the closing leaves no trace: no request, the shift still
            // in the session and the page not left loading.
            QCOMPARE(patches.size(), 0);
            QVERIFY(t->get<PosSessionController>().session().hasShift());
            QVERIFY(!s->loading());
            return;
        }
        QCOMPARE(patches.size(), 1);
        // The body holds the cash as a number and nothing else: "1235" is sent as 1235, an empty
        // text as 0.
        QCOMPARE(patches.first().json.toObject(),
                 (QJsonObject{{"closingCash", typed.isEmpty() ? 0.0 : typed.toDouble()}}));
        QCOMPARE(closed.count(), error.isEmpty() ? 1 : 0);
        // The session drops its shift only when the server confirmed the close. After an error the
        // user still has the shift and can try again.
        QCOMPARE(t->get<PosSessionController>().session().hasShift(), !error.isEmpty());
        QCOMPARE(s->error(), error);
        if (!error.isEmpty()) {
            QVERIFY(!s->loading());
            QCOMPARE(s->saleLines().rowCount(), 3); // the report stays
        }
    }

    // The answer to the close is lost after the server read it. A server
    // that honours the key closes the shift once; one that does not answers
    // the second send "already closed", and the shift read again decides.
    void lostCloseAnswer_data()
    {
        // When the key is honoured, the second send is answered without running the handler again.
        // Otherwise the handler answers it with the "already closed" error.
        QTest::addColumn<bool>("honoured");
        QTest::addColumn<QString>("reread");
        QTest::addColumn<QString>("error"); // empty: closed
        QTest::newRow("key honoured") << true << ""
                                      << "";
        QTest::newRow("already closed, read closed") << false << "CLOSED"
                                                     << "";
        QTest::newRow("already closed, read open") << false << "OPEN"
                                                   << "Smena allaqachon yopilgan";
    }
    void lostCloseAnswer()
    {
        QFETCH(bool, honoured);
        QFETCH(QString, reread);
        QFETCH(QString, error);
        TestContext t;
        selectPoint(t);
        serveReport(t, "S1");
        t.server.honourKeys = honoured;
        int patches = 0;
        // Counts the sends that reach the handler. The first succeeds, though its answer is
        // dropped on the way back, and a later one is refused.
        t.server.on("PATCH", "/api/retail-shifts/S1", [&patches](const RecordedRequest &) {
            return ++patches == 1 ? FakeReply::json(QJsonObject{
                                        {"data", QJsonObject{{"id", "S1"}, {"status", "CLOSED"}}}})
                                  : FakeReply::json(400, QJsonObject{{"error", "Smena allaqachon yopilgan"}});
        });
        t.server.dropAfterRead("PATCH", "/api/retail-shifts/S1");
        auto s = report({}, {}, true);
        // Swapped only after the report has loaded, so the page starts from a full report and just
        // the read after the refusal sees this status.
        t.server.on("GET", "/api/retail-shifts/S1",
                    FakeReply::json(QJsonObject{{"data", QJsonObject{{"id", "S1"}, {"status", reread}}}}));
        QSignalSpy closed(s.get(), &ShiftReportScreenState::closed);
        auto task = s->closeTask();
        const auto cash = routeOpened(t, ShiftRoutes::closeDialog());
        QVERIFY(cash);
        t->get<Navigator>().pop(QVariant(QStringLiteral("1235")));
        await(std::move(task));
        // Two counts are kept apart: the server sees two PATCH requests in each row, while the
        // handler runs once if the key is honoured and twice if not.
        QCOMPARE(patches, 1 + (honoured ? 0 : 1));
        QCOMPARE(t.server.count("PATCH", "/api/retail-shifts/S1"), 2);
        QCOMPARE(closed.count(), error.isEmpty() ? 1 : 0);
        QCOMPARE(s->error(), error);
        // When the shift read again is still open, the refusal's text is shown and the session
        // keeps the shift; when it is closed, the refusal counts as success.
        QCOMPARE(t->get<PosSessionController>().session().hasShift(), !error.isEmpty());
    }

    void shiftRows_data()
    {
        QTest::addColumn<QJsonObject>("shift");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("open");
        // The opening time is given in UTC and shown five hours later, 04:30 as 09:30:00, so the
        // expected text holds for a clock at UTC+5.
        QTest::newRow("open") << QJsonObject{{"id", "a"},
                                             {"number", 12},
                                             {"status", "OPEN"},
                                             {"openedAt", "2024-05-01T04:30:00Z"},
                                             {"_count", QJsonObject{{"sales", 12}}}}
                              << "Smena #12" << QString("01.05.2024 09:30:00 · 12 ta chek · 🟢 Ochiq")
                              << true;
        QTest::newRow("closed without a count") << QJsonObject{{"id", "b"},
                                                               {"number", 11},
                                                               {"status", "CLOSED"},
                                                               {"openedAt", "2024-04-30T04:00:00Z"}}
                                                << "Smena #11"
                                                << "30.04.2024 09:00:00 · 0 ta chek · Yopilgan" << false;
        // Without a status the shift counts as closed and without a count it has 0 sales. The
        // subtitle then begins with the separator, as the time before it is empty.
        QTest::newRow("nothing known") << QJsonObject{} << "Smena #"
                                       << " · 0 ta chek · Yopilgan" << false;
        // A number sent as text is of the wrong kind: left out, not shown half-read.
        QTest::newRow("wrong kinds") << QJsonObject{{"number", "x"},
                                                    {"status", 1},
                                                    {"openedAt", "yesterday"},
                                                    {"_count", 3}}
                                     << "Smena #"
                                     << " · 0 ta chek · Yopilgan" << false;
    }
    void shiftRows()
    {
        QFETCH(QJsonObject, shift);
        const std::optional<ShiftSummary> read = ShiftSummary::fromJson(shift);
        // Even an empty object gives a shift, so a poor record becomes a plain row and does not
        // vanish from the list.
        QVERIFY(read);
        const ShiftRow row = ShiftRow::of(*read);
        QTEST(row.title, "title");
        QTEST(row.subtitle, "subtitle");
        QTEST(row.open, "open");
    }

    void shiftsList()
    {
        TestContext t;
        {
            // No point: said so instead of a spinner.
            ShiftsListScreenState none;
            dorvexa::testing::handContainer(none);
            none.start();
            QTRY_VERIFY(!none.loading());
            QVERIFY(none.noPoint());
        }
        selectPoint(t);
        // One path serves two shapes: active=1 asks for the open shift and gets a single value,
        // any other request gets the list. Set after selectPoint, which installs its own reply for
        // this path.
        t.server.on("GET", "/api/retail-shifts", [](const RecordedRequest &r) {
            if (r.queryValue("active") == "1")
                return FakeReply::json(QJsonObject{{"data", QJsonValue::Null}});
            return FakeReply::json(
                QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "S1"}, {"number", 7}, {"status", "OPEN"}},
                                                QJsonObject{{"id", "S0"}, {"status", "CLOSED"}},
                                                QJsonObject{{"number", 5}}}}});
        });
        ShiftsListScreenState s;
        dorvexa::testing::handContainer(s);
        s.start();
        QTRY_VERIFY(!s.loading());
        QCOMPARE(t.server.last().queryValue("pointId"), QString("P"));
        QCOMPARE(s.shiftRows().rowCount(), 3);
        auto &nav = t->get<Navigator>();
        // The event queue is drained before the depth is checked, so a route pushed late would
        // still be noticed.
        s.open(2); // no id: nothing to open
        QVERIFY(eventsDrained());
        QCOMPARE(nav.depth(), 1);
        s.open(0);
        const auto first = routeOpened(t, ShiftRoutes::shiftReportScreen());
        QVERIFY(first);
        // The list opens a report that can't be closed from there, even for an open shift. The
        // number is passed as a qint64.
        QCOMPARE(*first, (QVariantMap{{"shiftId", "S1"}, {"number", qint64(7)}, {"closable", false}}));
        // Closed before the next row is opened, since routeOpened looks at the url alone and would
        // take this route for the second one.
        nav.pop();
        s.open(1);
        const auto second = routeOpened(t, ShiftRoutes::shiftReportScreen());
        QVERIFY(second);
        // A shift without a number passes no number at all, rather than a 0 or an empty value.
        QCOMPARE(*second, (QVariantMap{{"shiftId", "S0"}, {"closable", false}}));
        nav.pop();

        // A failed refresh keeps the rows on show and says so.
        t.server.on("GET", "/api/retail-shifts", FakeReply::json(500, QJsonObject{}));
        s.reload();
        QTRY_VERIFY(!s.loading());
        // The three rows survive the failed read and the status stays ready, so the only sign of
        // the failure is the snack.
        QCOMPARE(s.shiftRows().rowCount(), 3);
        QCOMPARE(s.status(), QString("ready"));
        QCOMPARE(lastSnack(t->get<Snackbar>()), ScreenState::kRefreshFailedText);
    }

    // A list that could not be read is not an empty one: the error view with
    // "Qayta urinish", which reads again; only an empty answer says "Smenalar yo'q".
    void shiftsListReadFails()
    {
        TestContext t;
        selectPoint(t);
        // Has to follow selectPoint, which sets its own reply for the same path and would replace
        // this one.
        t.server.on("GET", "/api/retail-shifts", FakeReply::json(500, QJsonObject{}));
        QmlHarness qml;
        QVERIFY(qml.load("import Dorvexa.Shifts\nShiftsListScreen {}"));
        auto *state = qml.root->property("screenState").value<ShiftsListScreenState *>();
        QVERIFY(state);
        QTRY_COMPARE(state->status(), QString("failed"));
        // Lets the window draw once, so that the view has caught up with the new status before its
        // items are looked up.
        QVERIFY(nextFrame(&qml.window));
        QQuickItem *error = findItem(&qml.window, "stateError");
        QVERIFY(error);
        QCOMPARE(error->property("text").toString(), ScreenState::kLoadFailedText);
        QVERIFY(!findItem(&qml.window, "stateEmpty"));
        QQuickItem *retry = findItem(&qml.window, "stateRetry");
        QVERIFY(retry);
        QCOMPARE(retry->property("text").toString(), QString("Qayta urinish"));

        // The good answer is in place and the requests so far are counted before the click, so the
        // growth in the count shows that the retry really read again.
        t.server.on("GET", "/api/retail-shifts", FakeReply::json(QJsonObject{{"data", QJsonArray{}}}));
        const int asked = t.server.count("GET", "/api/retail-shifts");
        qml.click(retry);
        QTRY_COMPARE(state->status(), QString("empty"));
        QVERIFY(t.server.count("GET", "/api/retail-shifts") > asked);
        QTRY_VERIFY(findItem(&qml.window, "stateEmpty"));
        QCOMPARE(findItem(&qml.window, "stateEmpty")->property("text").toString(), QString("Smenalar yo'q"));
        QVERIFY(!findItem(&qml.window, "stateError"));
        // Requests still under way are waited out first, so that a warning they cause is in the
        // list when it is checked.
        QTRY_VERIFY(networkIdle(t));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // The error view of the shifts list, light and dark, with DORVEXA_SCREENSHOTS set.
    void shiftsListErrorPictures()
    {
        if (qEnvironmentVariableIsEmpty("DORVEXA_SCREENSHOTS"))
            QSKIP("pictures only with DORVEXA_SCREENSHOTS");
        TestContext t;
        selectPoint(t);
        t.server.on("GET", "/api/retail-shifts", FakeReply::json(500, QJsonObject{}));
        QmlHarness qml;
        // The last argument runs on the window and waits for the retry button, so that the picture
        // shows the error view and not the loading before it.
        screenshotsInBothThemes(qml, "import Dorvexa.Shifts", "ShiftsListScreen { anchors.fill: parent }",
                                "shifts-list-error",
                                [](QQuickWindow *w) { QTRY_VERIFY(findItem(w, "stateRetry")); });
    }

    // The pages against the demo back office, light and dark; with
    // DORVEXA_SCREENSHOTS set, pictures of both.
    void pagesOnTheDemo_data()
    {
        // The name is used twice: as the Material theme value pasted into the QML, and in lower
        // case at the end of the picture's file name.
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "Light";
        QTest::newRow("dark") << "Dark";
    }
    void pagesOnTheDemo()
    {
        QFETCH(QString, theme);
        DemoFixture d;
        // The login comes first, then the point; the open shift checked below is what the first
        // page reports on.
        QVERIFY(await(d.app->get<AuthController>().login(DemoFixture::kCashier, "demo1234")).ok);
        await(d.app->get<PosSessionController>().selectPoint(
            RetailPoint{"rp-1", "Chilonzor filiali", "wh-1", {}, {}, {}, {}, {}}));
        QVERIFY(d.app->get<PosSessionController>().session().hasShift());

        // In turn: the open shift, taken from the session because no id is given, a past shift by
        // its id, and the list. Each page gets a fresh harness, so a warning can be traced to the
        // page that caused it.
        for (const char *page :
             {"ShiftReportScreen { anchors.fill: parent; closable: true }",
              "ShiftReportScreen { anchors.fill: parent; shiftId: \"sh-rp-1-28\"; number: 28 }",
              "ShiftsListScreen { anchors.fill: parent }"}) {
            QmlHarness qml;
            QString error;
            // The theme and the page are pasted into the QML text. Theme.dark is set from the
            // Material theme once the window is complete, so that both agree.
            const QByteArray source = R"(
                import QtQuick
                import QtQuick.Controls
                import QtQuick.Controls.Material
                import Dorvexa.Ui
                import Dorvexa.Shifts
                ApplicationWindow {
                    width: 1024; height: 700
                    Material.theme: Material.)" +
                                      theme.toLatin1() + R"(
                    Material.primary: "#039BE5"
                    Material.accent: "#039BE5"
                    Component.onCompleted: Theme.dark = Material.theme === Material.Dark
                    )" + QByteArray(page) +
                                      R"(
                })";
            auto window = qml.show(source, &error);
            QVERIFY2(window, qPrintable(error));
            const bool list = QByteArray(page).startsWith("ShiftsList");
            if (list) {
                QQuickItem *screen = findItem(window.get(), "shiftsListScreen");
                auto *state = screen->property("screenState").value<ShiftsListScreenState *>();
                // The state is reached through the screen's own property, and the demo gets its
                // own longer or shorter limit from kWaitMs instead of the default timeout.
                QTRY_VERIFY_WITH_TIMEOUT(!state->loading(), DemoFixture::kWaitMs);
                QVERIFY(state->shiftRows().rowCount() > 1);
                // The open shift is expected at the top of the list.
                QVERIFY(state->shiftRows().at(0).open);
                QTRY_VERIFY(findItem(window.get(), "shiftRow"));
                saveScreenshot(window.get(), "shifts-list-" + theme.toLower());
            } else {
                QQuickItem *screen = findItem(window.get(), "shiftReportScreen");
                auto *state = screen->property("screenState").value<ShiftReportScreenState *>();
                QTRY_VERIFY_WITH_TIMEOUT(!state->loading(), DemoFixture::kWaitMs);
                QVERIFY2(state->error().isEmpty(), qPrintable(state->error()));
                QVERIFY(state->canPrint());
                QVERIFY(state->paymentLines().rowCount() > 0);
                const bool closable = state->closable();
                // The button has to be present on the closable page and absent on the past shift,
                // so both directions are checked by one comparison.
                QCOMPARE(bool(findItem(window.get(), "closeShiftButton")), closable);
                // The picture is taken only once the page has content: the summary card for the
                // open shift, a sale row for the past one.
                QTRY_VERIFY(findItem(window.get(), closable ? "summaryCard" : "saleRow"));
                saveScreenshot(window.get(),
                               QString(closable ? "shift-report-" : "shift-report-past-") + theme.toLower());
            }
            QVERIFY2(qml.warnings.isEmpty(), qml.why());
        }
    }

    // Closing the open shift on the demo: the counted cash goes to the server,
    // the point keeps no shift, and the list shows the shift closed.
    void closesOnTheDemo()
    {
        DemoFixture d;
        QVERIFY(await(d.app->get<AuthController>().login(DemoFixture::kCashier, "demo1234")).ok);
        auto &sessions = d.app->get<PosSessionController>();
        await(sessions.selectPoint(RetailPoint{"rp-1", "Chilonzor filiali", "wh-1", {}, {}, {}, {}, {}}));
        QVERIFY(sessions.session().hasShift());
        // Taken before closing, because the session forgets the shift once it is closed.
        const qint64 number = sessions.session().shiftNumber();
        {
            // With no id given, the report is that of the session's open shift. The block ends the
            // report's state before the list is read.
            auto s = report({}, {}, true);
            QVERIFY(s->error().isEmpty());
            QSignalSpy closed(s.get(), &ShiftReportScreenState::closed);
            auto task = s->closeTask();
            auto &nav = d.app->get<Navigator>();
            // Nothing is queued in this demo run, so the cash dialog is awaited straight away,
            // with no warning before it.
            QVERIFY(QTest::qWaitFor([&] { return nav.routes().last().url == ShiftRoutes::closeDialog(); }));
            nav.pop(QString("500000"));
            await(std::move(task));
            QCOMPARE(closed.count(), 1);
        }
        QVERIFY(!sessions.session().hasShift());
        ShiftsListScreenState list;
        dorvexa::testing::handContainer(list);
        list.start();
        QTRY_VERIFY(!list.loading());
        const ShiftRow first = list.shiftRows().at(0);
        // The shift just closed still leads the list, found by the number kept from before; only
        // its ending has changed to closed.
        QCOMPARE(first.title, "Smena #" + QString::number(number));
        QVERIFY2(first.subtitle.endsWith(" · Yopilgan"), qPrintable(first.subtitle));
    }

    // What the page shows when the report cannot be read, when there is no
    // shift, and whether it offers closing.
    void pageStates_data()
    {
        QTest::addColumn<bool>("withShift");
        QTest::addColumn<bool>("closable");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("not loaded, closable")
            << true << true << QStringList{"reportState", "closeShiftButton"};
        QTest::newRow("not loaded, from the list") << true << false << QStringList{"reportState"};
        // The close button follows the closable flag alone, so it is there even without a shift to
        // close.
        QTest::newRow("no open shift") << false << true << QStringList{"noShift", "closeShiftButton"};
    }
    void pageStates()
    {
        QFETCH(bool, withShift);
        QFETCH(bool, closable);
        QFETCH(QStringList, shown);
        TestContext t;
        selectPoint(t, withShift);
        t.server.on("GET", "/api/retail-shifts/S1",
                    FakeReply::json(404, QJsonObject{{"error", "Topilmadi"}}));
        t.server.on("GET", "/api/retail-sales", FakeReply::json(QJsonObject{{"data", QJsonArray{}}}));
        QmlHarness qml;
        // Set before the load, because the page's binding reads the flag while the page is being
        // created.
        qml.engine.rootContext()->setContextProperty("closableFlag", closable);
        QVERIFY(qml.load("import Dorvexa.Shifts\nShiftReportScreen { closable: closableFlag }"));
        auto *state = qml.root->property("screenState").value<ShiftReportScreenState *>();
        QVERIFY(state);
        QTRY_VERIFY(!state->loading());
        QVERIFY(nextFrame(&qml.window));
        QStringList visible;
        // The names are tried in this fixed order, so the expected lists must follow it. Comparing
        // whole lists also proves that the cards and sale rows are absent.
        for (const char *name : {"reportState", "summaryCard", "paymentCard", "noSales", "saleRow", "noShift",
                                 "closeShiftButton"})
            if (findItem(&qml.window, QString::fromLatin1(name)))
                visible << QString::fromLatin1(name);
        QCOMPARE(visible, shown);
        // There is no report in any of the rows, so printing is not offered.
        QVERIFY(!qml.find("printButton")->isEnabled());
        if (withShift) {
            // The error view in place of a report of zeros, with its retry.
            QCOMPARE(findItem(&qml.window, "stateError")->property("text").toString(),
                     QString("Hisobotni yuklab bo'lmadi (internet?)"));
            QVERIFY(findItem(&qml.window, "stateRetry"));
        }
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // The cash dialog: digits only, Enter closes with the text, an emptied field closes with "".
    void cashDialog()
    {
        TestContext t;
        QmlHarness qml;
        auto &nav = t->get<Navigator>();
        // The dialog's QML is loaded by hand below, so this route is pushed to give the Navigator
        // something to close and a result to await.
        auto opened = nav.push(ShiftRoutes::closeDialog(), {}, Navigator::Dialog);
        qml.engine.rootContext()->setContextProperty("startText", "1235");
        QVERIFY(qml.load("import Dorvexa.Shifts\nShiftCloseDialog { width: 400; cashText: startText; "
                         "expectedText: \"Kutilgan naqd: 1 235 so'm\" }"));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
        QQuickItem *field = qml.find("cashField");
        QVERIFY(field);
        QCOMPARE(field->property("text").toString(), QString("1235"));
        // The letter, the comma and the space are refused, leaving 9 and 5. The 1235 is gone as
        // well, so typing replaces the prefilled text instead of adding to it.
        qml.type(field, "9a,5 ");
        QCOMPARE(field->property("text").toString(), QString("95"));
        qml.key(Qt::Key_Return);
        // Enter takes the dialog's route away, and the text typed in the field arrives as the
        // result of the push above.
        QTRY_COMPARE(nav.depth(), 1);
        QCOMPARE(Navigator::plain(await(std::move(opened))).toString(), QString("95"));
    }
};

// The class with Q_OBJECT sits in a .cpp, so its moc output has to be included after it, as the
// last line does.
QTEST_MAIN(ShiftsTest)
#include "test_shifts.moc"

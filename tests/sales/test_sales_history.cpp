/*
 * Runs the sales history state against a fake server and checks both the requests it sends and the
 * rows and texts it then shows. One endpoint, /api/retail-sales, serves two purposes: a request
 * with take=1 asks for the summary and the others ask for list rows, so the helpers split the
 * recorded requests on that parameter. A test that needs the server sets its replies first, then
 * opens a state, then changes a filter or scrolls and waits with QTRY until loading ends. Two
 * cases check text formatting from JSON alone, and the last one loads the real QML screen to see
 * which view stands on it.
 */
#include "features/sales/sales_history_screen_state.h"
#include "qml_harness.h"
#include "sales_fixture.h"
#include "snack_history.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace test_sales_history {
using salestest::obj;
using salestest::routeUrls;
using salestest::saleOf;
using salestest::selectPoint;
using salestest::signIn;
using salestest::Snacks;
using salestest::topFile;

namespace {
// Expected money texts group thousands with a no-break space; a plain space here would make those
// comparisons fail.
const QString nb = QString(QChar(0x00A0));

// The default itemName is a null QString and leaves "items" out altogether. A blank but non-null
// name such as "  " still adds an item, which the sort test needs. Paid equals total, so these
// sales carry no debt.
QJsonObject saleNo(int n, const QString &itemName = {})
{
    QJsonObject s{{"id", "s" + QString::number(n)}, {"number", n}, {"total", 1000 * n}, {"paid", 1000 * n}};
    if (!itemName.isNull())
        s.insert("items", QJsonArray{QJsonObject{{"name", itemName}, {"quantity", 1}}});
    return s;
}

// Ids run on from `from`: page(51, 7) gives s51 to s57, so a test can tell by id which page a row
// came from.
QJsonArray page(int from, int count)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(saleNo(from + i));
    return out;
}

// The list requests (take above 1), and the summary requests (take 1).
QList<RecordedRequest> lists(TestContext &t)
{
    // The tests read first() as the opening request and last() as the newest one, so the recorded
    // order has to be kept here.
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : t.server.requestsTo("GET", "/api/retail-sales"))
        if (r.queryValue("take") != "1")
            out << r;
    return out;
}

QList<RecordedRequest> summaries(TestContext &t)
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : t.server.requestsTo("GET", "/api/retail-sales"))
        if (r.queryValue("take") == "1")
            out << r;
    return out;
}

// Joins the parameters in the order the request holds them. Comparing the whole string therefore
// also catches an extra parameter or a changed order, which a check of single values would miss.
QString queryOf(const RecordedRequest &r)
{
    QStringList parts;
    for (const auto &[k, v] : r.query)
        parts << k + "=" + v;
    return parts.join('&');
}

// The ids in display order, so a comparison checks sorting as well as content.
QStringList ids(const SalesHistoryScreenState &s)
{
    QStringList out;
    for (const SaleRow &r : s.saleRows().items())
        out << r.id;
    return out;
}

// Serves `rows` for the list; the summary request gets `summary`.
void serve(TestContext &t, std::function<QJsonArray(const RecordedRequest &)> rows,
           QJsonObject summary = obj(R"({"count":2,"total":100000,"paid":80000,"profit":30000})"))
{
    // The handler runs long after serve() has returned, so it captures `rows` and `summary` by
    // value.
    t.server.on("GET", "/api/retail-sales", [rows, summary](const RecordedRequest &r) {
        // The summary reply has an empty "data" array, so its rows could not be mistaken for list
        // rows.
        if (r.queryValue("take") == "1")
            return FakeReply::json(QJsonObject{{"data", QJsonArray{}}, {"summary", summary}});
        return FakeReply::json(QJsonObject{{"data", rows(r)}});
    });
    // An empty list of points is the default here. A test that wants points registers this route
    // again after calling serve().
    t.server.on("GET", "/api/retail-points", FakeReply::json(obj(R"({"data":[]})")));
}

// Returns null when the state does not settle in time, because QVERIFY cannot be used in a
// function that returns a value. Callers must check the pointer before using it. They also declare
// the context before the state, so the state is destroyed first.
std::unique_ptr<SalesHistoryScreenState> opened(TestContext &t)
{
    auto s = std::make_unique<SalesHistoryScreenState>(t.ctx());
    s->start();
    // The points are stored in the database: a test may not end while they are.
    if (!QTest::qWaitFor([&] { return !s->loading() && s->pointsLoaded(); }))
        return nullptr;
    return s;
}
} // namespace

// Slots ending in _data feed the slot of the same name, one run for each row. The server cases
// build their own TestContext, so recorded requests and replies do not carry over from one case to
// the next.
class TestSalesHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The columns hold a raw sale as the server would send it and the four values SaleRow derives
    // from it.
    void rows_data()
    {
        QTest::addColumn<QJsonObject>("sale");
        QTest::addColumn<QString>("net");
        QTest::addColumn<bool>("debt");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("items");
        // Net is total less discount: 50000 - 5000 = 45000, which is fully paid, so there is no
        // debt. The "2 ta" comes from _count.items and not from the three listed items. A quantity
        // of 1 shows no "×", and 07:30 UTC reads 12:30 in a zone of UTC+5.
        QTest::newRow("paid") << obj(R"({"id":"a","number":5,"total":50000,"discountAmount":5000,"paid":45000,
                                         "paymentType":"QR","_count":{"items":2},"counterparty":{"name":"Ali"},
                                         "sellerName":"Vali","date":"2024-05-10T07:30:00Z",
                                         "items":[{"name":"Cola","quantity":2},{"name":"Non","quantity":1},
                                                  {"name":"Sut","quantity":1.5}]})")
                              << "45" + nb + "000 so'm" << false
                              << "QR / Click · 2 ta · Ali · Vali · 10.05.2024 12:30:00"
                              << "Cola ×2, Non, Sut ×1.5";
        // The net is again 45000 but 40000 was paid, so the row is a debt. Parts with no data are
        // left out of the subtitle together with their separators, which here leaves it empty.
        QTest::newRow("debt, bare") << obj(R"({"id":"b","total":50000,"discountAmount":5000,"paid":40000})")
                                    << "45" + nb + "000 so'm" << true << ""
                                    << "";
        // Values of the wrong type count as absent: a null total gives 0, and a numeric seller, a
        // string for items and an array for _count add nothing to the texts.
        QTest::newRow("wrong types")
            << obj(R"({"id":"c","total":null,"sellerName":5,"items":"no","_count":[]})") << "0 so'm" << false
            << ""
            << "";
    }
    void rows()
    {
        QFETCH(QJsonObject, sale);
        QFETCH(QString, net);
        QFETCH(bool, debt);
        QFETCH(QString, subtitle);
        QFETCH(QString, items);
        // The same route as in the app's model: JSON to a sale, then the sale to a display row.
        const SaleRow row = SaleRow::of(saleOf(sale));
        QCOMPARE(row.netText, net);
        QCOMPARE(row.debt, debt);
        QCOMPARE(row.subtitle, subtitle);
        QCOMPARE(row.itemsSummary, items);
    }

    void summaryTexts()
    {
        // Debt is total less paid: 100000 - 80000 = 20000. The JSON has no returns and no
        // byPayment, so those two texts must come out empty instead of showing a zero.
        const SalesSummary debt =
            *SalesSummary::fromJson(obj(R"({"count":4,"total":100000,"paid":80000,"profit":1})"));
        const saleshistory::SummaryTexts t = saleshistory::summaryTexts(debt);
        QCOMPARE(t.count, "4 ta chek");
        QCOMPARE(t.total, "Jami: 100" + nb + "000 so'm");
        QCOMPARE(t.debt, "Qarz: 20" + nb + "000 so'm");
        QCOMPARE(t.returns, "");
        QCOMPARE(t.payments, "");
        // Total equals paid, so the debt text is empty. Of the payment types, QR and CASH get a
        // label, the unknown FOO stays as sent, and a null total counts as 0. The parts keep the
        // order of the array.
        const SalesSummary full =
            *SalesSummary::fromJson(obj(R"({"total":5,"paid":5,"returns":3000,"returnsCount":2,
                    "byPayment":[{"type":"QR","total":7000},{"type":"FOO","total":1},{"type":"CASH","total":null}]})"));
        const saleshistory::SummaryTexts f = saleshistory::summaryTexts(full);
        QCOMPARE(f.debt, "");
        QCOMPARE(f.returns, "Qaytarilgan: 3" + nb + "000 so'm (2 ta)");
        QCOMPARE(f.payments, "QR / Click: 7" + nb + "000 · FOO: 1 · Naqd: 0");
    }

    void pagesAsTheListScrolls()
    {
        TestContext t;
        serve(t, [](const RecordedRequest &r) {
            // The first page is full with 50 rows. For skip=50 the reply is page(51, 7), which is
            // shorter than the 50 asked for, and that is how the state learns that the list has
            // ended.
            const int skip = r.queryValue("skip").toInt();
            return page(skip + 1, skip == 0 ? 50 : 7);
        });
        auto s = opened(t);
        QVERIFY(s);
        // Watches the model for the rest of the test and fails it if the signals and the row
        // counts ever disagree, for example in the insert of the second page.
        QAbstractItemModelTester tester(s->rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(queryOf(lists(t).first()), "take=50&skip=0&sort=date&dir=desc");
        QCOMPARE(s->saleRows().count(), 50);
        QVERIFY(s->hasMore());
        // With no search, range or point set, no summary is asked for.
        QVERIFY(summaries(t).isEmpty());
        QVERIFY(!s->hasSummary());

        // The argument behaves as the distance left to the end of the list: 900 loads nothing,
        // while 200 is near enough to ask for the next page.
        s->scrolled(900); // far from the end
        QVERIFY(eventsDrained());
        QCOMPARE(lists(t).size(), 1);
        // The spies start after the first page is in, so they count just what the second page does
        // to the model.
        QSignalSpy resets(s->rows(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(s->rows(), &QAbstractItemModel::rowsInserted);
        QSignalSpy changedRows(s->rows(), &QAbstractItemModel::dataChanged);
        s->scrolled(200);
        s->scrolled(100); // while the page loads: nothing more
        // loadingMore() has to be true as soon as scrolled() returns; if it turned true later,
        // this wait would pass at once and the count below would be read too early.
        QTRY_VERIFY(!s->loadingMore());
        QCOMPARE(lists(t).size(), 2);
        QCOMPARE(queryOf(lists(t).last()), "take=50&skip=50&sort=date&dir=desc");
        QCOMPARE(s->saleRows().count(), 57);
        QCOMPARE(s->saleRows().at(50).id, "s51");
        // The page is added below the rows on show, which stay as they are.
        QCOMPARE(resets.size(), 0);
        QCOMPARE(changedRows.size(), 0);
        QCOMPARE(inserted.size(), 1);
        // Argument 1 of rowsInserted is the first new row. Index 50 means the page went in after
        // rows 0 to 49.
        QCOMPARE(inserted.first().at(1).toInt(), 50);
        QVERIFY(!s->hasMore());
        // Even at the very end nothing is asked, because the short second page cleared hasMore().
        s->scrolled(0);
        QVERIFY(eventsDrained());
        QCOMPARE(lists(t).size(), 2);
    }

    // Sorting by product name is done in the app, which needs the whole list at once. The request
    // therefore takes 1000 rows in one go and paging is switched off.
    void clientSortNeverPages()
    {
        TestContext t;
        serve(t, [](const RecordedRequest &r) {
            if (r.queryValue("sort") != "product")
                return page(1, 50);
            QJsonArray out;
            // Builds 20 sales of each kind in mixed order: s0, s3 and so on are " Zebra", s1, s4
            // and so on are "apple ", and the rest have blank names. The stray blanks and the
            // capital Z show that names are compared trimmed and without regard to case, since a
            // plain comparison would put " Zebra" before "apple ".
            for (int i = 0; i < 60; ++i)
                out.append(saleNo(i, i % 3 == 0   ? QString(" Zebra")
                                     : i % 3 == 1 ? QString("apple ")
                                                  : QString("  ")));
            return out;
        });
        auto s = opened(t);
        QVERIFY(s);
        s->setSort("product");
        // Waits for the count as well, because 50 rows from the opening load are still a valid
        // state until the new answer is in.
        QTRY_VERIFY(!s->loading() && s->saleRows().count() == 60);
        QCOMPARE(queryOf(lists(t).last()), "take=1000&skip=0&sort=product&dir=asc");
        QCOMPARE(s->sortLabel(), "Mahsulot nomi");
        QVERIFY(!s->hasMore());
        // Equal names keep the order the server sent: s1 leads the apples, s0 leads the Zebras at
        // index 20, and s59 closes the blanks.
        const QStringList shown = ids(*s);
        QCOMPARE(shown.first(), "s1"); // apple
        QCOMPARE(shown.at(20), "s0");  // Zebra after every apple
        QCOMPARE(shown.last(), "s59"); // blank names last
        s->scrolled(0);
        QVERIFY(eventsDrained());
        QCOMPARE(lists(t).size(), 2);

        s->setSort("product"); // again: the direction turns
        QTRY_VERIFY(!s->loading() && lists(t).size() == 3);
        QCOMPARE(lists(t).last().queryValue("dir"), "desc");
        // Turning the direction reverses the groups but not the sales within a group, so the first
        // row is s2 and not s59.
        QCOMPARE(ids(*s).first(), "s2"); // blank names first when descending
        // A newly chosen column starts in a direction of its own: total begins descending, while
        // product and counterparty begin ascending. Leaving the product sort also brings back
        // pages of 50.
        s->setSort("total");
        QTRY_VERIFY(!s->loading() && lists(t).size() == 4);
        QCOMPARE(queryOf(lists(t).last()), "take=50&skip=0&sort=total&dir=desc");
        s->setSort("counterparty");
        QTRY_VERIFY(!s->loading() && lists(t).size() == 5);
        QCOMPARE(lists(t).last().queryValue("dir"), "asc");
    }

    void searchWaitsAndTrims()
    {
        TestContext t;
        serve(t, [](const RecordedRequest &) { return page(1, 3); });
        auto s = opened(t);
        QVERIFY(s);
        // Two searches in quick succession lead to one request, for the later text. The count of 2
        // below is the opening load plus that one.
        s->search(" a");
        s->search("  abc ");
        QTRY_COMPARE(lists(t).size(), 2);
        QCOMPARE(lists(t).last().queryValue("q"), "abc");
        QTRY_VERIFY(s->hasSummary());
        QCOMPARE(summaries(t).size(), 1);
        // The summary request repeats the filter but has no skip, sort or direction, as these do
        // not affect the sums.
        QCOMPARE(queryOf(summaries(t).first()), "q=abc&take=1");
        QCOMPARE(s->summaryDebt(), "Qarz: 20" + nb + "000 so'm");

        // Without a filter the summary goes away, the list is asked for again without q, and no
        // further summary request is sent.
        s->clearSearch();
        QTRY_VERIFY(!s->hasSummary());
        QCOMPARE(lists(t).size(), 3);
        QVERIFY(lists(t).last().queryValue("q").isEmpty());
        QCOMPARE(summaries(t).size(), 1);
    }

    // An older answer that arrives last is not shown.
    void onlyTheLatestAnswerShows()
    {
        // The reply for "old" holds s100 and s101 and comes 600 ms late; other replies hold s1 and
        // s2 and come at once. So the answer to the earlier search arrives after the answer to the
        // later one.
        TestContext t;
        t.server.on("GET", "/api/retail-points", FakeReply::json(obj(R"({"data":[]})")));
        t.server.on("GET", "/api/retail-sales", [](const RecordedRequest &r) {
            const bool old = r.queryValue("q") == "old";
            FakeReply reply = FakeReply::json(QJsonObject{{"data", page(old ? 100 : 1, 2)}});
            reply.delayMs = old ? 600 : 0;
            return reply;
        });
        auto s = opened(t);
        QVERIFY(s);
        s->search("old");
        // The first search must really have been sent before the second begins; otherwise the
        // pause after typing would merge the two and no late answer would exist.
        QTRY_COMPARE(lists(t).size(), 2);
        s->search("new");
        QTRY_COMPARE(lists(t).size(), 3);
        // Waits until the delayed reply has come in as well. Checking the rows sooner would pass
        // without testing anything.
        QTRY_VERIFY(networkIdle(t));
        QCOMPARE(ids(*s), (QStringList{"s1", "s2"}));
    }

    // Picking a range takes three dialogs in a row: the dates, the start time and the end time.
    // The test plays the user by popping each route, with a result or without one.
    void rangeFromThePickers()
    {
        TestContext t;
        serve(t, [](const RecordedRequest &) { return page(1, 3); });
        auto s = opened(t);
        QVERIFY(s);
        // The task runs up to its first dialog as soon as it is called, so the route can be
        // checked before anything is awaited. It is kept in a variable and awaited once the last
        // dialog has closed.
        auto picking = s->pickRangeTask();
        Navigator &navigator = t->get<Navigator>();
        QCOMPARE(topFile(t), "DateRangePickerDialog.qml");
        QCOMPARE(navigator.routes().last().properties.value("title").toString(), "Sana oralig'ini tanlang");
        navigator.pop(QVariantMap{{"start", QDateTime(QDate(2024, 5, 1), QTime(0, 0))},
                                  {"end", QDateTime(QDate(2024, 5, 31), QTime(0, 0))}});
        QTRY_COMPARE(topFile(t), "TimePicker.qml");
        QCOMPARE(navigator.routes().last().properties.value("helpText").toString(), "Boshlanish vaqti");
        // Closing a time picker without a result does not cancel the range. The suggested time is
        // used: 00:00 for the start and 23:59 for the end.
        navigator.pop();
        QTRY_COMPARE(navigator.routes().last().properties.value("helpText").toString(), "Tugash vaqti");
        QCOMPARE(navigator.routes().last().properties.value("hour").toInt(), 23);
        QCOMPARE(navigator.routes().last().properties.value("minute").toInt(), 59);
        navigator.pop();
        await(std::move(picking));
        QVERIFY(s->rangeSet());
        QCOMPARE(s->rangeText(), "01.05.2024 00:00 — 31.05.2024 23:59");
        QTRY_VERIFY(!s->loading() && s->hasSummary());
        // This run's zone is UTC+5.
        QVERIFY(lists(t).last().queryValue("from").startsWith("2024-04-30T19:00:00"));
        // The end is sent with 59 seconds, so sales within the last minute count too: 31 May
        // 23:59:59 local time is 18:59:59 UTC.
        QVERIFY(lists(t).last().queryValue("to").startsWith("2024-05-31T18:59:59"));
        QCOMPARE(summaries(t).last().queryValue("from"), lists(t).last().queryValue("from"));

        // Opening again suggests the range and its times; a dismissed picker changes nothing.
        auto again = s->pickRangeTask();
        QCOMPARE(navigator.routes().last().properties.value("startDay").toDateTime().date(),
                 QDate(2024, 5, 1));
        // This closes the date picker without a result, which ends the whole task: no time picker
        // follows and the range stays.
        navigator.pop();
        await(std::move(again));
        QCOMPARE(s->rangeText(), "01.05.2024 00:00 — 31.05.2024 23:59");

        s->clearRange();
        QTRY_VERIFY(!s->loading() && !s->hasSummary());
        QVERIFY(!s->rangeSet());
        QVERIFY(lists(t).last().queryValue("from").isEmpty());
    }

    void pointChips()
    {
        TestContext t;
        serve(t, [](const RecordedRequest &) { return page(1, 3); });
        // Replaces the empty reply that serve() registered, and must come before opened(), which
        // loads the points.
        t.server.on("GET", "/api/retail-points",
                    FakeReply::json(obj(R"({"data":[{"id":"P1","name":"Chilonzor","warehouseId":"W1"},
                                                     {"id":"P2","name":"Yunusobod","warehouseId":"W2"}]})")));
        auto s = opened(t);
        QVERIFY(s);
        QTRY_COMPARE(s->points().size(), 2);
        QCOMPARE(s->points().at(1).toMap().value("name").toString(), "Yunusobod");
        QCOMPARE(s->pointFilter(), "");
        s->choosePoint("P2");
        QTRY_VERIFY(!s->loading() && s->hasSummary());
        QCOMPARE(lists(t).last().queryValue("retailPointId"), "P2");
        QCOMPARE(summaries(t).last().queryValue("retailPointId"), "P2");
        // An empty id means all points: the parameter is dropped from the request and the summary
        // goes away with the filter.
        s->choosePoint("");
        QTRY_VERIFY(!s->loading() && !s->hasSummary());
        QVERIFY(lists(t).last().queryValue("retailPointId").isEmpty());
    }

    void failedLoadsShowNothing()
    {
        TestContext t;
        // The two failures differ in kind: a 200 whose body is not valid JSON, and a bare 500.
        // Both must still end the loading, or opened() would time out.
        t.server.on("GET", "/api/retail-sales", FakeReply::text(200, "{oops"));
        t.server.on("GET", "/api/retail-points", FakeReply::empty(500));
        auto s = opened(t);
        QVERIFY(s);
        QCOMPARE(s->saleRows().count(), 0);
        QVERIFY(s->hasMore() == false);
        // Not an empty answer: the error view, not "Chek topilmadi".
        QCOMPARE(s->status(), QString("failed"));
        QCOMPARE(s->error(), ScreenState::kLoadFailedText);
        s->search("x");
        // The list is asked again; no summary is asked for a list that did not come.
        QTRY_COMPARE(t.server.requestsTo("GET", "/api/retail-sales").size(), 2);
        // The count above includes summary requests, and going idle gives a stray one time to
        // appear before the final checks.
        QTRY_VERIFY(networkIdle(t));
        QVERIFY(!s->hasSummary());
        QVERIFY(s->points().isEmpty());
    }

    // The page: a refresh that fails keeps the rows on show and says so in
    // the snack bar; a page that fails to come keeps them too.
    void failedRefreshKeepsTheRows()
    {
        TestContext t;
        // A reply is always a full page of 50, so hasMore() stays true and scrolling to the end
        // later does send a request.
        serve(t, [](const RecordedRequest &r) { return page(r.queryValue("skip").toInt() + 1, 50); });
        QmlHarness qml;
        QVERIFY(qml.load("import Dorvexa.Sales\nSalesHistoryScreen {}"));
        auto *state = qml.root->property("screenState").value<SalesHistoryScreenState *>();
        QVERIFY(state);
        QTRY_VERIFY(!state->loading() && state->pointsLoaded());
        QTRY_VERIFY(findItem(&qml.window, "salesList"));
        QCOMPARE(state->saleRows().count(), 50);

        // From here on the list endpoint fails, while the rows already loaded are still in the
        // model.
        t.server.on("GET", "/api/retail-sales", FakeReply::json(500, QJsonObject{}));
        state->reload();
        QTRY_VERIFY(!state->loading());
        QCOMPARE(lastSnack(t->get<Snackbar>()), ScreenState::kRefreshFailedText);
        QCOMPARE(state->saleRows().count(), 50);
        QCOMPARE(state->saleRows().at(0).id, QString("s1"));
        // The QML items follow the state within a frame, so the views are looked up after one has
        // passed.
        QVERIFY(nextFrame(&qml.window));
        QVERIFY(findItem(&qml.window, "salesList"));
        QVERIFY(!findItem(&qml.window, "stateError"));
        QVERIFY(!findItem(&qml.window, "stateEmpty"));

        // The failed refresh has already left a snack, so the next page's failure is seen as
        // exactly one more in the history.
        const int said = t->get<Snackbar>().history().size();
        state->scrolled(0);
        QTRY_COMPARE(t->get<Snackbar>().history().size(), said + 1);
        QTRY_VERIFY(!state->loadingMore());
        QCOMPARE(state->saleRows().count(), 50);

        // Another filter failing is no refresh: its rows would pass for the answer.
        state->setSort(QStringLiteral("total"));
        QTRY_VERIFY(!state->loading());
        QCOMPARE(state->status(), QString("failed"));
        QCOMPARE(state->saleRows().count(), 0);
        QVERIFY(nextFrame(&qml.window));
        QVERIFY(findItem(&qml.window, "stateError"));
        QTRY_VERIFY(networkIdle(t));
        // Checked last, so that it covers binding warnings from the whole run, including the
        // change to the error view.
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

} // namespace test_sales_history

using test_sales_history::TestSalesHistory;
// The moc include has to follow the class, since a Q_OBJECT class defined in a .cpp file needs its
// generated code in the same unit.
QTEST_MAIN(TestSalesHistory)
#include "test_sales_history.moc"

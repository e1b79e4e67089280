/*
 * Exercises ReceivingListScreenState and its row type ReceivingListRow against a scripted server,
 * with no real network or user. A test registers replies, creates the state, loads or searches,
 * then compares the shown rows, the status and the number of list requests. Actions that open a
 * page are started as tasks and left suspended; the test answers or pops the page through the
 * Navigator, and only then awaits the task. Replies registered later for the same path take over,
 * which is how a test changes the data or makes the next load fail.
 */
#include "catalogue/catalogue_routes.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "core/snackbar.h"
#include "features/receiving/receiving_list_screen_state.h"
#include "scripted_image_picker.h"
#include "snack_history.h"
#include "test_context.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace test_receiving_list {
namespace {

// Malformed JSON gives an empty object here, not an error, so a typo in a literal shows up as
// missing fields.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Wraps the array in the "data" envelope of the list answer. Calling it again changes what the
// next load gets, while rows already loaded stay until then.
void serveList(TestContext &t, const char *data)
{
    t.server.on("GET", "/api/receivings",
                FakeReply::json(QJsonObject{{"data", QJsonDocument::fromJson(data).array()}}));
}

// The numbers of the rows on show, in order, so one comparison covers the filters and the sort
// together.
QStringList titles(const ReceivingListScreenState &s)
{
    QStringList out;
    for (const ReceivingListRow &r : s.shownRows())
        out << r.number;
    return out;
}

} // namespace

// The receivings list against the fake back office: the row texts, the
// server search behind its pause, the view's filters and sort, and when
// the pages it opens make it load again.
class ReceivingListTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before the other functions and skips them if it fails. It only checks the
    // offset, 18000 seconds, and does not set it; the 14:07:09 expected in rowTexts depends on it.
    void initTestCase()
    {
        // The dates are read in this computer's zone, which the test sets to UTC+5.
        QCOMPARE(QDateTime::currentDateTime().offsetFromUtc(), 5 * 3600);
    }

    void rowTexts_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("payLabel");
        QTest::addColumn<QString>("subtitle");
        // Paid equals total here as well, yet 0 of 0 is labelled unpaid, not paid in full.
        QTest::newRow("nothing owed, nothing paid") << R"({"total":0,"paid":0})"
                                                    << "0 so'm"
                                                    << "To'lanmagan"
                                                    << " · 0 ta";
        QTest::newRow("paid in full") << R"({"total":100,"paid":100})"
                                      << "100 so'm"
                                      << "To'langan"
                                      << " · 0 ta";
        QTest::newRow("overpaid") << R"({"total":100,"paid":150})"
                                  << "100 so'm"
                                  << "To'langan"
                                  << " · 0 ta";
        QTest::newRow("part paid") << R"({"total":100,"paid":40})"
                                   << "100 so'm"
                                   << "Qisman"
                                   << " · 0 ta";
        // Some money against a total of 0 is a part payment, although paid is more than the total.
        QTest::newRow("paid without a total") << R"({"total":0,"paid":10})"
                                              << "0 so'm"
                                              << "Qisman"
                                              << " · 0 ta";
        // Totals arrive in so'm and are divided by the rate: 500 / 4 = 125, shown without
        // decimals.
        QTest::newRow("dollars, whole") << R"({"total":500,"currency":"USD","rate":4})"
                                        << "125 USD"
                                        << "To'lanmagan"
                                        << " · 0 ta";
        // 502 / 4 = 125.5, and an amount that is not whole gets two decimals.
        QTest::newRow("dollars, cents") << R"({"total":502,"currency":"USD","rate":4})"
                                        << "125.50 USD"
                                        << "To'lanmagan"
                                        << " · 0 ta";
        // 51.984 / 4 = 12.996 rounds to 13.00 and keeps its decimals, unlike the exact 125 above.
        QTest::newRow("dollars, rounded up") << R"({"total":51.984,"currency":"USD","rate":4})"
                                             << "13.00 USD"
                                             << "To'lanmagan"
                                             << " · 0 ta";
        // At rate 1 the amount is neither divided nor labelled USD; it reads as so'm.
        QTest::newRow("dollars at rate 1") << R"({"total":500,"currency":"USD","rate":1})"
                                           << "500 so'm"
                                           << "To'lanmagan"
                                           << " · 0 ta";
        // The half rounds up to 1 234 568, and 09:07:09 UTC becomes 14:07:09 at UTC+5. The other
        // rows have no date or warehouse, so their subtitle begins with the separator.
        QTest::newRow("grouped so'm, dated, full subtitle")
            << R"({"total":1234567.5,"date":"2026-03-05T09:07:09Z","warehouse":{"name":"Markaziy"},)"
               R"("_count":{"items":7}})"
            << "1 234 568 so'm"
            << "To'lanmagan"
            << "05.03.2026 14:07:09 · Markaziy · 7 ta";
    }
    void rowTexts()
    {
        QFETCH(QString, row);
        QFETCH(QString, amount);
        QFETCH(QString, payLabel);
        QFETCH(QString, subtitle);
        QJsonObject json = QJsonDocument::fromJson(row.toUtf8()).object();
        // Added here so the table rows can leave the id out.
        json.insert("id", "r1");
        const std::optional<ReceivingBrief> brief = ReceivingBrief::fromJson(json);
        QVERIFY(brief);
        const ReceivingListRow r = ReceivingListRow::of(*brief);
        QCOMPARE(r.amountText, amount);
        QCOMPARE(r.payLabel, payLabel);
        QCOMPARE(r.subtitle, subtitle);
        // No row in the table gives a number or a counterparty, so the title is the dash in all of
        // them.
        QCOMPARE(r.title, "—");
    }

    // Two keys within the pause make one request with both; blanks alone
    // send no "search"; only the latest load's answer fills the list.
    void searchWaitsAndTheLatestAnswerWins()
    {
        TestContext t;
        int calls = 0;
        // The reply's number tells which request it answers: 1 for a load without a search, 2 for
        // one with it.
        t.server.on("GET", "/api/receivings", [&calls](const RecordedRequest &r) {
            ++calls;
            // The first load answers last.
            FakeReply reply = FakeReply::json(QJsonObject{
                {"data", QJsonArray{QJsonObject{{"id", "x"},
                                                {"number", r.queryValue("search").isEmpty() ? 1 : 2}}}}});
            // Long enough for the second request to be sent and answered while the first is still
            // open.
            if (calls == 1)
                reply.delayMs = 1500;
            return reply;
        });
        ReceivingListScreenState s(t.ctx());
        s.start();
        s.setSearch("a");
        s.setSearch("ab");
        // Nothing has been sent for the text yet; the pause is still running.
        QVERIFY(s.searchPending());
        // Two in all: the load from start() and a single one for both keys.
        QTRY_COMPARE(t.server.count("GET", "/api/receivings"), 2);
        QCOMPARE(t.server.requestsTo("GET", "/api/receivings").at(1).queryValue("search"), "ab");
        // The late answer must have arrived before the rows are compared, or the check would pass
        // without testing that it is dropped.
        QTRY_VERIFY(networkIdle(t));
        QCOMPARE(titles(s), QStringList{"2"}); // the slow first answer came later and was dropped
        s.setSearch("   ");
        QTRY_COMPARE(t.server.count("GET", "/api/receivings"), 3);
        const RecordedRequest blank = t.server.requestsTo("GET", "/api/receivings").at(2);
        // The whole query is empty, so a blank search sends no parameter at all, not an empty one.
        QVERIFY(blank.query.isEmpty());
        // Counted once more after the network has settled, to catch a request sent late.
        settleNetwork(t);
        QCOMPARE(t.server.count("GET", "/api/receivings"), 3);
    }

    // Sorting, filters and the reset button.
    void viewFiltersAndReset()
    {
        TestContext t;
        // Row b has no date and row d an unreadable one; row d also has no supplier. Paid against
        // total makes b paid in full, c part paid and the other two unpaid.
        serveList(t, R"([
            {"id":"a","number":1,"date":"2026-03-01T10:00:00Z","counterparty":{"name":"beta"},"total":10},
            {"id":"b","number":2,"counterparty":{"name":"Alfa"},"total":30,"paid":30},
            {"id":"c","number":3,"date":"2026-03-03T10:00:00Z","counterparty":{"name":"Alfa"},"total":20,"paid":5},
            {"id":"d","number":4,"date":"nonsense","total":5}])");
        ReceivingListScreenState s(t.ctx());
        QVERIFY(!s.canReset());
        await(s.load());
        QCOMPARE(s.status(), "ready");
        // Rows without a readable date come last, latest first.
        QCOMPARE(titles(s), (QStringList{"3", "1", "2", "4"}));
        QCOMPARE(s.countText(), "4 ta");
        // The first entry stands for all suppliers. Alfa occurs twice but is listed once, and the
        // row without a supplier adds no entry.
        QCOMPARE(s.supplierChoices(), (QStringList{"Barcha yetkazuvchi", "Alfa", "beta"}));
        s.setAscending(true);
        QVERIFY(s.canReset());
        // Undated rows now come first, still as 2, 4. This is not the descending list reversed,
        // which would give 4, 2: rows that compare equal keep the order they were served in.
        QCOMPARE(titles(s), (QStringList{"2", "4", "1", "3"}));
        // The totals are 5, 10, 20 and 30 for rows 4, 1, 3 and 2; the ascending order chosen
        // before still holds.
        s.setSortField("total");
        QCOMPARE(titles(s), (QStringList{"4", "1", "3", "2"}));
        s.setSupplier("Alfa");
        QCOMPARE(titles(s), (QStringList{"3", "2"}));
        // Both filters apply together: of Alfa's two rows only number 3, with 5 paid of 20, is
        // part paid.
        s.setPayFilter("PARTIAL");
        QCOMPARE(titles(s), QStringList{"3"});
        // The count follows the rows on show, not the rows loaded.
        QCOMPARE(s.countText(), "1 ta");

        // A new search where the chosen supplier no longer occurs: nothing found.
        serveList(t, R"([{"id":"e","number":9,"counterparty":{"name":"Gamma"}}])");
        await(s.load());
        // A row was loaded, but the kept supplier filter hides it, and "empty" refers to what is
        // shown.
        QCOMPARE(s.status(), "empty");
        QCOMPARE(s.supplier(), "Alfa");

        s.reset();
        QVERIFY(!s.canReset());
        QCOMPARE(s.payFilter(), "ALL");
        // A load may be running after the reset, so the rows are read only once none is.
        QTRY_VERIFY(!s.loading());
        // Row 9 was hidden by the supplier filter alone; clearing the filter brings it into view.
        QCOMPARE(titles(s), QStringList{"9"});
        settleNetwork(t);
    }

    // A failed load of the search on show keeps its rows and says so; one of
    // another search is the error with "Qayta urinish", never an empty list.
    void failedLoad_data()
    {
        // The value of "how" names an action or, in the two search rows, is itself the text typed
        // next.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("refresh") << "refresh"
                                 << "ready" << QStringList{"7"};
        QTest::newRow("editor closed") << "editor"
                                       << "ready" << QStringList{"7"};
        // " a " is the same search as the loaded "a" once trimmed, so its failure counts as a
        // failed refresh and the rows stay.
        QTest::newRow("blanks around the same search") << " a "
                                                       << "ready" << QStringList{"7"};
        QTest::newRow("another search") << "b"
                                        << "failed" << QStringList{};
        // The search is typed but no load has succeeded, so there are no rows to keep.
        QTest::newRow("nothing loaded yet") << "first"
                                            << "failed" << QStringList{};
    }
    void failedLoad()
    {
        QFETCH(QString, how);
        TestContext t;
        serveList(t, R"([{"id":"r7","number":7}])");
        ReceivingListScreenState s(t.ctx());
        s.setSearch("a");
        // Gives the screen rows that belong to search "a"; the "first" case skips it to fail with
        // nothing on show.
        if (how != "first")
            await(s.load());
        QCOMPARE(titles(s), how == "first" ? QStringList{} : QStringList{"7"});
        // Taken after the successful load, so the wait below is for the failing request alone.
        const int before = t.server.count("GET", "/api/receivings");
        t.server.on("GET", "/api/receivings", FakeReply::json(500, QJsonObject{}));
        if (how == "refresh" || how == "first") {
            s.reload();
        } else if (how == "editor") {
            auto task = s.openCreateTask();
            // An invalid QVariant is the editor closing with nothing saved; the list loads again
            // even so.
            QVERIFY(answer(t, Routes::url(Routes::Receiving), QVariant()));
            await(std::move(task));
        } else {
            s.setSearch(how);
        }
        QTRY_COMPARE(t.server.count("GET", "/api/receivings"), before + 1);
        QTRY_VERIFY(!s.loading());
        QTEST(s.status(), "status");
        QTEST(titles(s), "rows");
        // Rows kept from before leave the status at "ready", so the snack is the only sign of the
        // failure. Without such rows the state must not claim that nothing was found.
        if (s.status() == "ready")
            QCOMPARE(lastSnack(t->get<Snackbar>()), ScreenState::kRefreshFailedText);
        else
            QVERIFY(!s.empty());
        settleNetwork(t);
    }

    // Which returns reload the list, and what the labels get.
    void opensAndReloads_data()
    {
        // The expected loads include the first one made by the test: 2 means the action reloaded
        // the list, 1 that it did not. The editor reloads whatever it returns, the scan page only
        // after something was created, the label page not at all.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QVariant>("pageResult");
        QTest::addColumn<int>("loads");
        QTest::newRow("create, nothing saved") << "create" << QVariant() << 2;
        QTest::newRow("edit, nothing saved") << "edit" << QVariant() << 2;
        QTest::newRow("menu edit, saved") << "menu edit" << QVariant(true) << 2;
        QTest::newRow("scan, created") << "scan" << QVariant(true) << 2;
        QTest::newRow("scan, left") << "scan" << QVariant() << 1;
        QTest::newRow("labels") << "menu label" << QVariant() << 1;
    }
    void opensAndReloads()
    {
        QFETCH(QString, action);
        QFETCH(QVariant, pageResult);
        QFETCH(int, loads);
        TestContext t;
        serveList(t, R"([{"id":"r7","number":7}])");
        // Read when a receiving is opened for editing or for labels. The second line has no
        // product, to show the name that stands in for it.
        t.server.on("GET", "/api/receivings/r7", FakeReply::json(obj(R"({"data":{"id":"r7","items":[
                        {"productId":"p1","quantity":2.5,"product":{"name":"Choy"}},
                        {"productId":"p2","quantity":0.4}]}})")));
        auto picker = std::make_unique<ScriptedImagePicker>(t.ctx());
        // Taken before the move, since picker is null afterwards, while the object it pointed to
        // stays where it is.
        ScriptedImagePicker &pictures = *picker;
        t->provide<ImagePicker>(std::move(picker));
        // Two real image files for the gallery choice; they are saved as PNG, which matters for
        // the check on the paths below.
        for (int i = 0; i < 2; ++i) {
            QImage page(40, 30, QImage::Format_RGB32);
            page.fill(Qt::white);
            const QString path = t.dir.path() + QStringLiteral("/page%1.png").arg(i);
            QVERIFY(page.save(path));
            pictures.files << path;
        }
        ReceivingListScreenState s(t.ctx());
        await(s.load());
        auto &nav = t->get<Navigator>();
        QUrl page;
        // Holds the running action. It cannot be awaited before its page is popped, because it
        // waits for that page's result.
        QCoro::Task<> task;
        if (action == "create") {
            task = s.openCreateTask();
            page = Routes::url(Routes::Receiving);
        } else if (action == "edit") {
            task = s.openEditTask("r7");
            page = Routes::url(Routes::Receiving);
        } else if (action.startsWith("menu")) {
            task = s.rowMenuTask("r7");
            // The row menu is a page of its own and returns the id of the chosen entry; the
            // action's real page opens after it.
            QVERIFY(answer(t, ReceivingListScreenState::rowMenuUrl(),
                           action.endsWith("edit") ? QStringLiteral("edit") : QStringLiteral("label")));
            page = action.endsWith("edit") ? Routes::url(Routes::Receiving) : Routes::url(Routes::LabelPrint);
        } else {
            task = s.scanTask();
            QVERIFY(answer(t, ReceivingListScreenState::scanSheetUrl(), QStringLiteral("gallery")));
            page = Routes::url(Routes::ScanReceiving);
        }
        // The start page is at depth 1, so a greater depth with the expected url on top means the
        // action got as far as its page.
        QTRY_VERIFY(nav.depth() > 1 && nav.routes().last().url == page);
        const QVariantMap args = nav.routes().last().properties;
        if (page == Routes::url(Routes::LabelPrint)) {
            const QVariantList rows = args.value("rows").toList();
            QCOMPARE(rows.size(), 2);
            // Quantities become whole label counts by rounding: 2.5 gives 3, and 0.4 gives 0,
            // which still keeps its row.
            QCOMPARE(LabelSourceItem::fromVariant(rows.at(0)).quantity, 3);
            QCOMPARE(LabelSourceItem::fromVariant(rows.at(0)).name, "Choy");
            QCOMPARE(LabelSourceItem::fromVariant(rows.at(1)).quantity, 0);
            QCOMPARE(LabelSourceItem::fromVariant(rows.at(1)).name, "—");
        } else if (page == Routes::url(Routes::ScanReceiving)) {
            const QStringList paths = args.value("imagePaths").toStringList();
            QCOMPARE(paths.size(), 2);
            // The picked files were PNG, so the scan page is handed converted copies and not the
            // originals.
            QVERIFY(paths.at(0).endsWith(".jpg"));
        } else if (action != "create") {
            // The editor gets the document read from the server, not the list's short row. The
            // create case is left out because it has no document to compare.
            QCOMPARE(args.value("initial").value<GoodsDocument>().id, "r7");
        }
        // Popping hands the result to the suspended action, which can then finish and decide
        // whether to reload.
        nav.pop(pageResult);
        await(std::move(task));
        settleNetwork(t);
        // Compared after the network has settled, so that an unwanted reload still on its way
        // would be counted as well.
        QCOMPARE(t.server.count("GET", "/api/receivings"), loads);
    }

    // A receiving that cannot be read, or has no lines, opens nothing.
    void unreadableOrEmptyReceiving_data()
    {
        // An empty "reply" makes the server answer 404.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("labels");
        QTest::addColumn<QString>("snack");
        QTest::newRow("labels, no lines") << R"({"data":{"id":"r7"}})" << true << "Kirimda mahsulot yo'q";
        QTest::newRow("labels, failed read") << "" << true << "Kirim yuklanmadi";
        QTest::newRow("edit, failed read") << "" << false << "Kirim yuklanmadi";
    }
    void unreadableOrEmptyReceiving()
    {
        QFETCH(QString, reply);
        QFETCH(bool, labels);
        QFETCH(QString, snack);
        TestContext t;
        // The 404 carries an error text of its own, but the expected snack is the screen's general
        // "Kirim yuklanmadi".
        t.server.on("GET", "/api/receivings/r7",
                    reply.isEmpty() ? FakeReply::json(404, QJsonObject{{"error", "Yo'q"}})
                                    : FakeReply::json(QJsonDocument::fromJson(reply.toUtf8()).object()));
        ReceivingListScreenState s(t.ctx());
        // Awaited directly, with no page to answer, because neither action should get as far as
        // opening one.
        await(labels ? s.openLabelsTask("r7") : s.openEditTask("r7"));
        QCOMPARE(lastSnack(t->get<Snackbar>()), snack);
        QCOMPARE(t->get<Navigator>().depth(), 1);
        // No list was loaded before, so 0 shows that a failed open does not start a load either.
        QCOMPARE(t.server.count("GET", "/api/receivings"), 0);
    }
};

} // namespace test_receiving_list

using test_receiving_list::ReceivingListTest;
QTEST_MAIN(ReceivingListTest)
#include "test_receiving_list.moc"

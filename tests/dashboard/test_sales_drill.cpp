/*
 * Checks the list of retail sales for a period: the request it sends, the texts of a row, sorting,
 * searching, failures and the QML page. prepare() fixes the clock, stores a user when a role is
 * given, and waits for the session; then the replies are installed and opened() starts the screen
 * state and waits for the sales. The session has to be ready first because the role decides the
 * seller filter of the first request. Row texts and sorting are tested on Sale values read
 * straight from JSON, without a server.
 */
#include "core/date_range.h"
#include "core/navigator.h"
#include "core/snackbar.h"
#include "features/dashboard/sales_drill_screen_state.h"
#include "features/sales/sale_actions.h"
#include "qml_harness.h"
#include "session/auth_controller.h"
#include "shell_fixture.h"
#include "snack_history.h"
#include "test_context.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace test_sales_drill {
namespace {

const QString kPath = QStringLiteral("/api/retail-sales");

QDateTime local(int y, int m, int d, int h = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0));
}

// Built before main() runs, in the zone the process starts with; initTestCase() checks that zone's
// offset.
const QDateTime kNow = local(2024, 6, 3, 12);
// Both ends belong to the range, so sales of 31 May count.
const DateRange kMay = DateRange::custom(QDate(2024, 5, 1), QDate(2024, 5, 31));

// Text that does not parse gives an empty object and no failure, so a slip in a literal shows up
// only in the checks that follow.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Paid in full unless a test changes it, so a debt appears only where a test asks for one.
QJsonObject sale(const QString &id, double number, double total, const QString &date = "2024-05-05T09:07:09Z")
{
    return QJsonObject{{"id", id}, {"number", number}, {"total", total}, {"paid", total}, {"date", date}};
}

void serveSales(TestContext &t, const QJsonArray &sales)
{
    t.server.on("GET", kPath, FakeReply::json(QJsonObject{{"data", sales}}));
}

void serveUsers(TestContext &t, const QJsonArray &users)
{
    t.server.on("GET", "/api/users", FakeReply::json(QJsonObject{{"data", users}}));
}

// Signed in with `role` (none: nobody), the clock at kNow.
void prepare(TestContext &t, const QString &role)
{
    t.clock = std::make_shared<FixedClock>(kNow);
    if (!role.isEmpty())
        shell::storeSignedIn(t, shell::userJson("u1", role));
    t.restart();
    // The first request takes its seller from the role, so a screen must not be opened while the
    // session is still loading.
    QVERIFY(QTest::qWaitFor([&] { return !t->get<AuthController>().state().loading; }));
}

std::unique_ptr<SalesDrillScreenState> opened(TestContext &t, const DateRange &range = kMay)
{
    auto s = std::make_unique<SalesDrillScreenState>(t.ctx());
    // Set before start(), so that the first request already goes out for this range and no second
    // one is needed.
    s->setInitialRange(QVariant::fromValue(range));
    s->start();
    // QVERIFY returns without a value and so cannot be used in a function that returns one. A
    // timeout is only logged here, and the checks of the calling test have to catch it.
    if (!QTest::qWaitFor([&] { return !s->loading(); }, kTryTimeoutMs))
        qWarning("the sales did not load");
    return s;
}

// The sale numbers in the order they are listed, so one comparison covers both which rows are
// present and how they are sorted.
QStringList numbers(const SalesDrillScreenState &s)
{
    QStringList out;
    for (const SalesDrillRow &r : s.saleRows().items())
        out << r.numberText;
    return out;
}

// The tests dereference the result without looking, so the JSON passed in has to make a Sale. It
// need not be complete: the rows of row_data() have neither id nor number.
std::optional<Sale> read(const QJsonObject &json)
{
    return Sale::fromJson(json);
}

} // namespace

class SalesDrillTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected UTC times in the requests rest on a local zone three hours ahead of UTC.
    void initTestCase() { QCOMPARE(kNow.offsetFromUtc(), 3 * 3600); }

    // The role picks the first seller key; the period goes out in UTC, the end exclusive.
    void firstRequest_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("sellerId"); // "-": none sent
        QTest::addColumn<QString>("key");
        // An owner or admin starts with all sellers, for which no sellerId is sent. The others
        // start with their own sales, and what goes out is the word "me", not a user's id.
        QTest::newRow("owner") << "OWNER"
                               << "-"
                               << "all";
        QTest::newRow("admin") << "ADMIN"
                               << "-"
                               << "all";
        QTest::newRow("cashier") << "CASHIER"
                                 << "me"
                                 << "me";
        // Without a signed-in user the filter is the narrow one, as for a cashier.
        QTest::newRow("nobody") << ""
                                << "me"
                                << "me";
    }
    void firstRequest()
    {
        QFETCH(QString, role);
        QFETCH(QString, sellerId);
        TestContext t;
        prepare(t, role);
        serveUsers(t, {});
        serveSales(t, {});
        auto s = opened(t);
        QTRY_COMPARE(t.server.count("GET", kPath), 1);
        const RecordedRequest r = t.server.requestsTo("GET", kPath).first();
        QCOMPARE(r.queryValue("take"), "2000");
        QCOMPARE(r.queryValue("skip"), "0");
        // Midnight at the start of 1 May is 21:00 UTC on 30 April. The end is midnight after 31
        // May, 21:00 UTC on the 31st, so the last day is covered in full.
        QCOMPARE(r.queryValue("from"), "2024-04-30T21:00:00.000Z");
        QCOMPARE(r.queryValue("to"), "2024-05-31T21:00:00.000Z");
        // Looks for the key itself, so that a sellerId left out, shown as "-", differs from one
        // sent empty.
        bool sent = false;
        for (const auto &[k, v] : r.query)
            sent = sent || k == "sellerId";
        QCOMPARE(sent ? r.queryValue("sellerId") : QString("-"), sellerId);
        QTEST(s->sellerKey(), "key");
    }

    // The drop-down: the two fixed entries, then the users ("—" unnamed); a
    // picked user's id goes out; users are asked again only while none are
    // held, and while they could not be read the drop-down says so.
    void sellers()
    {
        TestContext t;
        prepare(t, "OWNER");
        t.server.on("GET", "/api/users", FakeReply::json(500, QJsonObject{}));
        serveSales(t, {});
        auto s = opened(t);
        QCOMPARE(s->sellers().size(), 2);
        QCOMPARE(s->sellersError(), "Xodimlarni yuklab bo'lmadi");

        // The second user has a number as id and no name: the number becomes the key "8", and the
        // text falls back to a dash.
        serveUsers(t, QJsonArray{obj(R"({"id":"U7","name":"Malika"})"), obj(R"({"id":8})")});
        // Picking a seller loads the sales again, and because the first read of the users failed,
        // it asks for them once more too.
        s->setSeller("U7");
        QTRY_VERIFY(!s->loading());
        // last() is the latest request of any path, so the sales have to be asked for after the
        // users.
        QCOMPARE(t.server.last().queryValue("sellerId"), "U7");
        QStringList texts;
        for (const QVariant &e : s->sellers())
            texts << e.toMap().value("key").toString() + "=" + e.toMap().value("text").toString();
        QCOMPARE(texts, (QStringList{"all=Barcha sotuvchilar", "me=Men (o'zim)", "U7=Malika", "8=—"}));
        QCOMPARE(t.server.count("GET", "/api/users"), 2);
        QCOMPARE(s->sellersError(), "");

        s->setSeller("all");
        QTRY_VERIFY(!s->loading());
        // For all sellers the parameter must be absent altogether, not sent with an empty value or
        // the word "all".
        QVERIFY(!t.server.last().rawPathAndQuery.contains("sellerId"));
        // Still 2: the users are held now, so this change of seller asks only for sales.
        QCOMPARE(t.server.count("GET", "/api/users"), 2);
    }

    void row_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("net");
        QTest::addColumn<bool>("debt");
        QTest::addColumn<bool>("returned");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("items");
        // The net is the total less the discount, 100,000 - 10,000 = 90,000. Only 50,000 of it is
        // paid, so the sale is a debt.
        QTest::newRow("owes part") << obj(R"({"total":100000,"discountAmount":10000,"paid":50000})")
                                   << "90,000 so'm" << true << false << ""
                                   << "";
        // Paid is measured against the net of 90,000 and not the total of 100,000, so nothing is
        // owed.
        QTest::newRow("paid") << obj(R"({"total":100000,"discountAmount":10000,"paid":90000})")
                              << "90,000 so'm" << false << false << ""
                              << "";
        // 1,000 - 5,000 would be negative; the net stops at 0, and with nothing to pay there is no
        // debt even though nothing was paid.
        QTest::newRow("discount above the total")
            << obj(R"({"total":1000,"discountAmount":5000})") << "0 so'm" << false << false << ""
            << "";
        QTest::newRow("no paid: all owed") << obj(R"({"total":1000})") << "1,000 so'm" << true << false << ""
                                           << "";
        QTest::newRow("returned twice")
            << obj(R"({"total":5,"paid":5,"_count":{"retailReturns":2}})") << "5 so'm" << false << true << ""
            << "";
        // The 3 comes from _count, as the sale carries no items. The time is shown five hours
        // ahead of UTC, 09:07:09Z as 14:07:09, while initTestCase() finds the process three hours
        // ahead, so a row's time does not follow the process's zone.
        QTest::newRow("every subtitle part")
            << obj(R"({"total":5,"paid":5,"paymentType":"CASH","_count":{"items":3},"counterparty":{"name":"Ali"},
                       "sellerName":"Malika","date":"2025-03-05T09:07:09Z"})")
            << "5 so'm" << false << false << "Naqd · 3 ta · Ali · Malika · 05.03.2025 14:07:09"
            << "";
        // An unknown payment code is shown as it came, while a date that cannot be read drops out
        // of the subtitle together with its separator.
        QTest::newRow("unknown code, bad date")
            << obj(R"({"paymentType":"PAYME","date":"kecha"})") << "0 so'm" << false << false << "PAYME"
            << "";
        // A quantity of 1 is not written out, and a fraction such as 1.5 is kept. The line without
        // a name still counts, with an empty name, which explains the two spaces before the last
        // ×3.
        QTest::newRow("lines")
            << obj(R"({"items":[{"name":"A","quantity":2},{"name":"B","quantity":1},{"name":"C","quantity":1.5},{"quantity":3}]})")
            << "0 so'm" << false << false << ""
            << "A ×2, B, C ×1.5,  ×3";
    }
    void row()
    {
        QFETCH(QJsonObject, json);
        const SalesDrillRow r = SalesDrillRow::of(*read(json));
        QTEST(r.netText, "net");
        QTEST(r.debt, "debt");
        QTEST(r.returned, "returned");
        QTEST(r.subtitle, "subtitle");
        QTEST(r.itemsSummary, "items");
    }

    void sorting_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonArray>("sales");
        QTest::addColumn<QStringList>("ascending"); // by number
        QJsonArray pays;
        const QStringList codes{"TERMINAL",      "DEBT",  "QR", "CASH", "CARD",
                                "CARD_TRANSFER", "MIXED", "",   "PAYME"};
        for (int i = 0; i < codes.size(); ++i) {
            QJsonObject s = sale("s" + QString::number(i), i + 1, 1);
            // An empty code stands for a sale that has no paymentType key at all.
            if (!codes[i].isEmpty())
                s.insert("paymentType", codes[i]);
            pays << s;
        }
        // Sale numbers are list positions plus one: 8 is the sale without a code, 9 is PAYME.
        // Labels decide the order, not codes: CARD_TRANSFER, 6, comes before CARD, 5, which a sort
        // by code would turn round.
        QTest::newRow("pay: missing and unknown first, then by label")
            << "pay" << pays << QStringList{"8", "9", "7", "6", "5", "4", "3", "2", "1"};
        QJsonArray codesList;
        const QList<QJsonValue> productNumbers{17, 9, "x", QJsonValue::Undefined, "100"};
        for (int i = 0; i < productNumbers.size(); ++i) {
            QJsonObject s = sale("c" + QString::number(i), i + 1, 1);
            QJsonObject product;
            // Undefined leaves the key out, so sale 4 has a product without a number.
            if (!productNumbers[i].isUndefined())
                product.insert("productNumber", productNumbers[i]);
            s.insert("items", QJsonArray{QJsonObject{{"name", "n"}, {"product", product}}});
            codesList << s;
        }
        // The text "x" and the missing number come first, then 9, 17 and 100. The "100" is a
        // string yet counts as a number; compared as text it would come before both 17 and 9.
        QTest::newRow("code: whole numbers, 9 before 17")
            << "code" << codesList << QStringList{"3", "4", "2", "1", "5"};
        QJsonArray byTotal{sale("a", 1, 300), sale("b", 2, 100), sale("c", 3, 200)};
        QTest::newRow("total") << "total" << byTotal << QStringList{"2", "3", "1"};
        QJsonArray byDate{sale("a", 1, 1, "2024-05-03T00:00:00Z"), sale("b", 2, 1, "garbage"),
                          sale("c", 3, 1, "2024-05-01T00:00:00Z")};
        QTest::newRow("date: unparsable as 2000") << "date" << byDate << QStringList{"2", "3", "1"};
        QJsonObject a = sale("a", 1, 1);
        a.insert("sellerName", "ziyod");
        QJsonObject b = sale("b", 2, 1);
        b.insert("sellerName", "Anvar");
        QTest::newRow("seller: lower case, missing first")
            << "seller" << QJsonArray{a, b, sale("c", 3, 1)} << QStringList{"3", "2", "1"};
    }
    void sorting()
    {
        QFETCH(QString, key);
        QFETCH(QJsonArray, sales);
        QFETCH(QStringList, ascending);
        QList<Sale> list;
        for (const QJsonValue &v : sales)
            list << *read(v.toObject());
        salesdrill::sortSales(list, key, true);
        QStringList got;
        for (const Sale &s : list)
            got << s.numberText;
        QCOMPARE(got, ascending);
        // Runs on the list the ascending sort has left behind. Only its head is compared: the sale
        // that was last must now be first.
        salesdrill::sortSales(list, key, false);
        QCOMPARE(list.first().numberText, ascending.last());
    }

    // Search and sort work on what is held: the summary counts and sums only
    // what is listed, and nothing is asked again.
    void searchAndSummary()
    {
        TestContext t;
        prepare(t, "OWNER");
        serveUsers(t, {});
        QJsonObject withLine = sale("a", 5, 1000, "2024-05-02T00:00:00Z");
        withLine.insert("items", QJsonArray{obj(R"({"name":"Non","product":{"article":"AR-12"}})")});
        QJsonObject seller = sale("b", 7, 2000, "2024-05-03T00:00:00Z");
        seller.insert("sellerName", "Ali 12");
        const QJsonArray all{withLine, seller, sale("c", 120, 4000, "2024-05-04T00:00:00Z"),
                             sale("d", 3, 8000, "2024-05-05T00:00:00Z")};
        serveSales(t, all);
        auto s = opened(t);
        // Without a chosen sort the newest sale is first: number 3 is of 5 May and number 5 of 2
        // May.
        QCOMPARE(numbers(*s), (QStringList{"3", "120", "7", "5"}));
        QCOMPARE(s->summaryText(), "4 ta savdo · Jami: 15,000 so'm");
        const int asked = t.server.count("GET", kPath);

        // The spaces around the query are ignored. "12" is found in the number 120, in the seller
        // "Ali 12" of sale 7 and in the article "AR-12" of a line of sale 5; sale 3 has it
        // nowhere. The sum follows: 4,000 + 2,000 + 1,000 = 7,000.
        s->setQuery(" 12 ");
        QCOMPARE(numbers(*s), (QStringList{"120", "7", "5"}));
        QCOMPARE(s->summaryText(), "3 ta savdo · Jami: 7,000 so'm");
        // The query stays in force while the sort changes. Numbers compare by value, as text order
        // would put 120 first.
        s->setSort("number", true);
        QCOMPARE(numbers(*s), (QStringList{"5", "7", "120"}));
        // A query of spaces alone counts as none, so all four sales return.
        s->setQuery("   ");
        QCOMPARE(s->saleRows().count(), 4);
        s->setQuery("yo'q");
        QCOMPARE(s->saleRows().count(), 0);
        QCOMPARE(s->summaryText(), "0 ta savdo · Jami: 0 so'm");
        QCOMPARE(t.server.count("GET", kPath), asked);
    }

    // A failed read shows the error, not "Savdo topilmadi"; a failed refresh
    // keeps the list; an older answer never fills the list of a newer period.
    void failuresAndLatest()
    {
        TestContext t;
        prepare(t, "OWNER");
        serveUsers(t, {});
        t.server.on("GET", kPath, FakeReply::json(400, obj(R"({"error":"take"})")));
        auto s = opened(t);
        QCOMPARE(s->error(), SalesDrillScreenState::kLoadFailedText);
        QVERIFY(!s->shown());
        QCOMPARE(s->summaryText(), QString()); // no count or total of sales not read

        serveSales(t, QJsonArray{sale("a", 1, 1)});
        // The range is the one already set, and setting it still starts a new load, which here
        // clears the error.
        s->setRange(kMay);
        QTRY_VERIFY(!s->loading());
        QVERIFY(s->error().isEmpty());
        t.server.on("GET", kPath, FakeReply::drop());
        s->reload();
        QTRY_VERIFY(!s->loading());
        QCOMPARE(s->saleRows().count(), 1);
        QCOMPARE(lastSnack(t->get<Snackbar>()), SalesDrillScreenState::kRefreshFailedText);

        t.server.on("GET", kPath, [](const RecordedRequest &r) {
            // May starts at 21:00 UTC on 30 April. Its answer carries sale number 1 and comes 400
            // ms late; the answer for today carries number 2 and comes at once, so the number left
            // in the list tells which answer was kept.
            const bool may = r.queryValue("from") == "2024-04-30T21:00:00.000Z";
            FakeReply reply = FakeReply::json(QJsonObject{{"data", QJsonArray{sale("x", may ? 1 : 2, 1)}}});
            if (may)
                reply.delayMs = 400;
            return reply;
        });
        s->setRange(kMay);
        QTRY_COMPARE(t.server.requestsTo("GET", kPath).last().queryValue("from"), "2024-04-30T21:00:00.000Z");
        s->setRange(DateRange::today(kNow));
        // The late answer must have had time to arrive and be handled before the list is read, or
        // its absence would prove nothing.
        QTRY_VERIFY(networkIdle(t));
        QVERIFY(eventsDrained());
        QCOMPARE(numbers(*s), QStringList{"2"});
    }

    // As a cashier of the demo: the page in both looks; a row opens the sale
    // sheet, and a void in it asks for the same list again.
    void pageOpensSalesAndReloadsAfterAVoid()
    {
        TestContext t;
        prepare(t, "CASHIER");
        serveUsers(t, QJsonArray{obj(R"({"id":"U7","name":"Malika"})")});
        QJsonArray list;
        const QStringList names{"Non oq", "Sut 1 l", "Choy ko'k", "Shakar 1 kg", "Guruch"};
        const QStringList codes{"CASH", "CARD", "DEBT", "QR", "MIXED"};
        for (int i = 0; i < 5; ++i) {
            // Sales S0 to S4 have the numbers 101 to 105, totals from 25,000 to 125,000, which add
            // up to 375,000, and dates from 20 to 24 May, so S4 is the newest.
            QJsonObject s = sale("S" + QString::number(i), 101 + i, 25000.0 * (i + 1),
                                 QString("2024-05-2%1T0%2:15:00Z").arg(i).arg(i + 3));
            s.insert("paymentType", codes[i]);
            // Index 2 is the DEBT sale, and with nothing paid it shows as owed. S1 below carries a
            // return, so the page has a row of each kind.
            s.insert("paid", i == 2 ? 0.0 : 25000.0 * (i + 1));
            s.insert("sellerName", "Malika");
            s.insert("_count", QJsonObject{{"items", 2}, {"retailReturns", i == 1 ? 1 : 0}});
            s.insert("items", QJsonArray{QJsonObject{{"name", names[i]}, {"quantity", 2}},
                                         QJsonObject{{"name", names[(i + 1) % 5]}, {"quantity", 1}}});
            list << s;
        }
        // The same list is sent for whatever range is asked, so these May sales appear although
        // the page asks for this month, June.
        serveSales(t, list);
        // S1 needs answers of its own: the single sale for a read, and an ok for the DELETE that
        // the void sends.
        t.server.on("GET", "/api/retail-sales/S1", FakeReply::json(QJsonObject{{"data", list[1]}}));
        t.server.on("DELETE", "/api/retail-sales/S1", FakeReply::json(QJsonObject{{"ok", true}}));

        QmlHarness qml;
        t->attach(&qml.engine);
        screenshotsInBothThemes(qml, "import Dorvexa.Core\nimport Dorvexa.Dashboard",
                                "SalesDrillScreen { anchors.fill: parent; screenTitle: \"Savdolar\";"
                                " range: DateRanges.thisMonth() }",
                                "sales-drill", [](QQuickWindow *w) {
                                    QTRY_VERIFY(findItem(w->contentItem(), "salesList") &&
                                                findItem(w->contentItem(), "salesList")->isVisible());
                                });

        QQuickItem *page =
            qml.load("import Dorvexa.Core\nimport Dorvexa.Dashboard\n"
                     "SalesDrillScreen { screenTitle: \"Savdolar\"; range: DateRanges.thisMonth() }");
        QVERIFY2(page, qml.why());
        QTRY_VERIFY(qml.find("drillSale3"));
        QCOMPARE(qml.find("salesSummary")->property("text").toString(), "5 ta savdo · Jami: 375,000 so'm");
        QVERIFY(qml.find("sellerFilter")->property("displayText").toString() == "Men (o'zim)");
        // Counted only once the list is up, because the screens drawn before may have sent
        // requests of their own. The last request is kept to be compared with the one after the
        // void.
        const int asked = t.server.count("GET", kPath);
        const RecordedRequest first = t.server.requestsTo("GET", kPath).last();
        auto &nav = t->get<Navigator>();
        const int depth = nav.depth();
        // Newest first: S1 is the fourth row.
        QCOMPARE(qml.find("drillSale3")->property("saleId").toString(), "S1");
        qml.click(qml.find("drillSale3"));
        // The depth must have grown as well, so that a route already open before the click cannot
        // pass for the sheet.
        QTRY_VERIFY(nav.depth() > depth && nav.routes().last().url == SaleActions::sheetUrl());
        QCOMPARE(nav.routes().last().properties.value("canEdit").toBool(), true);
        // The sheet receives its actions object through the route's properties. The test takes it
        // from there and calls remove() by name, without going through a button of the sheet.
        QObject *actions = nav.routes().last().properties.value("actions").value<QObject *>();
        QVERIFY(actions);
        QMetaObject::invokeMethod(actions, "remove", Q_ARG(QString, "S1"));
        // The void waits for the confirm dialog, so the list is not asked for again until the
        // dialog is answered with yes.
        QVERIFY(answer(t, Routes::url(Routes::ConfirmDialog), true));
        QTRY_COMPARE(t.server.count("GET", kPath), asked + 1);
        const RecordedRequest again = t.server.requestsTo("GET", kPath).last();
        // Comparing the whole path and query shows that period, seller and paging are all
        // unchanged after the void.
        QCOMPARE(again.rawPathAndQuery, first.rawPathAndQuery);
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), "Chek o'chirildi");
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

} // namespace test_sales_drill

using test_sales_drill::SalesDrillTest;
QTEST_MAIN(SalesDrillTest)
#include "test_sales_drill.moc"

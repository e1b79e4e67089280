/*
 * Tests the global search page and its state object on their own, without the application window.
 * A fake server answers the three reads of a search, Screen loads the page and finds its state,
 * and the tests either type and click or call the state directly, then look at the phase, the
 * rows, the items shown and the routes pushed on the Navigator. Since searches run asynchronously,
 * tests wait for a phase, an item or a request count before comparing. Calling serve() again
 * changes the answers for the next search, so it has to come before that search starts.
 */
#include "core/navigator.h"
#include "core/routes.h"
#include "features/dashboard/global_search_screen_state.h"
#include "features/sales/sale_actions.h"
#include "qml_harness.h"
#include "shell_fixture.h"
#include "test_context.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QtTest>

namespace test_global_search {
namespace {

// The replies carry their rows under "data", which is where the page looks for them.
QJsonObject list(const QJsonArray &data)
{
    return QJsonObject{{"data", data}};
}

// The ids run from cp0 to cp(n-1) and the balances are zero, so these rows show no amount unless a
// test replaces them.
QJsonArray parties(int n)
{
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out << QJsonObject{
            {"id", QString("cp%1").arg(i)}, {"name", QString("Mijoz %1").arg(i)}, {"balance", 0}};
    return out;
}

// Every search answers with these lists; a handler per path records the query.
void serve(TestContext &t, const QJsonArray &products, const QJsonArray &counterparties,
           const QJsonArray &sales, int delayMs = 0)
{
    // The delay is captured by value and set on each reply, so the three reads of a search are
    // held back equally.
    const auto reply = [delayMs](const QJsonArray &data) {
        FakeReply r = FakeReply::json(list(data));
        r.delayMs = delayMs;
        return r;
    };
    t.server.on("GET", "/api/products", reply(products));
    t.server.on("GET", "/api/counterparties", reply(counterparties));
    t.server.on("GET", "/api/retail-sales", reply(sales));
}

// A search reads all three paths, so counting one of them counts the searches.
int searchesSent(const TestContext &t)
{
    return t.server.count("GET", "/api/products");
}

// Holds a reference to the Navigator of the given context, so the context must outlive it and must
// not be restarted while it exists. The page and the state belong to the loaded QML and are not
// deleted here; both stay null if the page fails to load.
struct Screen
{
    explicit Screen(TestContext &t)
        : nav(t->get<Navigator>())
    {
        page = qml.load("import Dorvexa.Dashboard\nGlobalSearchScreen { width: 800; height: 700 }");
        if (page)
            state = page->findChild<GlobalSearchScreenState *>();
    }
    bool shows(const QString &name) const { return qml.shows(name); }
    QmlHarness qml;
    Navigator &nav;
    QQuickItem *page = nullptr;
    GlobalSearchScreenState *state = nullptr;
};

} // namespace

class GlobalSearchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The limit lies between 5 and 6 digits, and only outer blanks are ignored. The row in another
    // script is there because a Unicode digit test such as QChar::isDigit would accept it.
    void looksLikeBarcode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("barcode");
        QTest::newRow("13 digits") << "4780000000013" << true;
        QTest::newRow("6 digits, blanks") << " 123456 " << true;
        QTest::newRow("5 digits") << "12345" << false;
        QTest::newRow("digits and a letter") << "123456a" << false;
        QTest::newRow("inner blank") << "123 456" << false;
        QTest::newRow("other script's digits") << QString::fromUtf8("٤٧٨٠٠٠٠") << false;
        QTest::newRow("empty") << "" << false;
    }
    void looksLikeBarcode()
    {
        QFETCH(QString, text);
        QFETCH(bool, barcode);
        QCOMPARE(GlobalSearchScreenState::looksLikeBarcode(text), barcode);
    }

    // Fewer than two letters, blanks aside, ask nothing; two letters ask
    // the three searches together, once, after the pause.
    void typingAndThePause()
    {
        TestContext t;
        serve(t, {}, {}, {});
        Screen s(t);
        QVERIFY(s.state);
        QVERIFY(s.shows("searchHint"));
        QVERIFY(s.qml.find("searchField")->hasActiveFocus());
        // Three characters are typed but one remains after trimming, which is below the minimum of
        // two.
        s.qml.type(s.qml.find("searchField"), " a ");
        QCOMPARE(s.state->text(), " a ");
        // The pause has to run out first; an empty request list before that would prove nothing.
        QTRY_VERIFY(!s.state->searchPending());
        QCOMPARE(s.state->query(), "a");
        QVERIFY(s.shows("searchHint"));
        QCOMPARE(s.qml.find("searchHint")->property("text").toString(),
                 "Qidirish uchun kamida 2 harf kiriting");
        QCOMPARE(t.server.requests.size(), 0);

        // The second edit comes within the pause of the first, so one search for "ab" is sent and
        // none for "a".
        s.state->edited("a");
        s.state->edited("ab");
        QVERIFY(s.state->searchPending());
        QCOMPARE(searchesSent(t), 0);
        QTRY_COMPARE(searchesSent(t), 1);
        QTRY_COMPARE(t.server.count("GET", "/api/counterparties"), 1);
        QTRY_COMPARE(t.server.count("GET", "/api/retail-sales"), 1);
        // Joins the first request's parameters in the order they were sent, so the comparisons
        // below fix the order as well as the values.
        const auto query = [&](const char *path) {
            const RecordedRequest r = t.server.requestsTo("GET", path).first();
            QStringList items;
            for (const auto &[k, v] : r.query)
                items << k + '=' + v;
            return items.join('&');
        };
        QCOMPARE(query("/api/products"), "q=ab&type=PRODUCT");
        QCOMPARE(query("/api/counterparties"), "q=ab&lite=1");
        QCOMPARE(query("/api/retail-sales"), "q=ab&take=20&skip=0");
        QTRY_VERIFY(s.shows("nothingFound"));
        // "ab" is not a barcode, so finding nothing must not lead to the offer of a new product.
        QVERIFY(!s.shows("createProductButton"));
        // Once the network is idle a doubled search would have been counted, which makes the next
        // line conclusive.
        QVERIFY(networkIdle(t));
        QCOMPARE(searchesSent(t), 1);

        // The cross empties the field and the results; Enter searches at once.
        s.qml.click(s.qml.find("clearButton"));
        QCOMPARE(s.state->text(), "");
        QVERIFY(s.shows("searchHint"));
        s.qml.type(s.qml.find("searchField"), "xy");
        s.qml.key(Qt::Key_Return);
        // Checked right after the key, without waiting: Enter must end the pause itself, not let
        // it run out.
        QVERIFY(!s.state->searchPending());
        QTRY_COMPARE(searchesSent(t), 2);
        QTRY_VERIFY(networkIdle(t));
        QVERIFY2(s.qml.warnings.isEmpty(), s.qml.why());
    }

    // Only the latest search reaches the screen, and the spinner stays
    // until it has answered, whichever answers first.
    void laterSearchWins_data()
    {
        QTest::addColumn<int>("earlierDelay");
        QTest::addColumn<int>("laterDelay");
        // With 500 and 0 the old answer arrives after the new one and must not overwrite it; with
        // 0 and 500 it arrives first and must not be shown either.
        QTest::newRow("earlier answers last") << 500 << 0;
        QTest::newRow("earlier answers first") << 0 << 500;
    }
    void laterSearchWins()
    {
        QFETCH(int, earlierDelay);
        QFETCH(int, laterDelay);
        TestContext t;
        // The handlers run after the loop has moved on, so they capture the path and the delays by
        // value.
        for (const char *path : {"/api/products", "/api/counterparties", "/api/retail-sales"})
            t.server.on("GET", path, [=](const RecordedRequest &r) {
                const QString q = r.queryValue("q");
                // The name joins the query and the path, for example "abc-/api/products", so a row
                // tells which search and which list it came from.
                FakeReply reply = FakeReply::json(
                    list(QJsonArray{QJsonObject{{"id", q}, {"name", q + "-" + QString::fromLatin1(path)}}}));
                reply.delayMs = q == "ab" ? earlierDelay : laterDelay;
                return reply;
            });
        Screen s(t);
        // Both searches are started before either is awaited, so they overlap.
        auto earlier = s.state->search("ab");
        auto later = s.state->search("abc");
        QCOMPARE(s.state->phase(), "loading");
        // The overtaken search ends without touching the screen.
        await(std::move(earlier));
        // Only in this row is the later search surely still under way. In the other it answers
        // without delay and may already have ended the loading.
        if (laterDelay > 0)
            QCOMPARE(s.state->phase(), "loading");
        await(std::move(later));
        QCOMPARE(s.state->phase(), "results");
        QTRY_VERIFY(networkIdle(t));
        // Lets events still queued run, so that a late change by the overtaken search would show
        // in the checks below.
        QVERIFY(eventsDrained());
        QCOMPARE(s.state->query(), "abc");
        QCOMPARE(s.state->parties().at(0).name, "abc-/api/counterparties");
        QCOMPARE(s.state->products().at(0).name, "abc-/api/products");
        QCOMPARE(s.state->sales().at(0).id, "abc");
        QCOMPARE(s.state->sales().size(), 1);
    }

    // A barcode nobody has: the offer stands above the counterparties, or
    // under "Hech narsa topilmadi"; a saved product searches again.
    void offerAProductForABarcode()
    {
        TestContext t;
        serve(t, {}, parties(2), {});
        Screen s(t);
        s.state->search("4780000000013");
        QTRY_VERIFY(s.shows("partiesHeader"));
        QVERIFY(s.shows("createProductButton"));
        QCOMPARE(s.qml.find("createProductButton")->property("text").toString(),
                 QString::fromUtf8("«4780000000013» bilan yangi mahsulot"));
        QQuickItem *button = s.qml.find("createProductButton");
        QQuickItem *header = s.qml.find("partiesHeader");
        // The bottom edge of the button must not lie below the top edge of the header. Scene
        // coordinates make the two comparable whatever their parents, and the wait gives the
        // layout time to settle.
        QTRY_VERIFY(button->mapToScene({0, 0}).y() + button->height() <= header->mapToScene({0, 0}).y());
        QCOMPARE(s.qml.find("partiesHeader")->property("text").toString(), "Kontragentlar (2)");

        // Now the counterparties are empty too, so the same barcode gives the other placing of the
        // offer.
        serve(t, {}, {}, {});
        s.state->search("4780000000013");
        QTRY_VERIFY(s.shows("nothingFound"));
        QTRY_VERIFY(s.shows("createProductButton"));

        s.qml.click(s.qml.find("createProductButton"));
        QTRY_COMPARE(s.nav.depth(), 2);
        QCOMPARE(s.nav.routes().last().url, Routes::url(Routes::ProductForm));
        QCOMPARE(s.nav.routes().last().properties.value("initialBarcode").toString(), "4780000000013");
        // Counted before the form closes, so that the search it triggers is seen as exactly one
        // more.
        const int before = searchesSent(t);
        // The value true stands for a saved product; it is what makes the page search again for
        // the same text.
        s.nav.pop(true);
        QTRY_COMPARE(searchesSent(t), before + 1);
        QTRY_COMPARE(t.server.count("GET", "/api/retail-sales"), before + 1);
        QTRY_VERIFY(networkIdle(t));

        // A product found: no offer.
        serve(t, QJsonArray{QJsonObject{{"id", "p1"}, {"name", "Qazi"}, {"barcode", "4780000000013"}}}, {},
              {});
        s.state->search("4780000000013");
        QTRY_VERIFY(s.shows("productsHeader"));
        QVERIFY(!s.shows("createProductButton"));
        // Both the button and the state are checked, as the button might be hidden while the offer
        // still held.
        QVERIFY(!s.state->offerCreate());
        QTRY_VERIFY(networkIdle(t));
        QVERIFY2(s.qml.warnings.isEmpty(), s.qml.why());
    }

    // Any of the three reads failing fails the search: the error with
    // "Qayta urinish", never "Hech narsa topilmadi" nor the new-product offer.
    void failedSearch_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("products") << "/api/products";
        QTest::newRow("counterparties") << "/api/counterparties";
        QTest::newRow("sales") << "/api/retail-sales";
    }
    void failedSearch()
    {
        QFETCH(QString, path);
        TestContext t;
        serve(t, {}, parties(2), {});
        // Has to follow serve(), which sets a good reply for the same path that would otherwise
        // replace this one.
        t.server.on("GET", path, FakeReply::json(500, QJsonObject{{"message", "xato"}}));
        Screen s(t);
        // A barcode with no product found is the case that would bring the offer, so its absence
        // below is due to the failure.
        s.state->search("4780000000013");
        QTRY_COMPARE(s.state->phase(), "failed");
        QVERIFY(s.shows("stateError"));
        QVERIFY(s.shows("stateRetry"));
        QVERIFY(!s.shows("nothingFound"));
        QVERIFY(!s.shows("partiesHeader"));
        // Two counterparties were answered in two of the three rows, yet nothing of a partly
        // failed search may be shown.
        QVERIFY(!s.state->offerCreate());

        // Makes the failed path good again; the click then has to repeat the search without the
        // text being entered anew.
        serve(t, {}, parties(2), {});
        s.qml.click(s.qml.find("stateRetry"));
        QTRY_COMPARE(s.state->phase(), "results");
        QVERIFY(s.shows("partiesHeader"));
        QVERIFY(!s.shows("stateError"));
        QTRY_VERIFY(networkIdle(t));
        QVERIFY2(s.qml.warnings.isEmpty(), s.qml.why());
    }

    // Rows as drawn: counts of all results over the first rows only.
    void rowsAndCounts()
    {
        TestContext t;
        QJsonArray cps = parties(25);
        // Rows 1 and 2 are replaced in place, so the total stays 25: one with a debt, one with a
        // negative balance and no name.
        cps[1] = QJsonObject{{"id", "d"}, {"name", "qarzdor"}, {"phone", "+998901234567"}, {"balance", 5000}};
        cps[2] = QJsonObject{{"id", "o"}, {"name", ""}, {"balance", -5000}};
        QJsonArray products;
        for (int i = 0; i < 20; ++i)
            products << QJsonObject{
                {"id", QString("p%1").arg(i)}, {"name", "Non"}, {"salePrice", 3000}, {"totalStock", 12}};
        // These two lack fields on purpose: the first has no name, price or totalStock but has
        // "available", the second has neither stock field.
        products[0] = QJsonObject{{"id", "a"}, {"available", 7}, {"article", "A-1"}, {"barcode", "478"}};
        products[1] = QJsonObject{{"id", "b"}, {"name", "Sut"}, {"barcode", "479"}};
        const QJsonArray sales{QJsonObject{{"id", "s1"},
                                           {"number", 42},
                                           {"total", 15000},
                                           {"date", "2025-03-05T09:07:00Z"},
                                           {"counterparty", QJsonObject{{"name", "Ali"}}}},
                               QJsonObject{{"id", "s2"}, {"number", 43}, {"date", "kecha"}}};
        serve(t, products, cps, sales);
        Screen s(t);
        s.state->search("ab");
        QTRY_COMPARE(s.state->phase(), "results");
        // The counts cover everything the server sent, while the lists stop at 10 counterparties
        // and 15 products. Both sales fit.
        QCOMPARE(s.state->partyCount(), 25);
        QCOMPARE(s.state->parties().size(), 10);
        QCOMPARE(s.state->productCount(), 20);
        QCOMPARE(s.state->products().size(), 15);
        QCOMPARE(s.state->saleCount(), 2);

        // A zero balance gives an empty text, not "0 so'm".
        const SearchPartyRow zero = s.state->parties().at(0);
        QCOMPARE(zero.amount, "");
        const SearchPartyRow owes = s.state->parties().at(1);
        QCOMPARE(owes.amount, "5,000 so'm");
        QVERIFY(owes.owes);
        // Shown grouped, as the phone fields write it.
        QCOMPARE(owes.phone, "+998 90 123 45 67");
        QCOMPARE(owes.initial, "Q");
        // A negative balance keeps its sign and does not count as owing. With an empty name there
        // is no letter to take, so the initial is a question mark.
        const SearchPartyRow owed = s.state->parties().at(2);
        QCOMPARE(owed.amount, "-5,000 so'm");
        QVERIFY(!owed.owes);
        QCOMPARE(owed.initial, "?");

        const SearchProductRow noName = s.state->products().at(0);
        QCOMPARE(noName.name, "—");
        // Article and barcode are joined by a dot; the next product has only a barcode, so its
        // subtitle is "479" with no separator.
        QCOMPARE(noName.subtitle, "A-1 · 478");
        // Without totalStock the number comes from "available". With neither field it is 0, and 12
        // in the third row comes from totalStock.
        QCOMPARE(noName.stock, "7");
        QCOMPARE(noName.price, "0 so'm");
        QCOMPARE(s.state->products().at(1).stock, "0");
        QCOMPARE(s.state->products().at(1).subtitle, "479");
        QCOMPARE(s.state->products().at(2).stock, "12");
        QCOMPARE(s.state->products().at(2).price, "3,000 so'm");

        QCOMPARE(s.state->sales().at(0).total, "15,000 so'm");
        // The time sent is 09:07 UTC and is shown five hours ahead, as 14:07.
        QCOMPARE(s.state->sales().at(0).subtitle, "Ali · 05.03.2025 14:07");
        QCOMPARE(s.state->sales().at(0).number, "42");
        QCOMPARE(s.state->sales().at(1).total, "0 so'm");
        // The second sale has no counterparty and a date that cannot be parsed, so both parts drop
        // out and no separator is left behind.
        QCOMPARE(s.state->sales().at(1).subtitle, "");

        QCOMPARE(s.qml.find("partiesHeader")->property("text").toString(), "Kontragentlar (25)");
        QCOMPARE(s.qml.find("productsHeader")->property("text").toString(), "Mahsulotlar (20)");
        QCOMPARE(s.qml.find("salesHeader")->property("text").toString(), "Savdolar (2)");

        // A product opens its summary; a counterparty its detail page with
        // the counterparty found.
        s.state->openProduct(0);
        QTRY_COMPARE(s.nav.depth(), 2);
        const QVariantMap info = s.nav.routes().last().properties;
        QCOMPARE(info.value("title").toString(), "—");
        QCOMPARE(info.value("article").toString(), "A-1");
        QCOMPARE(info.value("stock").toString(), "7");
        QCOMPARE(info.value("price").toString(), "0 so'm");
        // Each route is closed before the next opens, so a depth of 2 again means exactly one new
        // page.
        s.nav.pop();
        s.state->openProduct(1);
        QTRY_COMPARE(s.nav.depth(), 2);
        QCOMPARE(s.nav.routes().last().properties.value("article").toString(), "—");
        s.nav.pop();
        s.state->openParty(1);
        QTRY_COMPARE(s.nav.depth(), 2);
        QCOMPARE(s.nav.routes().last().url, Routes::url(Routes::CounterpartyDetail));
        // The route carries the customer inside a QVariant, and the conversion gives an empty
        // optional if it does not fit, so it is checked before use.
        const std::optional<Customer> opened =
            Customer::fromVariant(s.nav.routes().last().properties.value("customer"));
        QVERIFY(opened);
        QCOMPARE(opened->id, "d");
        QCOMPARE(opened->name, "qarzdor");
        QCOMPARE(opened->balance, 5000.0);
        // The grouping seen in the row is for display; the customer handed on keeps the number as
        // it was received.
        QCOMPARE(opened->phoneText(), "+998901234567");
        s.nav.pop();
        QTRY_VERIFY(networkIdle(t));
        QVERIFY(eventsDrained());
        QVERIFY2(s.qml.warnings.isEmpty(), s.qml.why());
    }

    // A sale opens by its id, editable only for a role that may modify.
    void openSaleByRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("canEdit");
        QTest::newRow("OWNER") << "OWNER" << true;
        QTest::newRow("VIEWER") << "VIEWER" << false;
    }
    void openSaleByRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, canEdit);
        TestContext t;
        // The user is stored before the restart so that the context comes up with this role.
        // Screen is built after it, because it keeps a reference taken from the context.
        shell::storeSignedIn(t, shell::userJson("u1", role));
        t.restart();
        serve(t, {}, {}, QJsonArray{QJsonObject{{"id", "s1"}, {"number", 1}}});
        t.server.on("GET", "/api/retail-sales/s1",
                    FakeReply::json(QJsonObject{{"data", QJsonObject{{"id", "s1"}, {"number", 1}}}}));
        Screen s(t);
        s.state->search("ab");
        QTRY_COMPARE(s.state->phase(), "results");
        QTRY_VERIFY(s.shows("saleRow"));
        s.qml.click(s.qml.find("saleRow"));
        // The depth is tested first, so last() is read only once a route has been pushed. The
        // address is part of the wait because another route may come before the sheet.
        QTRY_VERIFY(s.nav.depth() > 1 && s.nav.routes().last().url == SaleActions::sheetUrl());
        QCOMPARE(s.nav.routes().last().properties.value("canEdit").toBool(), canEdit);
        // Closing the sheet without a result must not search again, unlike the product form that
        // closes with true.
        const int searches = searchesSent(t);
        s.nav.pop();
        QVERIFY(eventsDrained());
        QCOMPARE(searchesSent(t), searches);
    }

    // A scanned code is searched at once; a closed scanner changes nothing.
    void scanSearchesAtOnce()
    {
        TestContext t;
        serve(t, {}, {}, {});
        Screen s(t);
        s.qml.click(s.qml.find("scanButton"));
        QTRY_COMPARE(s.nav.depth(), 2);
        QCOMPARE(s.nav.routes().last().url, Routes::url(Routes::Scanner));
        // Closed without a code, so neither the text nor the request count may change, even after
        // queued events have run.
        s.nav.pop();
        QVERIFY(eventsDrained());
        QCOMPARE(s.state->text(), "");
        QCOMPARE(searchesSent(t), 0);

        s.qml.click(s.qml.find("scanButton"));
        QTRY_COMPARE(s.nav.depth(), 2);
        // The code read is passed back as the result of the route; it has to reach the state's
        // text, the field on screen and the server in one search.
        s.nav.pop(QStringLiteral("4780000000013"));
        QTRY_COMPARE(searchesSent(t), 1);
        QCOMPARE(s.state->text(), "4780000000013");
        QCOMPARE(s.qml.find("searchField")->property("text").toString(), "4780000000013");
        // The scanned text is a barcode and the product list is empty, so the offer appears just
        // as it does for typed text.
        QTRY_VERIFY(s.shows("createProductButton"));
        QTRY_VERIFY(networkIdle(t));
    }
};

} // namespace test_global_search

using test_global_search::GlobalSearchTest;
QTEST_MAIN(GlobalSearchTest)
#include "test_global_search.moc"

/*
 * Drives the whole application window against a fake server. Each test registers its replies
 * first, opens the window, waits for the indicators tab, goes to the search, types a text and
 * clicks the row found. A sale leads to a sheet, a counterparty to a page and a product to a
 * summary; closing any of them must uncover the same search. Steps that depend on a reply or on a
 * page appearing are polled with the QTRY macros, and the plain checks after them rely on that
 * wait. Each test ends by requiring that the window collected no warnings.
 */
#include "core/navigator.h"
#include "core/snackbar.h"
#include "shell_window.h"
#include "snack_history.h"

#include <QJsonArray>
#include <QtTest>

namespace test_dashboard_window {
namespace {

// One object serves both as a row of the sales list and as the body of the single sale, so the id
// in the row matches the path s1 that opening it reads.
QJsonObject sale()
{
    return QJsonObject{{"id", "s1"},
                       {"number", 42},
                       {"total", 15000},
                       {"date", "2025-03-05T09:07:00Z"},
                       {"counterparty", QJsonObject{{"name", "Ali"}}},
                       {"items", QJsonArray{}}};
}

} // namespace

// In the real window: from the indicators tab to the search, and from a
// found sale to its sheet, as the signed-in role may see it.
class DashboardWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saleFromTheSearch_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("canEdit");
        QTest::newRow("OWNER") << "OWNER" << true;
        QTest::newRow("VIEWER") << "VIEWER" << false;
    }
    void saleFromTheSearch()
    {
        QFETCH(QString, role);
        QFETCH(bool, canEdit);
        TestContext t;
        shell::serveBackground(t);
        shell::servePoints(t, {});
        // The search reads products, counterparties and sales together and fails as a whole if one
        // of them fails, so the lists this test has no use for still need an empty answer.
        t.server.on("GET", "/api/indicators", FakeReply::json(QJsonObject{{"data", QJsonObject{}}}));
        t.server.on("GET", "/api/products", FakeReply::json(QJsonObject{{"data", QJsonArray{}}}));
        t.server.on("GET", "/api/counterparties", FakeReply::json(QJsonObject{{"data", QJsonArray{}}}));
        t.server.on("GET", "/api/retail-sales", FakeReply::json(QJsonObject{{"data", QJsonArray{sale()}}}));
        t.server.on("GET", "/api/retail-sales/s1", FakeReply::json(QJsonObject{{"data", sale()}}));
        t.server.on("GET", "/api/retail-sales/s1/audit",
                    FakeReply::json(QJsonObject{{"data", QJsonArray{}}}));
        // Declared after t, so it is destroyed before the context and server it works with. The
        // role goes in with the signed-in user, before any page is built.
        const auto window = openShell(t, shell::userJson("u1", role));
        QVERIFY(window);
        AppWindow &w = *window;
        QTRY_VERIFY(w.find("indicatorsPager"));
        QVERIFY(w.clickNamed("searchButton"));
        QTRY_VERIFY(w.find("globalSearchScreen"));
        // The keys are sent to the window, not to the field, so typing before the field has the
        // focus would lose them.
        QTRY_VERIFY(w.find("searchField") && w.find("searchField")->hasActiveFocus());
        QmlHarness::typeText(w.window, "Ali");
        QTRY_VERIFY(w.find("saleRow"));
        QVERIFY(w.clickNamed("saleRow"));
        QTRY_VERIFY(w.find("saleSheet"));
        // The spinner gave way to the sheet over the search.
        QTRY_VERIFY(!w.find("saleLoading"));
        // The bottom page, the search and the sheet make 3. A spinner left on the stack would make
        // it 4, which is why its end is awaited first.
        QCOMPARE(t->get<Navigator>().depth(), 3);
        QVERIFY(w.find("printButton"));
        // Printing is there for both roles, while these three buttons follow the role: OWNER must
        // have them all and VIEWER none, so a null pointer is the expected result for the second
        // row.
        QCOMPARE(w.find("voidButton") != nullptr, canEdit);
        QCOMPARE(w.find("returnButton") != nullptr, canEdit);
        QCOMPARE(w.find("editButton") != nullptr, canEdit);

        // Closing the sheet leaves the search as it was, read once.
        QTest::keyClick(w.window, Qt::Key_Escape);
        QTRY_VERIFY(!w.find("saleSheet"));
        QVERIFY(w.find("globalSearchScreen"));
        // Three typed letters gave one request, because the search waits for a pause in typing,
        // and closing the sheet must not have added a second.
        QCOMPARE(t.server.count("GET", "/api/retail-sales"), 1);
        QVERIFY(w.find("saleRow"));

        // A sale that does not load says so and leaves the search shown.
        t.server.on("GET", "/api/retail-sales/s1", FakeReply::json(404, QJsonObject{{"error", "yo'q"}}));
        // The reply registered last for a path is the one used, so the same row that opened a
        // moment ago now gets a 404.
        QVERIFY(w.clickNamed("saleRow"));
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), "Tafsilotni yuklab bo'lmadi");
        QTRY_VERIFY(!w.findAny("saleLoading"));
        QVERIFY(w.find("globalSearchScreen"));
        QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
    }

    // A counterparty found opens its page: its balance and its three tabs
    // read for it; closing the page leaves the search as it was.
    void partyFromTheSearch()
    {
        TestContext t;
        shell::serveBackground(t);
        shell::servePoints(t, {});
        t.server.on("GET", "/api/indicators", FakeReply::json(QJsonObject{{"data", QJsonObject{}}}));
        t.server.on("GET", "/api/products", FakeReply::json(QJsonObject{{"data", QJsonArray{}}}));
        t.server.on("GET", "/api/counterparties",
                    FakeReply::json(QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "C1"},
                                                                                {"name", "Ali Valiyev"},
                                                                                {"phone", "+998901234567"},
                                                                                {"balance", 150000}}}}}));
        // The search's sales, and the counterparty's own on its page.
        t.server.on("GET", "/api/retail-sales", [](const RecordedRequest &r) {
            // The search asks without a counterpartyId and gets no sales, while the page asks with
            // C1 and gets one. The count of 1 on the sales tab can therefore come only from the
            // page's own read.
            const QJsonArray sales =
                r.queryValue("counterpartyId") == "C1" ? QJsonArray{sale()} : QJsonArray{};
            return FakeReply::json(QJsonObject{{"data", sales}});
        });
        t.server.on("GET", "/api/counterparties/C1/payments",
                    FakeReply::json(QJsonObject{
                        {"data", QJsonArray{QJsonObject{{"type", "INCOMING"}, {"amount", 5000}}}}}));
        t.server.on("GET", "/api/tasks", FakeReply::json(QJsonObject{{"data", QJsonArray{}}}));
        const auto window = openShell(t);
        QVERIFY(window);
        AppWindow &w = *window;
        QTRY_VERIFY(w.find("indicatorsPager"));
        QVERIFY(w.clickNamed("searchButton"));
        QTRY_VERIFY(w.find("searchField") && w.find("searchField")->hasActiveFocus());
        QmlHarness::typeText(w.window, "Ali");
        QTRY_VERIFY(w.find("partyRow"));
        QVERIFY(w.clickNamed("partyRow"));
        QTRY_VERIFY(w.find("counterpartyDetailScreen"));
        QCOMPARE(t->get<Navigator>().depth(), 3);
        QCOMPARE(w.find("detailPhone")->property("text").toString(), "+998 90 123 45 67");
        // A positive balance is a debt to the shop, hence the label below. Thousands are set apart
        // by a gap here, unlike the comma in the product summary.
        QCOMPARE(w.find("balanceText")->property("text").toString(), "150 000 so'm");
        QCOMPARE(w.find("balanceLabel")->property("text").toString(), "Bizga qarzdor");
        QTRY_VERIFY(w.find("detailTabs"));
        // The numbers follow the replies above: one sale for C1, one payment, no tasks.
        QCOMPARE(w.find("salesTab")->property("text").toString(), "Savdolar (1)");
        QCOMPARE(w.find("paymentsTab")->property("text").toString(), "To'lovlar (1)");
        QCOMPARE(w.find("tasksTab")->property("text").toString(), "Vazifalar (0)");
        // The last request is the page's, since the search sent its own before the row could be
        // clicked.
        QCOMPARE(t.server.requestsTo("GET", "/api/retail-sales").last().queryValue("counterpartyId"), "C1");

        QTest::keyClick(w.window, Qt::Key_Escape);
        QTRY_VERIFY(!w.find("counterpartyDetailScreen"));
        QVERIFY(w.find("globalSearchScreen"));
        QVERIFY(w.find("partyRow"));
        // Still the one read made by the search: neither opening the page nor returning from it
        // may ask for the list again.
        QCOMPARE(t.server.count("GET", "/api/counterparties"), 1);
        QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
    }

    // A product's summary and its one button.
    void productSummary()
    {
        TestContext t;
        shell::serveBackground(t);
        shell::servePoints(t, {});
        t.server.on("GET", "/api/indicators", FakeReply::json(QJsonObject{{"data", QJsonObject{}}}));
        t.server.on("GET", "/api/products",
                    FakeReply::json(QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "p1"},
                                                                                {"name", "Qazi"},
                                                                                {"barcode", "4780000000013"},
                                                                                {"salePrice", 120000},
                                                                                {"totalStock", 2.5}}}}}));
        t.server.on("GET", "/api/counterparties", FakeReply::json(QJsonObject{{"data", QJsonArray{}}}));
        t.server.on("GET", "/api/retail-sales", FakeReply::json(QJsonObject{{"data", QJsonArray{}}}));
        const auto window = openShell(t);
        QVERIFY(window);
        AppWindow &w = *window;
        QTRY_VERIFY(w.find("indicatorsPager"));
        QVERIFY(w.clickNamed("searchButton"));
        QTRY_VERIFY(w.find("searchField") && w.find("searchField")->hasActiveFocus());
        // The canned reply ignores the query, so the text needs only the two letters that start a
        // search.
        QmlHarness::typeText(w.window, "qazi");
        QTRY_VERIFY(w.find("productRow"));
        QVERIFY(w.clickNamed("productRow"));
        QTRY_VERIFY(w.find("productInfo"));
        // The values share one object name, so they are collected in the order of the item tree
        // and compared as a list; reordering the rows of the summary breaks this test.
        QStringList values;
        for (QQuickItem *item : w.find("productInfo")->findChildren<QQuickItem *>("infoValue"))
            values << item->property("text").toString();
        // The product has no article, so the first value is a dash; 120000 is written as 120,000
        // so'm. The extra parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(values, (QStringList{"—", "4780000000013", "2.5", "120,000 so'm"}));
        QCOMPARE(w.find("dialogTitle")->property("text").toString(), "Qazi");
        QVERIFY(w.clickNamed("infoClose"));
        QTRY_VERIFY(!w.find("productInfo"));
        QVERIFY(w.find("globalSearchScreen"));
        QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
    }
};

} // namespace test_dashboard_window

using test_dashboard_window::DashboardWindowTest;
// The macro's main() creates the object at global scope, hence the using line. The .moc file comes
// last because its code needs the complete class.
QTEST_MAIN(DashboardWindowTest)
#include "test_dashboard_window.moc"

/*
 * Checks the products tab's state object, and the screen built on it, against a fake server whose
 * replies each test chooses. State tests call started() and read the state straight after, so
 * replies and the signed-in role have to be in place before that call. They then change the served
 * reply and load again, or run a bulk task. A bulk task opens a dialog route and suspends; the
 * test answers through the Navigator, and only then awaits the task and checks the request,
 * snackbar and selection. Two tests show the real QML screen instead.
 */
#include "backoffice/catalog_sync.h"
#include "products_fixture.h"
#include "qml_harness.h"

#include <QJsonDocument>

using namespace products;

namespace {
const QString kNumberDialog = QStringLiteral("qrc:/qt/qml/Dorvexa/Products/BulkNumberDialog.qml");
const QString kGroupDialog = QStringLiteral("qrc:/qt/qml/Dorvexa/Products/BulkGroupDialog.qml");

// Waits for the dialog the tab opened and answers it like the user would.
bool answer(TestContext &t, const QString &url, const QVariant &result, QVariantMap *properties = nullptr)
{
    auto &nav = t->get<Navigator>();
    // Depth 1 means nothing has been opened yet, so a second route is the dialog. The wait runs
    // the event loop, which the task may need to get that far; on a timeout the caller's check
    // fails.
    if (!QTest::qWaitFor([&] { return nav.depth() > 1; }))
        return false;
    // Copied along with its properties before the pop takes the route away.
    const auto route = nav.routes().last();
    if (route.url != QUrl(url))
        return false;
    if (properties)
        *properties = route.properties;
    nav.pop(result);
    return true;
}

QJsonObject bulkBody(TestContext &t)
{
    // Takes the latest bulk request; at least one must have been recorded, since last() needs a
    // non-empty list.
    return t.server.requestsTo("PATCH", "/api/products/bulk").last().json.toObject();
}
} // namespace

class ProductsDrillTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statsAndPager()
    {
        TestContext t;
        // The stock value 1234567.5 is shown rounded and grouped, as 1,234,568.
        t.server.on("GET", "/api/products", listReply(numbered(120), 1234567.5));
        t.server.on("GET", "/api/groups", FakeReply::json(QJsonObject{{"data", QJsonArray{}}}));
        auto s = started();
        QVERIFY(s);
        QCOMPARE(t.server.requestsTo("GET", "/api/products").first().queryValue("type"), "PRODUCT");
        QCOMPARE(s->statsText(), "120 ta mahsulot · Ombor qiymati: 1,234,568 so'm");
        QCOMPARE(s->rangeText(), "1–50 / 120");
        // 120 rows at 50 a page make 50 + 50 + 20, so three pages, and the last shows 101 to 120.
        QCOMPARE(s->pageText(), "Sahifa 1/3");
        QVERIFY(!s->canPrev() && s->canNext());
        s->nextPage();
        s->nextPage();
        QCOMPARE(s->rangeText(), "101–120 / 120");
        QCOMPARE(shownIds(*s).first(), "p101");
        QVERIFY(!s->canNext());
        // Changing the page size on the last page goes back to the first; 120 rows at 25 a page
        // make five pages.
        s->setPageSize(25);
        QCOMPARE(s->rangeText(), "1–25 / 120");
        QCOMPARE(s->pageText(), "Sahifa 1/5");

        // The count follows the search, the stock value does not.
        s->nextPage();
        // Spaces around the search text don't count, and the search goes back from the second page
        // to the first.
        s->setQuery("  mahsulot 11 ");
        QCOMPARE(s->pageIndex(), 0);
        QCOMPARE(s->statsText(), "10 ta mahsulot · Ombor qiymati: 1,234,568 so'm"); // 110 to 119
        // False means descending, so 119 comes first among 110 to 119.
        s->setSort("name", false);
        QCOMPARE(shownIds(*s).first(), "p119");
    }

    void reloadShorterKeepsLastPage()
    {
        TestContext t;
        t.server.on("GET", "/api/products", listReply(numbered(120)));
        auto s = started();
        QVERIFY(s);
        // Page numbers count from 0, so this is the third page, rows 101 to 120.
        s->goToPage(2);
        t.server.on("GET", "/api/products", listReply(numbered(60)));
        await(s->load());
        // 60 rows fill only two pages, so index 2 is brought down to 1, which shows rows 51 to 60.
        QCOMPARE(s->rangeText(), "51–60 / 60");
    }

    // When the server fails or returns no products, the tab shows the selected point's locally
    // synced catalogue; with no point selected it stays empty.
    void localFallback_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("point"); // selected "before" the tab starts, "later" or "none"
        QTest::newRow("server fails, point selected") << "500"
                                                      << "before";
        QTest::newRow("server empty, point selected") << "empty"
                                                      << "before";
        QTest::newRow("server fails, no point") << "500"
                                                << "none";
        // A restart: the restore publishes the saved point after the tab's
        // first read has failed.
        QTest::newRow("server fails, point published later") << "500"
                                                             << "later";
    }
    void localFallback()
    {
        QFETCH(QString, reply);
        QFETCH(QString, point);
        TestContext t;
        if (reply == "500")
            t.server.on("GET", "/api/products", FakeReply::json(500, QJsonObject{{"error", "x"}}));
        else
            t.server.on("GET", "/api/products", listReply({}, 99));
        shell::serveBackground(t);
        std::optional<RetailPoint> stored;
        if (point != "none") {
            shell::storePoints(t, {"A"});
            t.server.on("GET", "/api/retail-pos/products",
                        FakeReply::json(QJsonObject{
                            {"data", QJsonArray{product("l1", "Sut", {{"available", 0}, {"salePrice", 9000}}),
                                                product("l2", "Non", {{"available", 3}})}}}));
            // Fills the local database with the point's two products, which the fallback reads
            // later.
            QCOMPARE(await(CatalogSync::of(t.ctx()).syncCatalog("A")), 2);
            stored = await(t->get<AppDatabase>().allPoints()).first();
        }
        if (point == "before")
            await(t->get<PosSessionController>().selectPoint(*stored));
        auto s = started();
        QVERIFY(s);
        // Without a selected point there is no local catalogue to fall back on, so the first load
        // ends empty.
        if (point != "before") {
            QCOMPARE(s->count(), 0);
            QCOMPARE(s->statsText(), "0 ta mahsulot · Ombor qiymati: 0 so'm");
        }
        if (point == "none")
            return;
        if (point == "later") {
            // Counted before the point is published, so the reload it causes shows as exactly one
            // more request.
            const int asked = t.server.count("GET", "/api/products");
            await(t->get<PosSessionController>().selectPoint(*stored));
            QTRY_COMPARE(s->count(), 2);
            QCOMPARE(t.server.count("GET", "/api/products"), asked + 1);
            // Only the first publication after an empty fallback reloads.
            await(t->get<PosSessionController>().selectPoint(*stored));
            // Lets queued events run first, so that an unwanted reload has its chance to show in
            // the count.
            QVERIFY(eventsDrained());
            QCOMPARE(t.server.count("GET", "/api/products"), asked + 1);
        }
        QCOMPARE(s->count(), 2);
        // Local rows are not marked low, not even Sut with 0 available.
        for (const ProductRow &r : s->pageRows().items())
            QVERIFY(!r.low);
        // The local rows add nothing to the stock value: a 500 leaves it at 0, while an empty
        // reply still brings the server's 99.
        const QString value = reply == "500" ? "0" : "99";
        QCOMPARE(s->statsText(), "2 ta mahsulot · Ombor qiymati: " + value + " so'm");
    }

    // With nothing to show the tab can still be pulled down to load again.
    void emptyTabPullsToRefresh()
    {
        TestContext t;
        t.server.on("GET", "/api/products", FakeReply::json(500, QJsonObject{{"error", "x"}}));
        QmlWarnings warnings;
        QmlHarness qml;
        QString error;
        auto window = qml.show(R"(
            import QtQuick
            import QtQuick.Controls
            import Dorvexa.Products
            ApplicationWindow {
                width: 1024; height: 700
                ProductsDrillScreen { anchors.fill: parent; title: "Tovarlar" }
            })",
                               &error);
        QVERIFY2(window, qPrintable(error));
        QTRY_VERIFY(findItem(window.get(), "stateEmpty"));
        // Waits for the first load to finish, so the count of 1 is settled and the second request
        // can be put down to the pull.
        QTRY_VERIFY(networkIdle(t));
        QCOMPARE(t.server.count("GET", "/api/products"), 1);
        QQuickItem *list = findItem(window.get(), "productsList");
        QVERIFY(list); // shown, though empty
        // The drag starts in the middle of the list, 40 pixels below its top edge, in scene
        // coordinates as the mouse events need.
        QPoint at = list->mapToScene(QPointF(list->width() / 2, 40)).toPoint();
        QTest::mousePress(window.get(), Qt::LeftButton, {}, at);
        // 20 steps of 15 pixels, 300 in all, spaced 16 ms apart, so the list sees a drag and not
        // one jump.
        for (int i = 0; i < 20; ++i) {
            at.ry() += 15;
            QTest::mouseMove(window.get(), at, 16);
        }
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at, 16);
        QTRY_COMPARE(t.server.count("GET", "/api/products"), 2);
        QTRY_VERIFY(networkIdle(t));
        QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join('\n')));
    }

    void latestLoadWins()
    {
        TestContext t;
        // Shared, so copies of the handler count on one counter, and the lambda can change it
        // without being mutable.
        auto calls = std::make_shared<int>(0);
        // The first load answers last, with the older list.
        t.server.on("GET", "/api/products", [calls](const RecordedRequest &) {
            // Call 1 is the load in started(), call 2 the older load with 3 rows after 600 ms,
            // call 3 the newer load with 7 rows at once.
            return ++*calls == 2 ? listReply(numbered(3), 1, 600) : listReply(numbered(7), 2);
        });
        auto s = started();
        QVERIFY(s);
        // Both loads are started before either is awaited, so they overlap.
        auto older = s->load();
        auto newer = s->load();
        await(std::move(newer));
        QCOMPARE(s->count(), 7);
        // The tab stops loading with the newest answer, although the older request may still be
        // out.
        QVERIFY(!s->loading());
        // Lets the late answer of 3 rows and value 1 arrive; it must be dropped, leaving 7 rows
        // and value 2.
        await(std::move(older));
        QCOMPARE(s->count(), 7);
        QCOMPARE(s->stockValue(), 2.0);
    }

    void quietReload()
    {
        TestContext t;
        t.server.on("GET", "/api/products", listReply(numbered(5), 10));
        t.server.on("GET", "/api/groups", FakeReply::json(QJsonObject{{"data", QJsonArray{}}}));
        auto s = started();
        QVERIFY(s);
        // An empty answer to a quiet reload is ignored, so the five rows stay; the next, non-empty
        // one replaces both rows and stock value.
        t.server.on("GET", "/api/products", listReply({}, 0));
        await(s->quietReload());
        QCOMPARE(s->count(), 5);
        t.server.on("GET", "/api/products", listReply(numbered(8), 20));
        await(s->quietReload());
        QCOMPARE(s->count(), 8);
        QCOMPARE(s->stockValue(), 20.0);
        // Groups are asked for again while none is known, never by the quiet reload.
        QCOMPARE(t.server.count("GET", "/api/groups"), 1);
    }

    void selection()
    {
        TestContext t;
        signIn(t, "OWNER");
        t.server.on("GET", "/api/products", listReply(numbered(120)));
        auto s = started();
        QVERIFY(s && s->canSeeAll());
        s->longPress("p002");
        QVERIFY(s->selecting());
        s->longPress("p003"); // a long press in selection mode does nothing
        QCOMPARE(s->selectedIds(), QStringList{"p002"});
        s->toggleSel("p001");
        s->nextPage();
        s->selectPage(); // selects page 2
        // Page 2 adds 50 ids to the two already picked on page 1, which makes 52.
        QCOMPARE(s->selectedCount(), 52);
        QVERIFY(s->pageRows().at(0).selected);
        s->selectPage(); // page 2 fully selected: only its ids go
        // The ids keep the order in which they were picked, p002 before p001.
        QCOMPARE(s->selectedIds(), (QStringList{"p002", "p001"}));
        QVERIFY(s->selecting());

        // Search, paging and reloads keep ids that are not on show.
        s->setQuery("Mahsulot 120");
        // Neither picked id matches this search, so the reload runs with both of them hidden.
        await(s->load());
        QCOMPARE(s->selectedIds(), (QStringList{"p002", "p001"}));
        s->toggleSel("p002");
        s->toggleSel("p001");
        // Removing the last id leaves selection mode without a call to exitSel.
        QVERIFY(!s->selecting());
    }

    void selectPageAloneLeaves()
    {
        TestContext t;
        signIn(t, "ADMIN");
        t.server.on("GET", "/api/products", listReply(numbered(3)));
        auto s = started();
        QVERIFY(s);
        s->longPress("p001");
        s->selectPage();
        QCOMPARE(s->selectedCount(), 3);
        // The page holds the whole selection here, so clearing it leaves nothing and ends the
        // mode, unlike a clear that leaves ids from another page.
        s->selectPage();
        QVERIFY(!s->selecting());
        QCOMPARE(s->selectedCount(), 0);
    }

    void nonAdminCannotSelect_data()
    {
        QTest::addColumn<QString>("role");
        QTest::newRow("manager") << "MANAGER";
        QTest::newRow("cashier") << "CASHIER";
        // Roles are compared with case: "owner" doesn't count as "OWNER".
        QTest::newRow("lower-case owner") << "owner";
    }
    void nonAdminCannotSelect()
    {
        QFETCH(QString, role);
        TestContext t;
        signIn(t, role);
        t.server.on("GET", "/api/products", listReply(numbered(3)));
        auto s = started();
        QVERIFY(s && !s->canSeeAll());
        s->longPress("p001");
        QVERIFY(!s->selecting());
        QCOMPARE(s->selectedCount(), 0);
    }

    void bulkNumbers_data()
    {
        QTest::addColumn<bool>("minStock");
        QTest::addColumn<QVariant>("typed");
        QTest::addColumn<QString>("sent"); // the body, or "" when nothing goes
        QTest::addColumn<QString>("snack");
        // A decimal comma is accepted: "12,5" goes out as the number 12.5.
        QTest::newRow("price with comma")
            << false << QVariant("12,5") << R"({"ids":["a","b"],"salePrice":12.5})"
            << "Narx o'zgartirildi";
        // Zero is a value to send, not a missing one.
        QTest::newRow("zero minimum") << true << QVariant("0") << R"({"ids":["a","b"],"minStock":0})"
                                      << "Min qoldiq o'zgartirildi";
        // "1 000" is refused whole rather than read as 1 or 1000.
        QTest::newRow("grouped digits") << false << QVariant("1 000") << ""
                                        << "";
        QTest::newRow("negative") << true << QVariant("-1") << ""
                                  << "";
        // A cancelled dialog closes with false, which must not be taken for the number 0.
        QTest::newRow("cancelled") << false << QVariant(false) << ""
                                   << "";
    }
    void bulkNumbers()
    {
        QFETCH(bool, minStock);
        QFETCH(QVariant, typed);
        QFETCH(QString, sent);
        QFETCH(QString, snack);
        TestContext t;
        signIn(t, "OWNER");
        t.server.on("GET", "/api/products",
                    listReply(QJsonArray{product("a", "A"), product("b", "B"), product("c", "C")}));
        t.server.on("PATCH", "/api/products/bulk", FakeReply::json(QJsonObject{{"ok", true}}));
        auto s = started();
        QVERIFY(s);
        s->longPress("a");
        s->toggleSel("b");
        // The task runs up to the dialog and waits there, so the dialog must be answered before
        // the task is awaited; the other order would never finish.
        auto task = s->bulkNumberTask(minStock);
        QVariantMap properties;
        QVERIFY(answer(t, kNumberDialog, typed, &properties));
        await(std::move(task));
        QCOMPARE(properties.value("title").toString(),
                 minStock ? "2 ta mahsulot — min qoldiq" : "2 ta mahsulot narxi");
        if (sent.isEmpty()) {
            QCOMPARE(t.server.count("PATCH", "/api/products/bulk"), 0);
            QVERIFY(s->selecting());
            return;
        }
        // Compared as JSON objects, so the order of keys doesn't matter, but the order of ids
        // does.
        QCOMPARE(bulkBody(t), QJsonDocument::fromJson(sent.toUtf8()).object());
        QCOMPARE(snacks(t->get<Snackbar>()), QStringList{snack});
        QVERIFY(!s->selecting());
        // The first GET came from started(); the second is the reload after the change. The wait
        // below lets it end before the context goes.
        QVERIFY(QTest::qWaitFor([&] { return t.server.count("GET", "/api/products") == 2; }));
        QTRY_VERIFY(!s->loading());
    }

    void bulkGroup_data()
    {
        QTest::addColumn<QVariant>("choice");
        QTest::addColumn<QString>("sent");
        QTest::newRow("a group") << QVariant(QVariantMap{{"clear", false}, {"id", "g2"}})
                                 << R"({"ids":["b","a"],"groupId":"g2"})";
        // Clearing the group sends an explicit null, not a body without groupId.
        QTest::newRow("no group") << QVariant(QVariantMap{{"clear", true}, {"id", ""}})
                                  << R"({"ids":["b","a"],"groupId":null})";
        // An invalid QVariant stands for a dialog closed without a choice; nothing is sent.
        QTest::newRow("dismissed") << QVariant() << "";
    }
    void bulkGroup()
    {
        QFETCH(QVariant, choice);
        QFETCH(QString, sent);
        TestContext t;
        signIn(t, "ADMIN");
        t.server.on("GET", "/api/products", listReply(QJsonArray{product("a", "A"), product("b", "B")}));
        t.server.on(
            "GET", "/api/groups",
            FakeReply::json(QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "g1"}, {"name", "Non"}},
                                                            QJsonObject{{"id", "g2"}}}}}));
        t.server.on("PATCH", "/api/products/bulk", FakeReply::json(QJsonObject{{"ok", true}}));
        auto s = started();
        QVERIFY(s);
        s->longPress("b");
        s->toggleSel("a");
        auto task = s->bulkGroupTask();
        QVariantMap properties;
        QVERIFY(answer(t, kGroupDialog, choice, &properties));
        await(std::move(task));
        const QVariantList groups = properties.value("groups").toList();
        // The entry for no group comes first, followed by the two served; g2 came without a name
        // and gets an empty one.
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups.at(0).toMap().value("name").toString(), "Guruhsiz (bo'shatish)");
        QCOMPARE(groups.at(2).toMap().value("name").toString(), "");
        if (sent.isEmpty()) {
            QCOMPARE(t.server.count("PATCH", "/api/products/bulk"), 0);
            return;
        }
        QCOMPARE(bulkBody(t), QJsonDocument::fromJson(sent.toUtf8()).object());
        QCOMPARE(snacks(t->get<Snackbar>()), QStringList{"Guruh o'zgartirildi"});
        // The reload after the change ends before the back office goes.
        QTRY_VERIFY(!s->loading());
    }

    void bulkDeleteRefused_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("snack");
        // The first four characters are the status and a space; the test cuts them off with mid(4)
        // to get the JSON body.
        QTest::newRow("server's text") << R"(400 {"error":"X"})"
                                       << "X";
        QTest::newRow("no text") << "400 {}"
                                 << "Bajarilmadi";
        QTest::newRow("dropped") << "drop"
                                 << "Tarmoq xatosi";
    }
    void bulkDeleteRefused()
    {
        QFETCH(QString, reply);
        QFETCH(QString, snack);
        TestContext t;
        signIn(t, "OWNER");
        t.server.on("GET", "/api/products", listReply(QJsonArray{product("a", "A"), product("b", "B")}));
        if (reply == "drop")
            t.server.on("PATCH", "/api/products/bulk", FakeReply::drop());
        else
            t.server.on("PATCH", "/api/products/bulk",
                        FakeReply::text(400, reply.mid(4).toUtf8(), "application/json"));
        auto s = started();
        QVERIFY(s);
        s->longPress("a");
        auto task = s->bulkDeleteTask();
        auto &nav = t->get<Navigator>();
        QVERIFY(QTest::qWaitFor([&] { return nav.depth() > 1; }));
        QCOMPARE(nav.routes().last().properties.value("text").toString(),
                 "1 ta mahsulot o'chiriladi.\nHujjatlarga bog'liq mahsulotlar o'chmaydi.");
        nav.pop(true);
        await(std::move(task));
        // Deleting goes through the same bulk PATCH, as an archived flag and not as an HTTP
        // DELETE.
        QCOMPARE(bulkBody(t), (QJsonObject{{"ids", QJsonArray{"a"}}, {"archived", true}}));
        QCOMPARE(snacks(t->get<Snackbar>()), QStringList{snack});
        QCOMPARE(s->selectedIds(), QStringList{"a"});
        // A refused change triggers no reload, so the first load's GET is still the only one.
        QCOMPARE(t.server.count("GET", "/api/products"), 1);
    }

    void screenLaysOut()
    {
        TestContext t;
        signIn(t, "OWNER");
        t.server.on("GET", "/api/products",
                    listReply(QJsonArray{product("a", "Oq non", {{"minStock", 5}, {"available", 5}}),
                                         product("b", "Sut")},
                              1000));
        QmlWarnings warnings;
        QmlHarness qml;
        QString error;
        auto window = qml.show(R"(
            import QtQuick
            import QtQuick.Controls
            import Dorvexa.Products
            ApplicationWindow {
                width: 1024; height: 700
                ProductsDrillScreen { anchors.fill: parent; title: "Tovarlar" }
            })",
                               &error);
        QVERIFY2(window, qPrintable(error));
        QTRY_VERIFY(findItem(window.get(), "productRow"));
        QCOMPARE(findItem(window.get(), "productsStats")->property("text").toString(),
                 "2 ta mahsulot · Ombor qiymati: 1,000 so'm");
        QVERIFY(findItem(window.get(), "createProduct"));
        QVERIFY(!findItem(window.get(), "bulkBar"));

        QQuickItem *screen = findItem(window.get(), "productsDrillScreen");
        QVERIFY(screen);
        auto *state = screen->property("screenState").value<ProductsDrillScreenState *>();
        QVERIFY(state);
        // Selection starts through the state object here; the bars must follow its change without
        // a tap on the screen.
        state->longPress("a");
        QTRY_VERIFY(findItem(window.get(), "bulkBar"));
        // The destructive bulk action is a filled button in the error colour.
        QQuickItem *remove = findItem(window.get(), "bulkDelete");
        QVERIFY(remove->property("highlighted").toBool());
        QVERIFY(!remove->property("flat").toBool());
        QCOMPARE(remove->property("background").value<QQuickItem *>()->property("color").value<QColor>(),
                 QColor("#D32F2F")); // the light theme's error role
        QVERIFY(findItem(window.get(), "selectionBar"));
        QVERIFY(findItem(window.get(), "rowCheck"));
        // The create button gives way while rows are selected.
        QVERIFY(!findItem(window.get(), "createProduct"));
        state->exitSel();
        QTRY_VERIFY(!findItem(window.get(), "bulkBar"));
        QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join('\n')));
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this source file, not
// in a header.
QTEST_MAIN(ProductsDrillTest)
#include "test_products_drill.moc"

/*
 * Checks the notifications page: loading, marking as read, the unread counter and product links.
 * The fake server answers one path, GET for the list with its count and POST for the marking, and
 * the tests compare its request log with the state's rows and the shared NotifUnread count. Link
 * tests go through openHref(), which looks in the selected point's stored products and pushes a
 * sheet on the Navigator. The last tests repeat this in the full shell window in both themes and
 * show the page alone with an empty list.
 */
#include "../support/shell_window.h"
#include "backoffice/pos_session_controller.h"
#include "core/navigator.h"
#include "core/snackbar.h"
#include "data/db/app_database.h"
#include "features/carts/product_detail_state.h"
#include "features/notifications/notif_unread.h"
#include "features/notifications/notifications_screen_state.h"
#include "catalogue/local_product_row.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Builds one notice as the server would send it. An undefined `read` leaves the member out, while
// a null one is sent as null; an empty `href` is left out too.
QJsonObject notice(const QString &type, const QString &label, const QJsonValue &read,
                   const QString &href = {})
{
    QJsonObject n{{"type", type}, {"label", label}};
    if (!read.isUndefined())
        n.insert("read", read);
    if (!href.isEmpty())
        n.insert("href", href);
    return n;
}

// The `read` values are the point of this list: false, true, null and the string "false". Only the
// boolean false makes a row unread, so just the first two are.
QJsonArray sample()
{
    return {notice("db", "Kam qoldi: Qazi — 0 kg", false, "/org/products/abc?tab=1"),
            notice("shift", "Chilonzor do'koni: smena ochildi", false, "/shifts"),
            notice("orders", "Buyurtma qabul qilindi", true, "/supplier-orders/so-1"),
            notice("tasks", "Yangi vazifa", QJsonValue()),
            notice("other", "Boshqa", "false", "/products/gone")};
}

// The list answers `unread` until the marking, then 0, as a server does.
void serveList(TestContext &t, const QJsonArray &items, int unread)
{
    // Both handlers share this flag and run after serveList() has returned, so it lives in a
    // shared pointer that each of them holds a copy of.
    auto marked = std::make_shared<bool>(false);
    t.server.on("GET", "/api/notifications", [items, unread, marked](const RecordedRequest &) {
        return FakeReply::json(QJsonObject{{"items", items}, {"unread", *marked ? 0 : unread}});
    });
    t.server.on("POST", "/api/notifications", [marked](const RecordedRequest &) {
        *marked = true;
        return FakeReply::json(QJsonObject{{"ok", true}});
    });
}

// Stores the point with the given products and selects it. It may be called again with another
// list to imitate a later sync, as openProductLink() does.
void selectPointWith(TestContext &t, const QStringList &productIds)
{
    t.server.on("GET", "/api/retail-shifts", FakeReply::json(404, QJsonObject{{"error", "Smena yo'q"}}));
    await(t->get<AppDatabase>().upsertPoints({RetailPointsCompanion::insert("P", "Chilonzor", "W")}));
    QList<ProductsCompanion> rows;
    for (const QString &id : productIds) {
        ProductsCompanion p = ProductsCompanion::insert(id, "P", "Qazi");
        p.available = 4;
        rows << p;
    }
    await(t->get<AppDatabase>().replaceProducts("P", rows));
    await(t->get<PosSessionController>().selectPoint(RetailPoint{"P", "Chilonzor", "W", {}, {}, {}, {}, {}}));
}

// Plays the part of the QML engine for a state created in C++: the container is handed over first,
// then classBegin() and componentComplete() run in the engine's order. Create the TestContext
// before it, so that the state is also destroyed first.
struct Screen
{
    Screen()
    {
        dorvexa::testing::handContainer(state);
        state.classBegin();
        state.componentComplete();
    }
    NotificationsScreenState state;
};

} // namespace

class NotificationsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A load reads the list, marks all read, then reads the count again; the
    // list keeps what was unread before the marking.
    void loadReadsMarksAndRecounts()
    {
        TestContext t;
        serveList(t, sample(), 3);
        Screen screen;
        QTRY_VERIFY(!screen.state.loading());
        // The end of loading does not mean that the second GET has gone out, so it is waited for
        // separately.
        QTRY_VERIFY(t.server.count("GET", "/api/notifications") >= 2);
        QStringList order;
        // The log holds requests for other paths too, so only those of the notifications are kept
        // before their order is compared.
        for (const RecordedRequest &r : t.server.requests)
            if (r.path == QLatin1String("/api/notifications"))
                order << QString::fromLatin1(r.method);
        QCOMPARE(order.mid(0, 3), (QStringList{"GET", "POST", "GET"}));
        QVERIFY(t.server.requestsTo("POST", "/api/notifications").at(0).body.isEmpty());
        // The counter is 0 now although two rows below are still unread: it follows the second
        // read, the rows the first.
        QTRY_COMPARE(t->get<NotifUnread>().count(), 0);

        const auto &rows = screen.state.notifications().items();
        QCOMPARE(rows.size(), 5);
        struct Want
        {
            const char *icon;
            bool unread;
            bool link;
        };
        // One entry for each notice of sample(), in the same order. A link counts as a product
        // link by its path alone, so "/products/gone" qualifies although no such product is
        // stored.
        const Want want[] = {{"inventory_2", true, true},
                             {"point_of_sale", true, false},
                             {"shopping_bag", false, false},
                             {"task_alt", false, false},
                             {"notifications", false, true}};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(rows[i].iconName, QString::fromLatin1(want[i].icon));
            QCOMPARE(rows[i].unread, want[i].unread);
            QCOMPARE(rows[i].productLink, want[i].link);
        }
        QCOMPARE(rows[1].title, QStringLiteral("Chilonzor do'koni: smena ochildi"));

        // A reload asks again; the count follows the server.
        const int before = int(t.server.requests.size());
        screen.state.reload();
        QTRY_VERIFY(!screen.state.loading());
        // A reload repeats the whole sequence of GET, POST and GET, hence at least three more
        // requests.
        QTRY_VERIFY(t.server.requests.size() >= before + 3);
        settleNetwork(t);
    }

    // Whatever the server answers, the screen ends its spinner: with the list
    // it can show, or with the error view when the read failed; the count is
    // not read as 0 from a failed read.
    void badAnswersShowNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("500") << 500 << QByteArray(R"({"error":"x"})");
        QTest::newRow("not json") << 200 << QByteArray("<html>");
        QTest::newRow("items not a list") << 200 << QByteArray(R"({"items":{"a":1},"unread":2})");
        QTest::newRow("empty") << 200 << QByteArray(R"({"items":[],"unread":0})");
        // A number in place of an object and a label that is not text. The expected status for
        // this row is "failed", so such a list is not shown in part.
        QTest::newRow("odd members") << 200
                                     << QByteArray(R"({"items":[7,{"label":5,"read":null}],"unread":1})");
    }
    void badAnswersShowNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TestContext t;
        t.server.on("GET", "/api/notifications", FakeReply::text(status, body, "application/json"));
        t.server.on("POST", "/api/notifications", FakeReply::json(500, QJsonObject{}));
        Screen screen;
        QTRY_VERIFY(!screen.state.loading());
        // The loop also passes on an empty list. It rules out that a bad answer leaves a row
        // marked unread or clickable.
        for (const NotificationRow &row : screen.state.notifications().items()) {
            QVERIFY(!row.unread);
            QVERIFY(!row.productLink);
        }
        QTRY_VERIFY(networkIdle(t));
        // The answer whose items are not a list claims 2 unread, and that number must not reach
        // the counter. The largest count any other answer carries is 1.
        QVERIFY(t->get<NotifUnread>().count() <= 1);
        // Only the well-formed empty list counts as a success; every other answer must end in the
        // error view. Comparing with a QByteArray compares the tag's text, not its pointer.
        QCOMPARE(screen.state.status(),
                 QString(QTest::currentDataTag() == QByteArray("empty") ? "empty" : "failed"));
        settleNetwork(t);
    }

    void productIdOfLink_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("id");
        // The id is the path segment after "/products/", ended by a query or a further slash. A
        // link without that part, or with nothing behind it, gives an empty id.
        QTest::newRow("query") << "/org/products/abc?tab=1"
                               << "abc";
        QTest::newRow("deeper") << "/products/p-1/history"
                                << "p-1";
        QTest::newRow("plain") << "/products/x"
                               << "x";
        QTest::newRow("no id") << "/products/"
                               << "";
        QTest::newRow("other") << "/supplier-orders/so-1"
                               << "";
        QTest::newRow("none") << ""
                              << "";
    }
    void productIdOfLink()
    {
        QFETCH(QString, href);
        QFETCH(QString, id);
        QCOMPARE(notifications::productIdOf(href), id);
    }

    // A product link opens the stored product's sheet; an unknown one says
    // so; without a selected point nothing happens.
    void openProductLink()
    {
        TestContext t;
        serveList(t, sample(), 0);
        auto &nav = t->get<Navigator>();
        auto &snack = t->get<Snackbar>();
        Screen screen;
        QTRY_VERIFY(!screen.state.loading());

        // No point is selected yet. The stack stays at its first page and no message appears,
        // unlike the unknown product further down.
        await(screen.state.openHref("/org/products/abc?tab=1"));
        QCOMPARE(nav.depth(), 1);
        QVERIFY(snack.history().isEmpty());

        selectPointWith(t, {"abc"});
        // The task is kept and not awaited here, because it ends only after the sheet has closed.
        // The test waits for the sheet, pops it and then awaits the task.
        auto opening = screen.state.openHref("/org/products/abc?tab=1");
        QTRY_COMPARE(nav.depth(), 2);
        QCOMPARE(nav.routes().last().url, productdetail::sheet());
        QCOMPARE(nav.routes().last().properties.value("product").value<Product>().id, QStringLiteral("abc"));
        nav.pop();
        await(std::move(opening));

        await(screen.state.openHref("/products/gone"));
        QCOMPARE(nav.depth(), 1);
        // The history holds exactly one message, so neither the call without a point nor the
        // successful one said anything.
        QCOMPARE(snack.history(), QStringList{NotificationsScreenState::kNotFound});

        // After a sync stores it, the same link opens.
        selectPointWith(t, {"abc", "gone"});
        auto again = screen.state.openHref("/products/gone");
        QTRY_COMPARE(nav.depth(), 2);
        nav.pop();
        await(std::move(again));
        settleNetwork(t);
    }

    // The page in the window, light and dark: unread rows orange with a dot
    // or a chevron, and a product row opening its sheet.
    void inTheWindow()
    {
        // Each theme gets a fresh context, server and window, so the rows are unread again in the
        // second round.
        for (const QString theme : {"light", "dark"}) {
            TestContext t;
            shell::serveBackground(t);
            shell::servePoints(t, {"A"});
            // The product comes from the server here and reaches the local catalogue through the
            // shell's own sync, not through selectPointWith().
            t.server.on("GET", "/api/retail-pos/products",
                        FakeReply::json(QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "abc"},
                                                                                    {"name", "Qazi"},
                                                                                    {"unit", "kg"},
                                                                                    {"salePrice", 145000},
                                                                                    {"available", 3.5}}}}}));
            serveList(t, sample(), 2);
            // The theme is read from the secure store, so it has to be there before the shell
            // opens.
            t.secrets->values.insert("str_theme", theme);
            const auto window = openShell(t);
            QVERIFY(window);
            AppWindow &w = *window;
            // The click below can open a sheet only once "abc" is stored locally, so the sync has
            // to be over first.
            QTRY_VERIFY(shell::localProducts(t, "A").contains("abc"));

            auto &nav = t->get<Navigator>();
            auto page = nav.push(notifications::screen());
            QTRY_VERIFY(w.find("notificationRow"));
            QVERIFY(w.find("unreadDot"));
            QVERIFY(w.find("notificationChevron"));
            saveScreenshot(w.window, "notifications-" + theme);

            QVERIFY(w.clickNamed("notificationRow"));
            QTRY_VERIFY(w.find("productDetailSheet"));
            QTRY_VERIFY(w.find("detailName"));
            QCOMPARE(w.find("detailName")->property("text").toString(), QStringLiteral("Qazi"));
            if (theme == QLatin1String("dark"))
                saveScreenshot(w.window, "notifications-product-dark");
            // Closes the sheet and the page together, which lets the task from push() finish so
            // that it can be awaited.
            nav.popToFirst();
            await(std::move(page));
            shell::settle(t);
            QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
        }
    }

    void emptyList()
    {
        TestContext t;
        serveList(t, {}, 0);
        QmlHarness h;
        QVERIFY2(h.load("import Dorvexa.Notifications\nNotificationsScreen {}"), h.why());
        // The item is looked up again at each try and tested for null first, since it may not
        // exist while the page is still loading.
        QTRY_VERIFY(h.find("notificationsEmpty") && h.find("notificationsEmpty")->isVisible());
        QVERIFY(!h.find("notificationsList")->isVisible());
        settleNetwork(t);
        QVERIFY2(h.warnings.isEmpty(), h.why());
    }
};

QTEST_MAIN(NotificationsTest)
#include "test_notifications.moc"

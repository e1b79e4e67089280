/*
 * Runs the notifications page once against the demo back office, from signing in to a second
 * visit. Points and catalogue are synced and a point is selected first, because a product link
 * opens only what is stored locally. The page state is then driven by hand, a link from the seeded
 * notices is opened, and a reload must show the marking kept by the server.
 */
#include "../demo/demo_fixture.h"
#include "backoffice/catalog_sync.h"
#include "backoffice/pos_session_controller.h"
#include "catalogue/local_product_row.h"
#include "core/navigator.h"
#include "features/carts/product_detail_state.h"
#include "features/notifications/notif_unread.h"
#include "features/notifications/notifications_screen_state.h"

#include <QtTest>

// The notifications page against the demo back office: its seeded notices,
// the marking and a product link into the synced catalogue.
class NotificationsDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readMarkAndOpen()
    {
        DemoFixture demo;
        QCOMPARE(demo.signIn(DemoFixture::kOwner).status, 200);
        AppContext &app = *demo.app;
        const QList<RetailPoint> points = await(CatalogSync::of(app).syncPoints());
        QVERIFY(!points.isEmpty());
        // The catalogue is synced for the same point that is selected next. A result of 0 products
        // would leave the link below with nothing to open.
        QVERIFY(await(CatalogSync::of(app).syncCatalog(points.first().id)) > 0);
        await(app.get<PosSessionController>().selectPoint(points.first()));

        auto screen = std::make_unique<NotificationsScreenState>();
        dorvexa::testing::handContainer(*screen);
        screen->componentComplete();
        QTRY_VERIFY(!screen->loading());
        const QList<NotificationRow> rows = screen->notifications().items();
        QVERIFY(rows.size() >= 5);
        QString link;
        // Keeps the last row that fits. The query matters: the link then also exercises cutting
        // the id out of a longer address.
        for (const NotificationRow &row : rows)
            if (row.productLink && row.unread && row.href.contains("?"))
                link = row.href;
        QVERIFY2(!link.isEmpty(), "no unread product link with a query");
        QTRY_COMPARE(app.get<NotifUnread>().count(), 0);

        auto &nav = app.get<Navigator>();
        auto opening = screen->openHref(link);
        QTRY_COMPARE(nav.depth(), 2);
        QCOMPARE(nav.routes().last().url, productdetail::sheet());
        const Product shown = nav.routes().last().properties.value("product").value<Product>();
        QCOMPARE(shown.id, notifications::productIdOf(link));
        QVERIFY(shown.available > 0);
        nav.pop();
        await(std::move(opening));

        // The next visit shows them all read.
        screen->reload();
        QTRY_VERIFY(!screen->loading());
        for (const NotificationRow &row : screen->notifications().items())
            QVERIFY(!row.unread);
        // The counter reads on its own after the list, so the test waits for it and for pending
        // events before it destroys the page.
        QTRY_VERIFY(!app.get<NotifUnread>().loading());
        QVERIFY(eventsDrained());
        screen.reset();
    }
};

QTEST_MAIN(NotificationsDemoTest)
#include "test_notifications_demo.moc"

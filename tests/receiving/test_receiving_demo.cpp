#include "../demo/demo_fixture.h"
#include "backoffice/catalog_sync.h"
#include "backoffice/pos_session_controller.h"
#include "backoffice/receiving_endpoints.h"
#include "features/receiving/receiving_screen_state.h"
#include "session/auth_controller.h"

#include <QNetworkReply>
#include <QtTest>
#include <algorithm>

// The editor against the demo back office: a new receiving with the demo's
// lists and lines from the search, and the seeded dollar receiving.
class ReceivingDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newAndStored()
    {
        DemoFixture d;
        AppContext &app = *d.app;
        QVERIFY(await(app.get<AuthController>().login(DemoFixture::kOwner, "demo1234")).ok);
        const QList<RetailPoint> points = await(CatalogSync::of(app).syncPoints());
        QVERIFY(!points.isEmpty());
        await(app.get<PosSessionController>().selectPoint(points.first()));
        QVERIFY(await(CatalogSync::of(app).syncCatalog(points.first().id)) > 0);

        ReceivingScreenState s(app);
        QVERIFY(s.isNew());
        await(s.init());
        QCOMPARE(s.warehouseId(), points.first().warehouseId);
        QVERIFY(s.warehouseIndex() >= 0);
        QVERIFY(s.legalEntityIndex() >= 0);
        QCOMPARE(s.currencyEntries().size(), 4);
        QCOMPARE(s.currencyCode(), "UZS");
        QCOMPARE(s.number(), "14");
        s.setSearch("Sprite");
        QTRY_VERIFY(!s.hitRows().isEmpty());
        s.addHit(0);
        QCOMPARE(s.lineRows().size(), 1);
        QTRY_VERIFY(s.lineRows().at(0).priceText != "0");
        QVERIFY(s.dirty());

        const std::optional<QJsonObject> stored = await(ReceivingEndpoints::of(app).loadReceiving("rcv-13"));
        QVERIFY(stored);
        ReceivingScreenState usd(app);
        usd.setInitial(stored->toVariantMap());
        await(usd.init());
        QCOMPARE(usd.currencyCode(), "USD");
        QCOMPARE(usd.lineRows().size(), 3);
        QCOMPARE(usd.lineRows().at(0).priceText, "1.10"); // 13900 so'm at 12650
        QVERIFY(!usd.dirty());
        // The stock reads started by the editors end before the container goes.
        const auto idle = [&app] {
            const auto replies = app.apiClient().network().findChildren<QNetworkReply *>();
            return std::all_of(replies.begin(), replies.end(),
                               [](const QNetworkReply *r) { return r->isFinished(); });
        };
        QTRY_VERIFY(idle());
        QVERIFY(eventsDrained());
    }
};

QTEST_MAIN(ReceivingDemoTest)
#include "test_receiving_demo.moc"

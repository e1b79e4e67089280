#include "backoffice/product_endpoints.h"
#include "backoffice/transfer_endpoints.h"
#include "demo_fixture.h"
#include "xlsx.h"

#include <QFile>
#include <QtTest>

// The products tab's spreadsheet routes and the large generated catalogue,
// through the app's own repository against the demo back office.
class DemoProductsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void spreadsheetRoundTrip()
    {
        DemoFixture d;
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        const int listed = int(await(ProductEndpoints::of(*d.app).loadProductsList()).products.size());
        QVERIFY(listed >= 250);

        const WriteResult saved =
            await(TransferEndpoints::of(*d.app).downloadExport("products/export", "mahsulotlar.xlsx"));
        const QString path = saved.text("path");
        QVERIFY2(!path.isEmpty(), qPrintable(saved.errorText()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto rows = xlsx::read(file.readAll());
        QVERIFY(rows);
        QCOMPARE(rows->first().first(), "Nomi");
        QCOMPARE(rows->size() - 1, listed);

        // The same file again: every row is already in the catalogue.
        const ImportResult again = await(TransferEndpoints::of(*d.app).uploadImport("products/import", path));
        QVERIFY(!again.error);
        QCOMPARE(again.created, 0);
        QCOMPARE(again.skipped, listed);

        const QString csv = d.t.dir.path() + "/yangi.csv";
        QFile out(csv);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("Nomi;Sotish narxi;Guruh\nYangi choy;12000,5;Ichimliklar\n;5;\nSut;-3;\n");
        out.close();
        const ImportResult imported =
            await(TransferEndpoints::of(*d.app).uploadImport("products/import", csv));
        QCOMPARE(imported.created, 1);
        QCOMPARE(imported.errors,
                 (QStringList{"3-qator: nom kiritilmagan", "4-qator: \"Sotish narxi\" noto'g'ri"}));
        const records::ListRead<ProductHit> read =
            await(ProductEndpoints::of(*d.app).searchProducts("Yangi choy"));
        QVERIFY(read);
        const QList<ProductHit> found = *read;
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().salePrice, std::optional<double>(12000.5));
        const std::optional<ProductDetail> detail =
            await(ProductEndpoints::of(*d.app).loadProduct(found.first().id));
        QVERIFY(detail);
        QCOMPARE(detail->groupId, std::optional<QString>("grp-01"));

        // Importing is for administrators.
        QCOMPARE(d.signIn(DemoFixture::kCashier).status, 200);
        const ImportResult refused =
            await(TransferEndpoints::of(*d.app).uploadImport("products/import", csv));
        QVERIFY(refused.error);
        QCOMPARE(refused.created, 0);
    }

    void largeCatalogue()
    {
        Organisation org;
        QVERIFY(org.load(QStringLiteral(":/demo/fixtures"), QDateTime::currentDateTimeUtc(), nullptr));
        org.growCatalogue(2000);
        QCOMPARE(org.products.size(), 2000);
        QSet<QString> barcodes;
        for (const QJsonObject &p : org.products.rows())
            barcodes.insert(p.value("barcode").toString());
        QCOMPARE(barcodes.size(), 2000);
    }
};

QTEST_MAIN(DemoProductsTest)
#include "test_demo_products.moc"

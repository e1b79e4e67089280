/*
 * Checks the data the demo runs on: the generated catalogue must be repeatable, free of duplicates
 * and consistent in itself, and a fixture directory must either load with its relative dates
 * resolved or fail with an error naming the bad file. Each test runs once per row of its _data
 * function. The loading tests build three JSON files in a temporary directory and pass its path to
 * Organisation::load with a start time, which the relative dates are counted from.
 */
#include "catalogue_generator.h"
#include "organisation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

// The generated catalogue and the loading of fixture files.
class DemoFixturesTest : public QObject
{
    Q_OBJECT

    static void write(const QString &path, const QJsonObject &o)
    {
        // The file is closed when f goes out of scope, so the content is on disk before load reads
        // it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(o).toJson());
    }

private Q_SLOTS:
    void catalogueIsUniqueAndValid_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("the demo shop") << 300;
        QTest::newRow("more than the names") << 2500;
    }
    void catalogueIsUniqueAndValid()
    {
        QFETCH(int, count);
        const QJsonObject c = catalogue::generate(count);
        // A second run with the same count must give an equal object, so generation may not depend
        // on random or leftover state.
        QCOMPARE(c, catalogue::generate(count));
        const QJsonArray products = c.value("products").toArray();
        QCOMPARE(products.size(), count);
        QSet<QString> groups;
        for (const QJsonValue &g : c.value("groups").toArray())
            groups.insert(g.toObject().value("id").toString());
        QSet<QString> ids, names, barcodes;
        for (const QJsonValue &v : products) {
            const QJsonObject p = v.toObject();
            ids.insert(p.value("id").toString());
            names.insert(p.value("name").toString());
            const QString code = p.value("barcode").toString();
            QCOMPARE(code.size(), 13);
            // The first 12 digits go back through ean13, so the 13th must be the check digit it
            // works out.
            QCOMPARE(catalogue::ean13(code.left(12)), code);
            barcodes.insert(code);
            QVERIFY(groups.contains(p.value("groupId").toString()));
            QVERIFY(p.value("salePrice").toDouble() > p.value("buyPrice").toDouble());
            QCOMPARE(p.value("stock").toObject().size(), 3);
        }
        // The sets drop duplicates, so a size equal to count proves that no value came up twice.
        QCOMPARE(ids.size(), count);
        QCOMPARE(names.size(), count);
        QCOMPARE(barcodes.size(), count);
    }

    void ean13CheckDigit_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("code");
        QTest::newRow("all zero") << "000000000000"
                                  << "0000000000000";
        // Digits are weighted 1 and 3 in turn from the left. Here the sum is 89, and 1 brings it
        // to the next multiple of ten. For 478200000000 it is 4+21+8+6 = 39, again giving 1. A sum
        // of 0 must give 0, not 10.
        QTest::newRow("known") << "400638133393"
                               << "4006381333931";
        QTest::newRow("uzbek prefix") << "478200000000"
                                      << "4782000000001";
    }
    void ean13CheckDigit()
    {
        QFETCH(QString, digits);
        QFETCH(QString, code);
        QCOMPARE(catalogue::ean13(digits), code);
    }

    void relativeTimesFollowTheStart_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("resolved"); // empty: the document is left out
        // The start is 07:00 UTC on 5 March, which is 12:00 in Tashkent (UTC+5). The number after
        // @now is in minutes: 90 before 07:00 is 05:30.
        QTest::newRow("minutes ago") << "@now-90"
                                     << "2025-03-05T05:30:00.000Z";
        QTest::newRow("Tashkent time yesterday") << "@-1 10:00"
                                                 << "2025-03-04T05:00:00.000Z";
        QTest::newRow("early today is the day before in UTC") << "@0 03:30"
                                                              << "2025-03-04T22:30:00.000Z";
        // 20:00 in Tashkent is 15:00 UTC, eight hours after the start, so the sale would lie in
        // the future.
        QTest::newRow("later today is left out") << "@0 20:00"
                                                 << "";
        QTest::newRow("absolute") << "2025-01-02T03:04:05.000Z"
                                  << "2025-01-02T03:04:05.000Z";
    }
    void relativeTimesFollowTheStart()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, resolved);
        QTemporaryDir dir;
        const QJsonArray one{QJsonObject{{"id", "x"}, {"name", "x"}}};
        write(dir.filePath("organisation.json"),
              {{"users", QJsonArray{QJsonObject{{"id", "u"}, {"email", "a@b"}, {"password", "p"}}}},
               {"warehouses", one},
               {"retailPoints", one}});
        write(dir.filePath("products.json"), {{"products", one}});
        write(dir.filePath("documents.json"),
              {{"sales", QJsonArray{QJsonObject{{"id", "s"}, {"date", fixture}, {"items", QJsonArray()}}}},
               {"expenses", QJsonArray{QJsonObject{{"id", "e"}, {"date", "@-2"}}}}});
        Organisation org;
        QString error;
        QVERIFY2(org.load(dir.path(), QDateTime(QDate(2025, 3, 5), QTime(7, 0), Qt::UTC), &error),
                 qPrintable(error));
        // For a sale that was left out this reads as an empty string, which is what the "later
        // today" row expects.
        QCOMPARE(org.sales.get("s").value("date").toString(), resolved);
        // A day offset without a time stays a plain date: two days before 5 March is 3 March.
        QCOMPARE(org.expenses.get("e").value("date").toString(), QStringLiteral("2025-03-03"));
        QVERIFY(org.checkPassword(org.users.get("u"), "p"));
        // The password still checks out above, yet the plain field must be gone from the loaded
        // user row.
        QVERIFY(!org.users.get("u").contains("password"));
    }

    void missingOrBrokenFixturesAreReported_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("no products") << "products.json" << QByteArray();
        QTest::newRow("truncated") << "documents.json" << QByteArray("{\"sales\": [");
        QTest::newRow("not an object") << "organisation.json" << QByteArray("[]");
    }
    void missingOrBrokenFixturesAreReported()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        // Starts from the complete built-in set, so the one file replaced below is the sole reason
        // for load to fail.
        for (const char *name : {"organisation.json", "products.json", "documents.json"})
            QFile::copy(QStringLiteral(":/demo/fixtures/") + name, dir.filePath(name));
        QFile::remove(dir.filePath(file));
        // A null array leaves the file missing, while other content is written in its place.
        if (!content.isNull()) {
            QFile f(dir.filePath(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        Organisation org;
        QString error;
        QVERIFY(!org.load(dir.path(), QDateTime::currentDateTimeUtc(), &error));
        QVERIFY(error.contains(file));
    }
};

QTEST_MAIN(DemoFixturesTest)
#include "test_demo_fixtures.moc"

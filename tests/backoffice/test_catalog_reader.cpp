#include "backoffice/catalog_reader.h"
#include "backoffice/catalog_rows.h"

#include <QDirIterator>
#include <QtTest>

namespace {

// The rows the reader hands over, as the companions the other path builds.
class Collect final : public ProductWriter
{
public:
    QList<ProductsCompanion> rows;

    void add(const ProductText &t) override
    {
        const auto text = [](std::string_view v) { return QString::fromUtf8(v.data(), qsizetype(v.size())); };
        const auto optional = [&](const std::optional<std::string_view> &v) {
            return v ? std::optional<QString>(text(*v)) : std::nullopt;
        };
        ProductsCompanion p = ProductsCompanion::insert(text(t.id), QStringLiteral("P"), text(t.name));
        p.productNumber = t.productNumber ? std::optional<qint64>(*t.productNumber) : std::nullopt;
        p.article = optional(t.article);
        p.barcode = optional(t.barcode);
        p.unit = text(t.unit);
        p.imageUrl = optional(t.imageUrl);
        p.salePrice = t.salePrice;
        p.retailPrice = t.retailPrice;
        p.available = t.available;
        p.currency = text(t.currency);
        p.groupId = optional(t.groupId);
        p.groupName = optional(t.groupName);
        rows.append(p);
    }
    void clear() override { rows.clear(); }
};

std::optional<QList<ProductsCompanion>> read(QByteArray body)
{
    padForReading(body);
    Collect collect;
    if (!readCatalogue(body, collect))
        return std::nullopt;
    return collect.rows;
}

} // namespace

// The catalogue reply read two ways: through QJsonDocument into companions
// (catalogRows) and straight into a writer (readCatalogue, what the sync
// uses). Both follow the same rules and give the same rows.
class CatalogReaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bothPathsAgree_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("rows"); // -1: the reply is refused
        const auto row = [](const char *name, const char *body, int rows) {
            QTest::newRow(name) << QByteArray(body) << rows;
        };
        row("every column", R"({"data":[{"id":"f","name":"Toliq","productNumber":12.9,"article":"A-1",
            "barcode":"478","unit":"kg","imageUrl":"/m/f.png","salePrice":1500.5,"retailPrice":1700,
            "available":2.25,"saleCurrencyCode":"USD","groupId":"g","groupName":"Ichimlik","extra":[1,{"a":null}]}]})",
            1);
        row("defaults for absent and null",
            R"({"data":[{"id":"b","name":"Oddiy","unit":null,"barcode":null,"salePrice":null}]})", 1);
        row("empty list", R"({"data":[]})", 0);
        row("escapes in keys and values",
            "{\"data\":[{\"id\":\"a\\\"b\",\"na\\u006de\":\"x\\ny\\u00e9\",\"unit\":\"\\/kg\"}]}", 1);
        row("blanks between tokens", " {\n \"data\" : [ { \"id\" : \"a\" , \"name\" : \"x\" } ] } \n", 1);
        row("a later key replaces an earlier one", R"({"data":[{"id":"a","name":5,"name":"y"}]})", 1);
        row("a later key of the wrong kind", R"({"data":[{"id":"a","name":"x","name":5}]})", -1);
        row("a later data replaces an earlier one",
            R"({"data":[{"id":"a","name":"x"},{"id":"b","name":1}],"data":[{"id":"c","name":"z"}]})", 1);
        row("a later data that is not a list", R"({"data":[{"id":"a","name":"x"}],"data":5})", -1);
        row("without name", R"({"data":[{"id":"a","name":"x"},{"id":"b"}]})", -1);
        row("numeric id", R"({"data":[{"id":7,"name":"A"}]})", -1);
        row("price as text", R"({"data":[{"id":"a","name":"x","salePrice":"10"}]})", -1);
        row("unit as a number", R"({"data":[{"id":"a","name":"x","unit":3}]})", -1);
        row("product number beyond 64 bits", R"({"data":[{"id":"a","name":"x","productNumber":1e30}]})", -1);
        row("element not an object", R"({"data":[{"id":"a","name":"x"},3]})", -1);
        row("data an object", R"({"data":{"id":"a","name":"x"}})", -1);
        row("no data", R"({"items":[]})", -1);
        row("top-level list", R"([{"id":"a","name":"x"}])", -1);
        row("broken JSON after the list", R"({"data":[{"id":"a","name":"x"}],"meta":[1,2,}]})", -1);
        row("broken JSON in an ignored key", R"({"data":[{"id":"a","name":"x","extra":tru}]})", -1);
        row("text after the object", R"({"data":[{"id":"a","name":"x"}]} x)", -1);
        row("number out of range", R"({"data":[{"id":"a","name":"x","available":1e400}]})", -1);
        row("truncated", R"({"data":[{"id":"a","name":"x"})", -1);
        row("empty body", "", -1);
        QDirIterator it(QStringLiteral(DORVEXA_TEST_DATA "/malformed"), QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                QTest::newRow(qPrintable(QFileInfo(f).fileName()))
                    << f.readAll() << -2; // -2: as the other path
        }
    }
    void bothPathsAgree()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, rows);
        const auto reference = catalogRows(body, QStringLiteral("P"));
        const auto direct = read(body);
        QCOMPARE(direct, reference);
        if (rows != -2)
            QCOMPARE(direct ? int(direct->size()) : -1, rows);
    }

    // Where QJsonDocument lets broken JSON through, the reader refuses it.
    void brokenEscapeRefused()
    {
        const QByteArray body = "{\"data\":[{\"id\":\"a\",\"name\":\"x\\q\"}]}";
        QVERIFY(catalogRows(body, QStringLiteral("P")));
        QCOMPARE(read(body), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(CatalogReaderTest)
#include "test_catalog_reader.moc"

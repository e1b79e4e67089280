#include "backoffice/catalog_reader.h"
#include "backoffice/catalog_rows.h"
#include "backoffice/json_grammar.h"
#include "backoffice/products_list_reader.h"
#include "backoffice/text_marks.h"

#include <QDirIterator>
#include <QStringDecoder>
#include <QtTest>
#include <algorithm>
#include <cstring>
#include <memory>

namespace test_catalog_reader {
namespace {

// UTF-8 as it is, a byte-order mark that opens it included.
QString exactText(std::string_view v)
{
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decode(QByteArrayView(v.data(), qsizetype(v.size())));
}

// The rows the reader hands over, as the companions the other path builds.
class Collect final : public ProductWriter
{
public:
    QList<ProductsCompanion> rows;

    void add(const ProductText &t) override
    {
        const auto text = [](std::string_view v) { return exactText(v); };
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

// The rows, and how many of their ids lie in [begin, end).
class Where final : public ProductWriter
{
public:
    Where(const char *begin, const char *end)
        : m_begin(begin)
        , m_end(end)
    {
    }
    void add(const ProductText &t) override
    {
        inBody += t.id.data() >= m_begin && t.id.data() + t.id.size() <= m_end;
        rows.add(t);
    }
    void clear() override { rows.clear(); }
    int inBody = 0;
    Collect rows;

private:
    const char *m_begin;
    const char *m_end;
};

// The rows as stored: a text goes through UTF-8, where a lone surrogate the
// document parser let in becomes '?', and opens with no byte-order mark.
std::optional<QList<ProductsCompanion>> stored(std::optional<QList<ProductsCompanion>> rows)
{
    if (!rows)
        return rows;
    const auto utf8 = [](QString s) {
        dropOpeningMarks(s);
        return exactText(s.toUtf8().toStdString());
    };
    const auto optional = [&](const Value<std::optional<QString>> &v) -> Value<std::optional<QString>> {
        return v.value() ? std::optional<QString>(utf8(*v.value())) : std::nullopt;
    };
    for (ProductsCompanion &p : *rows) {
        p.id = utf8(p.id.value());
        p.name = utf8(p.name.value());
        p.article = optional(p.article);
        p.barcode = optional(p.barcode);
        p.unit = utf8(p.unit.value());
        p.imageUrl = optional(p.imageUrl);
        p.currency = utf8(p.currency.value());
        p.groupId = optional(p.groupId);
        p.groupName = optional(p.groupName);
    }
    return rows;
}

// A product whose ignored key holds `depth` nested lists.
QByteArray nested(int depth)
{
    return R"({"data":[{"id":"a","name":"A","x":)" + QByteArray(depth, '[') + QByteArray(depth, ']') + "}]}";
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
        row("broken JSON after a later key", R"({"data":[{"id":"a","name":"A"}],"b":"c":1]})", -1);
        row("broken JSON in an earlier data", R"({"data":"x":1},"data":[{"id":"b","name":"C"}]})", -1);
        row("raw tab and newline in a text", "{\"data\":[{\"id\":\"a\",\"name\":\"x\ty\nz\"}]}", 1);
        row("raw control character in an ignored key",
            "{\"data\":[{\"id\":\"a\",\"name\":\"x\"}],\"m\":\"\x01\"}", 1);
        row("unknown escapes", "{\"data\":[{\"id\":\"a\",\"name\":\"x\\}\\q\\a\"}]}", 1);
        row("lone surrogates",
            "{\"data\":[{\"id\":\"a\\ud800\",\"name\":\"\\udc00x\",\"article\":\"\\ud83d\\ude00\"}]}", 1);
        row("escaped zero", "{\"data\":[{\"id\":\"a\\u0000b\",\"name\":\"x\"}]}", 1);
        row("a key with an unknown escape", "{\"data\":[{\"id\":\"a\",\"n\\ame\":\"x\",\"name\":\"y\"}]}", 1);
        row("byte-order mark", "\xef\xbb\xbf{\"data\":[{\"id\":\"a\",\"name\":\"x\"}]}", 1);
        row("numbers as the document parser writes them",
            R"({"data":[{"id":"a","name":"x","salePrice":.5,"retailPrice":1.,"available":-0}]})", 1);
        row("twenty fraction digits",
            R"({"data":[{"id":"a","name":"x","salePrice":0.1000000000000000000001,"available":0.333333333333333333333}]})",
            1);
        row("a number too small for a double", R"({"data":[{"id":"a","name":"x","available":1e-400}]})", -1);
        row("a number beyond a double",
            R"({"data":[{"id":"a","name":"x","available":1.7976931348623159e308}]})", -1);
        row("the smallest double", R"({"data":[{"id":"a","name":"x","available":4.9e-324}]})", 1);
        row("integer beyond 64 bits", R"({"data":[{"id":"a","name":"x","available":123456789012345678901}]})",
            1);
        row("leading zero", R"({"data":[{"id":"a","name":"x","available":01}]})", -1);
        row("invalid UTF-8 in a text", "{\"data\":[{\"id\":\"a\",\"name\":\"\xc3\x28\"}]}", -1);
        row("1024 levels", nested(1021).constData(), 1);
        row("1025 levels", nested(1022).constData(), -1);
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
        const auto reference = stored(catalogRows(body, QStringLiteral("P")));
        const auto direct = read(body);
        QCOMPARE(direct, reference);
        if (rows != -2)
            QCOMPARE(direct ? int(direct->size()) : -1, rows);
        // The fast reader alone reads each of them: it leaves none to the document parser.
        QByteArray padded = body;
        padForReading(padded);
        Collect fast;
        const std::optional<bool> fastRead = readCatalogueFast(padded, fast);
        QVERIFY(fastRead.has_value());
        QCOMPARE(*fastRead ? std::optional(fast.rows) : std::nullopt, direct);
    }

    // Byte-order marks and other format characters in a text, read the same
    // by the catalogue (fast, also with a raw tab that it reads escaped) and
    // by the products list (fast and document), with and without a mark
    // before the body: the marks that open a text are dropped, every other
    // character stays.
    void marksReadAlikeByEveryReader_data()
    {
        QTest::addColumn<QByteArray>("text"); // as the reply writes it, between the quotes
        QTest::addColumn<QString>("expected");
        QTest::newRow("raw mark opening") << QByteArray("\xef\xbb\xbfNon") << QStringLiteral("Non");
        QTest::newRow("escaped mark opening") << QByteArray("\\ufeffNon") << QStringLiteral("Non");
        QTest::newRow("raw then escaped mark")
            << QByteArray("\xef\xbb\xbf\\uFEFFNon") << QStringLiteral("Non");
        QTest::newRow("two raw marks") << QByteArray("\xef\xbb\xbf\xef\xbb\xbfNon") << QStringLiteral("Non");
        QTest::newRow("only a mark") << QByteArray("\xef\xbb\xbf") << QString();
        QTest::newRow("raw mark inside")
            << QByteArray("Non\xef\xbb\xbfvoy") << QStringLiteral("Non\uFEFFvoy");
        QTest::newRow("escaped mark last") << QByteArray("Non\\ufeff") << QStringLiteral("Non\uFEFF");
        QTest::newRow("mark after a blank") << QByteArray(" \xef\xbb\xbfNon") << QStringLiteral(" \uFEFFNon");
        QTest::newRow("zero-width space opening")
            << QByteArray("\xe2\x80\x8bNon") << QStringLiteral("\u200BNon");
        QTest::newRow("word joiner and right-to-left mark")
            << QByteArray("\u2060a\u200F\\u200eb") << QStringLiteral("\u2060a\u200F\u200Eb");
        QTest::newRow("noncharacter opening") << QByteArray("\xef\xbf\xbeNon") << QStringLiteral("\uFFFENon");
    }
    void marksReadAlikeByEveryReader()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        const QByteArray value = '"' + text + '"';
        for (const QByteArray &lead : {QByteArray(), QByteArray("\xef\xbb\xbf")}) {
            // A raw tab in a text: the fast parsers read it as if escaped.
            for (const QByteArray &extra : {QByteArray(), QByteArray(",\"m\":\"\t\"")}) {
                const QByteArray body = lead + R"({"data":[{"id":"a","name":)" + value + R"(,"unit":)" +
                                        value + R"(,"article":)" + value + R"(,"groupId":)" + value + extra +
                                        "}]}";
                const QByteArray where = QByteArray("body ") + body.toPercentEncoding(" {}[]:,\"");
                const auto rows = read(body);
                QVERIFY2(rows && rows->size() == 1, where);
                const ProductsCompanion &row = rows->first();
                for (const QString &got :
                     {row.name.value(), row.unit.value(), *row.article.value(), *row.groupId.value()})
                    QVERIFY2(got == expected, where + " catalogue: " + got.toUtf8().toPercentEncoding());
                for (const ProductsList &list : {readProductsList(body), readProductsListDocument(body)}) {
                    QVERIFY2(list.products.size() == 1, where);
                    const ListedProduct p = list.products.at(0);
                    for (const QString &got : {p.name, p.unit, p.article, p.groupId})
                        QVERIFY2(got == expected, where + " list: " + got.toUtf8().toPercentEncoding());
                }
            }
        }
    }

    // Nesting far past the limit is refused without recursion.
    void deepNestingRefused_data()
    {
        QTest::addColumn<int>("depth");
        for (const int depth : {1030, 50000, 200000})
            QTest::addRow("%d", depth) << depth;
    }
    void deepNestingRefused()
    {
        QFETCH(int, depth);
        QCOMPARE(read(nested(depth)), std::nullopt);
        QByteArray lists = QByteArray(depth, '[') + QByteArray(depth, ']');
        QVERIFY(!catalogueWellFormed(lists));
    }

    void longFractionsReadInFull()
    {
        const auto rows = read(R"({"data":[{"id":"a","name":"x","salePrice":0.1000000000000000000001,)"
                               R"("available":0.333333333333333333333}]})");
        QVERIFY(rows && rows->size() == 1);
        QCOMPARE(rows->first().salePrice.value(), 0.1);
        QCOMPARE(rows->first().available.value(), 0.333333333333333);
    }

    // The outline of a long list keeps only the elements not yet read: a
    // reader that forgets each check's (as readCatalogue does) holds the
    // room of one check, not of 100,000 elements, and the numbering of the
    // elements and the members' counts go on across what was forgotten.
    void outlineForgetsElementsRead()
    {
        constexpr size_t kElements = 5000;
        constexpr size_t kEach = 256;
        QByteArray body = R"({"head":1,"data":[)";
        for (size_t i = 0; i < kElements; ++i)
            body += (i ? ",{\"id\":\"p" : "{\"id\":\"p") + QByteArray::number(qulonglong(i)) + "\"}";
        body += R"(],"tail":[7,8]})";
        OutlinedGrammar grammar(body);
        GrammarStep step = GrammarStep::More;
        size_t seen = 0;
        size_t most = 0;
        while (step == GrammarStep::More) {
            step = grammar.check(kEach);
            const JsonOutline &o = grammar.outline();
            for (; seen < o.elementCount(); ++seen) {
                const JsonOutline::Span &e = o.element(seen);
                const QByteArray text = body.mid(qsizetype(e.begin), qsizetype(e.end - e.begin));
                const QByteArray expected = seen < kElements
                                                ? "{\"id\":\"p" + QByteArray::number(qulonglong(seen)) + "\"}"
                                                : QByteArray::number(qulonglong(seen - kElements + 7));
                QCOMPARE(text, expected);
            }
            most = std::max(most, o.elements.capacity());
            grammar.forgetElements();
        }
        QCOMPARE(step, GrammarStep::Done);
        const JsonOutline &o = grammar.outline();
        QCOMPARE(seen, kElements + 2);
        QCOMPARE(o.members.size(), size_t(3));
        QCOMPARE(o.members[1].first, size_t(0));
        QCOMPARE(o.members[1].count, kElements);
        QCOMPARE(o.members[2].first, kElements);
        QCOMPARE(o.members[2].count, size_t(2));
        QVERIFY2(most <= 2 * kEach, qPrintable(QString::number(most)));
    }

    // The room Qt keeps at the front after remove() is not room after the
    // body: the reader neither reads past the allocation nor is told so.
    void roomAtTheFrontIsNotPadding()
    {
        const QByteArray body = R"({"data":[{"id":"a","name":"x","unit":true}],"t":true})";
        QByteArray moved;
        moved.reserve(64 + body.size());
        moved.append(QByteArray(64, ' ')).append(body);
        moved.remove(0, 64);
        QVERIFY(moved.capacity() - moved.size() >= 64);
        Collect collect;
        QVERIFY(!readCatalogue(moved, collect));
        QByteArray good = QByteArray(64, ' ') + R"({"data":[{"id":"a","name":"x"}]})";
        good.squeeze();
        good.remove(0, 64);
        padForReading(good);
        QVERIFY(good.data_ptr().freeSpaceAtEnd() >= 64);
        QVERIFY(readCatalogue(good, collect));
        QCOMPARE(collect.rows.size(), 1);
    }

    // A body with no room after it, as a reply read in place arrives, is
    // read where it lies: the same rows as from a padded copy, the texts of
    // the rows before its end pointing into the body itself, and no byte
    // read past it (the sanitizer watches the exact block). Only the last
    // few bytes are read from a copy.
    void readsAnUnpaddedBodyWhereItLies_data()
    {
        QTest::addColumn<QByteArray>("last"); // the last element, after 300 plain ones
        QTest::newRow("plain") << QByteArray(R"({"id":"z","name":"Oxirgi"})");
        QTest::newRow("escaped text") << QByteArray("{\"id\":\"z\",\"name\":\"O\\u0027xirgi \\\"1\\\"\"}");
        QTest::newRow("number") << QByteArray(R"({"id":"z","name":"N","salePrice":12.5e2})");
        QTest::newRow("tiny") << QByteArray(R"({"id":"","name":""})");
    }
    void readsAnUnpaddedBodyWhereItLies()
    {
        QFETCH(QByteArray, last);
        QByteArray text = R"({"data":[)";
        for (int i = 0; i < 300; ++i) {
            const QByteArray n = QByteArray::number(i);
            text += "{\"id\":\"p" + n + "\",\"name\":\"Non " + n + "\"},";
        }
        text += last + "]}";
        const auto exact = std::make_unique<char[]>(size_t(text.size()));
        std::memcpy(exact.get(), text.constData(), size_t(text.size()));
        const QByteArray body = QByteArray::fromRawData(exact.get(), text.size());

        Where where(exact.get(), exact.get() + text.size());
        QVERIFY(readCatalogue(body, where));
        QCOMPARE(where.rows.rows, read(text).value_or(QList<ProductsCompanion>()));
        QCOMPARE(where.rows.rows.size(), 301);
        // All but those in the last few bytes.
        QVERIFY2(where.inBody >= 295, qPrintable(QString::number(where.inBody)));
    }
};

} // namespace test_catalog_reader

using test_catalog_reader::CatalogReaderTest;
QTEST_GUILESS_MAIN(CatalogReaderTest)
#include "test_catalog_reader.moc"

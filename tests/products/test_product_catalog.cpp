/*
 * Checks the product catalogue without a server: reading records, folding and searching text,
 * sorting, paging, row texts and amount parsing. JSON or local products become catalog::Items, on
 * which searches and sorts answer with indexes into that list, and ProductRow turns an item into
 * shown text. Where speed matters, the fast path (index, fold, page) is compared with a plain,
 * slow calculation of the same answer. The model and screen state are driven directly, and the
 * index is filled by reset before any find.
 */
#include "backoffice/strict_json.h"
#include "core/format.h"
#include "core/search_fold.h"
#include "core/search_match.h"
#include "features/products/product_catalog.h"
#include "features/products/product_page_model.h"
#include "features/products/product_row.h"
#include "features/products/product_search.h"
#include "features/products/products_drill_screen_state.h"

#include <QJsonArray>
#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QtTest>
#include <numeric>

namespace {
// Takes the same path as a server reply: JSON array, records, then items with their group names
// looked up in groups. Text that is not a JSON array gives an empty list.
catalog::Items items(const QString &json, const catalog::Groups &groups = {})
{
    return catalog::fromServer(readRecords<ListedProduct>(QJsonDocument::fromJson(json.toUtf8()).array()),
                               groups);
}

// Each number in order is a position in list, as ascendingOrder returns them, so it must lie
// inside the list.
QStringList names(const catalog::Items &list, const std::vector<int> &order)
{
    QStringList out;
    for (int i : order)
        out << list.at(i).name;
    return out;
}
} // namespace

class ProductCatalogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with the one named like it plus _data and runs it once per row, so
    // renaming one without the other breaks the pair.
    void wholeQuery_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("found");
        // "Oq non", article "123", code 7, barcode "4780001"
        QTest::newRow("word and number across fields") << "non 12" << true;
        // Trimming leaves an empty query, which finds every product. The next row gets there
        // another way: folding drops its apostrophe.
        QTest::newRow("blanks only") << "   " << true;
        QTest::newRow("only dropped signs") << "'" << true;
        QTest::newRow("apostrophe kinds and case") << "O‘Q" << true;
        QTest::newRow("code") << "123 7 478" << true;
        QTest::newRow("words in another order") << "non oq" << false;
        QTest::newRow("absent") << "sut" << false;
    }
    void wholeQuery()
    {
        QFETCH(QString, query);
        QFETCH(bool, found);
        const auto list =
            items(R"([{"id":"a","name":"Oq non","article":"123","productNumber":7,"barcode":"4780001"}])");
        // The query must occur as one unbroken piece in the product's joined text, here "oq non
        // 123 7 4780001". "non 12" runs from the name into the article and is found; "non oq" has
        // its words in the wrong order and is not.
        QCOMPARE(search::wholeQueryMatch(catalog::searchText(list.first()), fmt::normSearch(query.trimmed())),
                 found);
        // The index must agree with the plain match above; with one product in the list, a hit
        // means exactly one result.
        ProductSearch index;
        index.reset(list);
        QCOMPARE(index.find(fmt::normSearch(query.trimmed())).size() == 1, found);
    }

    // The fast fold of ASCII texts gives what the general one gives.
    void appendFold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii signs and case") << "O'Q Non-1.5 (A/B) #7 & x_y";
        QTest::newRow("uzbek apostrophes") << "O‘ZBEKISTON Goʻsht";
        QTest::newRow("cyrillic") << "Молоко 1 Л";
        QTest::newRow("special lower-casing") << "İstanbul Å";
        QTest::newRow("empty") << "";
    }
    void appendFold()
    {
        QFETCH(QString, text);
        // Starting with text already in the buffer proves that the fold appends and leaves what
        // was there alone.
        QString out = QStringLiteral("x ");
        fmt::appendNormSearch(out, text);
        QCOMPARE(out, "x " + fmt::normSearch(text));
    }

    // The code is folded as the general fold folds its text: whole numbers of
    // any sign and size, fractions.
    void numberFold_data()
    {
        QTest::addColumn<double>("number");
        QTest::newRow("whole") << 4780.0;
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative zero") << -0.0;
        QTest::newRow("negative") << -12.0;
        QTest::newRow("fraction") << 1.25;
        // Up to this value a double holds every whole number exactly. The next row lies past it,
        // where neighbouring whole numbers share one double.
        QTest::newRow("largest exact") << 9007199254740991.0;
        QTest::newRow("beyond exact") << 1.0e17;
    }
    void numberFold()
    {
        QFETCH(double, number);
        CatalogItem item;
        item.name = QStringLiteral("Non");
        item.productNumber = number;
        // The item has neither article nor barcode, yet their separators stay: two blanks after
        // the name enclose the empty article, and the last one comes before the empty barcode.
        // Fields thus keep their places in the joined text.
        QCOMPARE(catalog::searchText(item),
                 QStringLiteral("non  ") + fmt::normSearch(fmt::qty(number)) + u' ');
    }

    // A whole list reads as each of its records alone does; an element that
    // is not an object refuses it.
    void listRead()
    {
        // The fields vary on different cycles (unit by 2, group by 3, supplier by 5), so
        // neighbouring records differ and a value carried over from the previous record would
        // show.
        QJsonArray list;
        for (int i = 0; i < 30; ++i)
            list.append(QJsonObject{{"id", QString::number(i)},
                                    {"name", QStringLiteral("Non %1").arg(i)},
                                    {"unit", i % 2 ? "dona" : "kg"},
                                    {"groupId", i % 3 ? QJsonValue("g1") : QJsonValue(7)},
                                    {"saleCurrencyCode", "UZS"},
                                    {"supplierName", i % 5 ? "" : "Baraka"},
                                    {"productNumber", i},
                                    {"salePrice", 1000.5 * i}});
        const QList<ListedProduct> read = readRecords<ListedProduct>(list);
        QCOMPARE(read.size(), list.size());
        for (int i = 0; i < list.size(); ++i)
            QCOMPARE(read.at(i), *ListedProduct::fromJson(list.at(i).toObject()));
        // Record 3 has the JSON number 7 as its group, since 3 % 3 is 0; a numeric id is read as
        // text, not dropped.
        QCOMPARE(read.at(3).groupId, "7");
        list.append(QJsonValue("not a product"));
        // One bad element makes the whole result empty, even though the thirty records before it
        // are good.
        QVERIFY(!readRecordsOpt<ListedProduct>(list));
    }

    // Through a typing session (letters added and removed, an edit inside,
    // a paste, cleared and typed again) every answer is what a scan of each
    // product's text finds, whichever earlier answer it was narrowed from.
    void searchFollowsTyping()
    {
        QJsonArray list;
        const QStringList bases{"Oq non",       "Qora non", "Coca-Cola", "Choy 95", "Sut 1 l",
                                "O‘zbek choyi", "Молоко",   "Non",       "Nonvoy",  "Patir non"};
        // Names repeat by 10 and by 37, articles are missing on every third product, and the
        // multiplier scatters the barcode digits: product 1 gets 4787919, product 13 gets 4782947.
        // Short queries therefore hit many products through different fields.
        for (int i = 0; i < 400; ++i)
            list.append(QJsonObject{{"id", QString::number(i)},
                                    {"name", bases[i % bases.size()] + " " + QString::number(i % 37)},
                                    {"article", i % 3 ? QString("A-%1").arg(i) : QString()},
                                    {"productNumber", i},
                                    {"barcode", QString("478%1").arg(i * 7919 % 100000)}});
        const auto products = items(QJsonDocument(list).toJson());
        ProductSearch index;
        // The index is filled once and then kept for the whole session. Resetting it inside the
        // loop would hide a wrong reuse of an earlier answer.
        index.reset(products);
        // The order of these texts is the test: "no" to "non" can narrow the last answer, "non"
        // back to "no" must widen it, "choyi" to "chy" is an edit inside the word, and "" to "non"
        // is a paste into an empty field.
        const QStringList typed{
            "n",    "no",    "non", "non ",   "non 1", "non 12", "non 1", "non", "no",  "n",
            "",     "c",     "ch",  "cho",    "choy",  "choyi",  "chy",   "c",   "oq",  "oqnon",
            "1 a-", "1 a-1", "мол", "молоко", "z",     "478",    "4781",  "",    "non", QString(QChar(0)),
            "non 3"};
        for (const QString &raw : typed) {
            const QString q = fmt::normSearch(raw);
            std::vector<int> expected;
            // The scan goes through the products from first to last, so find must return the same
            // positions in the same rising order, not merely the same set.
            for (int i = 0; i < products.size(); ++i)
                if (search::wholeQueryMatch(catalog::searchText(products.at(i)), q))
                    expected.push_back(i);
            QCOMPARE(index.find(q), expected);
        }
    }

    // A new page keeps the rows it shares with the shown one (by product id)
    // without a reset (unless a side has no rows): each kept row's index
    // follows it, and the rows end as the new page lists them.
    void pageKeepsRowsById_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("narrowed") << "abcdef" << "bdf";
        QTest::newRow("widened") << "bdf" << "abcdefg";
        QTest::newRow("reordered") << "abcde" << "edcba";
        QTest::newRow("all new") << "abc" << "xyz";
        QTest::newRow("mixed") << "abcdef" << "fxbyca";
        QTest::newRow("from empty") << "" << "abc";
        QTest::newRow("to empty") << "abc" << "";
        // Ids need not be unique: both "a" rows and "b" are kept while "c" goes, so three
        // persistent indexes must survive and still point to rows with their ids.
        QTest::newRow("a repeated id") << "abca" << "aab";
        QTest::newRow("the same page") << "abc" << "abc";
    }
    void pageKeepsRowsById()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        // Each letter becomes one row whose id is that letter, so "bdf" is a page of three rows.
        const auto rows = [](const QString &ids) {
            QList<ProductRow> out;
            for (const QChar id : ids)
                out.append(ProductRow{QString(id), QStringLiteral("title ") + id, {}, {}, {}, {}, false, {}, false});
            return out;
        };
        ProductPageModel model;
        // Attached before the first fill, the tester follows each model change and fails the test
        // when the row signals do not fit the rows.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.replace(rows(before));
        // Persistent indexes are taken before the second replace because the model has to move
        // them along with its rows. Rows absent from the new page are left out, as theirs may
        // become invalid.
        QList<QPair<QPersistentModelIndex, QString>> kept;
        for (int row = 0; row < model.rowCount(); ++row)
            if (after.contains(model.at(row).id))
                kept.append({QPersistentModelIndex(model.index(row)), model.at(row).id});
        // Created after the first replace, so the reset that may come with filling the empty model
        // is not counted.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QList<ProductRow> next = rows(after);
        if (!next.isEmpty())
            next[0].title = QStringLiteral("changed"); // a kept row's new text reaches it
        model.replace(next);
        QCOMPARE(model.items(), next);
        // Exactly one reset is expected when either page is empty, and none otherwise, not even
        // for "all new", where no row is shared.
        QCOMPARE(resets.count(), before.isEmpty() || after.isEmpty() ? 1 : 0);
        // In the "reordered" case the index taken for "a" at row 0 must now stand at row 4, where
        // "edcba" lists it.
        for (const auto &[index, id] : kept) {
            QVERIFY(index.isValid());
            QCOMPARE(model.at(index.row()).id, id);
        }
    }

    // Only the shown page is put in order: it is the page of the whole
    // sorted, searched list, in each direction, on any page.
    void pageOfTheSortedHits_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("page");
        QTest::newRow("name, all, second page") << "name" << true << "" << 1;
        QTest::newRow("name down, all") << "name" << false << "" << 2;
        QTest::newRow("name, searched") << "name" << true << "non" << 0;
        QTest::newRow("name down, searched, later page") << "name" << false << "non" << 1;
        QTest::newRow("price with ties, searched") << "sale" << true << "1" << 1;
        QTest::newRow("price down with ties") << "sale" << false << "1" << 0;
        // Page 99 lies far past the end, so the last page is expected, as pageWindow clamps it.
        QTest::newRow("group, last short page") << "group" << true << "o" << 99;
        QTest::newRow("nothing found") << "code" << true << "zzz" << 0;
    }
    void pageOfTheSortedHits()
    {
        QFETCH(QString, key);
        QFETCH(bool, ascending);
        QFETCH(QString, query);
        QFETCH(int, page);
        QJsonArray list;
        const QStringList bases{"non", "Sut", "choy", "Qora non", "olma"};
        // Only four prices exist, so 75 products share each one and ties are longer than a page of
        // 25. What a page shows then depends on how ties are ordered, not on the price alone.
        for (int i = 0; i < 300; ++i)
            list.append(QJsonObject{{"id", QString::number(i)},
                                    {"name", bases[i * 7 % bases.size()] + QString::number(i % 11)},
                                    {"salePrice", double(i % 4)},
                                    {"groupId", QString("g%1").arg(i % 3)},
                                    {"productNumber", 1000 - i}});
        const catalog::Groups groups{{"g0", "Non"}, {"g1", "ichimlik"}, {"g2", "Choy"}};
        const auto products = items(QJsonDocument(list).toJson(), groups);

        ProductsDrillScreenState state;
        // Pure logic checks make it without any container.
        if (AppContext *c = dorvexa::testing::container())
            (state).setContainer(*c);
        state.setPageSize(25);
        state.showProducts(products, 0);
        state.setSort(key, ascending);
        state.setQuery(query);
        // Sort and query are set first, so the page number counts within the final sorted and
        // searched list.
        state.goToPage(page);

        std::vector<int> order = catalog::ascendingOrder(products, key);
        // Descending means the ascending order turned round as a whole, ties included. A separate
        // descending sort that kept ties in their ascending order would show other products.
        if (!ascending)
            std::reverse(order.begin(), order.end());
        QStringList view;
        // Filtering after the sort keeps the hits in sorted order, so view is the full list from
        // which one page is cut.
        for (int i : order)
            if (search::wholeQueryMatch(catalog::searchText(products.at(i)), fmt::normSearch(query)))
                view << products.at(i).id;
        // With all 300 products and page 2, first is 50 and end is 75, so mid takes 25 ids from
        // position 50. When nothing is found both are 0 and the page is empty.
        const auto w = catalog::pageWindow(int(view.size()), 25, page);
        QCOMPARE(state.count(), view.size());
        QStringList shown;
        for (const ProductRow &r : state.pageRows().items())
            shown << r.id;
        QCOMPARE(shown, view.mid(w.first, w.end - w.first));
    }

    void otherScreensSearch()
    {
        // The picker: every token anywhere, in any order.
        QVERIFY(search::everyTokenMatch("oq non 123", search::queryTokens("  123   NON ")));
        // A blank query has no tokens, so no token can fail and everything matches. In the next
        // check "non" is there but "sut" is not, and one missing token is enough to refuse.
        QVERIFY(search::everyTokenMatch("oq non", search::queryTokens("   ")));
        QVERIFY(!search::everyTokenMatch("oq non", search::queryTokens("non sut")));
        // The stock screen: one field holds the lower-cased query as it is.
        QVERIFY(search::anyFieldLowerMatch({"oq non", "a-12"}, "a-1"));
        // No signs are dropped here, unlike in the folded search: "a12" does not contain "a-1".
        QVERIFY(!search::anyFieldLowerMatch({"oq non", "a12"}, "a-1"));
        QVERIFY(search::anyFieldLowerMatch({"x"}, ""));
    }

    void sortKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("ascending");
        QTest::newRow("name ignores case") << "name" << QStringList{"a", "B", "c"};
        // Compared by character code, capitals come before small letters, hence "B" before "a". By
        // the same rule currencies run USD, UZS, usd in the next row.
        QTest::newRow("barcode is case-sensitive") << "barcode" << QStringList{"B", "a", "c"};
        QTest::newRow("currency is case-sensitive") << "currency" << QStringList{"B", "c", "a"};
        // The codes are -1 for "c" and 5 for "a"; "B" has none and falls between them as 0.
        QTest::newRow("code, missing is 0") << "code" << QStringList{"c", "B", "a"};
        // Sorted by the group's name, not its id, and without regard to case: Archa, bodom, Sabzi.
        // With case counted, "bodom" would come last.
        QTest::newRow("group by name") << "group" << QStringList{"c", "a", "B"};
        // Stock times buy price gives 1 × 1 = 1 for "a", 2 × 3 = 6 for "c" and 10 × 1 = 10 for
        // "B".
        QTest::newRow("value is stock times buy price") << "value" << QStringList{"a", "c", "B"};
        QTest::newRow("unknown key sorts by name") << "nope" << QStringList{"a", "B", "c"};
    }
    void sortKeys()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, ascending);
        const auto list = items(R"([
            {"id":"1","name":"c","barcode":"c","saleCurrencyCode":"UZS","productNumber":-1,"groupId":"g1",
             "totalStock":2,"buyPrice":3},
            {"id":"2","name":"a","barcode":"a","saleCurrencyCode":"usd","productNumber":5,"groupId":"g2",
             "totalStock":1,"buyPrice":1},
            {"id":"3","name":"B","barcode":"B","saleCurrencyCode":"USD","groupId":"g3","totalStock":10,"buyPrice":1}
        ])",
                                {{"g1", "Archa"}, {"g2", "bodom"}, {"g3", "Sabzi"}});
        QCOMPARE(names(list, catalog::ascendingOrder(list, key)), ascending);
    }

    // Names, groups and articles sort as their lower-cased forms compare,
    // also where ASCII and other texts meet.
    void caseFreeOrder()
    {
        const QStringList names{"Olma",
                                "olma 2",
                                "\u00D3lma",
                                "\u042F\u0431\u043B\u043E\u043A\u043E",
                                "ab",
                                "\u044F\u0431\u043B\u043E\u043A\u043E",
                                "AB",
                                "Ab c",
                                "a\u00E9",
                                "aE",
                                "\u0130stanbul",
                                "i",
                                "",
                                "Z",
                                "ab"};
        QJsonArray list;
        for (int i = 0; i < names.size(); ++i)
            list.append(QJsonObject{{"id", QString::number(i)}, {"name", names[i]}, {"article", names[i]}});
        const auto products = items(QJsonDocument(list).toJson());
        std::vector<int> expected(size_t(products.size()));
        std::iota(expected.begin(), expected.end(), 0);
        // The stable sort keeps names that are equal in lower case in list order: "ab", "AB" and
        // "ab" stay as positions 4, 6, 14. ascendingOrder must therefore be stable too, not just
        // put the names in order.
        std::stable_sort(expected.begin(), expected.end(),
                         [&](int a, int b) { return names[a].toLower() < names[b].toLower(); });
        QCOMPARE(catalog::ascendingOrder(products, "name"), expected);
        QCOMPARE(catalog::ascendingOrder(products, "article"), expected);
    }

    void lowStock_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<bool>("low");
        // Stock equal to the minimum already counts as low. A minimum of 0 means none is set, so
        // even -3 in stock is not low.
        QTest::newRow("at the minimum") << R"({"minStock":5,"available":5})" << true;
        QTest::newRow("below") << R"({"minStock":5,"available":-1})" << true;
        QTest::newRow("above") << R"({"minStock":5,"available":6})" << false;
        QTest::newRow("no minimum") << R"({"minStock":0,"available":-3})" << false;
        // The text "5" is not taken as a number, so the minimum reads as 0 and the product is not
        // low, although 1 is below 5.
        QTest::newRow("wrong types read as 0") << R"({"minStock":"5","available":1})" << false;
    }
    void lowStock()
    {
        QFETCH(QString, product);
        QFETCH(bool, low);
        QCOMPARE(items("[" + product + "]").first().lowStock(), low);
    }

    void rowTexts()
    {
        const auto list = items(R"([
            {"id":"a","name":"Oq non","article":"A1","productNumber":0,"barcode":"478","unit":"dona",
             "salePrice":12500.5,"saleCurrencyCode":"UZS","groupId":"g","available":3,"minStock":5},
            {"id":"b","name":null,"salePrice":"x","available":2.5,"imageUrl":"/u/b.png","groupId":"lost"}
        ])",
                                {{"g", "Non"}});
        const ProductRow a = ProductRow::of(list.at(0), true);
        QCOMPARE(a.title, "Oq non");
        // The price is shown in whole units with grouped thousands: 12500.5 rounds up to 12,501.
        QCOMPARE(a.priceLine, "12,501 UZS");
        // A code of 0 that the record holds is shown; the second product has no code at all, and
        // its details stay empty.
        QCOMPARE(a.details, "Non · 478 · art: A1 · kod: 0");
        QCOMPARE(a.stockText, "3 dona");
        QCOMPARE(a.minText, "min: 5");
        QVERIFY(a.low && a.selected);
        // The incomplete record must still give a row: the null name becomes a dash, the price "x"
        // reads as 0 and is shown without a currency, and group "lost" is not in the map and adds
        // nothing to the details.
        const ProductRow b = ProductRow::of(list.at(1), false);
        QCOMPARE(b.title, "—");
        QCOMPARE(b.priceLine, "0");
        QCOMPARE(b.details, "");
        QCOMPARE(b.stockText, "2.5");
        QCOMPARE(b.minText, "");
        QCOMPARE(b.imageUrl, "/u/b.png");
    }

    void localRows()
    {
        Product p;
        p.id = "l1";
        p.name = "Sut";
        p.salePrice = 9000;
        p.retailPrice = 9500;
        p.available = 4;
        p.currency = "UZS";
        // The sale price, not the retail price of 9500, is taken over, and the available amount
        // becomes the total stock. No buy price is set, so the stock value is 0 despite 4 in
        // stock.
        const auto list = catalog::fromLocal({p}, {});
        QCOMPARE(list.first().salePrice, 9000.0);
        QCOMPARE(list.first().totalStock, 4.0);
        QCOMPARE(list.first().stockValue(), 0.0);
        QVERIFY(!list.first().lowStock());
    }

    void paging_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<int>>("window"); // pages, index, first, end
        // The end is exclusive: page 0 covers 0 to 49, and the last page stops at the count, 120,
        // not at 150. An index outside the pages is clamped, so 7 becomes 2 and -1 becomes 0.
        QTest::newRow("first of three") << 120 << 50 << 0 << QList<int>{3, 0, 0, 50};
        QTest::newRow("last is short") << 120 << 50 << 2 << QList<int>{3, 2, 100, 120};
        QTest::newRow("past the end") << 120 << 50 << 7 << QList<int>{3, 2, 100, 120};
        QTest::newRow("below 0") << 120 << 25 << -1 << QList<int>{5, 0, 0, 25};
        // An empty list still has one page, page 0, with an empty window.
        QTest::newRow("nothing") << 0 << 50 << 3 << QList<int>{1, 0, 0, 0};
        QTest::newRow("exact pages") << 200 << 100 << 1 << QList<int>{2, 1, 100, 200};
    }
    void paging()
    {
        QFETCH(int, count);
        QFETCH(int, size);
        QFETCH(int, index);
        QFETCH(QList<int>, window);
        const auto w = catalog::pageWindow(count, size, index);
        QCOMPARE((QList<int>{w.pageCount, w.pageIndex, w.first, w.end}), window);
    }

    void amounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value"); // -1: nothing is sent
        QTest::newRow("comma decimal") << " 12,5 " << 12.5;
        QTest::newRow("zero") << "0" << 0.0;
        // Blanks are dropped only at the ends, as in the row with 12,5; one inside the number
        // makes the text invalid rather than reading as 1000.
        QTest::newRow("blank between groups") << "1 000" << -1.0;
        QTest::newRow("negative") << "-1" << -1.0;
        QTest::newRow("words") << "abc" << -1.0;
        QTest::newRow("empty") << "" << -1.0;
        // Qt's own number parsing accepts "inf" as a double, so this row pins that an amount must
        // also be finite.
        QTest::newRow("not finite") << "inf" << -1.0;
    }
    void amounts()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        const auto parsed = ProductsDrillScreenState::parseAmount(text);
        // -1 can mark "no value" because negative input is refused as well, so no accepted amount
        // can equal it.
        QCOMPARE(parsed.value_or(-1.0), value);
    }
};

// This main creates a QCoreApplication, so the tests run without a display. The moc include comes
// after it because the Q_OBJECT class is defined in this .cpp and its generated code needs the
// full definition.
QTEST_GUILESS_MAIN(ProductCatalogTest)
#include "test_product_catalog.moc"

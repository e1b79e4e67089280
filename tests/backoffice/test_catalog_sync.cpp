/*
 * Runs the catalogue sync against scripted server replies and checks what reaches the local
 * database. A reply is registered on the test server, CatalogSync fetches and stores it, and the
 * rows are then read back through CatalogSync or AppDatabase. Slots whose names end in _data fill
 * a table, and Qt Test runs the slot of the matching name once per row. The central rule under
 * test is that a catalogue is replaced as a whole: an unusable reply gives -1 and leaves the old
 * rows alone. The last test also checks which threads read and write, using an SQLite hook that
 * has to be registered before the database is opened.
 */
#include "backoffice/catalog_reader.h"
#include "backoffice/catalog_sync.h"
#include "data/db/app_database.h"
#include "replies.h"
#include "test_context.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QtTest>
#include <cstring>
#include <sqlite3.h>

namespace test_catalog_sync {
namespace {
// Counts the rows inserted into products by every connection opened while it
// lives, and the threads that inserted them.
class ProductInserts
{
public:
    // SQLite runs an auto extension on connections opened after it is registered, so an instance
    // has to exist before the database is opened. s_self is set first because a hook may fire as
    // soon as a connection is open.
    ProductInserts()
    {
        s_self = this;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&ProductInserts::attach));
    }
    // Cancelling stops the hook being put on new connections, but connections still open keep
    // theirs. Clearing s_self is what makes those leftover hooks return early.
    ~ProductInserts()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&ProductInserts::attach));
        s_self = nullptr;
    }
    // Takes the lock because the hook adds to the count on the thread that writes, while the test
    // reads it from its own.
    int rows() const
    {
        QMutexLocker lock(&m_lock);
        return m_rows;
    }
    // Returns a copy made under the lock, so a caller can compare a set taken earlier with a later
    // one.
    QSet<QThread *> threads() const
    {
        QMutexLocker lock(&m_lock);
        return m_threads;
    }

private:
    // Has the signature SQLite expects of an extension entry point, hence the casts at
    // registration. Returning anything but SQLITE_OK would make opening the connection fail.
    static int attach(sqlite3 *db, const char **, const sqlite3_api_routines *)
    {
        sqlite3_update_hook(db, &ProductInserts::updated, nullptr);
        return SQLITE_OK;
    }
    // SQLite calls this on the thread that executes the statement, which is how the writing thread
    // is found out. The call comes as the row changes, so a later rollback does not lower the
    // count.
    static void updated(void *, int op, const char *, const char *table, sqlite3_int64)
    {
        if (op != SQLITE_INSERT || std::strcmp(table, "products") != 0 || !s_self)
            return;
        QMutexLocker lock(&s_self->m_lock);
        ++s_self->m_rows;
        s_self->m_threads.insert(QThread::currentThread());
    }

    // The hook is installed with a null user pointer, so it finds its counter through this static.
    // That allows one live instance at a time.
    static inline ProductInserts *s_self = nullptr;
    mutable QMutex m_lock;
    int m_rows = 0;
    QSet<QThread *> m_threads;
};

// An empty barcode or article is left out of the object rather than sent as "". So product("a7",
// "A", "", "777") yields an article and no barcode key.
QJsonObject product(const QString &id, const QString &name, const QString &barcode = {},
                    const QString &article = {})
{
    QJsonObject o{{"id", id}, {"name", name}, {"salePrice", 1000}, {"available", 3}};
    if (!barcode.isEmpty())
        o["barcode"] = barcode;
    if (!article.isEmpty())
        o["article"] = article;
    return o;
}

// Builds a reply in the notation the hand-written rows use as well: the status, a space, then the
// body.
QString listReply(const QJsonArray &list)
{
    return "200 " +
           QString::fromUtf8(QJsonDocument(QJsonObject{{"data", list}}).toJson(QJsonDocument::Compact));
}

// Keeps the order of the rows, so comparing the result with a list checks order as well as
// content.
QStringList ids(const QList<Product> &rows)
{
    QStringList out;
    for (const auto &p : rows)
        out << p.id;
    return out;
}

QStringList ids(const QList<RetailPoint> &rows)
{
    QStringList out;
    for (const auto &p : rows)
        out << p.id;
    return out;
}

// Registers the reply and waits for the sync to end. Callers rely on a later registration for the
// same route taking over from the earlier one, as when P and Q are seeded in turn.
int sync(TestContext &t, const QString &pointId, const QString &reply)
{
    t.server.on("GET", "/api/retail-pos/products", replyOf(reply));
    return await(CatalogSync::of(t.ctx()).syncCatalog(pointId));
}

// Point P holds p1, p2; point Q holds q1.
void seedCatalogues(TestContext &t)
{
    // The two points get different ids, so a sync of P that touched Q's rows would show. The
    // helper returns void because a failing QCOMPARE leaves it with a plain return.
    QCOMPARE(sync(t, "P", listReply({product("p1", "Choy"), product("p2", "Non")})), 2);
    QCOMPARE(sync(t, "Q", listReply({product("q1", "Suv")})), 1);
}

// Undefined leaves the "shifts" key out, whereas Null writes it as null; the sync tests need both
// forms. The account id is derived from the point's, so "A" gives "c-A", which syncPoints checks
// later.
QJsonObject pointJson(const QString &id, const QJsonValue &shifts = QJsonValue::Undefined)
{
    QJsonObject o{
        {"id", id}, {"name", "Do'kon " + id}, {"warehouseId", "w-" + id}, {"cashAccountId", "c-" + id}};
    if (!shifts.isUndefined())
        o["shifts"] = shifts;
    return o;
}
} // namespace

// Each test builds its own TestContext, so no rows or registered replies carry over from one table
// row to the next.
class CatalogSyncTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A result of 0 or more is the number of products stored, and -1 means the reply was refused.
    // Refused rows expect the seeded ids, since nothing of a bad reply may be kept.
    void syncCatalog_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("pointRows"); // P's rows afterwards
        const QStringList old{"p1", "p2"};
        // The seeded p1 and p2 are gone afterwards: the list replaces the point's rows and is not
        // merged into them.
        QTest::newRow("new list") << listReply({product("n1", "A"), product("n2", "B"), product("n3", "C")})
                                  << 3 << QStringList{"n1", "n2", "n3"};
        // An empty list is a valid answer. It clears the point and gives 0, which callers must not
        // confuse with the -1 of a failure.
        QTest::newRow("empty list") << R"(200 {"data":[]})" << 0 << QStringList{};
        // The first element is readable, yet it must not be stored either: one bad element refuses
        // the whole list.
        QTest::newRow("element without name")
            << listReply({product("n1", "A"), QJsonObject{{"id", "n2"}}}) << -1 << old;
        QTest::newRow("same id twice") << listReply({product("n1", "A"), product("n1", "B")}) << -1 << old;
        {
            // Written in several batches before the clash: all rolled back.
            QJsonArray many;
            // The loop makes n0 to n2999, so the element added after it, number 3001, repeats the
            // id of the second one.
            for (int i = 0; i < 3000; ++i)
                many.append(product(QStringLiteral("n%1").arg(i), QStringLiteral("Nom %1").arg(i)));
            many.append(product("n1", "Again"));
            QTest::newRow("same id twice, far apart") << listReply(many) << -1 << old;
        }
        // The product reader wants a JSON number for a price and does not convert text, unlike the
        // amounts in the counterparty tests.
        QTest::newRow("price as text")
            << R"(200 {"data":[{"id":"n1","name":"A","salePrice":"10"}]})" << -1 << old;
        QTest::newRow("numeric id") << R"(200 {"data":[{"id":7,"name":"A"}]})" << -1 << old;
        QTest::newRow("element not an object") << R"(200 {"data":[{"id":"n1","name":"A"},3]})" << -1 << old;
        QTest::newRow("data not a list") << R"(200 {"data":{"id":"n1"}})" << -1 << old;
        QTest::newRow("text body") << "200 <html>" << -1 << old;
        QTest::newRow("unauthorised") << R"(401 {"error":"Token"})" << -1 << old;
        QTest::newRow("server error") << "503 {}" << -1 << old;
        QTest::newRow("transport fault") << "drop" << -1 << old;
        // 1030 lies just above the 1024 levels Qt's JSON parser accepts. The larger depths would
        // cost a reader that recursed per level one stack frame for each bracket. The arrays sit
        // under a key that is not stored, so skipping a value has to be bounded too.
        for (const int depth : {1030, 50000, 200000})
            QTest::addRow("nested %d deep", depth)
                << "200 {\"data\":[{\"id\":\"n1\",\"name\":\"A\",\"x\":" + QString(depth, u'[') +
                       QString(depth, u']') + "}]}"
                << -1 << old;
        // The list itself is complete and readable; the syntax error comes after it. Rows must
        // therefore not be kept until the rest of the body has been read.
        QTest::newRow("broken after the list")
            << "200 {\"data\":[{\"id\":\"n1\",\"name\":\"A\"}],\"b\":\"c\":1]}" << -1 << old;
        // Here the text breaks before the good list. A reader that merely looked for the next
        // "data" array would store n1 and report success.
        QTest::newRow("broken earlier list")
            << "200 {\"data\":\"x\":1},\"data\":[{\"id\":\"n1\",\"name\":\"C\"}]}" << -1 << old;
    }

    // What a back office printing its decimal type in full sends, and texts
    // the document parser always took: stored as that parser reads them.
    void oddButReadableReplies()
    {
        TestContext t;
        // The first name holds a raw tab. The second holds an escape JSON does not define,
        // followed by half of a surrogate pair. Both numbers have more digits than a double can
        // keep.
        QCOMPARE(sync(t, "P",
                      "200 {\"data\":[{\"id\":\"a\",\"name\":\"Choy\tqora\",\"salePrice\":"
                      "0.333333333333333333333,\"available\":0.1000000000000000000001},"
                      "{\"id\":\"b\",\"name\":\"Non\\}\\ud800\"}]}"),
                 2);
        const QList<Product> rows = await(CatalogSync::of(t.ctx()).localProducts("P"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].name, QStringLiteral("Choy\tqora"));
        // QCOMPARE allows doubles a small relative difference, so fifteen digits are enough to
        // match the longer number in the reply.
        QCOMPARE(rows[0].salePrice, 0.333333333333333);
        QCOMPARE(rows[0].available, 0.1);
        // The undefined escape loses its backslash and keeps the brace, and the lone surrogate
        // ends up as a question mark.
        QCOMPARE(rows[1].name, QStringLiteral("Non}?"));
    }
    // Escaped texts are unescaped apart from the reply; each row keeps its
    // own until it is written, however many rows are read after it.
    void escapedTextsStoredAsSent()
    {
        TestContext t;
        QJsonArray list;
        // The quotes and the newline force escapes into the JSON text, so each name in the reply
        // differs from the name to be stored.
        for (int i = 0; i < 1200; ++i)
            list.append(product(QStringLiteral("e%1").arg(i), QStringLiteral("Nom \"%1\"\n").arg(i),
                                QStringLiteral("478%1").arg(i)));
        QCOMPARE(sync(t, "P", listReply(list)), 1200);
        const QList<Product> rows = await(CatalogSync::of(t.ctx()).localProducts("P"));
        QCOMPARE(rows.size(), 1200);
        QSet<QString> seen;
        for (const Product &p : rows) {
            // The number is taken from the row's own id, so e37 must carry the name with "37" and
            // the barcode 47837. A text that slipped into another row fails here.
            const QString n = p.id.mid(1);
            QCOMPARE(p.name, QStringLiteral("Nom \"%1\"\n").arg(n));
            QCOMPARE(p.barcode.value_or(QString()), QStringLiteral("478%1").arg(n));
            seen.insert(p.id);
        }
        // One row returned 1200 times would pass the checks above, since it agrees with itself.
        // Counting distinct ids rules that out.
        QCOMPARE(seen.size(), 1200);
    }

    void syncCatalog()
    {
        QFETCH(QString, reply);
        QFETCH(int, result);
        QFETCH(QStringList, pointRows);
        TestContext t;
        seedCatalogues(t);
        // Whole rows are kept, not just ids, so a refused sync that altered a name or price would
        // be noticed.
        const QList<Product> before = await(CatalogSync::of(t.ctx()).localProducts("P"));
        const QList<Product> otherBefore = await(CatalogSync::of(t.ctx()).localProducts("Q"));

        QCOMPARE(sync(t, "P", reply), result);
        QCOMPARE(t.server.last().path, QStringLiteral("/api/retail-pos/products"));
        // The point travels in the query and not in the path. The outer parentheses keep the macro
        // from splitting the braces at their commas.
        QCOMPARE(t.server.last().query, (QList<QPair<QString, QString>>{{"pointId", "P"}}));
        const QList<Product> after = await(CatalogSync::of(t.ctx()).localProducts("P"));
        if (result < 0)
            QCOMPARE(after, before); // row for row
        QCOMPARE(ids(after), pointRows);
        // Checked for good and bad replies alike: replacing P's catalogue must not reach another
        // point's rows.
        QCOMPARE(await(CatalogSync::of(t.ctx()).localProducts("Q")), otherBefore);
    }

    void productColumns()
    {
        TestContext t;
        // productNumber 12.9 is expected back as 12, cut and not rounded, and the unknown key
        // "extra" is passed over.
        const QJsonObject full{{"id", "f"},
                               {"name", "To'liq"},
                               {"productNumber", 12.9},
                               {"article", "A-1"},
                               {"barcode", "478"},
                               {"unit", "kg"},
                               {"imageUrl", "/m/f.png"},
                               {"salePrice", 1500.5},
                               {"retailPrice", 1700},
                               {"available", 2.25},
                               {"saleCurrencyCode", "USD"},
                               {"groupId", "g"},
                               {"groupName", "Ichimlik"},
                               {"extra", "ignored"}};
        // An explicit null counts as a missing key, so unit falls back to "dona" here just as the
        // absent currency falls back to "UZS".
        const QJsonObject bare{
            {"id", "b"}, {"name", "Oddiy"}, {"unit", QJsonValue::Null}, {"barcode", QJsonValue::Null}};
        QCOMPARE(sync(t, "P", listReply({full, bare})), 2);
        const QList<Product> rows = await(CatalogSync::of(t.ctx()).localProducts("P"));
        QCOMPARE(rows.size(), 2);
        // The values follow the field order of Product, so moving a field there means changing
        // both expected rows. "P" is not in the reply; it comes from the sync's argument.
        const Product expectedFull{"f",        "P",    "To'liq", 12,   "A-1", "478", "kg",
                                   "/m/f.png", 1500.5, 1700,     2.25, "USD", "g",   "Ichimlik"};
        const Product expectedBare{"b", "P", "Oddiy", {}, {}, {}, "dona", {}, 0, 0, 0, "UZS", {}, {}};
        // The rows come back in the order of the reply: sorting by id or by name would have put
        // "b" first.
        QCOMPARE(rows.value(0), expectedFull);
        QCOMPARE(rows.value(1), expectedBare);
    }

    // When a reply is refused, the sync still returns the points stored earlier, with shift s1 and
    // their first sync time.
    void syncPoints_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("stored"); // ids after the sync
        QTest::addColumn<QString>("shiftOfA");   // A's open shift afterwards, "" for none
        QTest::addColumn<bool>("written");       // rows carry the new sync time
        // Two shifts are listed and the first one, s9, is taken as the open shift.
        QTest::newRow("listed again")
            << listReply({pointJson("A", QJsonArray{QJsonObject{{"id", "s9"}, {"number", 9.5}},
                                                    QJsonObject{{"id", "s0"}}}),
                          pointJson("B"), pointJson("C")})
            << QStringList{"A", "B", "C"} << "s9" << true;
        QTest::newRow("shift closed on the server")
            << listReply({pointJson("A", QJsonArray{}), pointJson("B"), pointJson("C")})
            << QStringList{"A", "B", "C"} << "" << true;
        QTest::newRow("shifts null") << listReply({pointJson("A", QJsonValue::Null), pointJson("B"),
                                                   pointJson("C")})
                                     << QStringList{"A", "B", "C"} << "" << true;
        QTest::newRow("another organisation")
            << listReply({pointJson("X")}) << QStringList{"X"} << "" << true;
        // An empty list is a real answer here too: it removes the stored points instead of
        // counting as a failure.
        QTest::newRow("no points any more") << R"(200 {"data":[]})" << QStringList{} << "" << true;
        // A is readable and D lacks its warehouse and account, so the whole list is refused and A
        // keeps its shift s1.
        QTest::newRow("unreadable element")
            << listReply({pointJson("A"), QJsonObject{{"id", "D"}, {"name", "D"}}})
            << QStringList{"A", "B", "C"} << "s1" << false;
        QTest::newRow("shift number as text")
            << listReply({pointJson("A", QJsonArray{QJsonObject{{"id", "s3"}, {"number", "3"}}})})
            << QStringList{"A", "B", "C"} << "s1" << false;
        QTest::newRow("unauthorised")
            << R"(401 {"error":"x"})" << QStringList{"A", "B", "C"} << "s1" << false;
        QTest::newRow("data not a list")
            << R"(200 {"data":{}})" << QStringList{"A", "B", "C"} << "s1" << false;
        QTest::newRow("transport fault") << "drop" << QStringList{"A", "B", "C"} << "s1" << false;
    }
    void syncPoints()
    {
        QFETCH(QString, reply);
        QFETCH(QStringList, stored);
        QFETCH(QString, shiftOfA);
        QFETCH(bool, written);
        TestContext t;
        const QDateTime first(QDate(2024, 5, 1), QTime(9, 0, 0));
        const QDateTime second(QDate(2024, 5, 2), QTime(10, 15, 30));
        // The test keeps hold of the same clock object, so setting its time later moves the
        // application's time without another restart.
        t.clock = std::make_shared<FixedClock>(first);
        t.restart();
        t.server.on("GET", "/api/retail-points",
                    replyOf(listReply({pointJson("A", QJsonArray{QJsonObject{{"id", "s1"}, {"number", 1}}}),
                                       pointJson("B"), pointJson("C")})));
        QCOMPARE(ids(await(CatalogSync::of(t.ctx()).syncPoints())), (QStringList{"A", "B", "C"}));
        // Puts one product under each point directly through the database, giving a dropped point
        // something to lose.
        for (const QString id : {"A", "B", "C"})
            await(
                t->get<AppDatabase>().replaceProducts(id, {ProductsCompanion::insert("p-" + id, id, "Non")}));

        // Moved on before the second sync, so the time on a row tells whether that sync wrote it.
        t.clock->at = second;
        t.server.on("GET", "/api/retail-points", replyOf(reply));
        const QList<RetailPoint> points = await(CatalogSync::of(t.ctx()).syncPoints());
        // The returned list and the stored table are checked separately, as either could be right
        // without the other.
        QCOMPARE(ids(points), stored);
        QCOMPARE(ids(await(t->get<AppDatabase>().allPoints())), stored);
        // A dropped point's catalogue goes with it, so no search finds it.
        for (const QString id : {"A", "B", "C"})
            QCOMPARE(await(t->get<AppDatabase>().productsForPoint(id)).size(), stored.contains(id) ? 1 : 0);
        for (const RetailPoint &p : points) {
            QCOMPARE(p.syncedAt, std::optional<QDateTime>(written ? second : first));
            if (p.id == "A") {
                QCOMPARE(p.openShiftId.value_or(""), shiftOfA);
                // The number must go when the shift goes, or a closed shift would leave its number
                // behind.
                QCOMPARE(p.openShiftNumber.has_value(), !shiftOfA.isEmpty());
                QCOMPARE(p.cashAccountId, std::optional<QString>("c-A"));
            }
        }
    }

    void search_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found"); // "<50 rows>" for the first fifty
        // Blank text matches everything and the result stops at 50, although P holds 58 products.
        QTest::newRow("blank text") << "P"
                                    << "  " << QStringList{"<50 rows>"};
        // The stored name has a curly apostrophe and the query a straight one; both sides are
        // brought to one form before they are compared.
        QTest::newRow("apostrophe kinds and case") << "P"
                                                   << "o'zbek CHOY" << QStringList{"uz"};
        // Every word must occur, but not in the same field. "uz" has choy in its name and 478 in
        // its barcode, "kofe" has both in its barcode, and "qora" lacks 478.
        QTest::newRow("two words in any field") << "P"
                                                << "choy 478" << QStringList{"uz", "kofe"};
        // The article is ART-1, so both the hyphen and the case are dropped for the match.
        QTest::newRow("punctuation ignored") << "P"
                                             << "art1" << QStringList{"uz"};
        QTest::newRow("no match") << "P"
                                  << "sut" << QStringList{};
        // P2 was stored first, so its row of "uz" is the one kept.
        QTest::newRow("point without rows") << "EMPTY"
                                            << "choy" << QStringList{"kofe", "qora"};
    }
    void search()
    {
        QFETCH(QString, point);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        TestContext t;
        QJsonArray many{product("uz", "O‘ZBEK choy", "4780001", "ART-1"), product("kofe", "Kofe", "478choy"),
                        product("qora", "Qora choy", "111")};
        for (int i = 0; i < 55; ++i)
            many.append(product(QStringLiteral("m%1").arg(i), QStringLiteral("Mahsulot %1").arg(i)));
        // For a point without rows the search covers the other points, one row per id. Here "uz"
        // is named "Boshqa nom", so the search for choy leaves it out although P's own row would
        // match.
        QCOMPARE(sync(t, "P2", listReply({product("q1", "Suv"), product("uz", "Boshqa nom")})), 2);
        // Three named products and 55 fillers make 58, enough to go past the limit of 50.
        QCOMPARE(sync(t, "P", listReply(many)), 58);
        const QList<Product> rows = await(CatalogSync::of(t.ctx()).searchLocalProducts(point, text));
        if (found == QStringList{"<50 rows>"}) {
            QCOMPARE(rows.size(), 50);
            QCOMPARE(rows.first().id, QStringLiteral("uz"));
        } else {
            QCOMPARE(ids(rows), found);
        }
    }

    void barcode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("found"); // "" for none
        QTest::newRow("blanks around") << " 4780001 "
                                       << "b1";
        QTest::newRow("by article") << "ART-1"
                                    << "b1";
        // A code lookup is exact about case, unlike the text search above.
        QTest::newRow("case differs") << "art-1"
                                      << "";
        // a7 carries 777 as its article and b7 as its barcode. a7 comes first in the list, and
        // position decides, not the kind of code.
        QTest::newRow("earlier article wins over later barcode") << "777"
                                                                 << "a7";
        // The blanks are trimmed to nothing. The product "n", which has no codes, must not count
        // as a match for that.
        QTest::newRow("empty code") << "   "
                                    << "";
        QTest::newRow("other point only") << "999"
                                          << "";
    }
    void barcode()
    {
        QFETCH(QString, code);
        QFETCH(QString, found);
        TestContext t;
        QCOMPARE(sync(t, "P",
                      listReply({product("n", "No codes"), product("b1", "Choy", "4780001", "ART-1"),
                                 product("a7", "A", "", "777"), product("b7", "B", "777")})),
                 4);
        QCOMPARE(sync(t, "Q", listReply({product("q", "Q", "999")})), 1);
        const auto p = await(CatalogSync::of(t.ctx()).findProductByBarcode("P", code));
        QCOMPARE(p ? p->id : QString(), found);
        // When nothing should be found, this asks P for "q", an id that Q alone holds, so the
        // lookup by id is shown to stay within its point as well.
        const auto byId =
            await(CatalogSync::of(t.ctx()).localProductById("P", found.isEmpty() ? "q" : found));
        QCOMPARE(byId ? byId->id : QString(), found);
    }

    // With no usable database folder: the sync reports -1, the reads throw.
    void databaseFailures()
    {
        TestContext t;
        QFile blocker(t->options().dataDir);
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        // The points reply is a good one, so the exception expected below must come from the
        // database and not from the server.
        t.server.on("GET", "/api/retail-points", replyOf(listReply({pointJson("A")})));
        QCOMPARE(sync(t, "P", listReply({product("n1", "A")})), -1);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, await(CatalogSync::of(t.ctx()).syncPoints()));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, await(CatalogSync::of(t.ctx()).localProducts("P")));
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 await(CatalogSync::of(t.ctx()).searchLocalProducts("P", "a")));
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 await(CatalogSync::of(t.ctx()).findProductByBarcode("P", "1")));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, await(CatalogSync::of(t.ctx()).localProductById("P", "1")));
    }

    // The UI thread only hands the work over: the catalogue is read on a
    // thread of its own and written on the database's, both off the UI thread.
    void largeSyncRunsOffTheUiThread()
    {
        constexpr int kProducts = 5000;
        // Declared ahead of the context, it is also destroyed after it, so the hook has its
        // counter for as long as the context lives.
        ProductInserts inserts; // before the database is opened
        TestContext t;
        QJsonArray list;
        for (int i = 0; i < kProducts; ++i) {
            // The number is padded to ten digits, so product 7 gets the barcode 4780000000007.
            QJsonObject p = product(QStringLiteral("id-%1").arg(i), QStringLiteral("Mahsulot nomi %1").arg(i),
                                    QStringLiteral("478%1").arg(i, 10, 10, QChar('0')));
            p["groupName"] = "Guruh";
            list.append(p);
        }
        QCOMPARE(sync(t, "P", listReply(list)), kProducts);
        // Equality shows that each product is inserted once, with no second pass over the rows.
        QCOMPARE(inserts.rows(), kProducts);
        const QSet<QThread *> threads = inserts.threads();
        QCOMPARE(threads.size(), 1);
        QVERIFY(!threads.contains(QThread::currentThread()));
        QCOMPARE(await(CatalogSync::of(t.ctx()).localProducts("P")).size(), kProducts);

        // The reader the sync hands its reply to, noting where it runs.
        QByteArray body = QJsonDocument(QJsonObject{{"data", list}}).toJson(QJsonDocument::Compact);
        // Has to come before readCatalogue is given the buffer. The body is captured by reference,
        // and await keeps it alive until the write is done.
        padForReading(body);
        // Stays null if the callback never runs, which the first check after the call detects.
        QThread *readOn = nullptr;
        await(t->get<AppDatabase>().replaceProductsFrom("Q", [&readOn, &body](ProductWriter &w) {
            readOn = QThread::currentThread();
            return readCatalogue(body, w);
        }));
        QVERIFY(readOn);
        QVERIFY(readOn != QThread::currentThread());
        QVERIFY(!threads.contains(readOn));
        // The set has not grown, so the second import was written on the same thread as the first.
        QCOMPARE(inserts.threads(), threads);
        QCOMPARE(await(CatalogSync::of(t.ctx()).localProducts("Q")).size(), kProducts);
    }
};

} // namespace test_catalog_sync

using test_catalog_sync::CatalogSyncTest;
// The macro pastes the class name into main and into other identifiers, so it needs the
// unqualified name from the using line above.
QTEST_MAIN(CatalogSyncTest)
#include "test_catalog_sync.moc"

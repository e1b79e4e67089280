// syncCatalog of 10,000, 50,000 and 100,000 products, from the fake back
// office's JSON into SQLite, against the fastest honest write of the same
// rows, measured in the same run:
//   bench_sync [rounds]
// The baseline opens the file as the app does (WAL, synchronous=NORMAL, one
// thread per connection), empties the table with one DELETE as the sync does
// when the table holds only the point's rows, and inserts the rows from
// memory with one prepared statement in one transaction, binding each text
// where it lies (no copy). The sync does all of that too, after fetching and
// reading the reply. Per size: rounds of the two in turn (every other round
// in the other order, after an untimed sync so every timed write replaces as
// many rows as it writes). Before each timed write the log is checkpointed,
// untimed: the checkpoint SQLite runs once the log passes 1,000 pages then
// falls on neither side by the luck of the order. The median of the rounds'
// ratios is the figure the budget is for. Also prints the longest time the
// UI thread went without running its event loop during a sync, the split of
// a sync into its stages at the largest size, and the peak memory of a sync.
// Exits non-zero over budget.

#include "../order_stats.h"
#include "../proc_status.h"
#include "backoffice/catalog_reader.h"
#include "backoffice/catalog_sync.h"
#include "core/api_client.h"
#include "data/db/app_database.h"
#include "data/db/sqlite_file.h"
#include "test_context.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <SQLiteCpp/Database.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::array<int, 3> kSizes{10000, 50000, 100000};
constexpr double kBudget = 1.2;

struct Row
{
    std::string id, name, article, barcode, unit, imageUrl, currency, groupId, groupName;
    int64_t productNumber;
    double salePrice, retailPrice, available;
};

std::vector<Row> makeRows(int count)
{
    std::vector<Row> rows;
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        rows.push_back({"prod-" + n, "Mahsulot nomi " + n, "ART-" + n,
                        "478" + std::string(10 - n.size(), '0') + n, "dona", "/media/p" + n + ".jpg", "UZS",
                        "grp-" + std::to_string(i % 40), "Guruh " + std::to_string(i % 40), i, 1000.0 + i,
                        1200.5 + i, double(i % 17)});
    }
    return rows;
}

QByteArray catalogueJson(const std::vector<Row> &rows)
{
    QJsonArray list;
    for (const Row &r : rows) {
        list.append(QJsonObject{{"id", QString::fromStdString(r.id)},
                                {"name", QString::fromStdString(r.name)},
                                {"productNumber", qint64(r.productNumber)},
                                {"article", QString::fromStdString(r.article)},
                                {"barcode", QString::fromStdString(r.barcode)},
                                {"unit", QString::fromStdString(r.unit)},
                                {"imageUrl", QString::fromStdString(r.imageUrl)},
                                {"salePrice", r.salePrice},
                                {"retailPrice", r.retailPrice},
                                {"available", r.available},
                                {"saleCurrencyCode", QString::fromStdString(r.currency)},
                                {"groupId", QString::fromStdString(r.groupId)},
                                {"groupName", QString::fromStdString(r.groupName)}});
    }
    QByteArray body = QJsonDocument(QJsonObject{{"data", list}}).toJson(QJsonDocument::Compact);
    padForReading(body);
    return body;
}

const char *const kPath = "/api/retail-pos/products";

// The baseline: the rows written from memory as fast as SQLite takes them.
class RawWrite
{
public:
    explicit RawWrite(const QString &path)
        : m_db(dbfile::open(path, SQLite::OPEN_READWRITE))
    {
    }

    void operator()(const std::vector<Row> &rows)
    {
        sqlite3 *db = m_db->getHandle();
        exec("BEGIN");
        exec("DELETE FROM products");
        sqlite3_stmt *s = nullptr;
        check(sqlite3_prepare_v2(db,
                                 "INSERT INTO products (id, point_id, name, product_number, article, barcode,"
                                 " unit, image_url, sale_price, retail_price, available, currency, group_id,"
                                 " group_name) VALUES (?, 'P', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                 -1, &s, nullptr));
        const auto text = [s](int i, const std::string &v) {
            sqlite3_bind_text64(s, i, v.data(), v.size(), SQLITE_STATIC, SQLITE_UTF8);
        };
        for (const Row &r : rows) {
            text(1, r.id);
            text(2, r.name);
            sqlite3_bind_int64(s, 3, r.productNumber);
            text(4, r.article);
            text(5, r.barcode);
            text(6, r.unit);
            text(7, r.imageUrl);
            sqlite3_bind_double(s, 8, r.salePrice);
            sqlite3_bind_double(s, 9, r.retailPrice);
            sqlite3_bind_double(s, 10, r.available);
            text(11, r.currency);
            text(12, r.groupId);
            text(13, r.groupName);
            check(sqlite3_step(s));
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        exec("COMMIT");
    }

    // Untimed, before each timed write: every write starts with the log
    // empty, so a checkpoint falls on neither side by turn.
    void checkpoint() { exec("PRAGMA wal_checkpoint(RESTART)"); }

private:
    void exec(const char *sql) { check(sqlite3_exec(m_db->getHandle(), sql, nullptr, nullptr, nullptr)); }
    void check(int code)
    {
        if (code != SQLITE_OK && code != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db->getHandle()));
    }

    std::unique_ptr<SQLite::Database> m_db;
};

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

struct SizeResult
{
    int products = 0;
    std::vector<double> sync, raw, ratios;
};

struct Bench
{
    TestContext t;
    std::unique_ptr<RawWrite> raw;
    qint64 longestUiGap = 0;

    Bench()
    {
        await(t->get<AppDatabase>().pendingCount()); // the file and its tables exist
        raw = std::make_unique<RawWrite>(t.options().dataDir + QStringLiteral("/dorvexa_kassa.sqlite"));
    }

    // One sync, timed; a frame's timer on the UI thread meanwhile: the
    // longest time between two of its ticks is how long a window would have
    // frozen.
    double timeSync(int expected)
    {
        QElapsedTimer sinceTick;
        QTimer frame;
        frame.setTimerType(Qt::PreciseTimer);
        frame.setInterval(16);
        QObject::connect(&frame, &QTimer::timeout,
                         [&] { longestUiGap = qMax(longestUiGap, sinceTick.restart()); });
        QElapsedTimer clock;
        clock.start();
        sinceTick.start();
        frame.start();
        const int written = await(CatalogSync::of(t.ctx()).syncCatalog(QStringLiteral("P")));
        const double ms = msSince(clock);
        longestUiGap = qMax(longestUiGap, sinceTick.elapsed());
        if (written != expected) {
            std::fprintf(stderr, "the sync wrote %d products of %d\n", written, expected);
            std::exit(2);
        }
        return ms;
    }

    SizeResult measure(int products, int rounds)
    {
        const std::vector<Row> rows = makeRows(products);
        t.server.on("GET", QString::fromLatin1(kPath), FakeReply::text(200, catalogueJson(rows)));
        timeSync(products); // the table now holds as many rows as each write replaces
        SizeResult r;
        r.products = products;
        for (int round = 0; round < rounds; ++round) {
            const auto timeRaw = [&] {
                raw->checkpoint();
                QElapsedTimer clock;
                clock.start();
                (*raw)(rows);
                return msSince(clock);
            };
            const auto timeSyncAfterCheckpoint = [&] {
                raw->checkpoint();
                return timeSync(products);
            };
            double syncMs = 0;
            double rawMs = 0;
            if (round % 2 == 0) {
                rawMs = timeRaw();
                syncMs = timeSyncAfterCheckpoint();
            } else {
                syncMs = timeSyncAfterCheckpoint();
                rawMs = timeRaw();
            }
            r.sync.push_back(syncMs);
            r.raw.push_back(rawMs);
            r.ratios.push_back(syncMs / rawMs);
        }
        return r;
    }
};

// The median of three runs of `stage`, in milliseconds.
double stageMs(const std::function<void()> &stage)
{
    std::vector<double> ms;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer clock;
        clock.start();
        stage();
        ms.push_back(msSince(clock));
    }
    return median(ms);
}

class NoWriter final : public ProductWriter
{
public:
    void add(const ProductText &) override { ++rows; }
    void clear() override { rows = 0; }
    int rows = 0;
};

// Where a sync of the largest catalogue spends its time, one stage at a time.
void printStages(Bench &b, int products)
{
    const QByteArray body = catalogueJson(makeRows(products));
    RequestOptions rawBody;
    rawBody.decodeJson = false;
    const QueryItems query{{QStringLiteral("pointId"), QStringLiteral("P")}};
    const double transfer = stageMs([&] {
        const ApiResponse r =
            await(b.t->apiClient().send("GET", QString::fromLatin1(kPath), query, {}, {}, rawBody));
        if (r.raw.size() != body.size())
            std::exit(2);
    });
    const double read = stageMs([&] {
        NoWriter none;
        if (!readCatalogue(body, none) || none.rows != products)
            std::exit(2);
    });
    std::printf("stages of a sync of %d products, each alone (ms): transfer %.1f, read (check, parse,"
                " convert) %.1f\n",
                products, transfer, read);
}

void printSize(const SizeResult &r)
{
    const double ratio = median(r.ratios);
    std::printf("%7d products: sync %.1f ms, baseline %.1f ms; pairwise median %.2fx (rounds %.2fx to %.2fx),"
                " budget %.1fx%s\n",
                r.products, median(r.sync), median(r.raw), ratio, percentile(r.ratios, 0),
                percentile(r.ratios, 1.0), kBudget, ratio <= kBudget ? "" : "  OVER BUDGET");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::printf("baseline: the same rows written from memory through the app's own connection settings"
                " (WAL, synchronous=NORMAL), the table emptied with one DELETE as the sync does, one"
                " prepared INSERT bound in place (no copies), one transaction\n");
    Bench b;
    // Its first request loads the client's certificates.
    b.t.server.on("GET", QString::fromLatin1(kPath), FakeReply::text(200, "{\"data\":[]}"));
    await(CatalogSync::of(b.t.ctx()).syncCatalog(QStringLiteral("P")));
    bool within = true;
    double peakAbove = 0;
    for (const int products : kSizes) {
        const double before = statusMiB("VmRSS:");
        resetPeak();
        const SizeResult r = b.measure(products, rounds);
        peakAbove = statusMiB("VmHWM:") - before;
        printSize(r);
        within = within && median(r.ratios) <= kBudget;
    }
    std::printf("longest UI-thread gap during a sync: %lld ms; peak resident memory during the %d-product"
                " rounds: %.0f MiB above what was held before\n",
                static_cast<long long>(b.longestUiGap), kSizes.back(), peakAbove);
    printStages(b, kSizes.back());
    std::printf("%s\n", within ? "within budget" : "OVER BUDGET");
    return within ? 0 : 1;
}

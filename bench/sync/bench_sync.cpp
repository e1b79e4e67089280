// syncCatalog of 10,000, 50,000 and 100,000 products, from the fake back
// office's JSON into SQLite, against the fastest honest write of the same
// rows, measured in the same run, in a process set up as the app's:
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
// falls on neither side by the luck of the order. The budget is on the
// median of the rounds: 1.2 times the baseline at 50,000 and 100,000
// products; at 10,000, where the fixed cost of the transfer and the
// hand-overs between threads is most of the difference, the baseline and
// 10 ms. Also prints the longest time the UI thread went without running its
// event loop during a sync, the peak memory of a sync, the reading of the
// largest reply alone, and its transfer in processes of its own, set up as
// the app's and, beside them, with the system allocator's default (budget:
// the app's within 1.2 times the default's). Exits non-zero over budget.

#include "../order_stats.h"
#include "../proc_status.h"
#include "backoffice/catalog_reader.h"
#include "backoffice/catalog_sync.h"
#include "core/api_client.h"
#include "core/app_process.h"
#include "data/db/app_database.h"
#include "data/db/sqlite_file.h"
#include "test_context.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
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

// Each size's budget: a ratio to the baseline, or (at 10,000) milliseconds
// over it.
struct Size
{
    int products;
    double ratio;
    double extraMs;
};
constexpr std::array<Size, 3> kSizes{{{10000, 0, 10}, {50000, 1.2, 0}, {100000, 1.2, 0}}};
// The transfer in a process set up as the app's against the allocator's default.
constexpr double kTransferBudget = 1.2;
constexpr int kTransferRounds = 3;
constexpr int kTransfersEach = 5;
const char *const kTransferOnly = "--transfer-only";
const char *const kDefaultAllocator = "--default-allocator";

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
    Size size{};
    std::vector<double> sync, raw, ratios, extraMs, syncFaults;

    bool within() const
    {
        return size.ratio > 0 ? median(ratios) <= size.ratio : median(extraMs) <= size.extraMs;
    }
};

struct Bench
{
    TestContext t;
    std::unique_ptr<RawWrite> raw;
    qint64 longestUiGap = 0;
    long long lastSyncFaults = 0;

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
        const long long faults = minorFaults();
        QElapsedTimer clock;
        clock.start();
        sinceTick.start();
        frame.start();
        const int written = await(CatalogSync::of(t.ctx()).syncCatalog(QStringLiteral("P")));
        const double ms = msSince(clock);
        lastSyncFaults = minorFaults() - faults;
        longestUiGap = qMax(longestUiGap, sinceTick.elapsed());
        if (written != expected) {
            std::fprintf(stderr, "the sync wrote %d products of %d\n", written, expected);
            std::exit(2);
        }
        return ms;
    }

    SizeResult measure(Size size, int rounds)
    {
        const int products = size.products;
        const std::vector<Row> rows = makeRows(products);
        t.server.on("GET", QString::fromLatin1(kPath), FakeReply::text(200, catalogueJson(rows)));
        timeSync(products); // the table now holds as many rows as each write replaces
        SizeResult r;
        r.size = size;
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
            r.syncFaults.push_back(double(lastSyncFaults));
            r.raw.push_back(rawMs);
            r.ratios.push_back(syncMs / rawMs);
            r.extraMs.push_back(syncMs - rawMs);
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

// The reading of the largest reply alone, without its transfer or write.
void printRead(int products)
{
    const QByteArray body = catalogueJson(makeRows(products));
    const double read = stageMs([&] {
        NoWriter none;
        if (!readCatalogue(body, none) || none.rows != products)
            std::exit(2);
    });
    std::printf("reading the reply of %d products alone (check, parse, convert): %.1f ms\n", products, read);
}

// The reply of `products` fetched as the sync fetches it, once untimed (the
// connection and the certificates), then timed: one "transfer <ms>" line each.
int transferOnly(int products)
{
    TestContext t;
    const QByteArray body = catalogueJson(makeRows(products));
    t.server.on("GET", QString::fromLatin1(kPath), FakeReply::text(200, body));
    RequestOptions rawBody;
    rawBody.decodeJson = false;
    rawBody.inPlace = true;
    const QueryItems query{{QStringLiteral("pointId"), QStringLiteral("P")}};
    for (int i = -1; i < kTransfersEach; ++i) {
        const long long faults = minorFaults();
        QElapsedTimer clock;
        clock.start();
        const ApiResponse r =
            await(t->apiClient().send("GET", QString::fromLatin1(kPath), query, {}, {}, rawBody));
        const double ms = msSince(clock);
        const long long faulted = minorFaults() - faults;
        if (r.raw != body)
            return 2;
        if (i >= 0)
            std::printf("transfer %.3f %lld\n", ms, faulted);
    }
    return 0;
}

struct Transfers
{
    double ms = -1;
    double faults = 0;
};

// The medians of one process's transfers; -1 ms when it failed.
Transfers transfersOf(bool defaultAllocator, int products)
{
    QStringList args{QString::fromLatin1(kTransferOnly), QString::number(products)};
    if (defaultAllocator)
        args << QString::fromLatin1(kDefaultAllocator);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForFinished(300000) || child.exitCode() != 0)
        return {};
    std::vector<double> ms;
    std::vector<double> faults;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 3 && fields[0] == "transfer") {
            ms.push_back(fields[1].toDouble());
            faults.push_back(fields[2].toDouble());
        }
    }
    if (ms.size() != size_t(kTransfersEach))
        return {};
    return {median(ms), median(faults)};
}

// The transfer of the largest reply in processes set up as the app's and, in
// turn, with the allocator's default: fresh processes alike, each its own
// median; the budget is on the median of the rounds' ratios.
bool printTransfers(int products)
{
    std::vector<double> app, system, ratios, appFaults, systemFaults;
    for (int round = 0; round < kTransferRounds; ++round) {
        Transfers appSide;
        Transfers systemSide;
        if (round % 2 == 0) {
            appSide = transfersOf(false, products);
            systemSide = transfersOf(true, products);
        } else {
            systemSide = transfersOf(true, products);
            appSide = transfersOf(false, products);
        }
        if (appSide.ms <= 0 || systemSide.ms <= 0) {
            std::fprintf(stderr, "a transfer process failed\n");
            return false;
        }
        app.push_back(appSide.ms);
        system.push_back(systemSide.ms);
        appFaults.push_back(appSide.faults);
        systemFaults.push_back(systemSide.faults);
        ratios.push_back(appSide.ms / systemSide.ms);
    }
    const double ratio = median(ratios);
    std::printf("transfer of the %d-product reply, a process's median of %d: %.1f ms set up as the app (large"
                " blocks mapped apart, %.0f page faults), %.1f ms with the allocator's default (%.0f faults);"
                " median %.2fx (rounds %.2fx to %.2fx), budget %.1fx%s\n",
                products, kTransfersEach, median(app), median(appFaults), median(system),
                median(systemFaults), ratio, percentile(ratios, 0), percentile(ratios, 1.0), kTransferBudget,
                ratio <= kTransferBudget ? "" : "  OVER BUDGET");
    return ratio <= kTransferBudget;
}

void printSize(const SizeResult &r)
{
    const bool within = r.within();
    std::printf("%7d products: sync %.1f ms (%.0f page faults), baseline %.1f ms; pairwise median %.2fx"
                " (rounds %.2fx to %.2fx), %+.1f ms; budget ",
                r.size.products, median(r.sync), median(r.syncFaults), median(r.raw), median(r.ratios),
                percentile(r.ratios, 0), percentile(r.ratios, 1.0), median(r.extraMs));
    if (r.size.ratio > 0)
        std::printf("%.1fx", r.size.ratio);
    else
        std::printf("the baseline %+.0f ms", r.size.extraMs);
    std::printf("%s\n", within ? "" : "  OVER BUDGET");
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArrayList args(argv + 1, argv + argc);
    // The allocator's default is only for the transfer beside the app's.
    const bool transfer = args.value(0) == kTransferOnly;
    const bool defaultAllocator = args.contains(kDefaultAllocator);
    if (defaultAllocator && !transfer) {
        std::fprintf(stderr, "%s is only for a %s process\n", kDefaultAllocator, kTransferOnly);
        return 2;
    }
    AppProcessOptions setUp;
    setUp.mapLargeBlocksApart = !defaultAllocator;
    setUpAppProcess(setUp);
    QCoreApplication app(argc, argv);
    if (transfer)
        return transferOnly(args.value(1).toInt());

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
    for (const Size &size : kSizes) {
        const double before = statusMiB("VmRSS:");
        resetPeak();
        const SizeResult r = b.measure(size, rounds);
        peakAbove = statusMiB("VmHWM:") - before;
        printSize(r);
        within = within && r.within();
    }
    std::printf("longest UI-thread gap during a sync: %lld ms; peak resident memory during the %d-product"
                " rounds: %.0f MiB above what was held before\n",
                static_cast<long long>(b.longestUiGap), kSizes.back().products, peakAbove);
    printRead(kSizes.back().products);
    within = printTransfers(kSizes.back().products) && within;
    std::printf("%s\n", within ? "within budget" : "OVER BUDGET");
    return within ? 0 : 1;
}

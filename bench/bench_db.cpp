// Replacing a point's 100,000-product catalogue through AppDatabase, against
// a plain sqlite3 prepared-statement insert of the same rows in one
// transaction on the same schema and settings.

#include "core/app_context.h"
#include "data/db/app_database.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlite3.h>

namespace {

// Both benchmarks write this many rows per iteration and report it as their items processed, so
// their times compare one to one.
constexpr int kRows = 100000;

QList<ProductsCompanion> catalogue()
{
    QList<ProductsCompanion> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        auto c = ProductsCompanion::insert(QStringLiteral("prod-%1").arg(i), QStringLiteral("point-1"),
                                           QStringLiteral("Mahsulot nomi %1").arg(i));
        c.productNumber = i;
        c.article = QStringLiteral("ART-%1").arg(i);
        // The base exceeds 32 bits, hence the LL suffix; row 123 gets barcode 4780000000123,
        // available 23 and group grp-3, one of 40 groups of 2,500 rows each.
        c.barcode = QString::number(4780000000000LL + i);
        c.unit = QStringLiteral("dona");
        c.salePrice = 1000.0 + i;
        c.retailPrice = 1200.0 + i;
        c.available = i % 50;
        c.currency = QStringLiteral("UZS");
        c.groupId = QStringLiteral("grp-%1").arg(i % 40);
        c.groupName = QStringLiteral("Guruh %1").arg(i % 40);
        rows << c;
    }
    return rows;
}

// Built on the first call and then shared by reference, so both benchmarks insert identical rows
// and neither pays for building them once main has called this.
const QList<ProductsCompanion> &rows()
{
    static const QList<ProductsCompanion> r = catalogue();
    return r;
}

AppContext::Options optionsIn(const QTemporaryDir &dir)
{
    AppContext::Options o;
    o.dataDir = dir.path();
    return o;
}

// Blocks until the task finishes while still turning the event loop; its result is discarded. The
// lambda's captures live in `runner` and on this stack frame, so the function must not return
// before the coroutine has ended.
template <typename T> void runToEnd(QCoro::Task<T> task)
{
    QEventLoop loop;
    bool done = false;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (const DatabaseError &e) {
            std::fprintf(stderr, "database error: %s\n", e.what());
            std::abort();
        }
        done = true;
        loop.quit();
    };
    auto running = runner();
    // A task that completes without suspending has already called quit(), which does nothing to a
    // loop not yet running; exec() would then wait forever.
    if (!done)
        loop.exec();
}

void BM_AppDatabaseReplace(benchmark::State &state)
{
    // Declared before the context, so the directory is removed only after the context using it is
    // destroyed.
    QTemporaryDir dir;
    AppContext ctx(optionsIn(dir));
    auto &db = ctx.get<AppDatabase>();
    // Fills the table untimed, so the first timed pass also replaces a full catalogue instead of
    // inserting into an empty table.
    runToEnd(db.replaceProducts(QStringLiteral("point-1"), rows()));
    for (auto _ : state)
        runToEnd(db.replaceProducts(QStringLiteral("point-1"), rows()));
    state.SetItemsProcessed(state.iterations() * kRows);
}

void check(int rc, sqlite3 *db)
{
    // A step reports success as SQLITE_DONE or SQLITE_ROW, not SQLITE_OK, so all three pass.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite3: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

void bindText(sqlite3_stmt *s, int i, const QString &v)
{
    const QByteArray utf8 = v.toUtf8();
    // The length is in UTF-8 bytes. SQLITE_TRANSIENT makes SQLite copy the text, since `utf8` is
    // gone before the statement is stepped.
    sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void bindText(sqlite3_stmt *s, int i, const std::optional<QString> &v)
{
    if (v)
        bindText(s, i, *v);
    else
        sqlite3_bind_null(s, i);
}

void BM_RawSqliteInsert(benchmark::State &state)
{
    QTemporaryDir dir;
    {
        // The same file layout as the app's, made by the app.
        AppContext ctx(optionsIn(dir));
        // The products table must exist before the raw connection prepares statements on it. The
        // context ends with this block, ahead of that connection opening.
        runToEnd(ctx.get<AppDatabase>().pendingCount());
    }
    sqlite3 *db = nullptr;
    check(sqlite3_open(QDir(dir.path()).filePath(AppDatabase::kFileName).toUtf8().constData(), &db), db);
    // The synchronous setting belongs to a connection and isn't stored in the file, so it has to
    // be set here.
    check(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr),
          db);
    sqlite3_stmt *del = nullptr;
    sqlite3_stmt *ins = nullptr;
    check(sqlite3_prepare_v2(db, "DELETE FROM products WHERE point_id = ?", -1, &del, nullptr), db);
    check(sqlite3_prepare_v2(
              db,
              "INSERT INTO products (id, point_id, name, product_number, article, barcode, unit, "
              "sale_price, retail_price, available, currency, group_id, group_name) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              -1, &ins, nullptr),
          db);
    // Delete and inserts share one transaction, so there is one commit per replacement rather than
    // one per row.
    auto replace = [&] {
        check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
        bindText(del, 1, QStringLiteral("point-1"));
        check(sqlite3_step(del), db);
        sqlite3_reset(del);
        for (const auto &r : rows()) {
            bindText(ins, 1, r.id.value());
            bindText(ins, 2, r.pointId.value());
            bindText(ins, 3, r.name.value());
            // Dereferencing relies on catalogue() having set a number on every row.
            sqlite3_bind_int64(ins, 4, *r.productNumber.value());
            bindText(ins, 5, r.article.value());
            bindText(ins, 6, r.barcode.value());
            bindText(ins, 7, r.unit.value());
            sqlite3_bind_double(ins, 8, r.salePrice.value());
            sqlite3_bind_double(ins, 9, r.retailPrice.value());
            sqlite3_bind_double(ins, 10, r.available.value());
            bindText(ins, 11, r.currency.value());
            bindText(ins, 12, r.groupId.value());
            bindText(ins, 13, r.groupName.value());
            check(sqlite3_step(ins), db);
            // A stepped statement must be reset before it takes new bindings. Reset keeps the old
            // values, so each pass binds all thirteen parameters again.
            sqlite3_reset(ins);
        }
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    };
    replace();
    for (auto _ : state)
        replace();
    state.SetItemsProcessed(state.iterations() * kRows);
    // Statements are finalized first, because sqlite3_close refuses with SQLITE_BUSY while any
    // remain.
    sqlite3_finalize(del);
    sqlite3_finalize(ins);
    sqlite3_close(db);
}

BENCHMARK(BM_RawSqliteInsert)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_AppDatabaseReplace)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Keeps each benchmark's time per iteration for the ratio line.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // Keyed by the bare function name, without the suffixes that MinTime and UseRealTime add,
        // so main can look it up. A later run of the same function overwrites the earlier time.
        for (const auto &run : runs)
            times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    // Must exist before runToEnd runs an event loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    rows(); // built once, outside the timings
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto raw = reporter.times.find("BM_RawSqliteInsert");
    const auto app_ = reporter.times.find("BM_AppDatabaseReplace");
    // A benchmark left out by a command-line filter has no entry, which ends in exit code 1; the
    // last test guards the division.
    if (raw == reporter.times.end() || app_ == reporter.times.end() || raw->second <= 0)
        return 1;
    constexpr double kBudget = 1.5;
    // With raw at 200 ms, 280 ms gives 1.40 and exit code 0, while 320 ms gives 1.60 and exit code
    // 1.
    const double ratio = app_->second / raw->second;
    std::printf("\nreplaceProducts of %d rows: %.1f ms; baseline, a raw sqlite3 prepared insert in one"
                " transaction: %.1f ms; %.2fx (budget %.1fx)\n%s\n",
                kRows, app_->second, raw->second, ratio, kBudget,
                ratio <= kBudget ? "within budget" : "OVER BUDGET");
    return ratio <= kBudget ? 0 : 1;
}

// syncCatalog of 100,000 products, from the fake back office's JSON into
// SQLite, against a raw prepared-statement insert of the same rows in one
// transaction, measured in the same run. Prints the ratio with the longest
// time the UI thread went without running its event loop during a sync, the
// split of a sync into its stages (transfer, parse, convert, write), the same
// stages of the QJsonDocument path it replaced, and the peak memory of a sync.

#include "../order_stats.h"
#include "../proc_status.h"
#include "backoffice/catalog_reader.h"
#include "backoffice/catalog_rows.h"
#include "backoffice/catalog_sync.h"
#include "core/api_client.h"
#include "data/db/app_database.h"
#include "test_context.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <optional>
#include <simdjson.h>
#include <string>
#include <vector>

namespace {

constexpr int kProducts = 100000;

struct Row
{
    std::string id, name, article, barcode, unit, imageUrl, currency, groupId, groupName;
    int64_t productNumber;
    double salePrice, retailPrice, available;
};

std::vector<Row> makeRows()
{
    std::vector<Row> rows;
    rows.reserve(kProducts);
    for (int i = 0; i < kProducts; ++i) {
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
    return QJsonDocument(QJsonObject{{"data", list}}).toJson(QJsonDocument::Compact);
}

struct Fixture
{
    std::vector<Row> rows = makeRows();
    QByteArray body = catalogueJson(rows);
    TestContext t;
    Fixture()
    {
        padForReading(body);
        t.server.on("GET", "/api/retail-pos/products", FakeReply::text(200, body));
        await(t->get<AppDatabase>().pendingCount()); // the file and its tables exist
    }
    std::string dbPath() const { return (t.options().dataDir + "/dorvexa_kassa.sqlite").toStdString(); }
};
Fixture *fixture = nullptr;
std::map<std::string, std::vector<double>> milliseconds; // per repetition
std::optional<double> syncPeak;
std::optional<qint64> longestUiGap;
double residentBefore = 0;

// One replace of the point's rows by the raw prepared insert.
void rawInsertOnce(SQLite::Database &db)
{
    SQLite::Transaction tx(db);
    db.exec("DELETE FROM products WHERE point_id = 'P'");
    SQLite::Statement insert(
        db, "INSERT INTO products (id, point_id, name, product_number, article, barcode, unit, image_url,"
            " sale_price, retail_price, available, currency, group_id, group_name)"
            " VALUES (?, 'P', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Row &r : fixture->rows) {
        insert.bind(1, r.id);
        insert.bind(2, r.name);
        insert.bind(3, r.productNumber);
        insert.bind(4, r.article);
        insert.bind(5, r.barcode);
        insert.bind(6, r.unit);
        insert.bind(7, r.imageUrl);
        insert.bind(8, r.salePrice);
        insert.bind(9, r.retailPrice);
        insert.bind(10, r.available);
        insert.bind(11, r.currency);
        insert.bind(12, r.groupId);
        insert.bind(13, r.groupName);
        insert.exec();
        insert.reset();
    }
    tx.commit();
}

// The sync and the raw insert take turns, every other round in the other
// order: a change in the machine's pace weighs on both alike, and the median
// of the rounds' ratios is the figure the budget is for.
std::vector<double> roundRatios;

void syncAgainstRaw(benchmark::State &state)
{
    CatalogSync &repo = CatalogSync::of(fixture->t.ctx());
    SQLite::Database raw(fixture->dbPath(), SQLite::OPEN_READWRITE);
    if (roundRatios.empty()) {
        // The client's first request loads its certificates. The same point
        // as the raw insert, so both replace 100,000 rows in a table of that size.
        await(repo.syncCatalog("P"));
        resetPeak();
        residentBefore = statusMiB("VmRSS:");
    }
    // A frame's timer on the UI thread: the longest time between two of its
    // ticks during a sync is how long a window would have frozen.
    qint64 gap = longestUiGap.value_or(0);
    QElapsedTimer sinceTick;
    QTimer frame;
    frame.setTimerType(Qt::PreciseTimer);
    frame.setInterval(16);
    QObject::connect(&frame, &QTimer::timeout, [&] { gap = qMax(gap, sinceTick.restart()); });
    for (auto _ : state) {
        const auto timeSync = [&] {
            QElapsedTimer t;
            t.start();
            sinceTick.start();
            frame.start();
            const bool synced = await(repo.syncCatalog("P")) == kProducts;
            gap = qMax(gap, sinceTick.elapsed());
            frame.stop();
            if (!synced)
                state.SkipWithError("sync failed");
            return t.nsecsElapsed() / 1e6;
        };
        const auto timeRaw = [&] {
            QElapsedTimer t;
            t.start();
            rawInsertOnce(raw);
            return t.nsecsElapsed() / 1e6;
        };
        double syncMs = 0;
        double rawMs = 0;
        if (roundRatios.size() % 2 == 0) {
            rawMs = timeRaw();
            syncMs = timeSync();
        } else {
            syncMs = timeSync();
            rawMs = timeRaw();
        }
        // The sync's own time reaches the table as this benchmark's.
        milliseconds["raw_insert"].push_back(rawMs);
        roundRatios.push_back(syncMs / rawMs);
        state.SetIterationTime(syncMs / 1000);
    }
    syncPeak = statusMiB("VmHWM:");
    longestUiGap = gap;
}

// The stages of a sync, one at a time.

void transfer(benchmark::State &state)
{
    RequestOptions raw;
    raw.decodeJson = false;
    const QByteArray verb("GET");
    const QString path = QStringLiteral("/api/retail-pos/products");
    const QueryItems query{{QStringLiteral("pointId"), QStringLiteral("P")}};
    for (auto _ : state) {
        const ApiResponse r = await(fixture->t->apiClient().send(verb, path, query, {}, {}, raw));
        if (r.raw.size() != fixture->body.size())
            state.SkipWithError("transfer failed");
    }
}

// Every value of the body visited, nothing converted.
size_t walk(simdjson::ondemand::value v)
{
    using simdjson::ondemand::json_type;
    size_t n = 1;
    switch (v.type().value_unsafe()) {
    case json_type::array:
        for (auto e : v.get_array())
            n += walk(e.value_unsafe());
        break;
    case json_type::object:
        for (auto f : v.get_object())
            n += walk(f.value_unsafe().value());
        break;
    case json_type::number:
        (void)v.get_double();
        break;
    default:
        (void)v.raw_json_token();
    }
    return n;
}

void parse(benchmark::State &state)
{
    simdjson::ondemand::parser parser;
    const simdjson::padded_string_view input(fixture->body.constData(), size_t(fixture->body.size()),
                                             size_t(fixture->body.capacity()));
    for (auto _ : state) {
        simdjson::ondemand::document doc = parser.iterate(input);
        benchmark::DoNotOptimize(walk(doc.get_value().value_unsafe()));
    }
}

class NoWriter final : public ProductWriter
{
public:
    void add(const ProductText &row) override { benchmark::DoNotOptimize(row); }
    void clear() override {}
};

void parseAndConvert(benchmark::State &state)
{
    for (auto _ : state) {
        NoWriter none;
        if (!readCatalogue(fixture->body, none))
            state.SkipWithError("unreadable");
    }
}

void write(benchmark::State &state)
{
    std::vector<ProductText> texts;
    texts.reserve(fixture->rows.size());
    for (const Row &r : fixture->rows)
        texts.push_back({r.id, r.name, r.productNumber, r.article, r.barcode, r.unit, r.imageUrl, r.salePrice,
                         r.retailPrice, r.available, r.currency, r.groupId, r.groupName});
    for (auto _ : state) {
        await(fixture->t->get<AppDatabase>().replaceProductsFrom(QStringLiteral("P"),
                                                                 [&texts](ProductWriter &w) {
                                                                     for (const ProductText &p : texts)
                                                                         w.add(p);
                                                                     return true;
                                                                 }));
    }
}

// The path before: QJsonDocument, then a list of companions, then the write.
void qjsonParse(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(fixture->body));
}

void qjsonParseAndConvert(benchmark::State &state)
{
    for (auto _ : state) {
        if (!catalogRows(fixture->body, QStringLiteral("P")))
            state.SkipWithError("unreadable");
    }
}

void companionWrite(benchmark::State &state)
{
    const QList<ProductsCompanion> rows = *catalogRows(fixture->body, QStringLiteral("P"));
    for (auto _ : state)
        await(fixture->t->get<AppDatabase>().replaceProducts(QStringLiteral("P"), rows));
}

class Recorder : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                milliseconds[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

// The sync and its baseline first, before the stages leave memory behind:
// seven rounds of the two.
BENCHMARK(syncAgainstRaw)
    ->Name("sync_catalog")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(7);
BENCHMARK(transfer)->Name("transfer")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(parse)->Name("parse")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(parseAndConvert)
    ->Name("parse_convert")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(write)->Name("write")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(qjsonParse)->Name("qjson_parse")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(qjsonParseAndConvert)
    ->Name("qjson_parse_convert")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(companionWrite)
    ->Name("companion_write")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture f;
    fixture = &f;
    Recorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ms = [](const char *name) {
        const auto found = milliseconds.find(name);
        return found == milliseconds.end() ? 0.0 : median(found->second);
    };
    constexpr double kBudget = 1.2;
    const double ratio = median(roundRatios);
    std::printf("sync_catalog of %d products: %.1f ms; baseline, the raw prepared insert: %.1f ms;"
                " pairwise median %.2fx (rounds from %.2fx to %.2fx, budget %.1fx);"
                " longest UI-thread gap during a sync: %lld ms\n",
                kProducts, ms("sync_catalog"), ms("raw_insert"), ratio, percentile(roundRatios, 0),
                percentile(roundRatios, 1.0), kBudget, static_cast<long long>(longestUiGap.value_or(-1)));
    std::printf("split of a sync (ms): transfer %.1f, parse %.1f, convert %.1f, write %.1f"
                " (stages %.1f, whole sync %.1f)\n",
                ms("transfer"), ms("parse"), ms("parse_convert") - ms("parse"), ms("write"),
                ms("transfer") + ms("parse_convert") + ms("write"), ms("sync_catalog"));
    std::printf("the QJsonDocument path (ms): parse %.1f, convert %.1f, write %.1f"
                " (with the transfer %.1f, %.2fx the raw insert)\n",
                ms("qjson_parse"), ms("qjson_parse_convert") - ms("qjson_parse"), ms("companion_write"),
                ms("transfer") + ms("qjson_parse_convert") + ms("companion_write"),
                (ms("transfer") + ms("qjson_parse_convert") + ms("companion_write")) / ms("raw_insert"));
    if (syncPeak) {
        const double replyMiB = double(f.body.size()) / (1024.0 * 1024.0);
        std::printf(
            "peak resident memory during sync_catalog: %.0f MiB, %.0f MiB above the %.0f MiB held before"
            " (%.2fx the %.0f MiB reply)\n",
            *syncPeak, *syncPeak - residentBefore, residentBefore, (*syncPeak - residentBefore) / replyMiB,
            replyMiB);
    }
    fixture = nullptr;
    benchmark::Shutdown();
    const bool within = ratio > 0 && ratio <= kBudget;
    std::printf("%s\n", within ? "within budget" : "OVER BUDGET");
    return within ? 0 : 1;
}

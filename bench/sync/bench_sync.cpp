// syncCatalog of 100,000 products, from the fake back office's JSON into
// SQLite, against a raw prepared-statement insert of the same rows in one
// transaction, measured in the same run. Prints the ratio and peak memory.

#include "data/db/app_database.h"
#include "backoffice/pos_repository.h"
#include "test_context.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <optional>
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

// A memory line of /proc/self/status in MiB (Linux): VmRSS now, VmHWM the
// peak since the last reset.
double statusMiB(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

struct Fixture
{
    std::vector<Row> rows = makeRows();
    TestContext t;
    Fixture()
    {
        t.server.on("GET", "/api/retail-pos/products", FakeReply::text(200, catalogueJson(rows)));
        await(t->get<AppDatabase>().pendingCount()); // the file and its tables exist
    }
    std::string dbPath() const { return (t.options().dataDir + "/dorvexa_kassa.sqlite").toStdString(); }
};
Fixture *fixture = nullptr;
std::map<std::string, double> milliseconds;
std::optional<double> syncPeak;
double residentBefore = 0;

void rawInsert(benchmark::State &state)
{
    SQLite::Database db(fixture->dbPath(), SQLite::OPEN_READWRITE);
    for (auto _ : state) {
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
}

void syncCatalog(benchmark::State &state)
{
    auto &repo = fixture->t->get<PosRepository>();
    await(repo.syncCatalog("warm-up")); // the client's first request loads its certificates
    resetPeak();
    residentBefore = statusMiB("VmRSS:");
    for (auto _ : state) {
        if (await(repo.syncCatalog("P")) != kProducts)
            state.SkipWithError("sync failed");
    }
    syncPeak = statusMiB("VmHWM:");
}

class Recorder : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(rawInsert)->Name("raw_insert")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(syncCatalog)->Name("sync_catalog")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture f;
    fixture = &f;
    Recorder reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (milliseconds.count("raw_insert") && milliseconds.count("sync_catalog"))
        std::printf("sync_catalog / raw_insert of %d products: %.2fx\n", kProducts,
                    milliseconds["sync_catalog"] / milliseconds["raw_insert"]);
    if (syncPeak)
        std::printf(
            "peak resident memory during sync_catalog: %.0f MiB, %.0f MiB above the %.0f MiB held before\n",
            *syncPeak, *syncPeak - residentBefore, residentBefore);
    fixture = nullptr;
    benchmark::Shutdown();
    return 0;
}

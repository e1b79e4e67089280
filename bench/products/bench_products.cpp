// The products tab over the demo generator's catalogue of 50,000 products:
// turning the server's reply into the tab's rows against QJsonDocument's
// parse of that reply, and the median keystroke (search, sort, first page),
// all measured in this run.

#include "backoffice/strict_json.h"
#include "catalogue_generator.h"
#include "features/products/product_catalog.h"
#include "features/products/products_drill_screen_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

namespace {

constexpr int kProducts = 50000;
constexpr int kRuns = 7;

double medianMs(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timeMs(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    // The reply as the back office sends it: the products list and its stats.
    const QJsonObject generated = catalogue::generate(kProducts);
    QJsonArray products = generated.value("products").toArray();
    for (auto it = products.begin(); it != products.end(); ++it) {
        QJsonObject p = it->toObject();
        p.insert("available", double(p.value("productNumber").toInt() % 40));
        p.insert("totalStock", double(p.value("productNumber").toInt() % 60));
        *it = p;
    }
    const QByteArray reply =
        QJsonDocument(QJsonObject{{"data", products}, {"stats", QJsonObject{{"stockValue", 1.0e9}}}})
            .toJson(QJsonDocument::Compact);
    catalog::Groups groups;
    for (const QJsonValue &g : generated.value("groups").toArray())
        groups.append({g["id"].toString(), g["name"].toString()});

    std::vector<double> parse, build;
    QList<CatalogItem> items;
    for (int i = 0; i < kRuns; ++i) {
        QJsonArray list;
        parse.push_back(timeMs([&] {
            list = QJsonDocument::fromJson(reply).object().value("data").toArray();
            benchmark::DoNotOptimize(list);
        }));
        build.push_back(timeMs([&] {
            items = catalog::fromServer(readRecords<ListedProduct>(list), groups);
            benchmark::DoNotOptimize(items);
        }));
    }
    const double parseMs = medianMs(parse), buildMs = medianMs(build);
    out << "reply of " << kProducts << " products, " << reply.size() / 1024 << " KiB\n";
    out << "  QJsonDocument parse: " << parseMs << " ms (median of " << kRuns << ")\n";
    out << "  rows from the reply: " << buildMs << " ms, ratio " << buildMs / parseMs << " (budget 1.5)\n";

    ProductsDrillScreenState state;
    state.showProducts(items, 1.0e9);
    const QString typed = QStringLiteral("choy 1 l");
    std::vector<double> keys;
    for (const char *sort : {"name", "value", "barcode"}) {
        state.setSort(QString::fromLatin1(sort), qstrcmp(sort, "value") != 0);
        for (int run = 0; run < 3; ++run) {
            state.setQuery({});
            for (qsizetype n = 1; n <= typed.size(); ++n)
                keys.push_back(timeMs([&] { state.setQuery(typed.left(n)); }));
            for (qsizetype n = typed.size() - 1; n >= 0; --n)
                keys.push_back(timeMs([&] { state.setQuery(typed.left(n)); }));
        }
    }
    const double keyMs = medianMs(keys);
    out << "keystroke (search, sort, first page) over " << kProducts << ": median " << keyMs << " ms of "
        << keys.size() << ", budget 8 ms, ratio to parse " << keyMs / parseMs << '\n';
    out.flush();
    return buildMs / parseMs <= 1.5 && keyMs < 8.0 ? 0 : 1;
}

// The products tab over the demo generator's catalogue of 50,000 products:
// turning the server's reply into the tab's rows against QJsonDocument's
// parse of that reply, and the keystrokes of a realistic typing session
// (search, sort, first page), all measured in this run. Exits non-zero when
// a figure is over its budget.

#include "../order_stats.h"
#include "../proc_status.h"
#include "backoffice/products_list_reader.h"
#include "catalogue_generator.h"
#include "core/app_process.h"
#include "core/free_memory.h"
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
constexpr int kRuns = 9;
constexpr double kBuildBudget = 1.2; // times the parse
constexpr double kKeyMedianMs = 2.0; // per keystroke
constexpr double kKeyP95Ms = 5.0;

// A load as the endpoint and the tab make it: the records read from the
// reply's text, which goes once read.
void load(ProductsDrillScreenState &tab, const QByteArray &reply)
{
    ProductsList list = readProductsList(reply);
    tab.showServerProducts(std::move(list.products), list.stockValue);
}

double timeMs(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// What a person types looking for a product: words letter by letter, a
// slip put right, a number added, then the field cleared for the next.
QStringList typingSession()
{
    QStringList texts;
    QString field;
    const auto type = [&](const QString &letters) {
        for (QChar c : letters)
            texts << (field += c);
    };
    const auto erase = [&](int n) {
        for (int i = 0; i < n && !field.isEmpty(); ++i) {
            field.chop(1);
            texts << field;
        }
    };
    type("coca");
    type(" cola 1");
    erase(2);
    type("0.5");
    erase(int(field.size()));
    type("choy");
    erase(1);
    type("y 95");
    erase(int(field.size()));
    type("nonn");
    erase(1);
    type(" 500");
    erase(int(field.size()));
    type("sut 1 l");
    erase(int(field.size()));
    type("4780");
    erase(int(field.size()));
    type("qazi");
    erase(int(field.size()));
    return texts;
}

} // namespace

int main(int argc, char *argv[])
{
    setUpAppProcess();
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
    products = QJsonArray();
    catalog::Groups groups;
    for (const QJsonValue &g : generated.value("groups").toArray())
        groups.append({g["id"].toString(), g["name"].toString()});

    // With --memory, where a load's memory goes, on a fresh heap and
    // instead of the timings (which the freed memory would sway): what the
    // tab keeps, and the peaks of a first load and of a reload.
    if (app.arguments().contains(QStringLiteral("--memory"))) {
        releaseFreedMemory(); // what making the reply freed
        const double before = statusMiB("VmRSS:");
        resetPeak();
        ProductsDrillScreenState tab;
        load(tab, reply);
        const double held = statusMiB("VmRSS:") - before, peak = statusMiB("VmHWM:") - before;
        resetPeak();
        load(tab, reply);
        const double reloadPeak = statusMiB("VmHWM:") - before;
        out << "memory of the tab over " << before << " MiB: holds " << held << " MiB after a load, peaks "
            << peak << " MiB during it and " << reloadPeak << " MiB during a reload (the reply is "
            << double(reply.size()) / (1024 * 1024) << " MiB)\n";
        return 0;
    }

    // QJsonDocument's parse of the reply against everything a load does with
    // it: the records read from its text, the tab's items, the folded search
    // texts and the name order.
    std::vector<double> parse, build;
    auto state = std::make_unique<ProductsDrillScreenState>();
    for (int i = 0; i < kRuns; ++i) {
        parse.push_back(timeMs([&] {
            const QJsonArray list = QJsonDocument::fromJson(reply).object().value("data").toArray();
            benchmark::DoNotOptimize(list);
        }));
        state = std::make_unique<ProductsDrillScreenState>();
        build.push_back(timeMs([&] {
            ProductsList list = readProductsList(reply);
            state->showProducts(catalog::fromServer(std::move(list.products), groups), list.stockValue);
        }));
    }
    // Each build is compared with the parse just before it, so a change of
    // the machine's load weighs on both; the figure is the median ratio.
    std::vector<double> ratios;
    for (size_t i = 0; i < parse.size(); ++i)
        ratios.push_back(build[i] / parse[i]);
    const double parseMs = percentile(parse, 0.5), buildMs = percentile(build, 0.5);
    const double buildRatio = percentile(ratios, 0.5);
    out << "reply of " << kProducts << " products, " << reply.size() / 1024 << " KiB\n";
    out << "  baseline, QJsonDocument parse: " << parseMs << " ms (median of " << kRuns << ")\n";
    out << "  rows from the reply, its reading included: " << buildMs << " ms; pairwise median " << buildRatio
        << "x the parse (runs from " << percentile(ratios, 0) << "x to " << percentile(ratios, 1.0)
        << "x), budget " << kBuildBudget << "x\n";

    const QStringList session = typingSession();
    std::vector<double> keys;
    for (const auto &[sort, ascending] : {std::pair{"name", true}, {"value", false}, {"sale", true}}) {
        state->setSort(QString::fromLatin1(sort), ascending);
        for (int run = 0; run < 3; ++run)
            for (const QString &text : session)
                keys.push_back(timeMs([&] { state->setQuery(text); }));
    }
    const double keyMedian = percentile(keys, 0.5), keyP95 = percentile(keys, 0.95);
    out << "keystroke (search, sort, first page) over " << kProducts << ", " << keys.size()
        << " keys of a typing session: median " << keyMedian << " ms (budget " << kKeyMedianMs << "), 95th "
        << keyP95 << " ms (budget " << kKeyP95Ms << "), max " << percentile(keys, 1.0) << " ms; median "
        << keyMedian / parseMs << "x the parse\n";

    const bool within = buildRatio <= kBuildBudget && keyMedian < kKeyMedianMs && keyP95 < kKeyP95Ms;
    out << (within ? "within budget\n" : "OVER BUDGET\n");
    out.flush();
    return within ? 0 : 1;
}

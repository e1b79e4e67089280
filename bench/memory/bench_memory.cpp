// Resident memory of the app's window and modules against a catalogue of
// 50,000 products, beside a minimal Material sign-in form measured in the
// same run and display (offscreen unless one is set):
//   bench_memory [products]
//   bench_memory --app URL [--keys]   the app's side (see runApp)
// What runs is this program started a second time as the app, not the
// shipped executable: the same modules, window and memory settings, but it
// signs in through the session code without the sign-in screen and keeps its
// secrets in memory; the real app holds somewhat more.
// serves the demo back office grown to that many products and starts itself
// as the app ("--app URL"), signed in as the owner, which prints its resident
// memory after the catalogue sync, on the products tab, after a search and at
// the peak of a quiet reload. Budget: 1.5x the form at the first three
// points, 2x at the reload's peak. Then it types into the products tab's
// search as a user does and times each key to the frame that shows the
// changed list, beside a frame of the same window with nothing changed
// (budget: the median within one frame, 16.7 ms, of that frame's; the
// display sets the pace of both). Exits non-zero over budget.

#include "../key_echo_probe.h"
#include "../order_stats.h"
#include "../proc_status.h"
#include "stored_products.h"
#include "app/dorvexa_shell_state.h"
#include "app/main_window.h"
#include "core/api_client.h"
#include "core/app_context.h"
#include "core/app_process.h"
#include "core/secret_backend.h"
#include "core/secure_store.h"
#include "data/db/app_database.h"
#include "demo_server.h"
#include "features/products/products_drill_screen_state.h"
#include "organisation.h"
#include "session/auth_controller.h"
#include "test_context.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <vector>

namespace {

constexpr int kDefaultProducts = 50000;
constexpr int kWaitMs = 120000;
constexpr double kBudget = 1.5;
constexpr double kReloadBudget = 2.0;
constexpr double kFrameMs = 1000.0 / 60.0;

// Where the resident memory is, from /proc/self/smaps (KiB): the heap and
// other anonymous memory, the app's own binary, Qt's libraries and plugins,
// every other library, and the rest (fonts, caches, shared memory).
constexpr std::array<const char *, 5> kParts{"heap", "app", "qt", "libraries", "other"};

std::array<long long, kParts.size()> residentParts()
{
    std::array<long long, kParts.size()> parts{};
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return parts;
    const QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
    size_t part = 0;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        if (line.startsWith("Rss:")) {
            parts[part] += line.mid(4).trimmed().split(' ').first().toLongLong();
            continue;
        }
        // A mapping's first line: "start-end perms offset dev inode [path]".
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 5 || !fields[0].contains('-') || line.endsWith(':'))
            continue;
        const QByteArray path = fields.size() > 5 ? fields[5] : QByteArray();
        if (path.isEmpty() || path == "[heap]")
            part = 0;
        else if (path == self)
            part = 1;
        else if (path.contains("libQt6") || path.contains("/qt6/"))
            part = 2;
        else if (path.contains(".so"))
            part = 3;
        else
            part = 4;
    }
    return parts;
}

void report(const char *point, long long kib)
{
    std::printf("point %s %lld\n", point, kib);
    std::printf("where %s", point);
    for (long long part : residentParts())
        std::printf(" %lld", part);
    std::printf("\n");
    std::fflush(stdout);
}

QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

void stage(const char *what)
{
    std::fprintf(stderr, "bench_memory: %s\n", what);
}

bool waitFor(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, kWaitMs);
}

// Keystroke to the changed list on screen. Each key goes to the search
// field as the user's would; the list is rebuilt while the key is handled,
// so the first frame whose sync begins after that shows it. The baseline is
// the same window's frame asked for with nothing changed: how long the
// display itself takes to show a frame. Prints
// "typing <keys> <median us> <95th us> <baseline median us>".
bool timeTyping(QQuickWindow *window, QQuickItem *field)
{
    if (!field)
        return false;
    field->forceActiveFocus();
    if (!waitFor([&] { return field->hasActiveFocus(); }))
        return false;
    QElapsedTimer clock;
    clock.start();
    constexpr qint64 kNever = std::numeric_limits<qint64>::max();
    std::atomic<qint64> handled{kNever};
    std::atomic<bool> synced{false};
    std::atomic<qint64> shown{-1};
    const auto sync = QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [&] {
            if (clock.nsecsElapsed() > handled.load())
                synced = true;
        },
        Qt::DirectConnection);
    const auto swap = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            if (synced.load() && shown.load() < 0)
                shown = clock.nsecsElapsed();
        },
        Qt::DirectConnection);
    // Milliseconds from `act` to the frame after it, or -1.
    const auto toFrame = [&](const std::function<void()> &act) {
        synced = false;
        shown = -1;
        const qint64 start = clock.nsecsElapsed();
        act();
        handled = clock.nsecsElapsed();
        const bool seen = QTest::qWaitFor([&] { return shown.load() >= 0; }, 5000);
        handled = kNever;
        QTest::qWait(60); // a typist's pause between keys
        return seen ? double(shown.load() - start) / 1e6 : -1.0;
    };
    std::vector<double> idle;
    for (int i = 0; i < 12; ++i)
        idle.push_back(toFrame([window] { window->update(); }));
    // Words typed, slips taken back, another word: what a cashier does.
    const QString session = QStringLiteral("coca\b\b\b\boq non\b\b\bsut 1\b\b");
    std::vector<double> keys;
    for (const QChar c : session)
        keys.push_back(toFrame([window, c] {
            if (c == u'\b')
                QTest::keyClick(window, Qt::Key_Backspace);
            else
                QTest::keyClick(window, c.toLatin1());
        }));
    QObject::disconnect(sync);
    QObject::disconnect(swap);
    if (std::count(idle.begin(), idle.end(), -1.0) > 0 || std::count(keys.begin(), keys.end(), -1.0) > 0)
        return false;
    std::printf("typing %zu %lld %lld %lld\n", keys.size(), llround(median(keys) * 1000),
                llround(percentile(keys, 0.95) * 1000), llround(median(idle) * 1000));
    std::fflush(stdout);
    return true;
}

// The app's side: the real window and services against the demo back office.
// `keysFromOutside`: opens the products tab and reports the frames that show
// each key press (bench_keystroke) instead of measuring.
int runApp(const QString &url, bool keysFromOutside)
{
    QTemporaryDir dir;
    AppContext::Options options;
    options.baseUrl = url;
    options.secrets = std::make_shared<MemorySecretBackend>();
    options.dataDir = dir.path() + QStringLiteral("/data");
    options.tempDir = dir.path() + QStringLiteral("/tmp");
    options.documentsDir = dir.path() + QStringLiteral("/documents");
    await(ApiClient::loadCaCerts());
    ApiClient::installHttpOverrides();
    auto context = std::make_unique<AppContext>(options);
    const ApiResponse login = await(
        context->apiClient().post(QStringLiteral("/api/auth/login"),
                                  QJsonObject{{"email", "owner@demo.dorvexa.uz"}, {"password", "demo1234"}}));
    if (login.status != 200)
        return 3;
    // Stored as a signed-in start finds them: the app opens on its shell.
    await(context->secureStore().saveToken(login.json[QStringLiteral("token")].toString()));
    const QJsonObject user = login.json[QStringLiteral("user")].toObject();
    await(context->secureStore().saveUser(
        QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact))));

    auto engine = std::make_unique<QQmlEngine>();
    context->attach(engine.get());
    MainWindow::prepare(*engine);
    const std::unique_ptr<QQuickWindow> owned = MainWindow::load(*engine);
    QQuickWindow *window = owned.get();
    if (!window)
        return 4;
    QQuickItem *root = window->contentItem();
    stage("waiting for the shell");
    if (!waitFor([&] { return findItem(root, QStringLiteral("dorvexaShell")) != nullptr; }))
        return 5;

    // Synced: the rows are stored and nothing is on its way for a while.
    const QString file = options.dataDir + QStringLiteral("/dorvexa_kassa.sqlite");
    stage("waiting for the catalogue sync");
    if (!waitFor([&] { return storedProducts(file) > 0; }))
        return 6;
    int before = -1;
    if (!waitFor([&] {
            const int now = storedProducts(file);
            const bool still = now == before && networkIdle(*context);
            before = now;
            if (!still)
                QTest::qWait(500);
            return still;
        }))
        return 7;
    QTest::qWait(500);
    report("synced", static_cast<long long>(statusMiB("VmRSS:") * 1024));

    auto *shell = findItem(root, QStringLiteral("dorvexaShell"))->findChild<DorvexaShellState *>();
    if (!shell)
        return 8;
    shell->setCurrentIndex(2);
    stage("waiting for the products tab");
    ProductsDrillScreenState *products = nullptr;
    if (!waitFor([&] {
            QQuickItem *tab = findItem(root, QStringLiteral("productsDrillScreen"));
            products = tab ? tab->property("screenState").value<ProductsDrillScreenState *>() : nullptr;
            return products && !products->loading() && products->count() > 0;
        }))
        return 9;
    QTest::qWait(500);
    if (keysFromOutside) {
        // bench_keystroke's side: real key presses come through the display.
        QQuickItem *field = findItem(root, QStringLiteral("productSearch"));
        if (!field)
            return 10;
        field->forceActiveFocus();
        new KeyEchoProbe(window);
        QCoreApplication::exec();
        engine.reset();
        context.reset();
        return 0;
    }
    report("products-tab", static_cast<long long>(statusMiB("VmRSS:") * 1024));

    for (const char *typed : {"c", "ch", "cho", "choy"})
        products->setQuery(QString::fromLatin1(typed));
    QTest::qWait(500);
    report("search", static_cast<long long>(statusMiB("VmRSS:") * 1024));

    resetPeak();
    await(products->quietReload());
    QTest::qWait(200);
    report("reload-peak", static_cast<long long>(statusMiB("VmHWM:") * 1024));

    stage("typing into the search");
    if (!timeTyping(window, findItem(root, QStringLiteral("productSearch"))))
        return 10;

    engine.reset();
    context.reset();
    return 0;
}

struct Points
{
    std::map<QString, long long> kib;
    std::map<QString, QList<QByteArray>> where; // the parts of residentParts()
    int keys = 0;                               // typed into the search
    double typingMedianMs = 0;
    double typing95Ms = 0;
    double idleFrameMs = 0; // the baseline: a frame with nothing changed
};

Points readPoints(QProcess &process)
{
    Points points;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 3 && parts[0] == "point")
            points.kib[QString::fromLatin1(parts[1])] = parts[2].toLongLong();
        else if (parts.size() == 2 && parts[0] == "first-frame")
            points.kib[QStringLiteral("first-frame")] = parts[1].toLongLong();
        else if (parts.size() == qsizetype(kParts.size()) + 2 && parts[0] == "where")
            points.where[QString::fromLatin1(parts[1])] = parts.mid(2);
        else if (parts.size() == 5 && parts[0] == "typing") {
            points.keys = parts[1].toInt();
            points.typingMedianMs = parts[2].toDouble() / 1000;
            points.typing95Ms = parts[3].toDouble() / 1000;
            points.idleFrameMs = parts[4].toDouble() / 1000;
        }
    }
    return points;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if ((argc == 3 || argc == 4) && qstrcmp(argv[1], "--app") == 0) {
        setUpAppProcess();
        QApplication app(argc, argv);
        return runApp(QString::fromLocal8Bit(argv[2]), argc == 4 && qstrcmp(argv[3], "--keys") == 0);
    }

    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultProducts;
    auto org = std::make_unique<Organisation>();
    QString error;
    if (!org->load(QStringLiteral(":/demo/fixtures"), QDateTime::currentDateTimeUtc(), &error)) {
        std::fprintf(stderr, "fixtures: %s\n", qPrintable(error));
        return 2;
    }
    org->growCatalogue(count);
    DemoServer server(std::move(org));
    if (server.listenLocal(0) == 0)
        return 2;

    // The form first, then the app; the server answers while each runs.
    QProcess form;
    form.start(QStringLiteral(MATERIAL_FORM), {});
    if (!waitFor([&] { return form.state() == QProcess::NotRunning; }))
        form.kill();
    const long long formKiB = readPoints(form).kib[QStringLiteral("first-frame")];

    QProcess appProcess;
    appProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    appProcess.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--app"), server.baseUrl()});
    if (!waitFor([&] { return appProcess.state() == QProcess::NotRunning; }))
        appProcess.kill();
    const Points read = readPoints(appProcess);
    const auto &points = read.kib;
    if (formKiB <= 0 || appProcess.exitCode() != 0 || points.size() < 4) {
        std::fprintf(stderr, "the app stopped early (code %d) or the form reported nothing\n",
                     appProcess.exitCode());
        return 1;
    }

    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    std::printf("resident memory with %d products, %s (MiB), of this program started as the app (its"
                " modules and window, signed in without the sign-in screen, secrets in memory), not of"
                " the shipped executable\n",
                count, platform.isEmpty() ? "on the display" : platform.constData());
    std::printf("  baseline, a minimal Material sign-in form: %.0f\n", double(formKiB) / 1024.0);
    bool within = true;
    for (const auto &[name, budget] : {std::pair{"synced", kBudget},
                                       {"products-tab", kBudget},
                                       {"search", kBudget},
                                       {"reload-peak", kReloadBudget}}) {
        const double ratio = double(points.at(QString::fromLatin1(name))) / double(formKiB);
        within = within && ratio <= budget;
        std::printf("  %-14s %6.0f  %.2fx the form (budget %.1fx)\n", name,
                    double(points.at(QString::fromLatin1(name))) / 1024.0, ratio, budget);
    }
    std::printf("where it is (MiB):\n  %-14s", "");
    for (const char *part : kParts)
        std::printf(" %9s", part);
    // At the reload the parts are taken once it is over, not at its peak.
    for (const auto &[name, label] : {std::pair{"synced", "synced"},
                                      {"products-tab", "products-tab"},
                                      {"search", "search"},
                                      {"reload-peak", "after reload"}}) {
        std::printf("\n  %-14s", label);
        const auto found = read.where.find(QString::fromLatin1(name));
        for (const QByteArray &part : found == read.where.end() ? QList<QByteArray>() : found->second)
            std::printf(" %9.1f", double(part.toLongLong()) / 1024.0);
    }
    std::printf("\nkeystroke to the changed list on screen, %d keys typed into the products search:"
                " median %.1f ms, 95th percentile %.1f ms; baseline, the same window's frame with nothing"
                " changed: %.1f ms (budget: the median within one frame, %.1f ms, of the baseline's)\n",
                read.keys, read.typingMedianMs, read.typing95Ms, read.idleFrameMs, kFrameMs);
    within = within && read.keys > 0 && read.typingMedianMs <= read.idleFrameMs + kFrameMs;
    std::printf("%s\n", within ? "within budget" : "OVER BUDGET");
    return within ? 0 : 1;
}

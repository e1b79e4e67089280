// Resident memory of the shipped executable, driven as a user drives it, beside
// a minimal Material sign-in form kept open in the same display:
//   bench/memory/shipped-app [build dir] [products]   (starts this under Xvfb)
//   bench_shipped_app [products] [--shots DIR] [--mappings]
// Starts the demo back office grown to that many products (50,000 by
// default) on the port the app was built for, the form, then the app with a
// fresh profile; signs in as the owner with real key presses (XTest, through
// the display's server), waits for the catalogue sync, opens the products tab
// with a click, types a search and pulls the list down to reload it. The
// memory is read from /proc: the app's resident size after the sync, on the
// products tab and after the search, each beside the form's at that moment
// (budget 1.5 times the form), and the app's peak during the reload (budget
// 2 times the form). With --shots, a picture of the display at each point;
// with --mappings, what the app and the form hold most of after the search.
// Exits non-zero over budget, 2 when it cannot run here.

#include "stored_products.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>
#include <vector>
// Last: X11 defines macros (None, Status, KeyPress) that Qt's headers use.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

constexpr int kDefaultProducts = 50000;
constexpr double kBudget = 1.5;
constexpr double kReloadBudget = 2.0;
constexpr int kWaitMs = 300000;
// The app's grid unit and the height of its app bar (src/ui).
constexpr int kUnit = 8;
constexpr int kAppBar = 8 * kUnit;

bool waitFor(const std::function<bool()> &done, int ms = kWaitMs)
{
    return QTest::qWaitFor(done, ms);
}

// A process's CPU time so far, in clock ticks, from /proc/<pid>/stat.
long long cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command's closing parenthesis; utime and stime
    // are the 12th and 13th of them.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

// True once `pid` has used under 5 % of a core over a whole second: the work
// a step set off is done (its timers and the display's frames go on).
bool settled(qint64 pid)
{
    const long long perSecond = sysconf(_SC_CLK_TCK);
    return waitFor([&] {
        const long long before = cpuTicks(pid);
        QTest::qWait(1000);
        const long long after = cpuTicks(pid);
        return before >= 0 && after - before <= perSecond / 20;
    });
}

// The top-level window of `pid` (the _NET_WM_PID Qt sets), once mapped.
Window windowOf(Display *x, qint64 pid)
{
    const Atom pidAtom = XInternAtom(x, "_NET_WM_PID", True);
    if (pidAtom == 0)
        return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(x, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success &&
            data && items == 1 && *reinterpret_cast<unsigned long *>(data) == static_cast<unsigned long>(pid)) {
            XWindowAttributes a;
            if (XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable)
                found = children[i];
        }
        if (data)
            XFree(data);
    }
    if (children)
        XFree(children);
    return found;
}

struct Geometry
{
    int x = 0, y = 0, width = 0, height = 0;
};

Geometry geometryOf(Display *x, Window w)
{
    XWindowAttributes a;
    Window child = 0;
    Geometry g;
    if (!XGetWindowAttributes(x, w, &a))
        return g;
    XTranslateCoordinates(x, w, DefaultRootWindow(x), 0, 0, &g.x, &g.y, &child);
    g.width = a.width;
    g.height = a.height;
    return g;
}

void pressKey(Display *x, KeySym sym)
{
    const KeyCode code = XKeysymToKeycode(x, sym);
    // A character on the shifted level of its key (the @ of an e-mail).
    const bool shifted = XkbKeycodeToKeysym(x, code, 0, 0) != sym;
    const KeyCode shift = XKeysymToKeycode(x, XK_Shift_L);
    if (shifted)
        XTestFakeKeyEvent(x, shift, True, CurrentTime);
    XTestFakeKeyEvent(x, code, True, CurrentTime);
    XTestFakeKeyEvent(x, code, False, CurrentTime);
    if (shifted)
        XTestFakeKeyEvent(x, shift, False, CurrentTime);
    XFlush(x);
    QTest::qWait(30); // a typist's pace
}

void type(Display *x, const char *text)
{
    for (const char *c = text; *c; ++c)
        pressKey(x, KeySym(static_cast<unsigned char>(*c)));
}

void click(Display *x, int atX, int atY)
{
    XTestFakeMotionEvent(x, -1, atX, atY, CurrentTime);
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    XFlush(x);
    QTest::qWait(100);
}

// A pull down the list, as a hand pulls it to reload; `held` runs before
// the button is let go.
void pullDown(Display *x, int atX, int fromY, int distance, const std::function<void()> &held)
{
    XTestFakeMotionEvent(x, -1, atX, fromY, CurrentTime);
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XFlush(x);
    for (int moved = 0; moved <= distance; moved += 10) {
        XTestFakeMotionEvent(x, -1, atX, fromY + moved, CurrentTime);
        XFlush(x);
        QTest::qWait(16);
    }
    held();
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    XFlush(x);
}

QByteArray readStatus(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    return status.open(QIODevice::ReadOnly) ? status.readAll() : QByteArray();
}

double statusOfMiB(qint64 pid, const QByteArray &key)
{
    for (const QByteArray &line : readStatus(pid).split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

void resetPeakOf(qint64 pid)
{
    QFile refs(QStringLiteral("/proc/%1/clear_refs").arg(pid));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Where `pid`'s resident memory is, in MiB: heap and other anonymous memory,
// its own binary, Qt's libraries, other libraries, the rest.
std::vector<double> residentParts(qint64 pid, const QString &binary)
{
    std::vector<double> parts(5, 0.0);
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!smaps.open(QIODevice::ReadOnly))
        return parts;
    const QByteArray self = binary.toLocal8Bit();
    size_t part = 0;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        if (line.startsWith("Rss:")) {
            parts[part] += line.mid(4).trimmed().split(' ').first().toDouble() / 1024.0;
            continue;
        }
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 5 || !fields[0].contains('-') || line.endsWith(':'))
            continue;
        const QByteArray path = fields.size() > 5 ? fields[5] : QByteArray();
        part = path.isEmpty() || path.startsWith("[heap]") || path.startsWith("[anon") ? 0
               : path == self                                                         ? 1
               : path.contains("libQt6") || path.contains("/qt6/")                    ? 2
               : path.contains(".so")                                                 ? 3
                                                                                      : 4;
    }
    return parts;
}

// The files (or kinds of anonymous memory) `pid` holds most of, in MiB.
void printLargestMappings(qint64 pid, int count)
{
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!smaps.open(QIODevice::ReadOnly))
        return;
    QMap<QByteArray, double> byPath;
    QByteArray path;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        if (line.startsWith("Rss:")) {
            byPath[path] += line.mid(4).trimmed().split(' ').first().toDouble() / 1024.0;
            continue;
        }
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields[0].contains('-') && !line.endsWith(':'))
            path = fields.size() > 5 ? fields[5] : QByteArray("[anonymous]");
    }
    QList<QPair<double, QByteArray>> sorted;
    for (auto it = byPath.cbegin(); it != byPath.cend(); ++it)
        sorted.append({it.value(), it.key()});
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (qsizetype i = 0; i < std::min<qsizetype>(count, sorted.size()); ++i)
        std::printf("    %7.1f  %s\n", sorted[i].first, sorted[i].second.constData());
}

// A program of the run, its output read as it comes.
struct Program
{
    QProcess process;
    QByteArray output;

    bool start(const QString &path, const QStringList &args, const QProcessEnvironment &env)
    {
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&process, &QProcess::readyRead, &process,
                         [this] { output += process.readAll(); });
        process.start(path, args);
        return process.waitForStarted(10000);
    }
    bool running() const { return process.state() == QProcess::Running; }
    qint64 pid() const { return process.processId(); }
    void stop()
    {
        process.closeWriteChannel();
        process.terminate();
        if (!process.waitForFinished(10000))
            process.kill();
        process.waitForFinished(2000);
    }
};

struct Point
{
    const char *name;
    double app = 0, form = 0, budget = 0;
    std::vector<double> where;
};

int fail(const char *what, Program *app = nullptr)
{
    std::fprintf(stderr, "bench_shipped_app: %s\n", what);
    if (app && !app->output.isEmpty())
        std::fprintf(stderr, "the app said:\n%s\n", app->output.constData());
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("DISPLAY")) {
        std::fprintf(stderr, "bench_shipped_app needs an X display: run bench/memory/shipped-app\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const qsizetype shotsAt = args.indexOf(QStringLiteral("--shots"));
    const QString shots = shotsAt >= 0 ? args.value(shotsAt + 1) : QString();
    const bool mappings = args.contains(QStringLiteral("--mappings"));
    const int products = !args.isEmpty() && args[0].toInt() > 0 ? args[0].toInt() : kDefaultProducts;
    const QUrl origin(QStringLiteral(APP_ORIGIN));
    if (origin.scheme() != QLatin1String("http") || origin.host() != QLatin1String("127.0.0.1") ||
        origin.port() <= 0) {
        std::fprintf(stderr,
                     "the app is built for %s; configure the build with "
                     "-DDORVEXA_BASE_URL=http://127.0.0.1:8787 to drive it against the demo back office\n",
                     APP_ORIGIN);
        return 2;
    }
    Display *x = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!x || !XTestQueryExtension(x, &event, &error, &major, &minor))
        return fail("no X display with the XTest extension");
    const auto shoot = [&](const char *name) {
        if (!shots.isEmpty() && QDir().mkpath(shots))
            QGuiApplication::primaryScreen()->grabWindow(0).save(shots + u'/' + QLatin1String(name) + ".png");
    };

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DORVEXA_FIRST_FRAME_PROBE"));
    Program server;
    if (!server.start(QStringLiteral(DEMO_BACKOFFICE),
                      {QStringLiteral("--port"), QString::number(origin.port()), QStringLiteral("--products"),
                       QString::number(products)},
                      env) ||
        !waitFor([&] { return server.output.contains("SMS kodi") || !server.running(); }, 120000) ||
        !server.running())
        return fail("the demo back office did not start", &server);

    // The form stays open, as it does for bench_keystroke.
    QProcessEnvironment formEnv = env;
    formEnv.insert(QStringLiteral("DORVEXA_KEY_ECHO_PROBE"), QStringLiteral("1"));
    Program form;
    if (!form.start(QStringLiteral(MATERIAL_FORM), {}, formEnv) ||
        !waitFor([&] { return form.output.contains("window "); }, 60000))
        return fail("the Material form did not open", &form);

    // A fresh profile: the caller's HOME and data folder are the run's own.
    Program shipped;
    if (!shipped.start(QStringLiteral(DORVEXA_APP), {}, env))
        return fail("the app did not start");
    Window window = 0;
    if (!waitFor([&] { return (window = windowOf(x, shipped.pid())) != 0 || !shipped.running(); }, 60000) ||
        !window)
        return fail("the app opened no window", &shipped);
    if (!settled(shipped.pid()))
        return fail("the app did not settle on its sign-in screen", &shipped);
    shoot("1-sign-in");
    const Geometry g = geometryOf(x, window);
    // The e-mail field has the keyboard; Tab goes on to the password.
    XRaiseWindow(x, window);
    XSetInputFocus(x, window, RevertToParent, CurrentTime);
    XSync(x, False);
    QTest::qWait(300);
    type(x, "owner@demo.dorvexa.uz");
    pressKey(x, XK_Tab);
    type(x, "demo1234");
    pressKey(x, XK_Return);

    const QString data = env.value(QStringLiteral("XDG_DATA_HOME"), QDir::homePath() + "/.local/share");
    const QString database = data + QStringLiteral("/DORVEXA/DORVEXA/dorvexa_kassa.sqlite");
    std::fprintf(stderr, "bench_shipped_app: signed in, waiting for the catalogue sync\n");
    if (!waitFor([&] { return storedProducts(database) >= products || !shipped.running(); }) ||
        !shipped.running())
        return fail("the catalogue was not synced", &shipped);
    if (!settled(shipped.pid()))
        return fail("the app did not settle after the sync", &shipped);
    shoot("2-synced");
    std::vector<Point> points;
    const auto measure = [&](const char *name, double budget) {
        points.push_back({name, statusOfMiB(shipped.pid(), "VmRSS:"), statusOfMiB(form.pid(), "VmRSS:"),
                          budget, residentParts(shipped.pid(), QStringLiteral(DORVEXA_APP))});
    };
    measure("synced", kBudget);

    // The products tab: the third of five destinations along the bottom,
    // clicked below where a notice shows over the bar (the kit's page
    // padding up from the bottom).
    click(x, g.x + g.width / 2, g.y + g.height - kUnit);
    if (!settled(shipped.pid()))
        return fail("the products tab did not settle", &shipped);
    shoot("3-products-tab");
    measure("products-tab", kBudget);

    // The search field under the app bar, then a word typed into it.
    click(x, g.x + g.width / 2, g.y + kAppBar + kUnit + 3 * kUnit);
    type(x, "choy");
    if (!settled(shipped.pid()))
        return fail("the search did not settle", &shipped);
    shoot("4-search");
    measure("search", kBudget);
    if (mappings) {
        std::printf("the app's largest mappings after the search (MiB):\n");
        printLargestMappings(shipped.pid(), 30);
        std::printf("the form's:\n");
        printLargestMappings(form.pid(), 30);
    }

    // The list pulled down, from under the sort bar and the figures.
    resetPeakOf(shipped.pid());
    const double formBefore = statusOfMiB(form.pid(), "VmRSS:");
    pullDown(x, g.x + g.width / 2, g.y + g.height / 3, 40 * kUnit, [&] { shoot("5-pulled"); });
    if (!settled(shipped.pid()))
        return fail("the reload did not settle", &shipped);
    shoot("6-reloaded");
    points.push_back({"reload-peak", statusOfMiB(shipped.pid(), "VmHWM:"), formBefore, kReloadBudget,
                      residentParts(shipped.pid(), QStringLiteral(DORVEXA_APP))});

    shipped.stop();
    form.stop();
    server.stop();
    XCloseDisplay(x);

    std::printf("resident memory of the shipped app with %d products on the display (MiB), beside a minimal"
                " Material sign-in form kept open in the same display\n",
                products);
    bool within = true;
    for (const Point &p : points) {
        const double ratio = p.app / p.form;
        within = within && ratio <= p.budget;
        std::printf("  %-14s app %6.1f  form %6.1f  %.2fx the form (budget %.1fx)%s\n", p.name, p.app, p.form,
                    ratio, p.budget, ratio <= p.budget ? "" : "  OVER BUDGET");
    }
    std::printf("where the app's is (MiB; after the reload, not at its peak):\n  %-14s %9s %9s %9s %9s %9s\n",
                "", "heap", "app", "qt", "libraries", "other");
    for (const Point &p : points) {
        std::printf("  %-14s", p.name);
        for (const double part : p.where)
            std::printf(" %9.1f", part);
        std::printf("\n");
    }
    std::printf("%s\n", within ? "within budget" : "OVER BUDGET");
    return within ? 0 : 1;
}

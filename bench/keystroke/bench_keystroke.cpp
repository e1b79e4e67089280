// A key press on the X display to the frame that shows what it changed, for
// the app's products search over 50,000 products and, as the baseline, for a
// minimal Material form's text field, both open in the same display and
// typed into in turn:
//   xvfb-run -a bench_keystroke [products]
// The keys are real: XTest sends them to the display's server, which hands
// them to the focused window as a keyboard would. Each window reports the
// first frame after the key reached it (key_echo_probe.h); the time is taken
// from the send to that frame's swap, on the monotonic clock both sides read.
// The app's side is bench_memory started as the app (its modules and window
// against the demo back office, signed in without the sign-in screen), on
// the products tab. Budget: the app's median within one frame (16.7 ms) of
// the form's. Exits non-zero over budget.

#include "../order_stats.h"
#include "demo_server.h"
#include "organisation.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>
// Last: X11 defines macros (None, Status, KeyPress) that Qt's headers use.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

constexpr int kDefaultProducts = 50000;
constexpr double kFrameMs = 16.7;
constexpr int kRounds = 3;
// Words typed, slips taken back, another word: what a cashier does.
const char *const kSession = "coca\b\b\b\boq non\b\b\bsut 1\b\b";

long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A program with a window that reports its frames.
struct Target
{
    explicit Target(const char *name)
        : label(name)
    {
    }
    const char *label;
    QProcess process;
    Window window = 0;
    std::vector<double> ms;

    // The next "<word> <number>" line, or none within `waitMs`.
    std::optional<long long> next(const QByteArray &word, int waitMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < waitMs) {
            while (process.canReadLine()) {
                const QList<QByteArray> line = process.readLine().trimmed().split(' ');
                if (line.size() == 2 && line[0] == word)
                    return line[1].toLongLong();
            }
            if (process.state() == QProcess::NotRunning)
                return std::nullopt;
            // Turns the event loop: the demo back office answers on this thread.
            QTest::qWait(20);
        }
        return std::nullopt;
    }

    bool start(const QString &program, const QStringList &args, int waitMs)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DORVEXA_KEY_ECHO_PROBE"), QStringLiteral("1"));
        env.remove(QStringLiteral("DORVEXA_FIRST_FRAME_PROBE"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, args);
        const auto id = next("window", waitMs);
        if (!id)
            std::fprintf(stderr, "%s did not open its window\n", label);
        window = id ? Window(*id) : 0;
        return id.has_value();
    }

    void stop()
    {
        process.closeWriteChannel();
        if (!process.waitForFinished(10000))
            process.kill();
        process.waitForFinished(1000);
    }
};

KeyCode keyFor(Display *x, char c)
{
    const KeySym sym = c == '\b' ? XK_BackSpace : c == ' ' ? XK_space : KeySym(c);
    return XKeysymToKeycode(x, sym);
}

// Types the session into the target's window; false when a key showed nothing.
bool typeInto(Display *x, Target &t)
{
    XRaiseWindow(x, t.window);
    XSetInputFocus(x, t.window, RevertToParent, CurrentTime);
    XSync(x, False);
    QTest::qWait(300); // the focus and the raise reach the window
    while (t.process.canReadLine())
        t.process.readLine();
    for (const char *c = kSession; *c; ++c) {
        const KeyCode code = keyFor(x, *c);
        const long long sent = nowNs();
        XTestFakeKeyEvent(x, code, True, CurrentTime);
        XTestFakeKeyEvent(x, code, False, CurrentTime);
        XFlush(x);
        const auto shown = t.next("shown", 5000);
        if (!shown) {
            std::fprintf(stderr, "%s showed no frame for a key\n", t.label);
            return false;
        }
        t.ms.push_back(double(*shown - sent) / 1e6);
        QTest::qWait(60); // a typist's pause between keys
        while (t.process.canReadLine())
            t.process.readLine();
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (!qEnvironmentVariableIsSet("DISPLAY")) {
        std::fprintf(stderr, "bench_keystroke needs an X display: run it under xvfb-run -a\n");
        return 2;
    }
    Display *x = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!x || !XTestQueryExtension(x, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "no X display with the XTest extension\n");
        return 2;
    }
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultProducts;
    auto org = std::make_unique<Organisation>();
    QString problem;
    if (!org->load(QStringLiteral(":/demo/fixtures"), QDateTime::currentDateTimeUtc(), &problem)) {
        std::fprintf(stderr, "fixtures: %s\n", qPrintable(problem));
        return 2;
    }
    org->growCatalogue(count);
    DemoServer server(std::move(org));
    if (server.listenLocal(0) == 0)
        return 2;

    Target form("the Material form");
    Target appSide("the app");
    if (!form.start(QStringLiteral(MATERIAL_FORM), {}, 30000) ||
        !appSide.start(QStringLiteral(APP_SIDE), {QStringLiteral("--app"), server.baseUrl(), QStringLiteral("--keys")},
                       180000))
        return 1;
    bool typed = true;
    // In turn, every other round the app first.
    for (int round = 0; round < kRounds && typed; ++round) {
        Target &first = round % 2 ? appSide : form;
        Target &second = round % 2 ? form : appSide;
        typed = typeInto(x, first) && typeInto(x, second);
    }
    form.stop();
    appSide.stop();
    XCloseDisplay(x);
    if (!typed)
        return 1;

    const double appMs = median(appSide.ms);
    const double formMs = median(form.ms);
    std::printf("key press on the display to the frame that shows it, %zu keys each, %d products:\n",
                appSide.ms.size(), count);
    std::printf("  the app's products search: median %.1f ms, 95th percentile %.1f ms\n", appMs,
                percentile(appSide.ms, 0.95));
    std::printf("  baseline, a minimal Material form's text field echoing the same keys in the same"
                " display: median %.1f ms, 95th percentile %.1f ms\n",
                formMs, percentile(form.ms, 0.95));
    const bool within = appMs <= formMs + kFrameMs;
    std::printf("app - form: %.1f ms (budget one frame, %.1f ms)\n%s\n", appMs - formMs, kFrameMs,
                within ? "within budget" : "OVER BUDGET");
    return within ? 0 : 1;
}

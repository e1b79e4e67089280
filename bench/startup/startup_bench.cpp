// Wall time from starting a process to the first frame of its window, for
// the app's sign-in screen and two baselines started the same way and
// measured in turn in one run: a bare QML window and a minimal Material
// sign-in form. Each program prints its start-up marks (first_frame_probe.h);
// the time of each mark is taken when its line arrives. Seen from outside,
// each process is also timed from its start until it has exited (it quits at
// its first frame): that figure must tell the same story as the marks.
// Every start, counted or not, gets a profile of its own, made for it.
//   bench_startup [runs]
#include "../order_stats.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// engine-ready, root-object, first-frame: milliseconds since the process start.
constexpr std::array<const char *, 3> kMarks{"engine-ready", "root-object", "first-frame"};

struct Start
{
    std::array<double, kMarks.size()> ms{};
    double exitMs = 0; // start to the process's exit
    double peakMiB = 0;
};

std::optional<Start> startOnce(const QString &program, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    Start start;
    size_t reached = 0;
    while (reached < kMarks.size() && clock.elapsed() < 30000 && process.state() != QProcess::NotRunning) {
        if (!process.waitForReadyRead(100))
            continue;
        const double now = double(clock.nsecsElapsed()) / 1e6;
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            for (size_t i = reached; i < kMarks.size(); ++i) {
                if (!line.startsWith(kMarks[i]))
                    continue;
                // A mark not printed on its own (none is skipped today) takes the next one's time.
                for (; reached <= i; ++reached)
                    start.ms[reached] = now;
                if (i + 1 == kMarks.size())
                    start.peakMiB =
                        line.mid(qsizetype(std::char_traits<char>::length(kMarks[i]))).trimmed().toDouble() /
                        1024.0;
                break;
            }
        }
    }
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    start.exitMs = double(clock.nsecsElapsed()) / 1e6;
    if (reached < kMarks.size() || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return start;
}

struct Program
{
    const char *label;
    QString path;
    std::vector<Start> starts;

    double medianOf(size_t mark) const
    {
        std::vector<double> v;
        for (const Start &s : starts)
            v.push_back(s.ms[mark]);
        return median(v);
    }
    double medianExit() const
    {
        std::vector<double> v;
        for (const Start &s : starts)
            v.push_back(s.exitMs);
        return median(v);
    }
    double medianPeak() const
    {
        std::vector<double> v;
        for (const Start &s : starts)
            v.push_back(s.peakMiB);
        return median(v);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DORVEXA_FIRST_FRAME_PROBE"), QStringLiteral("1"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")) && !env.contains(QStringLiteral("DISPLAY")) &&
        !env.contains(QStringLiteral("WAYLAND_DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    std::array<Program, 3> programs{Program{"bare QML window", QStringLiteral(BARE_WINDOW), {}},
                                    Program{"Material sign-in form", QStringLiteral(MATERIAL_FORM), {}},
                                    Program{"DORVEXA sign-in screen", QStringLiteral(DORVEXA_APP), {}}};
    // One unmeasured start each warms the file cache for all. Every other
    // round runs the three in the reverse order: a start's place in the round
    // weighs on it by a few milliseconds, and this way on each one alike.
    for (int i = -1; i < runs; ++i) {
        for (size_t k = 0; k < programs.size(); ++k) {
            Program &p = programs[i % 2 == 0 ? k : programs.size() - 1 - k];
            // A fresh profile for every start, so nothing an earlier start
            // saved (session, settings, database, caches) applies.
            QTemporaryDir home;
            QProcessEnvironment fresh = env;
            for (const char *var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
                fresh.insert(QLatin1String(var), home.path() + u'/' + QLatin1String(var));
            const auto s = startOnce(p.path, fresh);
            if (!s) {
                std::fprintf(stderr, "%s did not report its first frame\n", p.label);
                return 1;
            }
            if (i >= 0)
                p.starts.push_back(*s);
        }
    }

    std::printf("start to first frame, median of %d runs (ms since the process start)\n", runs);
    std::printf("  %-24s %12s %12s %12s %10s %10s\n", "", "engine ready", "root object", "first frame",
                "exited", "peak MiB");
    for (const Program &p : programs)
        std::printf("  %-24s %12.1f %12.1f %12.1f %10.1f %10.0f\n", p.label, p.medianOf(0), p.medianOf(1),
                    p.medianOf(2), p.medianExit(), p.medianPeak());
    const Program &app_ = programs[2];
    const Program &form = programs[1];
    std::printf("  DORVEXA where the time goes: start -> engine ready %.1f ms, -> root object %.1f ms,"
                " -> first frame %.1f ms, -> exited %.1f ms\n",
                app_.medianOf(0), app_.medianOf(1) - app_.medianOf(0), app_.medianOf(2) - app_.medianOf(1),
                app_.medianExit() - app_.medianOf(2));
    const double appMs = app_.medianOf(2);
    std::printf("  ratio to the bare window       %6.2f x\n", appMs / programs[0].medianOf(2));
    std::printf("  ratio to the Material form     %6.2f x\n", appMs / form.medianOf(2));
    // Each round starts the three one after the other, so the load of the
    // moment weighs on the app and its baseline alike: the median of the
    // rounds' ratios is the figure the budget is for.
    std::vector<double> pairs;
    std::vector<double> outsidePairs;
    for (size_t i = 0; i < app_.starts.size(); ++i) {
        pairs.push_back(app_.starts[i].ms[2] / form.starts[i].ms[2]);
        outsidePairs.push_back(app_.starts[i].exitMs / form.starts[i].exitMs);
    }
    constexpr double kBudget = 1.2;
    // The marks and the whole process seen from outside must agree this well.
    constexpr double kAgreement = 0.10;
    const double pairwise = median(pairs);
    const double outside = median(outsidePairs);
    const double disagreement = std::abs(outside / pairwise - 1);
    std::printf("first frame: DORVEXA %.1f ms, baseline the Material form %.1f ms; pairwise median %.2fx"
                " (runs from %.2fx to %.2fx), budget %.1fx\n",
                appMs, form.medianOf(2), pairwise, *std::min_element(pairs.begin(), pairs.end()),
                *std::max_element(pairs.begin(), pairs.end()), kBudget);
    std::printf("whole process, start to exit: DORVEXA %.1f ms, the Material form %.1f ms; pairwise median"
                " %.2fx (runs from %.2fx to %.2fx), %.0f %% from the first-frame figure (at most %.0f %%)\n",
                app_.medianExit(), form.medianExit(), outside,
                *std::min_element(outsidePairs.begin(), outsidePairs.end()),
                *std::max_element(outsidePairs.begin(), outsidePairs.end()), disagreement * 100,
                kAgreement * 100);
    const bool within = pairwise <= kBudget;
    const bool agrees = disagreement <= kAgreement;
    std::printf("%s%s\n", within ? "within budget" : "OVER BUDGET",
                agrees ? "" : "; the whole-process figure DISAGREES");
    return within && agrees ? 0 : 1;
}

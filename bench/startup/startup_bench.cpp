// Wall time from starting a process to the first frame of its window, for
// the app's sign-in screen and two baselines started the same way and
// measured in turn in one run: a bare QML window and a minimal Material
// sign-in form. Each program prints its start-up marks (first_frame_probe.h);
// the time of each mark is taken when its line arrives.
//   bench_startup [runs]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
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
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(1000);
    if (reached < kMarks.size())
        return std::nullopt;
    return start;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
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

    // A fresh profile for the app, so no saved session or settings apply.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DORVEXA_FIRST_FRAME_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")) && !env.contains(QStringLiteral("DISPLAY")) &&
        !env.contains(QStringLiteral("WAYLAND_DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    std::array<Program, 3> programs{Program{"bare QML window", QStringLiteral(BARE_WINDOW), {}},
                                    Program{"Material sign-in form", QStringLiteral(MATERIAL_FORM), {}},
                                    Program{"DORVEXA sign-in screen", QStringLiteral(DORVEXA_APP), {}}};
    // One unmeasured start each warms the file cache for all.
    for (int i = -1; i < runs; ++i) {
        for (Program &p : programs) {
            const auto s = startOnce(p.path, env);
            if (!s) {
                std::fprintf(stderr, "%s did not report its first frame\n", p.label);
                return 1;
            }
            if (i >= 0)
                p.starts.push_back(*s);
        }
    }

    std::printf("start to first frame, median of %d runs (ms since the process start)\n", runs);
    std::printf("  %-24s %12s %12s %12s %10s\n", "", "engine ready", "root object", "first frame",
                "peak MiB");
    for (const Program &p : programs)
        std::printf("  %-24s %12.1f %12.1f %12.1f %10.0f\n", p.label, p.medianOf(0), p.medianOf(1),
                    p.medianOf(2), p.medianPeak());
    const Program &app_ = programs[2];
    std::printf("  DORVEXA where the time goes: start -> engine ready %.1f ms, -> root object %.1f ms,"
                " -> first frame %.1f ms\n",
                app_.medianOf(0), app_.medianOf(1) - app_.medianOf(0), app_.medianOf(2) - app_.medianOf(1));
    const double appMs = app_.medianOf(2);
    std::printf("  ratio to the bare window       %6.2f x\n", appMs / programs[0].medianOf(2));
    std::printf("  ratio to the Material form     %6.2f x\n", appMs / programs[1].medianOf(2));
    // Each round starts the three one after the other, so the load of the
    // moment weighs on the app and its baseline alike: the median of the
    // rounds' ratios is the figure the budget is for.
    std::vector<double> pairs;
    for (size_t i = 0; i < app_.starts.size(); ++i)
        pairs.push_back(app_.starts[i].ms[2] / programs[1].starts[i].ms[2]);
    constexpr double kBudget = 1.2;
    const double pairwise = median(pairs);
    std::printf("first frame: DORVEXA %.1f ms, baseline the Material form %.1f ms; pairwise median %.2fx"
                " (runs from %.2fx to %.2fx), budget %.1fx\n",
                appMs, programs[1].medianOf(2), pairwise, *std::min_element(pairs.begin(), pairs.end()),
                *std::max_element(pairs.begin(), pairs.end()), kBudget);
    const bool within = pairwise <= kBudget;
    std::printf("%s\n", within ? "within budget" : "OVER BUDGET");
    return within ? 0 : 1;
}

// Wall time from starting a process to its window's first frame, for the app
// and for a bare QML window, measured alternately in one run.
//   bench_startup [runs]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {
std::optional<double> firstFrameMs(const QString &program, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    QByteArray out;
    std::optional<double> ms;
    while (!ms && clock.elapsed() < 30000 && process.state() != QProcess::NotRunning) {
        if (process.waitForReadyRead(100))
            out += process.readAllStandardOutput();
        if (out.contains("first-frame"))
            ms = double(clock.nsecsElapsed()) / 1e6;
    }
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(1000);
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

    // A fresh profile for the app, so no saved session or settings apply.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DORVEXA_FIRST_FRAME_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")) && !env.contains(QStringLiteral("DISPLAY")) &&
        !env.contains(QStringLiteral("WAYLAND_DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    const QString bare = QStringLiteral(BARE_WINDOW);
    const QString dorvexa = QStringLiteral(DORVEXA_APP);
    // One unmeasured start each warms the file cache for both.
    if (!firstFrameMs(bare, env) || !firstFrameMs(dorvexa, env)) {
        std::fprintf(stderr, "a process did not report its first frame\n");
        return 1;
    }
    std::vector<double> bareMs, appMs;
    for (int i = 0; i < runs; ++i) {
        const auto b = firstFrameMs(bare, env);
        const auto a = firstFrameMs(dorvexa, env);
        if (!b || !a) {
            std::fprintf(stderr, "a process did not report its first frame\n");
            return 1;
        }
        bareMs.push_back(*b);
        appMs.push_back(*a);
    }
    const double b = median(bareMs);
    const double a = median(appMs);
    std::printf("start to first frame, median of %d runs\n", runs);
    std::printf("  bare QML window  %8.1f ms\n", b);
    std::printf("  DORVEXA          %8.1f ms\n", a);
    std::printf("  ratio            %8.2f x\n", a / b);
    return 0;
}

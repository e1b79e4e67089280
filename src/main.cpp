#include "core/api_client.h"
#include "core/app_config.h"
#include "core/app_context.h"
#include "core/push_init.h"
#include "core/routes.h"
#include "platform/system_installer_launcher.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <cstdio>
#include <memory>

namespace {
struct Ui
{
    std::unique_ptr<AppContext> context;
    std::unique_ptr<QQmlApplicationEngine> engine;
};

// For the start-up benchmark only: report the first frame of the window and quit.
void probeFirstFrame(QQmlApplicationEngine &engine, const QElapsedTimer &sinceStart)
{
    const auto roots = engine.rootObjects();
    auto *window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
    if (!window)
        return;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&sinceStart] {
            std::printf("first-frame %lld\n", static_cast<long long>(sinceStart.elapsed()));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        },
        Qt::SingleShotConnection);
}

// Start-up in order, each step finished before the next: certificate trust
// before any network use, push set-up, then the container and the window.
QCoro::Task<> start(Ui &ui, const QElapsedTimer &sinceStart)
{
    co_await ApiClient::loadCaCerts();
    ApiClient::installHttpOverrides();
    co_await initFirebase();

    ui.context = std::make_unique<AppContext>(AppContext::productionOptions());
    AppContext::setInstance(ui.context.get());
    ui.context->provide<InstallerLauncher>(std::make_unique<SystemInstallerLauncher>(*ui.context));
    ui.engine = std::make_unique<QQmlApplicationEngine>();
    ui.context->attach(ui.engine.get());
    ui.engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(
        ui.engine.get(), &QQmlApplicationEngine::objectCreationFailed, QCoreApplication::instance(),
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    ui.engine->load(Routes::url(Routes::Main));
    if (qEnvironmentVariableIsSet("DORVEXA_FIRST_FRAME_PROBE"))
        probeFirstFrame(*ui.engine, sinceStart);
}
} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DORVEXA"));
    QApplication::setOrganizationName(QStringLiteral("DORVEXA"));
    QApplication::setApplicationVersion(AppConfig::version());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    Ui ui;
    auto started = start(ui, sinceStart);
    const int code = QApplication::exec();
    // The window goes before the container whose services it shows.
    ui.engine.reset();
    ui.context.reset();
    return code;
}

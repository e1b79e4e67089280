#include "app/first_frame_probe.h"
#include "app/main_window.h"
#include "core/api_client.h"
#include "core/app_context.h"
#include "core/app_process.h"
#include "device/push_init.h"
#include "platform/single_instance.h"
#include "platform/system_installer_launcher.h"
#include "rtc/module_rtc_engine.h"
#include "session/auth_controller.h"
#include "ui/icon_font.h"

#include <QApplication>
#include <QCoroTask>
#include <QDebug>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>
#include <memory>
#include <mutex>

namespace {
// The certificate trust becomes the process default once: at the first frame
// (parsing the system roots then runs off the UI thread without competing
// with start-up for the disk and the CPU), or before it if QML makes a
// client first. The app's own requests carry the trust themselves.
void installTrustOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { ApiClient::installHttpOverrides(); });
}

// The client QML makes for image loads waits for the certificate trust like
// every other client.
class TrustingNetworkFactory final : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override
    {
        installTrustOnce();
        ApiClient::secureAdapter();
        return new QNetworkAccessManager(parent);
    }
};

struct Ui
{
    TrustingNetworkFactory network;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
};

void bringToFront(const Ui &ui)
{
    if (QQuickWindow *window = ui.window.get()) {
        if (window->visibility() == QWindow::Minimized)
            window->showNormal();
        window->raise();
        window->requestActivate();
    }
}

// The sign-in and lock screens connect only once the user has typed, seconds
// after they show, so there the trust is built a little later and a quick
// quit does not wait for it; a signed-in user's screens connect at once.
void installTrustAfterFirstFrame(const Ui &ui)
{
    QQuickWindow *window = ui.window.get();
    if (!window) {
        installTrustOnce();
        return;
    }
    AppContext *context = ui.context.get();
    QObject::connect(
        window, &QQuickWindow::frameSwapped, QCoreApplication::instance(),
        [context] {
            const QString screen = context->get<AuthController>().state().screenKey();
            const bool waitsOnUser = screen == QLatin1String("login") || screen == QLatin1String("lock");
            QTimer::singleShot(waitsOnUser ? 1000 : 0, QCoreApplication::instance(), &installTrustOnce);
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

// Later starts are answered once the first frame is up, or a second after
// the window is made if no frame comes (a hidden screen): a start meanwhile
// waits for the answer.
void listenAfterFirstFrame(const Ui &ui, SingleInstance &single)
{
    QQuickWindow *window = ui.window.get();
    if (!window) {
        single.listen();
        return;
    }
    QObject::connect(window, &QQuickWindow::frameSwapped, &single, &SingleInstance::listen,
                     Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    QTimer::singleShot(1000, &single, &SingleInstance::listen);
}

// Start-up in order, each step finished before the next: certificate trust
// read before any network use (installed after the first frame; every client
// waits for it), push set-up, then the container and the window.
QCoro::Task<> start(Ui &ui, SingleInstance &single, FirstFrameProbe &probe)
{
    co_await ApiClient::loadCaCerts();
    co_await initFirebase();

    ui.context = std::make_unique<AppContext>(AppContext::productionOptions());
    ui.context->provide<InstallerLauncher>(std::make_unique<SystemInstallerLauncher>(*ui.context));
    ui.context->provide<RtcEngine>(std::make_unique<ModuleRtcEngine>(*ui.context));
    ui.engine = std::make_unique<QQmlEngine>();
    ui.context->attach(ui.engine.get());
    ui.engine->setNetworkAccessManagerFactory(&ui.network);
    probe.engineReady();
    MainWindow::prepare(*ui.engine);
    QString error;
    ui.window = MainWindow::load(*ui.engine, &error);
    listenAfterFirstFrame(ui, single);
    if (!ui.window) {
        qCritical().noquote() << error;
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(1); });
        co_return;
    }
    installTrustAfterFirstFrame(ui);
    probe.watch(ui.window.get(), QStringLiteral("loginScreen"), QStringLiteral("appLockGate"));
}
} // namespace

int main(int argc, char *argv[])
{
    setUpAppProcess();
    QApplication app(argc, argv);

    // A second start hands over to the running app and ends; when that app
    // does not answer, it says so before ending.
    SingleInstance single(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (!single.acquire()) {
        if (single.handOver())
            return 0;
        QMessageBox::warning(nullptr, QStringLiteral("DORVEXA"), SingleInstance::kNotAnswering);
        return 1;
    }
    IconFont::Ahead iconFont;
    Ui ui;
    FirstFrameProbe probe(FirstFrameProbe::requested());
    QObject::connect(&single, &SingleInstance::activated, &app, [&ui] { bringToFront(ui); });
    auto started = start(ui, single, probe);
    const int code = QApplication::exec();
    // The window goes before the container whose services it shows.
    ui.window.reset();
    ui.engine.reset();
    ui.context.reset();
    return code;
}

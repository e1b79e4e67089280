#include "core/app_context.h"
#include "core/api_client.h"

#include <QApplication>
#include <QCoroTask>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DORVEXA"));
    QApplication::setOrganizationName(QStringLiteral("DORVEXA"));
    QApplication::setApplicationVersion(QStringLiteral(DORVEXA_VERSION));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    // Certificate trust comes before any network use.
    QCoro::waitFor(ApiClient::loadCaCerts());
    ApiClient::installHttpOverrides();

    AppContext context(AppContext::productionOptions());
    AppContext::setInstance(&context);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/App/Main.qml")));
    return app.exec();
}

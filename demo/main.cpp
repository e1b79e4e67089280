// The demo back office: a small shop's organisation in memory, served on
// 127.0.0.1 so the app can be tried without a real server.
#include "catalogue_generator.h"
#include "demo_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QTextStream>

namespace {
int generateCatalogue(const QString &countText, const QStringList &positional)
{
    // A count such as "12a" or an empty one makes toInt clear ok. The one-argument rule also
    // guarantees that first() below has an element. Exit codes are 2 for wrong usage and 1 when
    // the output can't be opened.
    bool ok = false;
    const int count = countText.toInt(&ok);
    if (!ok || count < 1 || count > 1000000 || positional.size() != 1) {
        QTextStream(stderr) << "usage: demo-backoffice --generate-catalogue N OUT.json (1 <= N <= 1000000)\n";
        return 2;
    }
    QFile out(positional.first());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream(stderr) << "cannot write " << out.fileName() << '\n';
        return 1;
    }
    out.write(QJsonDocument(catalogue::generate(count)).toJson(QJsonDocument::Compact));
    QTextStream(stdout) << count << " products written to " << out.fileName() << '\n';
    return 0;
}

// A role other than these two is returned unchanged, so an account with another role still prints
// something.
QString roleLabel(const QString &role)
{
    return role == QLatin1String("OWNER")     ? QStringLiteral("Egasi")
           : role == QLatin1String("CASHIER") ? QStringLiteral("Kassir")
                                              : role;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("demo-backoffice"));

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("DORVEXA demo back office on 127.0.0.1"));
    cli.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on."),
                                  QStringLiteral("N"), QStringLiteral("8787"));
    // The default is a path in Qt's resource system, inside the program, so no folder on disk is
    // needed unless DIR is given.
    const QCommandLineOption fixtures(QStringLiteral("fixtures"), QStringLiteral("Folder of fixture files."),
                                      QStringLiteral("DIR"), QStringLiteral(":/demo/fixtures"));
    const QCommandLineOption generate(QStringLiteral("generate-catalogue"),
                                      QStringLiteral("Write a catalogue of N products to OUT.json and exit."),
                                      QStringLiteral("N"));
    const QCommandLineOption catalogueSize(
        QStringLiteral("products"), QStringLiteral("Grow the catalogue to N products (up to 1000000)."),
        QStringLiteral("N"));
    cli.addOptions({port, fixtures, generate, catalogueSize});
    cli.addPositionalArgument(QStringLiteral("OUT.json"), QStringLiteral("Output of --generate-catalogue."));
    // process() ends the program itself on --help or an unknown option, so nothing below runs
    // then.
    cli.process(app);

    // Handled before the other options are read: with it, a wrong --port goes unreported and no
    // fixtures are loaded.
    if (cli.isSet(generate))
        return generateCatalogue(cli.value(generate), cli.positionalArguments());

    bool ok = false;
    // Parsed wider than a port and checked before the cast to quint16 below, where 70000 would
    // silently become 4464. 0 passes this check.
    const uint wanted = cli.value(port).toUInt(&ok);
    if (!ok || wanted > 65535) {
        QTextStream(stderr) << "invalid port: " << cli.value(port) << '\n';
        return 2;
    }
    auto org = std::make_unique<Organisation>();
    QString error;
    if (!org->load(cli.value(fixtures), QDateTime::currentDateTimeUtc(), &error)) {
        QTextStream(stderr) << "cannot load the fixtures: " << error << '\n';
        return 1;
    }
    if (cli.isSet(catalogueSize)) {
        const int total = cli.value(catalogueSize).toInt(&ok);
        if (!ok || total < 1 || total > 1000000) {
            QTextStream(stderr) << "invalid --products: " << cli.value(catalogueSize) << '\n';
            return 2;
        }
        // Growing comes after load() has filled the organisation and before it is moved into the
        // server.
        org->growCatalogue(total);
    }
    // The server takes ownership here and org is null afterwards, so the accounts below are read
    // through server.organisation().
    DemoServer server(std::move(org));
    // A result of 0 is treated as failure to listen.
    if (server.listenLocal(quint16(wanted)) == 0) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << wanted << '\n';
        return 1;
    }
    QTextStream out(stdout);
    out << "DORVEXA demo back office: " << server.baseUrl() << '\n';
    for (const auto &a : server.organisation().printedAccounts)
        out << "  " << roleLabel(a.role) << ": " << a.email << " / " << a.password << '\n';
    out << "  SMS kodi: " << Organisation::demoSmsCode() << '\n';
    // exec() blocks until the program quits, so without the flush the address and the accounts
    // could sit in the stream's buffer unseen.
    out.flush();
    return app.exec();
}

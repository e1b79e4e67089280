#include "core/app_config.h"
#include "core/app_process.h"

#include <QLocale>
#include <QQuickStyle>
#include <QtTest>

// The app's main() and every benchmark set their process up through one
// function, before the application object: what it sets must still hold once
// that object is made, or the app and the benchmarks run otherwise than they
// mean to.
class AppProcessTest : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        // A size the user set in the environment stays; the other is the app's.
        qunsetenv("QSG_ATLAS_WIDTH");
        qputenv("QSG_ATLAS_HEIGHT", "2048");
        setUpAppProcess();
    }

private Q_SLOTS:
    void holdsOnceTheApplicationIsMade()
    {
        QVERIFY(QCoreApplication::instance());
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("DORVEXA"));
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("DORVEXA"));
        QCOMPARE(QCoreApplication::applicationVersion(), AppConfig::version());
        QCOMPARE(QLocale(), QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1,234.5"));
        QCOMPARE(QQuickStyle::name(), QStringLiteral("Material"));
        QCOMPARE(qgetenv("QSG_ATLAS_WIDTH"), QByteArray("512"));
        QCOMPARE(qgetenv("QSG_ATLAS_HEIGHT"), QByteArray("2048"));
    }
};

QTEST_MAIN(AppProcessTest)
#include "test_app_process.moc"

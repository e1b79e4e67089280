#include "core/app_config.h"
#include "core/app_process.h"
#include "core/free_memory.h"
#include "mapping_flags.h"

#include <QLocale>
#include <QQuickStyle>
#include <QtTest>
#include <cstring>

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

    // An array of a megabyte or more is a mapping of its own on a large
    // page's boundary, asked for in large pages before anything is written
    // to it, and given back whole; smaller arrays are the allocator's. The
    // app's new[] makes them so (as Qt makes the buffer a large reply is read
    // into), unless a sanitizer's new[] stands in for it.
    void largeArraysInLargePages_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("apart");
        QTest::newRow("catalogue") << qsizetype(27 << 20) << true;
        QTest::newRow("a megabyte") << qsizetype(1 << 20) << true;
        QTest::newRow("a page") << qsizetype(4096) << false;
    }
    void largeArraysInLargePages()
    {
#if !defined(Q_OS_LINUX)
        QSKIP("large pages are asked for on Linux only");
#endif
        QFETCH(qsizetype, size);
        QFETCH(bool, apart);
        for (const bool throughNew : {false, true}) {
            if (throughNew && sanitizerOwnsNew())
                break;
            char *array = throughNew ? new char[size_t(size)] : static_cast<char *>(mapLargeArray(size_t(size)));
            QCOMPARE(array != nullptr, throughNew || apart);
            if (!array)
                continue;
            const QByteArray flags = mappingFlags(array);
            const auto at = quintptr(array);
            std::memset(array, 'x', size_t(size));
            QCOMPARE(array[size - 1], 'x');
            if (throughNew)
                delete[] array;
            else
                QVERIFY(unmapLargeArray(array));
            if (!apart)
                continue;
            QCOMPARE(at & ((quintptr(2) << 20) - 1), quintptr(0));
            QVERIFY2(flags.split(' ').contains("hg"), flags.constData());
            QVERIFY(!mapped(at));
            QVERIFY(!unmapLargeArray(array)); // given back once
        }
    }
};

QTEST_MAIN(AppProcessTest)
#include "test_app_process.moc"

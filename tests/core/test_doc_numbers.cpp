/*
 * Checks the number texts and number reading of docnum against tables of literal cases. Qt Test
 * runs each test once per row of its "_data" twin, and no row leaves state for the next. The rows
 * pin down rounding to cents, dropped negative zeros and the fallback for values that have no
 * sensible text. The last test checks the input pattern, which limits characters but not their
 * order.
 */
#include "core/doc_numbers.h"

#include <QtTest>
#include <limits>

class TestDocNumbers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void qtyStr_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 2.0 << "2";
        QTest::newRow("half") << 2.5 << "2.50";
        QTest::newRow("third") << 1.0 / 3 << "0.33";
        QTest::newRow("large whole") << 12000.0 << "12000";
        // In binary this comes to a hair above 3, so whether a value is whole must be decided
        // after rounding, or the text would be "3.00".
        QTest::newRow("float noise") << 0.1 * 3 * 10 << "3";
        QTest::newRow("below a cent") << 0.004 << "0";
        // Rounding -0.001 gives a negative zero, whose sign must not reach the text.
        QTest::newRow("negative zero") << -0.001 << "0";
        QTest::newRow("not finite") << std::numeric_limits<double>::infinity() << "0";
    }
    void qtyStr()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(docnum::qtyStr(value), text);
    }

    void money_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("groups") << 1234567.0 << "1 234 567";
        QTest::newRow("million") << 1000000.0 << "1 000 000";
        QTest::newRow("fraction") << 1234.5 << "1 234,50";
        QTest::newRow("twelve thirty") << 12.3 << "12,30";
        QTest::newRow("below a cent") << 0.004 << "0";
        QTest::newRow("negative") << -75.05 << "-75,05";
        QTest::newRow("negative whole") << -5.0 << "-5";
        QTest::newRow("negative below a cent") << -0.004 << "0";
        // 0.125 is exact in binary and so a true tie: it goes up to 0,13, where rounding half to
        // even would give 0,12.
        QTest::newRow("half a cent up") << 0.125 << "0,13";
        QTest::newRow("999.99") << 3 * 333.33 << "999,99";
        QTest::newRow("not finite") << std::numeric_limits<double>::quiet_NaN() << "0";
    }
    void money()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(docnum::money(value), text);
    }

    // Our debt in red with the minus sign, theirs with "+", nothing when even.
    void balanceText_data()
    {
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("text");
        // The minus here is U+2212, not the ASCII hyphen that money() puts before negative sums.
        QTest::newRow("we owe") << -1500.0 << QString::fromUtf8("\u22121 500 so'm");
        QTest::newRow("they owe") << 2500.5 << "+2 500,50 so'm";
        QTest::newRow("even") << 0.0 << "";
        QTest::newRow("not finite") << std::numeric_limits<double>::infinity() << "";
    }
    void balanceText()
    {
        QFETCH(double, balance);
        // QTEST compares with the row's "text" column itself, so only the balance is fetched.
        QTEST(docnum::balanceText(balance), "text");
    }

    void readNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "2,5" << 2.5;
        QTest::newRow("point") << "2.5" << 2.5;
        QTest::newRow("blank") << "" << 0.0;
        QTest::newRow("two points") << "1.2.3" << 0.0;
        // 400 nines exceed the largest double, about 1.8e308; the result must be 0, not infinity.
        QTest::newRow("too large") << QString(400, QLatin1Char('9')) << 0.0;
    }
    void readNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(docnum::readNumber(text), value);
    }

    void filterTakesDigitsAndDecimalMarksOnly()
    {
        // Without the anchors "1a" would match through its "1" alone.
        const QRegularExpression filter(
            QRegularExpression::anchoredPattern(QString::fromLatin1(docnum::kFilter)));
        // Two marks in one text pass the filter, so it cannot replace the check in readNumber(),
        // which turns "1.2.3" into 0.
        QVERIFY(filter.match(QStringLiteral("12.5,0")).hasMatch());
        for (const char *text : {"1a", "-1", "1e5", "1 000"})
            QVERIFY2(!filter.match(QString::fromLatin1(text)).hasMatch(), text);
    }
};

QTEST_GUILESS_MAIN(TestDocNumbers)
#include "test_doc_numbers.moc"

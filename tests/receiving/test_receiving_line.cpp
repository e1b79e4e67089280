/*
 * Runs a ReceivingLine through short edit scripts and compares its three field texts, and the
 * number total() counts, with what a user should see. The arithmetic table supplies scripts and
 * expected values; its test function builds a fresh line per row, turns every step into one call
 * and checks only after the last step. Text and number are checked apart because they may differ:
 * a typed total stays as typed while total() counts quantity times price.
 */
#include "features/receiving/receiving_line.h"

#include <QtTest>

namespace test_receiving_line {
// A line's field texts after a script of edits: "q:3" types the quantity,
// "p:" the price, "t:" the total, "touch" places the cursor in the quantity
// or price field, "set:" is a price the program writes.
class TestReceivingLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newLine()
    {
        const ReceivingLine line;
        QCOMPARE(line.qtyText, "1");
        QCOMPARE(line.priceText, "0");
        QCOMPARE(line.totalText, "0");
        QCOMPARE(line.total(), 0.0);
    }

    void arithmetic_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("total");
        QTest::addColumn<double>("counted");
        QTest::newRow("price typed") << QStringList{"p:1500"} << "1"
                                     << "1500"
                                     << "1500" << 1500.0;
        // 1000 / 3 is shown as 333.33, and 3 × 333.33 counts as 999.99, so the typed 1000 and the
        // counted total part by 0.01.
        QTest::newRow("typed total keeps its text") << QStringList{"q:3", "t:1000"} << "3"
                                                    << "333.33"
                                                    << "1000" << 999.99;
        QTest::newRow("touch rewrites the total") << QStringList{"q:3", "t:1000", "touch"} << "3"
                                                  << "333.33"
                                                  << "999.99" << 999.99;
        // With no quantity there is nothing to divide by: the price stays 50 and the typed 1000
        // stays on show, but 0 is counted.
        QTest::newRow("empty quantity keeps the price") << QStringList{"p:50", "q:", "t:1000"} << ""
                                                        << "50"
                                                        << "1000" << 0.0;
        QTest::newRow("zero quantity keeps the price") << QStringList{"p:50", "q:0", "t:1000"} << "0"
                                                       << "50"
                                                       << "1000" << 0.0;
        QTest::newRow("comma decimals") << QStringList{"q:2,5", "p:4"} << "2,5"
                                        << "4"
                                        << "10" << 10.0;
        QTest::newRow("unreadable price") << QStringList{"q:2", "p:1.2.3"} << "2"
                                          << "1.2.3"
                                          << "0" << 0.0;
        // 400 nines are past the largest double (about 1.8e308); the line counts 0, not infinity.
        QTest::newRow("quantity beyond a double") << QStringList{"p:5", "q:" + QString(400, QLatin1Char('9'))}
                                                  << QString(400, QLatin1Char('9')) << "5"
                                                  << "0" << 0.0;
        // Both factors, 1e200, fit a double; only their product, 1e400, does not.
        QTest::newRow("product beyond a double")
            << QStringList{"q:1" + QString(200, QLatin1Char('0')), "p:1" + QString(200, QLatin1Char('0'))}
            << "1" + QString(200, QLatin1Char('0')) << "1" + QString(200, QLatin1Char('0')) << "0" << 0.0;
        // The price shows as 0.08 but counts unrounded: about 0.23715, not 0.24.
        QTest::newRow("written price keeps its exact value")
            << QStringList{"q:3", "set:0.0790513833992"} << "3"
            << "0.08"
            << "0.24" << 3 * 0.0790513833992;
        QTest::newRow("typed price drops the exact value")
            << QStringList{"set:0.0790513833992", "p:0.08"} << "1"
            << "0.08"
            << "0.08" << 0.08;
        // The typed total sets the price to 1 / 2 = 0.50, so the written price no longer counts.
        QTest::newRow("typed total drops the exact value")
            << QStringList{"q:2", "set:0.0790513833992", "t:1"} << "2"
            << "0.50"
            << "1" << 1.0;
    }
    void arithmetic()
    {
        QFETCH(QStringList, script);
        ReceivingLine line;
        for (const QString &step : script) {
            // Everything after the first colon; "q:" gives an empty text, which is how a script
            // clears a field.
            const QString value = step.section(QLatin1Char(':'), 1);
            if (step.startsWith("q:"))
                line.editQty(value);
            else if (step.startsWith("p:"))
                line.editPrice(value);
            else if (step.startsWith("t:"))
                line.editTotal(value);
            else if (step.startsWith("set:"))
                line.setPrice(value.toDouble());
            else
                line.touch();
        }
        QTEST(line.qtyText, "qty");
        QTEST(line.priceText, "price");
        QTEST(line.totalText, "total");
        QFETCH(double, counted);
        // qFuzzyCompare is relative and useless against 0, so 1 is added to both sides.
        QVERIFY2(qFuzzyCompare(1 + line.total(), 1 + counted), qPrintable(QString::number(line.total())));
    }

    // A typed total counts as a typed price because the price is worked out from it. A typed "0"
    // counts too, though it equals the starting text, so the flag follows the edit and not the
    // value.
    void typedPriceOrTotalBlocksTheCostAnswer()
    {
        ReceivingLine line;
        QVERIFY(!line.priceTyped());
        line.editQty(QStringLiteral("2"));
        QVERIFY(!line.priceTyped());
        line.editTotal(QStringLiteral("10"));
        QVERIFY(line.priceTyped());
        ReceivingLine other;
        other.editPrice(QStringLiteral("0"));
        QVERIFY(other.priceTyped());
    }
};

} // namespace test_receiving_line

using test_receiving_line::TestReceivingLine;
QTEST_GUILESS_MAIN(TestReceivingLine)
#include "test_receiving_line.moc"

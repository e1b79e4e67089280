/*
 * Feeds typed texts to parseTypedNumber and compares the reading, a double or nothing, with blanks
 * between digit groups allowed and refused. Texts that must read alike in both modes are made in a
 * loop; the rows after it hold the cases that depend on the mode.
 */
#include "core/typed_number.h"

#include <QtTest>

using Reading = std::optional<double>;
// Lets the optional serve as a data column, which Qt Test handles through the metatype system.
Q_DECLARE_METATYPE(Reading)

// Each screen's inputs read through the one reader, with the option it uses.
class TestTypedNumber : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("groupBlanks");
        QTest::addColumn<Reading>("expected");
        // Stands for a refused text; a plain 0 could not, being a number in its own right.
        const Reading none;

        // Read the same by every screen.
        for (const bool blanks : {false, true}) {
            // Keeps the row names of the two passes apart, so a failure tells its mode.
            const QByteArray tag = blanks ? " (group blanks)" : "";
            QTest::newRow("comma" + tag) << "12,5" << blanks << Reading(12.5);
            // Blanks around a number are dropped in both modes; the mode only concerns those
            // inside it.
            QTest::newRow("padded" + tag) << " 7 " << blanks << Reading(7);
            QTest::newRow("padded comma" + tag) << " 12,5 " << blanks << Reading(12.5);
            QTest::newRow("negative" + tag) << "-3" << blanks << Reading(-3);
            QTest::newRow("exponent" + tag) << "1e3" << blanks << Reading(1000);
            QTest::newRow("empty" + tag) << "" << blanks << none;
            QTest::newRow("blank" + tag) << "   " << blanks << none;
            QTest::newRow("inf" + tag) << "inf" << blanks << none;
            QTest::newRow("minus inf" + tag) << "-inf" << blanks << none;
            QTest::newRow("nan" + tag) << "nan" << blanks << none;
            // Above the largest double, about 1.8e308, so it must be refused and not become
            // infinity.
            QTest::newRow("out of range" + tag) << "1e400" << blanks << none;
            QTest::newRow("word" + tag) << "abc" << blanks << none;
            QTest::newRow("two points" + tag) << "1.2.3" << blanks << none;
            QTest::newRow("trailing word" + tag) << "12abc" << blanks << none;
        }
        // Sale editor and list import: no blanks inside a number.
        QTest::newRow("grouped refused") << "1 000" << false << none;
        QTest::newRow("grouped nbsp refused") << QStringLiteral("1\u00A0000") << false << none;
        // Product form: group blanks, as the money format writes them.
        QTest::newRow("grouped") << "1 000" << true << Reading(1000);
        // The groups are joined and the comma is the decimal mark: 1 000 000,5 gives 1000000.5.
        QTest::newRow("grouped nbsp")
            << QStringLiteral("1\u00A0000\u00A0000,5") << true << Reading(1000000.5);
        // A tab counts as a group blank too.
        QTest::newRow("grouped tab") << "12\t500" << true << Reading(12500);
    }

    void reads()
    {
        QFETCH(QString, text);
        QFETCH(bool, groupBlanks);
        QFETCH(Reading, expected);
        QCOMPARE(parseTypedNumber(text, groupBlanks ? GroupBlanks::Allowed : GroupBlanks::Refused), expected);
    }
};

QTEST_GUILESS_MAIN(TestTypedNumber)
#include "test_typed_number.moc"

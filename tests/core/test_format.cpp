/*
 * Checks how amounts, quantities, times and search texts are turned into what the user sees or
 * searches by. The C++ functions are tested directly with tables; the last test calls them through
 * the QML singleton Fmt, where JavaScript values such as null or undefined can arrive. The time
 * rows rely on the process running in New York time, which has to be set before the program
 * starts.
 */
#include "core/format.h"

#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>
#include <cmath>
#include <limits>

using namespace fmt;

namespace {
// Groups are joined with U+00A0, which does not allow a line break inside a number. An ordinary
// blank in the expected text would not compare equal.
const QString nbsp = QString(QChar(0x00A0));

// Builds an instant that does not depend on the computer's zone. Months count from 1 here, unlike
// in the JavaScript dates further down.
QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}
} // namespace

class FormatTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this first, and a failure here skips the other tests. In New York the offset on
    // this date is -5 hours, so -18000 is compared with 18000.
    void initTestCase()
    {
        // The time tests mean something only away from UTC+5.
        QVERIFY(QDateTime(QDate(2024, 3, 4), QTime(12, 0)).offsetFromUtc() != 5 * 3600);
    }

    void moneyRoundsAndGroups_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("spaced");
        QTest::newRow("half up, grouped") << 1234567.5 << "1,234,568"
                                          << "1" + nbsp + "234" + nbsp + "568";
        QTest::newRow("below half") << 999.4 << "999"
                                    << "999";
        // A tie moves away from zero, so -1500.5 becomes -1501 and not -1500.
        QTest::newRow("negative half away from zero") << -1500.5 << "-1,501"
                                                      << "-1" + nbsp + "501";
        QTest::newRow("zero") << 0.0 << "0"
                              << "0";
        // Rounding half to even would give 2 here.
        QTest::newRow("half of an even number up") << 2.5 << "3"
                                                   << "3";
        // -0.4 rounds to a negative zero, so the sign has to be decided after rounding.
        QTest::newRow("small negative to zero, no sign") << -0.4 << "0"
                                                         << "0";
        QTest::newRow("negative zero") << -0.0 << "0"
                                       << "0";
        QTest::newRow("exact thousand") << 1000.0 << "1,000"
                                        << "1" + nbsp + "000";
        // 1e20 is beyond the 64-bit limit of about 9.2e18, so going through an integer type would
        // overflow. A double holds 1e20 exactly, hence the clean zeros.
        QTest::newRow("beyond 64-bit integers") << 1e20 << "100,000,000,000,000,000,000"
                                                << QString("100,000,000,000,000,000,000").replace(',', nbsp);
        QTest::newRow("not a number") << std::nan("") << "—"
                                      << "—";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "—"
                                  << "—";
    }
    void moneyRoundsAndGroups()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QFETCH(QString, spaced);
        QCOMPARE(money(amount), text);
        QCOMPARE(moneySpaced(amount), spaced);
    }

    void qtyShowsWholeValuesWithoutDecimals_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 3.0 << "3";
        QTest::newRow("half") << 2.5 << "2.5";
        QTest::newRow("tenth") << 0.1 << "0.1";
        QTest::newRow("negative whole") << -2.0 << "-2";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("large whole, no grouping") << 1234567.0 << "1234567";
        // Quantities are not rounded: the text is the shortest one that reads back as the same
        // double. This differs from docnum::qtyStr(), which rounds to cents.
        QTest::newRow("shortest text of a sum") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("three decimals") << 1.125 << "1.125";
        QTest::newRow("not a number") << std::nan("") << "—";
    }
    void qtyShowsWholeValuesWithoutDecimals()
    {
        QFETCH(double, quantity);
        QFETCH(QString, text);
        QCOMPARE(qty(quantity), text);
    }

    void timesReadInTashkent_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("clock");
        // 20:30 plus five hours is 01:30 of the next day, so the date must be taken after the
        // shift, not before.
        QTest::newRow("evening UTC is next morning") << utc(2024, 3, 4, 20, 30) << "05.03.2024"
                                                     << "01:30:00";
        // Without a zone argument the time is local. New York is at UTC-4 in July, so 14:05:09 is
        // 18:05:09 UTC and 23:05:09 in Tashkent.
        QTest::newRow("local New York time") << QDateTime(QDate(2024, 7, 1), QTime(14, 5, 9)) << "01.07.2024"
                                             << "23:05:09";
        // The time already carries Tashkent's offset; adding five hours again would move it into
        // the next year.
        QTest::newRow("offset +05:00 as given")
            << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59), Qt::OffsetFromUTC, 5 * 3600) << "31.12.2024"
            << "23:59:59";
        QTest::newRow("new year in Tashkent first") << utc(2024, 12, 31, 19, 0) << "01.01.2025"
                                                    << "00:00:00";
        // The year is written as a plain number, so 999 does not become 0999.
        QTest::newRow("year without leading zeros") << utc(999, 5, 6, 7, 8, 9) << "06.05.999"
                                                    << "12:08:09";
        QTest::newRow("invalid") << QDateTime() << ""
                                 << "";
    }
    void timesReadInTashkent()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, date);
        QFETCH(QString, clock);
        QCOMPARE(fmtDate(time), date);
        QCOMPARE(fmtTime(time), clock);
        // An invalid time must give an empty text, not the lone blank that joining two empty parts
        // would leave.
        QCOMPARE(fmtDateTime(time), time.isValid() ? date + ' ' + clock : QString());
        if (time.isValid()) {
            // toTashkent() moves the time itself by 18000 seconds and labels it UTC. Its date and
            // clock fields read as Tashkent's, but it no longer stands for the same instant, so it
            // suits display and not comparison with other times.
            const QDateTime t = toTashkent(time);
            QCOMPARE(t.timeSpec(), Qt::UTC);
            QCOMPARE(t.toSecsSinceEpoch(), time.toSecsSinceEpoch() + 5 * 3600);
        }
    }

    void dateTextsParseAsIso_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("date");
        QTest::newRow("UTC") << "2024-03-04T20:30:00Z"
                             << "05.03.2024";
        // 18:59:59 UTC is 23:59:59 in Tashkent, the last second of the day. The fraction must
        // neither stop the parsing nor push the date on.
        QTest::newRow("UTC with micros") << "2024-03-04T18:59:59.123456Z"
                                         << "04.03.2024";
        QTest::newRow("with +05:00") << "2024-03-04T23:30:00+05:00"
                                     << "04.03.2024";
        // No zone: the computer's own time (New York, UTC-5 in March).
        QTest::newRow("local date-time") << "2024-03-04T20:00:00"
                                         << "05.03.2024";
        // Midnight in New York is 05:00 UTC and 10:00 in Tashkent, so the day stays the same.
        QTest::newRow("bare date is local midnight") << "2024-03-04"
                                                     << "04.03.2024";
        QTest::newRow("not a date") << "ertaga"
                                    << "";
        // The 30th of February is refused rather than carried over into March.
        QTest::newRow("impossible day") << "2024-02-30"
                                        << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void dateTextsParseAsIso()
    {
        QFETCH(QString, text);
        QFETCH(QString, date);
        QCOMPARE(fmtDateStr(text), date);
    }

    // Each group of the signs that search ignores, between letters.
    void normSearchDropsSigns_data()
    {
        QTest::addColumn<QString>("signs");
        QTest::newRow("quotes and accents") << QString::fromUtf8("\"'`´");
        QTest::newRow("apostrophe stand-ins") << QString::fromUtf8("°ºʹʺʻʼˈˊˋ˚˝");
        QTest::newRow("typographic quotes") << QString::fromUtf8("‘’“”′″");
        QTest::newRow("punctuation") << QString::fromUtf8(".,-–—/\\_");
        QTest::newRow("brackets") << QString::fromUtf8("()[]{}");
        QTest::newRow("other signs") << QString::fromUtf8(":;!?*#&+·№");
    }
    void normSearchDropsSigns()
    {
        QFETCH(QString, signs);
        // Each sign is tried alone, so a failure points to one sign. The capital A shows that the
        // text is lower-cased in the same call.
        for (const QChar c : signs)
            QCOMPARE(normSearch(QStringLiteral("A") + c + QStringLiteral("b")), QStringLiteral("ab"));
        // A text made of signs alone normalises to nothing, so callers can get an empty result
        // from input that was not empty.
        QCOMPARE(normSearch(signs), QString());
    }

    // Everything outside the table stays (lower-cased).
    void normSearchKeepsEverythingElse()
    {
        // These are the signs of the table above in one string; a change to the ignored signs has
        // to be made in both places.
        const QString dropped = QString::fromUtf8("\"'`´°ºʹʺʻʼˈˊˋ˚˝‘’“”′″.,-–—/\\_()[]{}:;!?*#&+·№");
        // Guards the list itself: a sign lost in editing or decoded wrongly would change the
        // count.
        QCOMPARE(dropped.size(), 45);
        // The bound leaves out 0xFFFF on purpose: with "<=" the 16-bit counter would wrap to 0 and
        // the loop would never end.
        for (char16_t u = 1; u < 0xFFFF; ++u) {
            const QChar c(u);
            // Half of a surrogate pair is no character by itself; pairs and lone halves have rows
            // in the next table.
            if (c.isSurrogate())
                continue;
            const QString out = normSearch(QString(c));
            // The expected value comes from QString::toLower(), not from QChar's, because
            // lower-casing one character can give more than one, as with U+0130.
            if (dropped.contains(c))
                QVERIFY2(out.isEmpty(), qPrintable(QString::number(u, 16)));
            else
                QVERIFY2(out == QString(c).toLower(), qPrintable(QString::number(u, 16)));
        }
    }

    void normSearchMakesVariantsEqual_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("apostrophe kinds 1") << QString::fromUtf8("O‘ZBEKISTON") << "ozbekiston";
        QTest::newRow("apostrophe kinds 2") << QString::fromUtf8("Oʻzbekiston") << "ozbekiston";
        QTest::newRow("apostrophe kinds 3") << "O'zbekiston"
                                            << "ozbekiston";
        // Only the signs go, not the blanks around them: removing "№" leaves two blanks in a row,
        // and the two at the end stay as well.
        QTest::newRow("numero and punctuation, blanks kept")
            << QString::fromUtf8("G‘ISHT № 5, (QIZIL)  ") << QString::fromUtf8("gisht  5 qizil  ");
        // Ё becomes ё and is not merged with е, so these two spellings remain different.
        QTest::newRow("cyrillic") << QString::fromUtf8("ЁЛКА-2") << QString::fromUtf8("ёлка2");
        // The emoji takes two UTF-16 units, and both must survive while the hyphen next to it is
        // dropped.
        QTest::newRow("pair outside the BMP stays") << QString::fromUtf8("a😀-b") << QString::fromUtf8("a😀b");
        QTest::newRow("lone surrogate stays") << QString(QChar(0xD800)) + "." << QString(QChar(0xD800));
        QTest::newRow("empty") << ""
                               << "";
    }
    void normSearchMakesVariantsEqual()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(normSearch(text), expected);
    }

    void qmlSingletonFormats_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("money") << "Fmt.money(1234567.5)"
                               << "1,234,568";
        QTest::newRow("spaced") << "Fmt.moneySpaced(-1500.5)"
                                << "-1" + nbsp + "501";
        QTest::newRow("qty") << "Fmt.qty(2.5)"
                             << "2.5";
        // JavaScript counts months from 0, so the 2 means March.
        QTest::newRow("JS date") << "Fmt.fmtDateTime(new Date(Date.UTC(2024, 2, 4, 20, 30)))"
                                 << "05.03.2024 01:30:00";
        QTest::newRow("null date") << "Fmt.fmtDate(null)"
                                   << "";
        // The date functions accept only a date value; text gives an empty result here and belongs
        // in fmtDateStr().
        QTest::newRow("string is not a date") << "Fmt.fmtTime('2024-03-04')"
                                              << "";
        QTest::newRow("date text") << "Fmt.fmtDateStr('2024-03-04T20:30:00Z')"
                                   << "05.03.2024";
        QTest::newRow("undefined date text") << "Fmt.fmtDateStr(undefined)"
                                             << "";
        // The number must not be converted to the text "20240304" and then read as a date.
        QTest::newRow("number as date text") << "Fmt.fmtDateStr(20240304)"
                                             << "";
        QTest::newRow("search") << "Fmt.normSearch('Choʻntak №1')"
                                << "chontak 1";
    }
    void qmlSingletonFormats()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        QQmlEngine engine;
        // Dorvexa.Core is looked up among the modules built into the program's resources.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        // The expression becomes the binding of a string property and is evaluated while the
        // object is created, so the result can be read straight after.
        component.setData(
            ("import QtQml\nimport Dorvexa.Core\nQtObject { property string out: " + expression + " }")
                .toUtf8(),
            QUrl());
        // Declared after the engine, so it is destroyed before it. On a broken import or
        // expression syntax the pointer is null and the component's error text is reported.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("out").toString(), expected);
    }
};

QTEST_GUILESS_MAIN(FormatTest)
#include "test_format.moc"

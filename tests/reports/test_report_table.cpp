/*
 * Checks how a report sent as JSON turns into the table that is shown, sorted and copied.
 * tableOf() parses a literal, setTable() hands it to the model, and the tests read it back through
 * data(), headerData() and copyText(). The cell texts are tested apart from the model, one value
 * and format at a time, in a shown and a copied form. The model keeps its sort between calls until
 * setTable() resets it, so one model can serve several reports in a test. The expected dates hold
 * for a zone five hours ahead of UTC.
 */
#include "features/reports/report_table_model.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Stops the whole run when the literal is not a report: that is a mistake in the test, and there
// would be no table to return.
ReportTable tableOf(const QByteArray &json)
{
    const std::optional<ReportTable> t = ReportTable::fromJson(QJsonDocument::fromJson(json).object());
    if (!t)
        qFatal("not a report: %s", json.constData());
    return *t;
}

// Empty input becomes "[]" and so Undefined, while "null" stays a JSON null; the cell tests cover
// the two separately.
ReportValue valueOf(const QByteArray &json)
{
    // A one-element list carries any JSON value, absent included ("[]").
    const QJsonArray list = QJsonDocument::fromJson("[" + json + "]").array();
    return ReportValue::of(list.isEmpty() ? QJsonValue(QJsonValue::Undefined) : list.first());
}

// Reads the rows in their current order, the totals line included when there is one.
QStringList column(const ReportTableModel &m, int column)
{
    QStringList out;
    for (int row = 0; row < m.rowCount(); ++row)
        out << m.data(m.index(row, column)).toString();
    return out;
}

// The values tell number order from text order: 9 sorts before 10 as a number and after it as
// text. Tuz has no revenue, and its code is a number where the others send text. The totals cover
// revenue alone, 10 + 9 = 19.
const QByteArray kSales = R"({
    "columns": [{"key": "name", "label": "Mahsulot"},
                {"key": "revenue", "label": "Tushum", "format": "money", "align": "right"},
                {"key": "code", "label": "Kod"},
                {"key": "class", "label": "Sinf", "align": "center"}],
    "rows": [{"name": "Non", "revenue": 10, "code": "9", "class": "A"},
             {"name": "Sut", "revenue": 9, "code": "10", "class": "B"},
             {"name": "Tuz", "code": 7, "class": "C"}],
    "totals": {"revenue": 19}
})";

} // namespace

class ReportTableTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The date rows depend on this offset. When the check fails, Qt Test skips the other tests, so
    // a wrong zone shows up here and not as wrong days further down.
    void initTestCase() { QCOMPARE(QDateTime::currentDateTime().offsetFromUtc(), 5 * 3600); }

    void cellTexts_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("value"); // JSON; empty: missing
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("copied");

        // Shown money is rounded to whole units and grouped, 1234.5 giving 1,235; the copy keeps
        // the raw number.
        QTest::newRow("money rounds and groups") << "money" << QByteArray("1234.5") << "1,235 so'm"
                                                 << "1234.5";
        QTest::newRow("money whole") << "money" << QByteArray("150") << "150 so'm"
                                     << "150";
        // A half goes up; rounding to the even neighbour would give 12.
        QTest::newRow("money fraction") << "money" << QByteArray("12.5") << "13 so'm"
                                        << "12.5";
        QTest::newRow("money big") << "money" << QByteArray("12500000") << "12,500,000 so'm"
                                   << "12500000";
        QTest::newRow("money missing") << "money" << QByteArray() << "—"
                                       << "";
        QTest::newRow("money null") << "money" << QByteArray("null") << "—"
                                    << "";
        // Text under a number format passes through unchanged, with no unit added.
        QTest::newRow("money sent as text") << "money" << QByteArray(R"("oz")") << "oz"
                                            << "oz";
        QTest::newRow("number whole") << "number" << QByteArray("3") << "3"
                                      << "3";
        QTest::newRow("number fraction") << "number" << QByteArray("2.5") << "2.5"
                                         << "2.5";
        QTest::newRow("number missing") << "number" << QByteArray() << "—"
                                        << "";
        // The copy keeps the single decimal and drops the percent sign, so 12.34 is copied as
        // 12.3.
        QTest::newRow("percent one decimal") << "percent" << QByteArray("12.34") << "12.3%"
                                             << "12.3";
        QTest::newRow("percent whole") << "percent" << QByteArray("7") << "7.0%"
                                       << "7.0";
        QTest::newRow("percent missing") << "percent" << QByteArray() << "—"
                                         << "";
        // 22:00 UTC is 03:00 on the next day at five hours ahead, hence the 6th.
        QTest::newRow("date to the local day")
            << "date" << QByteArray(R"("2025-03-05T22:00:00Z")") << "06.03.2025"
            << "06.03.2025";
        QTest::newRow("date with milliseconds")
            << "date" << QByteArray(R"("2025-03-05T10:00:00.000Z")") << "05.03.2025"
            << "05.03.2025";
        QTest::newRow("date unreadable") << "date" << QByteArray(R"("x")") << "—"
                                         << "";
        // Dates have to come as text: a number gives the dash, like a missing value.
        QTest::newRow("date a number") << "date" << QByteArray("5") << "—"
                                       << "";
        QTest::newRow("date missing") << "date" << QByteArray() << "—"
                                      << "";
        QTest::newRow("text as sent") << "" << QByteArray(R"("Non oq")") << "Non oq"
                                      << "Non oq";
        QTest::newRow("text a number") << "text" << QByteArray("10") << "10"
                                       << "10";
        // An empty text counts as sent and stays empty; the dash in the next row is for a value
        // that did not come.
        QTest::newRow("text empty") << "" << QByteArray(R"("")") << ""
                                    << "";
        QTest::newRow("text missing") << "" << QByteArray() << "—"
                                      << "";
        QTest::newRow("text a flag") << "" << QByteArray("true") << "true"
                                     << "true";
        // A pasted table keeps its shape.
        QTest::newRow("tab and line breaks")
            << "" << QByteArray(R"("Non\toq\r\nyangi")") << "Non\toq\r\nyangi"
            << "Non oq  yangi";
    }
    void cellTexts()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, value);
        QFETCH(QString, shown);
        QFETCH(QString, copied);
        const ReportValue v = valueOf(value);
        QCOMPARE(reports::shownText(v, format), shown);
        // In the copy a tab, a carriage return and a line feed each become one blank, so "\r\n"
        // leaves two. Left in, they would split the cell when pasted.
        QCOMPARE(reports::copiedText(v, format), copied);
    }

    // Columns, alignment, the class colours and the totals line last.
    void cells()
    {
        ReportTableModel m;
        // Attached before the first setTable(), so the tester also watches the model's signals
        // while tables are swapped; what it finds fails the test.
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.setTable(tableOf(kSales));
        QCOMPARE(m.columnCount(), 4);
        QCOMPARE(m.rowCount(), 4);
        QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), "Tushum");
        QCOMPARE(column(m, 0), (QStringList{"Non", "Sut", "Tuz", "JAMI"}));
        QCOMPARE(column(m, 1), (QStringList{"10 so'm", "9 so'm", "—", "19 so'm"}));
        // A total that was not sent is blank, while a value missing from a row is the dash, as Tuz
        // has in the money column.
        QCOMPARE(column(m, 2), (QStringList{"9", "10", "7", ""}));

        const auto role = [&m](int row, int col, int r) { return m.data(m.index(row, col), r); };
        QVERIFY(!role(0, 0, ReportTableModel::NumericRole).toBool());
        QVERIFY(role(0, 1, ReportTableModel::NumericRole).toBool());
        QVERIFY(role(0, 3, ReportTableModel::NumericRole).toBool()); // "center" lines up at the right
        QVERIFY(m.headerData(3, Qt::Horizontal, ReportTableModel::NumericRole).toBool());
        QCOMPARE(role(0, 3, ReportTableModel::ToneRole).toString(), "good");
        QCOMPARE(role(1, 3, ReportTableModel::ToneRole).toString(), "warn");
        QCOMPARE(role(2, 3, ReportTableModel::ToneRole).toString(), "other");
        QCOMPARE(role(0, 1, ReportTableModel::ToneRole).toString(), "");
        QVERIFY(role(2, 3, ReportTableModel::BoldRole).toBool());
        QVERIFY(!role(2, 2, ReportTableModel::BoldRole).toBool());
        for (int c = 0; c < 4; ++c) {
            QVERIFY(role(3, c, ReportTableModel::TotalsRole).toBool());
            QVERIFY(role(3, c, ReportTableModel::BoldRole).toBool());
        }
        QVERIFY(!role(2, 0, ReportTableModel::TotalsRole).toBool());

        // A total for the first column takes the place of "JAMI".
        m.setTable(tableOf(R"({"columns":[{"key":"n","label":"Soni","format":"number"},{"key":"x"}],
                               "rows":[{"n":1}],"totals":{"n":1}})"));
        // The total 1 stands where "JAMI" would be. Column x has no value in the row, hence the
        // dash, and no total, hence the blank.
        QCOMPARE(column(m, 0), (QStringList{"1", "1"}));
        QCOMPARE(column(m, 1), (QStringList{"—", ""}));

        // Totals without rows: nothing to show, not even the totals line.
        m.setTable(tableOf(R"({"columns":[{"key":"n"}],"rows":[],"totals":{"n":5}})"));
        QCOMPARE(m.rowCount(), 0);
        QCOMPARE(m.dataRows(), 0);

        // No totals: no totals line.
        m.setTable(tableOf(R"({"columns":[{"key":"n"}],"rows":[{"n":"a"}]})"));
        QCOMPARE(column(m, 0), QStringList{"a"});
    }

    void sorting_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("taps");
        QTest::addColumn<QStringList>("names"); // the first column after the taps, totals last
        QTest::addColumn<QString>("arrow");

        // One tap sorts up, the next down and the third up again; no tap leads back to the
        // server's order. "JAMI" stays last in both directions.
        QTest::newRow("as sent") << 1 << 0 << QStringList{"Non", "Sut", "Tuz", "JAMI"} << "";
        // Numbers as numbers; a missing value is empty text, so first.
        QTest::newRow("money ascending") << 1 << 1 << QStringList{"Tuz", "Sut", "Non", "JAMI"} << "up";
        QTest::newRow("money descending") << 1 << 2 << QStringList{"Non", "Sut", "Tuz", "JAMI"} << "down";
        QTest::newRow("money ascending again") << 1 << 3 << QStringList{"Tuz", "Sut", "Non", "JAMI"} << "up";
        // Texts code by code: "10" before "7" before "9"; 7 came as a number.
        QTest::newRow("texts") << 2 << 1 << QStringList{"Sut", "Tuz", "Non", "JAMI"} << "up";
        QTest::newRow("names descending") << 0 << 2 << QStringList{"Tuz", "Sut", "Non", "JAMI"} << "down";
    }
    void sorting()
    {
        QFETCH(int, column);
        QFETCH(int, taps);
        QFETCH(QStringList, names);
        QFETCH(QString, arrow);
        ReportTableModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.setTable(tableOf(kSales));
        for (int i = 0; i < taps; ++i)
            m.sortBy(column);
        // The fetched int hides the helper of the same name, so the helper needs the "::".
        QCOMPARE(::column(m, 0), names);
        QCOMPARE(m.headerData(column, Qt::Horizontal, ReportTableModel::ArrowRole).toString(), arrow);
        for (int other = 0; other < m.columnCount(); ++other)
            if (other != column)
                QCOMPARE(m.headerData(other, Qt::Horizontal, ReportTableModel::ArrowRole).toString(), "");
        QCOMPARE(m.sortColumn(), taps > 0 ? column : -1);
    }

    // Another column starts ascending; a new report is in the server's order.
    void sortResets()
    {
        ReportTableModel m;
        m.setTable(tableOf(kSales));
        m.sortBy(1);
        m.sortBy(1);
        // The second tap on the same column turned it to descending; the tap on another column
        // below must not inherit that.
        QVERIFY(!m.ascending());
        m.sortBy(0);
        QVERIFY(m.ascending());
        QCOMPARE(m.sortColumn(), 0);
        // The table has four columns, so 7 does not exist and the sort stays on column 0.
        m.sortBy(7);
        QCOMPARE(m.sortColumn(), 0);
        // The same report set again still counts as a new one and drops the sort.
        m.setTable(tableOf(kSales));
        QCOMPARE(m.sortColumn(), -1);
        QVERIFY(m.ascending());
        QCOMPARE(column(m, 0), (QStringList{"Non", "Sut", "Tuz", "JAMI"}));
    }

    // Headings, the rows in their current order and the totals, raw numbers,
    // one decimal for percents, tabs between and a line feed after each line.
    void copyText()
    {
        ReportTableModel m;
        m.setTable(tableOf(R"({
            "columns": [{"key": "name", "label": "Mahsulot"},
                        {"key": "revenue", "label": "Tushum", "format": "money"},
                        {"key": "share", "label": "Ulush", "format": "percent"},
                        {"key": "day", "format": "date"}],
            "rows": [{"name": "Non\toq", "revenue": 150, "share": 12.34, "day": "2025-03-05T22:00:00Z"},
                     {"name": "Sut", "revenue": 1234567.5, "share": 7, "day": "x"},
                     {"revenue": 12.5}],
            "totals": {"revenue": 1234730, "share": 100}
        })"));
        // The last column has no label, so its heading is empty but the tab before it stays;
        // missing cells keep their place in the same way. The unreadable day "x" is copied as
        // nothing.
        QCOMPARE(m.copyText(), QString("Mahsulot\tTushum\tUlush\t\n"
                                       "Non oq\t150\t12.3\t06.03.2025\n"
                                       "Sut\t1234567.5\t7.0\t\n"
                                       "\t12.5\t\t\n"
                                       "JAMI\t1234730\t100.0\t\n"));
        m.sortBy(1);
        // mid(1, 3) skips the heading line and leaves out the totals. The order is by number:
        // 12.5, 150, 1234567.5.
        QCOMPARE(m.copyText().split('\n').mid(1, 3),
                 (QStringList{"\t12.5\t\t", "Non oq\t150\t12.3\t06.03.2025", "Sut\t1234567.5\t7.0\t"}));

        m.setTable(tableOf(R"({"columns":[{"key":"n","label":"N"}],"rows":[{"n":1}]})"));
        QCOMPARE(m.copyText(), QString("N\n1\n"));
    }

    // The widest text of a column, heading included, sizes it.
    void widestText()
    {
        ReportTableModel m;
        m.setTable(tableOf(kSales));
        // The heading comes back with "MM" added: "TushumMM" has 8 characters, against 7 in "10
        // so'm".
        QCOMPARE(m.widestText(1), "Tushum" + QString("MM"));
        QCOMPARE(m.widestText(0), "Mahsulot" + QString("MM"));
        QCOMPARE(m.widestText(9), QString());
    }
};

// The model and the text functions run without a window, so a core application is enough.
QTEST_GUILESS_MAIN(ReportTableTest)
#include "test_report_table.moc"

/*
 * Checks a shift report from the raw reply text to the printed sheet. The first two tests feed
 * JSON to jsonKeysInOrder, which has to return the keys of a nested object in the order they are
 * written, something QJsonObject loses by sorting them. The other two serve a scripted reply,
 * build the report state on it and print through a recording service, then read the texts of the
 * recorded job. Order matters there: the point, the reply and the recorder are in place before the
 * print task runs.
 */
#include "../auth/auth_fixture.h"
#include "backoffice/json_key_order.h"
#include "features/shifts/shift_report.h"
#include "features/shifts/shift_report_screen_state.h"
#include "recording_print_service.h"
#include "replies.h"
#include "shifts_fixture.h"
#include "test_context.h"

#include <QJsonDocument>
#include <QtTest>

using namespace shifts_test;

namespace {

// The value printed beside `label`; "" when the row's value is empty.
QString printedValue(const QStringList &texts, const QString &label)
{
    const qsizetype at = texts.indexOf(label);
    // A missing label yields a marker instead of an empty text, because an empty text is a valid
    // expectation: the row with nobody signed in expects an empty Kassir value.
    if (at < 0)
        return QStringLiteral("<no row %1>").arg(label);
    if (at + 1 >= texts.size() || texts.at(at + 1).startsWith(QLatin1String("---")))
        return {};
    return texts.at(at + 1);
}

} // namespace

// The Z-report of a shift: its payment rows in the server's order, and what
// it prints.
class ZReportTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keyOrder_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("keys");
        const QStringList path{"data", "summary", "byPaymentType"};
        QTest::newRow("as written") << reportJson() << QStringList{"QR", "CASH", "PAYME"};
        QTest::newRow("escaped key, nested values, text with braces")
            << QByteArray("{\"data\":{\"x\":\"}{\",\"summary\":{\"a\":[1,{\"b\":\"]\"}],"
                          "\"byPaymentType\":{\"Q\\u0052\":{\"c\":{}},\"CASH\":\"{\\\"}\"}}}}")
            << QStringList{"QR", "CASH"};
        // DEBT keeps its first place although it comes again after CASH.
        QTest::newRow("repeated key listed once")
            << QByteArray(R"({"data":{"summary":{"byPaymentType":{"DEBT":1,"CASH":2,"DEBT":3}}}})")
            << QStringList{"DEBT", "CASH"};
        QTest::newRow("empty object")
            << QByteArray(R"({"data":{"summary":{"byPaymentType":{}}}})") << QStringList{};
        // Here summary is an array, so the path ends there even though an object inside it has the
        // wanted key.
        QTest::newRow("not an object on the way")
            << QByteArray(R"({"data":{"summary":[{"byPaymentType":{"A":1}}]}})") << QStringList{};
        QTest::newRow("truncated") << reportJson().left(120) << QStringList{};
        QTest::newRow("not JSON") << QByteArray("<html>") << QStringList{};
    }
    void keyOrder()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, keys);
        QCOMPARE(jsonKeysInOrder(json, {"data", "summary", "byPaymentType"}), keys);
    }

    // The malformed corpus, raw and under the report's path: no crash, and
    // keys only where the parser itself reads an object there.
    void keyOrderOverTheCorpus()
    {
        const QList<MalformedReply> corpus = malformedCorpus();
        QVERIFY(!corpus.isEmpty());
        for (const MalformedReply &r : corpus) {
            for (const QByteArray &text :
                 {r.body, "{\"data\":{\"summary\":{\"byPaymentType\":" + r.body + "}}}"}) {
                const QStringList keys = jsonKeysInOrder(text, {"data", "summary", "byPaymentType"});
                // Each toObject() gives an empty object for a missing or differently typed value,
                // so a text that fails to parse or leaves the path ends up with no expected keys.
                const QJsonObject parsed = QJsonDocument::fromJson(text)
                                               .object()
                                               .value("data")
                                               .toObject()
                                               .value("summary")
                                               .toObject()
                                               .value("byPaymentType")
                                               .toObject();
                // QJsonObject::keys() comes back sorted and without repeats, so a sorted copy is
                // compared. A key listed twice or read from a broken text makes the lists differ;
                // the order itself is covered by keyOrder.
                QStringList sorted = keys;
                sorted.sort();
                QVERIFY2(sorted == parsed.keys(), qPrintable(r.name));
            }
        }
    }

    void zReport_data()
    {
        QTest::addColumn<QByteArray>("byType");
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<bool>("openShift");
        QTest::addColumn<QStringList>("payments");
        QTest::addColumn<QString>("shiftRow");
        // DEBT and Qarz both end up under the label Qarz. The line stays where DEBT stood, before
        // CASH, but takes the values of the later key: amount 300, and count 4.9 cut to 4.
        QTest::newRow("two codes, one label: first place, later values")
            << QByteArray(
                   R"({"DEBT":{"count":2,"amount":100},"CASH":{"count":1,"amount":5},"Qarz":{"count":4.9,"amount":300}})")
            << QVariant(12) << true << QStringList{"Qarz 300 4", "Naqd 5 1"} << "#12";
        // With no number passed and a shift open, the sheet shows #7; the last row, without an
        // open shift, falls back to #0.
        QTest::newRow("later code first in the text")
            << QByteArray(R"({"Qarz":{"count":1,"amount":1},"DEBT":{"count":2,"amount":2}})") << QVariant()
            << true << QStringList{"Qarz 2 2"} << "#7";
        QTest::newRow("no number, no open shift")
            << QByteArray("{}") << QVariant() << false << QStringList{} << "#0";
    }
    void zReport()
    {
        QFETCH(QByteArray, byType);
        QFETCH(QVariant, number);
        QFETCH(bool, openShift);
        QFETCH(QStringList, payments);
        QFETCH(QString, shiftRow);
        TestContext t;
        selectPoint(t, openShift);
        serveReport(t, "S1", reportJson(byType));
        auto s = report("S1", number.isValid() ? std::optional<qint64>(number.toLongLong()) : std::nullopt);
        const std::optional<ZReportData> z = s->zReport();
        QVERIFY(z);
        QStringList got;
        for (const auto &p : z->byPayment)
            got << p.label + " " + QString::number(p.amount) + " " + QString::number(p.count);
        QCOMPARE(got, payments);
        QCOMPARE(z->salesCount, 7);
        QCOMPARE(z->pointName, QString("Chilonzor"));

        auto &printer = static_cast<RecordingPrintService &>(
            t->provide<PrintService>(std::make_unique<RecordingPrintService>(t.ctx())));
        await(s->printTask());
        QCOMPARE(printer.routes(), QStringList{"dialog"});
        const QStringList printed = texts(printer.jobs.first().doc);
        QVERIFY2(printed.contains(shiftRow), qPrintable(printed.join('|')));
        QVERIFY(printed.contains("7 ta"));
    }

    // Asked for from the cash view (the open shift) or from the shifts list
    // (a past one), the report is dated when it is asked for and signed by
    // whoever asks, not by the shift's own opening and cashier.
    void zReportDatedAndSignedWhenAsked_data()
    {
        QTest::addColumn<QString>("shiftId");
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<QString>("user"); // "" when nobody is signed in
        QTest::addColumn<QString>("shiftRow");
        QTest::addColumn<QString>("cashier");
        QTest::newRow("open shift") << "S1" << QVariant() << "kamola"
                                    << "#7"
                                    << "KAMOLA";
        // The number 6 is passed in with the past shift and is what the sheet must show, not the 7
        // expected for the open one.
        QTest::newRow("past shift from the list") << "S0" << QVariant(6) << "kamola"
                                                  << "#6"
                                                  << "KAMOLA";
        QTest::newRow("past shift, nobody signed in") << "S0" << QVariant(6) << ""
                                                      << "#6"
                                                      << "";
    }
    void zReportDatedAndSignedWhenAsked()
    {
        QFETCH(QString, shiftId);
        QFETCH(QVariant, number);
        QFETCH(QString, user);
        QFETCH(QString, shiftRow);
        QFETCH(QString, cashier);
        TestContext t;
        // A fixed clock makes the printed time predictable: 10:00:05 UTC is expected on the sheet
        // as 15:00:05, five hours ahead.
        t.clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 1, 2), QTime(10, 0, 5), Qt::UTC));
        t.restart();
        scriptLogin(t.server);
        if (!user.isEmpty())
            QVERIFY(signInAs(t, user).ok);
        selectPoint(t);
        serveReport(t, shiftId); // opened 01.05.2024 09:30 by "Dilnoza"
        auto s =
            report(shiftId, number.isValid() ? std::optional<qint64>(number.toLongLong()) : std::nullopt);
        auto &printer = static_cast<RecordingPrintService &>(
            t->provide<PrintService>(std::make_unique<RecordingPrintService>(t.ctx())));
        await(s->printTask());
        // first() needs a non-empty list, so the count is checked before the job is read.
        QCOMPARE(printer.jobs.size(), 1);
        const QStringList printed = texts(printer.jobs.first().doc);
        QCOMPARE(printedValue(printed, "Smena"), shiftRow);
        QCOMPARE(printedValue(printed, "Sana"), QStringLiteral("02.01.2026 15:00:05"));
        QCOMPARE(printedValue(printed, "Kassir"), cashier);
        // Searching the joined text rules out the shift's own cashier and opening date anywhere on
        // the sheet, not just beside the two labels.
        QVERIFY2(!printed.join('|').contains("Dilnoza") && !printed.join('|').contains("01.05.2024"),
                 qPrintable(printed.join('|')));
    }
};

// The Q_OBJECT class lives in a .cpp file, so its moc code is included here, after the full class
// definition.
QTEST_MAIN(ZReportTest)
#include "test_zreport.moc"

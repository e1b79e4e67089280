/*
 * Pins down how the record types read JSON from the server: which values are accepted, which take
 * a default, and which refuse the whole record by returning an empty optional. Most tests are
 * tables in which a row holds a piece of JSON and the expected fields, and the slot parses it and
 * compares. The number rule is checked once against the shared reader and then against many
 * records, so a record that reads figures in its own way shows up. Later tests cover lists, where
 * one bad element refuses all, the invoice draft and the shift report. The last one runs the
 * parsers over malformed replies.
 */
#include "backoffice/catalog_rows.h"
#include "backoffice/records/cash_account.h"
#include "backoffice/records/cash_op.h"
#include "backoffice/records/counterparty_payment.h"
#include "backoffice/records/currency_rate.h"
#include "backoffice/records/customer.h"
#include "backoffice/records/expense.h"
#include "backoffice/records/goods_document.h"
#include "backoffice/records/indicators.h"
#include "backoffice/records/listed_product.h"
#include "backoffice/records/notification.h"
#include "backoffice/records/payment.h"
#include "backoffice/records/product_detail.h"
#include "backoffice/records/product_facts.h"
#include "backoffice/records/product_hit.h"
#include "backoffice/records/profit_report.h"
#include "backoffice/records/receiving_brief.h"
#include "backoffice/records/receiving_draft.h"
#include "backoffice/records/record_reader.h"
#include "backoffice/records/report_table.h"
#include "backoffice/records/salary_entry.h"
#include "backoffice/records/sale.h"
#include "backoffice/records/sale_audit_entry.h"
#include "backoffice/records/sale_values.h"
#include "backoffice/records/shift_report.h"
#include "backoffice/records/shift_summary.h"
#include "backoffice/records/signed_in_device.h"
#include "backoffice/records/staff_member.h"
#include "backoffice/records/staff_user.h"
#include "backoffice/records/stock_document.h"
#include "backoffice/records/supplier_order.h"
#include "backoffice/records/user_profile.h"
#include "backoffice/sales_endpoints.h"
#include "backoffice/shift_info.h"
#include "backoffice/strict_json.h"
#include "backoffice/task_item.h"
#include "replies.h"

#include <QJsonDocument>
#include <QtTest>

namespace test_shared_records {
namespace {
// Text that does not parse, or is not an object, gives an empty object. A typing slip in a row
// therefore looks like a record with no fields, not like an error.
QJsonObject obj(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}
// Stands for an empty optional in the text columns. An absent phone and an empty phone would
// otherwise both show as "".
const QString kNone = QStringLiteral("<none>");
} // namespace

// Each test slot with a _data partner runs once for each of its rows. Rows are independent, so one
// can be added or removed without touching the others.
class SharedRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The one rule by which records read a number: the value as the server
    // wrote it ("" when the key is absent), and what a record makes of it.
    void numberRule_data()
    {
        // Raw JSON, not yet parsed, so that a row can tell the number 12 from the text "12". Empty
        // bytes mean that the key is missing.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("read"); // "absent", "wrong", or the number read
        // What the whole-number reader makes of the same value. It cuts toward zero and also
        // refuses what does not fit 64 bits.
        QTest::addColumn<QString>("whole");
        // Qt Test checks the type of each value streamed into a row against its column, so the
        // plain literals are turned into QString here once.
        const auto row = [](const char *name, const QByteArray &json, const char *read, const char *whole) {
            QTest::newRow(name) << json << QString(read) << QString(whole);
        };
        row("absent", "", "absent", "absent");
        // null counts as absent, so a record takes its default and is not refused.
        row("null", "null", "absent", "absent");
        row("a number", "12500", "12500", "12500");
        // The cut is toward zero: -12.75 gives -12, where rounding down would give -13.
        row("a fraction", "-12.75", "-12.75", "-12");
        row("a decimal text", R"("12500.00")", "12500", "12500");
        row("a negative decimal text", R"("-3.5")", "-3.5", "-3");
        // Leading zeros are allowed and the text is still read as decimal.
        row("digits only", R"("007")", "7", "7");
        // An empty text is wrong, not absent. Only a missing key or null lets the default in.
        row("an empty text", R"("")", "wrong", "wrong");
        row("a word", "\"kop\"", "wrong", "wrong");
        row("digits and a word", "\"12 som\"", "wrong", "wrong");
        // The text is not trimmed. The invoice number of a draft, tested further down, does accept
        // blanks around it.
        row("blanks around", R"(" 12")", "wrong", "wrong");
        // From here to "5." the rows fence in the accepted form of a text: an optional minus,
        // digits, and optionally a point with digits on both sides. General number parsers often
        // take more, such as "+12" or "1e3".
        row("a plus sign", R"("+12")", "wrong", "wrong");
        row("an exponent", R"("1e3")", "wrong", "wrong");
        row("a comma", R"("1,5")", "wrong", "wrong");
        row("no digits before the point", R"(".5")", "wrong", "wrong");
        row("no digits after the point", R"("5.")", "wrong", "wrong");
        // These are digits in Unicode, but only 0 to 9 of ASCII are read.
        row("other digits", R"("١٢")", "wrong", "wrong");
        // A 1 with 400 zeros has the right form but exceeds the largest double, about 1.8e308. It
        // must be refused rather than become infinity.
        row("a text beyond a double", "\"1" + QByteArray(400, '0') + "\"", "wrong", "wrong");
        row("a flag", "true", "wrong", "wrong");
        row("an object", R"({"value":1})", "wrong", "wrong");
        row("a list", "[1]", "wrong", "wrong");
        // The largest signed 64-bit number is about 9.22e18, so 1e19 is still a good double but no
        // whole number. The two columns part only here and at fractions.
        row("beyond 64 bits", "1e19", "1e+19", "wrong");
    }
    void numberRule()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, read);
        // The brackets allow a bare value to be parsed as the one element of an array. Undefined
        // is what QJsonObject::value() returns for a missing key, so the absent row meets the
        // reader just as a real record would.
        const QJsonValue value = json.isEmpty() ? QJsonValue(QJsonValue::Undefined)
                                                : QJsonDocument::fromJson("[" + json + "]").array().at(0);
        // Folds the state and the value into one text for the column. Seventeen significant digits
        // are enough to tell any two doubles apart, so a small reading error cannot hide in the
        // formatting.
        const auto shown = [](const records::NumberRead &r) {
            if (r.state == records::NumberRead::Absent)
                return QStringLiteral("absent");
            if (r.state == records::NumberRead::Wrong)
                return QStringLiteral("wrong");
            return QString::number(r.value, 'g', 17);
        };
        QTEST(shown(records::numberOf(value)), "read");
        QTEST(shown(records::wholeNumberOf(value)), "whole");

        // Every record reads its figures by the same rule: a value of the
        // wrong kind refuses it, an absent one takes the default.
        const bool refused = read == u"wrong";
        // The ids are filled in because some records refuse to be read without one. With them
        // present, a refusal can come only from the figure under test.
        QJsonObject o{{"id", "x1"}, {"userId", "x1"}, {"productId", "x1"}};
        // The same value goes under several names, and each record picks those it reads. For the
        // absent row nothing is inserted, so the defaults are tested.
        if (!value.isUndefined())
            for (const char *key : {"amount", "balance", "rate", "total", "paid", "price", "salaryPercent"})
                o.insert(key, value);
        // An empty optional means refused, so the negation must equal the flag in both directions:
        // wrong figures are refused and good ones are not.
        QCOMPARE(!Payment::fromJson(o), refused);
        QCOMPARE(!PaymentAllocation::fromJson(o), refused);
        QCOMPARE(!CounterpartyPayment::fromJson(o), refused);
        QCOMPARE(!CashOp::fromJson(o), refused);
        QCOMPARE(!Expense::fromJson(o), refused);
        QCOMPARE(!SalaryPayment::fromJson(o), refused);
        QCOMPARE(!CashAccount::fromJson(o), refused);
        QCOMPARE(!SalaryBalance::fromJson(o), refused);
        QCOMPARE(!SalaryEntry::fromJson(o), refused);
        QCOMPARE(!Customer::fromJson(o), refused);
        QCOMPARE(!CurrencyRate::fromJson(o), refused);
        QCOMPARE(!ReceivingBrief::fromJson(o), refused);
        QCOMPARE(!ReorderLine::fromJson(o), refused);
        QCOMPARE(!Sale::fromJson(o), refused);
        QCOMPARE(!SaleLine::fromJson(o), refused);
        QCOMPARE(!PaymentTotal::fromJson(o), refused);
        QCOMPARE(!SalesSummary::fromJson(o), refused);
        // Indicators keeps its figures in nested objects, so it needs its own input. An empty
        // totals object, as in the absent row, must still be readable.
        QJsonObject totals;
        if (!value.isUndefined())
            totals.insert("profit", value);
        QCOMPARE(!Indicators::fromJson(QJsonObject{{"totals", totals}}), refused);
        // The first element is a good number, so a refusal can come only from the second: one bad
        // point refuses the whole series and the record with it.
        QCOMPARE(!Indicators::fromJson(QJsonObject{{"money", QJsonObject{{"net", QJsonArray{1, value}}}}}),
                 refused);
        // Beyond being accepted, the figure must have the right value: "12500.00" gives 12500, and
        // both a missing key and null give 0.
        if (!refused)
            QCOMPARE(Payment::fromJson(o)->amount, read == u"absent" ? 0.0 : read.toDouble());
    }

    void paymentLabels_data()
    {
        // Each code is shown by three label functions that differ on purpose in a few rows. These
        // differences are what a merge of the functions would break.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("sale");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("list"); // lists that do not assume cash
        const auto row = [](const char *tag, const char *code, const char *sale, const char *shift,
                            const char *list) {
            QTest::newRow(tag) << QString(code) << QString(sale) << QString(shift) << QString(list);
        };
        // A sale without a payment code is labelled as cash. The shift report and the other lists
        // leave the label empty and do not guess.
        row("empty", "", "Naqd", "", "");
        row("cash", "CASH", "Naqd", "Naqd", "Naqd");
        row("mixed", "MIXED", "Aralash", "Aralash", "Aralash");
        row("transfer", "CARD_TRANSFER", "Bank o'tkazma", "Bank o'tkazma", "Bank o'tkazma");
        // The shift report uses the shorter "QR" and, in the next row, "Qarz", where the other two
        // use longer forms.
        row("qr", "QR", "QR / Click", "QR", "QR / Click");
        row("debt", "DEBT", "Qarzga", "Qarz", "Qarzga");
        // A code not in the table is shown as it came, so a new payment type from the server is
        // still visible.
        row("unknown", "FOO", "FOO", "FOO", "FOO");
        // Codes are matched by exact case: "cash" is not "CASH" and is passed through unchanged.
        row("lower case is unknown", "cash", "cash", "cash", "cash");
    }

    // Whether a code is listed is worked out from the code itself, not from a column. A new row
    // with another unknown code needs that expression extended too.
    void paymentLabels()
    {
        QFETCH(QString, code);
        QFETCH(QString, sale);
        QFETCH(QString, shift);
        QCOMPARE(salePaymentLabel(code), sale);
        QCOMPARE(shiftPaymentLabel(code), shift);
        QTEST(listPaymentLabel(code), "list");
        // Listed only when the table has it.
        QCOMPARE(listedPaymentLabel(code).has_value(), !code.isEmpty() && code != "FOO" && code != "cash");
    }

    void saleFigures_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The total less the discount, never below 0: 100000 with 5000 off gives 95000.
        QTest::addColumn<double>("net");
        // The net less what was paid, never below 0: 100000 with 40000 paid leaves 60000.
        QTest::addColumn<double>("debt");
        QTest::newRow("paid with discount")
            << QByteArray(R"({"total":100000,"discountAmount":5000,"paid":95000})") << 95000.0 << 0.0;
        QTest::newRow("part paid") << QByteArray(R"({"total":100000,"paid":40000})") << 100000.0 << 60000.0;
        // 100 less 500 would be -400. Net stops at 0, and the debt is then 0 as well although
        // nothing was paid.
        QTest::newRow("discount above total")
            << QByteArray(R"({"total":100,"discountAmount":500})") << 0.0 << 0.0;
        // The surplus of 400 is not shown as a negative debt.
        QTest::newRow("overpaid") << QByteArray(R"({"total":100,"paid":500})") << 100.0 << 0.0;
        // The total is read from its text and the null paid counts as 0, so the full 100 is owed.
        QTest::newRow("a decimal text is read")
            << QByteArray(R"({"total":"100.00","paid":null})") << 100.0 << 100.0;
    }

    void saleFigures()
    {
        QFETCH(QByteArray, json);
        QFETCH(double, net);
        QFETCH(double, debt);
        // None of these rows has an id, and each must still be read: a sale, unlike a customer,
        // does not need one.
        const std::optional<Sale> sale = Sale::fromJson(QJsonDocument::fromJson(json).object());
        QVERIFY(sale);
        const SaleFigures f = SaleFigures::of(*sale);
        QCOMPARE(f.net, net);
        QCOMPARE(f.debt, debt);
    }

    void customer_data()
    {
        QTest::addColumn<QString>("json");
        // When this is false the columns after it are fillers that the test does not look at.
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("cashback");
        // The id alone is enough. A missing name becomes an empty text and the balances 0, while a
        // missing phone stays unset.
        QTest::newRow("id only") << R"({"id":"c1"})" << true << "" << kNone << 0.0 << 0.0;
        QTest::newRow("nulls take defaults")
            << R"({"id":"c1","name":null,"phone":null,"balance":null})" << true << "" << kNone << 0.0 << 0.0;
        QTest::newRow("whole balance")
            << R"({"id":"c1","name":"Ali","phone":"+998","balance":1500,"cashbackBalance":2.5})" << true
            << "Ali"
            << "+998" << 1500.0 << 2.5;
        QTest::newRow("negative balance")
            << R"({"id":"c1","balance":-7.25})" << true << "" << kNone << -7.25 << 0.0;
        QTest::newRow("no id") << R"({"name":"Ali"})" << false << "" << kNone << 0.0 << 0.0;
        // The customer's id must be a text. The records in idRequired() below accept a whole
        // number such as 7 as well.
        QTest::newRow("numeric id") << R"({"id":5})" << false << "" << kNone << 0.0 << 0.0;
        // A phone of the wrong kind refuses the customer and is not simply dropped, unlike null in
        // the row above.
        QTest::newRow("phone is a number")
            << R"({"id":"c1","phone":998})" << false << "" << kNone << 0.0 << 0.0;
        QTest::newRow("balance as a decimal text")
            << R"({"id":"c1","balance":"10.50"})" << true << "" << kNone << 10.5 << 0.0;
        QTest::newRow("balance is a word")
            << R"({"id":"c1","balance":"on"})" << false << "" << kNone << 0.0 << 0.0;
        QTest::newRow("name is an object")
            << R"({"id":"c1","name":{}})" << false << "" << kNone << 0.0 << 0.0;
    }
    void customer()
    {
        QFETCH(QString, json);
        QFETCH(bool, readable);
        const auto c = Customer::fromJson(obj(json.toUtf8()));
        QCOMPARE(c.has_value(), readable);
        // A refused row ends here, because reading through an empty optional would be undefined
        // behaviour.
        if (!c)
            return;
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(double, balance);
        QFETCH(double, cashback);
        QCOMPARE(c->name, name);
        QCOMPARE(c->phone.value_or(kNone), phone);
        QCOMPARE(c->balance, balance);
        QCOMPARE(c->cashbackBalance, cashback);
        // What the saved carts write reads back to the same record.
        QCOMPARE(Customer::fromJson(c->toJson()), c);
    }

    void customerWritesNullPhone()
    {
        // The values stand in the order id, name, phone, balance and cashback balance, so the
        // members of Customer cannot be reordered without changing this line.
        const QJsonObject written = Customer{"c1", "Ali", std::nullopt, 3, 0}.toJson();
        // isNull() is false for a missing key, so this asks for the key to be written with null,
        // not left out.
        QVERIFY(written.value("phone").isNull());
        // keys() returns the names sorted, hence the alphabetical order. The full list also
        // catches a field added to the output by accident.
        QCOMPARE(written.keys(), (QStringList{"balance", "cashbackBalance", "id", "name", "phone"}));
    }

    void shiftInfo_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("number"); // -1: unreadable
        QTest::newRow("whole") << R"({"id":"s1","number":12,"retailPointId":"p1","openedAt":"x"})"
                               << qint64(12);
        // 12.7 is accepted and cut to 12.
        QTest::newRow("fraction dropped") << R"({"id":"s1","number":12.7})" << qint64(12);
        QTest::newRow("retailPointId null") << R"({"id":"s1","number":3,"retailPointId":null})" << qint64(3);
        QTest::newRow("no number") << R"({"id":"s1"})" << qint64(-1);
        // A shift number must be a JSON number. The decimal texts that the records above accept
        // for their figures are refused here.
        QTest::newRow("number is a text") << R"({"id":"s1","number":"3"})" << qint64(-1);
        // The value is a valid double but has no 64-bit whole form, so the shift is refused and
        // the number is not clipped.
        QTest::newRow("number beyond 64 bits") << R"({"id":"s1","number":1e300})" << qint64(-1);
        QTest::newRow("no id") << R"({"number":3})" << qint64(-1);
        // null is allowed for this field, as an earlier row shows, but any value that is present
        // must be a text: 7 refuses the shift.
        QTest::newRow("retailPointId is a number")
            << R"({"id":"s1","number":3,"retailPointId":7})" << qint64(-1);
    }
    void shiftInfo()
    {
        QFETCH(QString, json);
        QFETCH(qint64, number);
        const auto s = ShiftInfo::fromJson(obj(json.toUtf8()));
        // The column serves two purposes: -1 means refused, and anything from 0 up is the expected
        // number. A row could therefore not expect a negative shift number.
        QCOMPARE(s.has_value(), number >= 0);
        if (s) {
            QCOMPARE(s->id, QStringLiteral("s1"));
            QCOMPARE(s->number, number);
        }
    }

    void taskItem_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("counterpartyName");
        QTest::addColumn<bool>("hasDueDate");
        // With only an id the status is NEW, and no counterparty or due date is set.
        QTest::newRow("defaults") << R"({"id":"t"})" << true << "NEW" << false << kNone << false;
        // Without a status the old-style flag decides: true gives DONE, false gives NEW.
        QTest::newRow("done flag true")
            << R"({"id":"t","done":true})" << true << "DONE" << true << kNone << false;
        QTest::newRow("done flag false")
            << R"({"id":"t","done":false})" << true << "NEW" << false << kNone << false;
        // When both are present the status is believed and the flag ignored, so the task is not
        // done despite done being true.
        QTest::newRow("status wins over done") << R"({"id":"t","status":"IN_PROGRESS","done":true})" << true
                                               << "IN_PROGRESS" << false << kNone << false;
        // The status is kept as written, and only the exact text DONE counts as done.
        QTest::newRow("lower-case done kept")
            << R"({"id":"t","status":"done"})" << true << "done" << false << kNone << false;
        // The flag must be a real boolean. "yes" refuses the task rather than being taken as
        // either answer.
        QTest::newRow("done that is not a flag")
            << R"({"id":"t","done":"yes"})" << false << "" << false << kNone << false;
        // The name is taken from the nested object when the task has none of its own. The next row
        // has both, and the task's own "A" wins over "B".
        QTest::newRow("nested counterparty") << R"({"id":"t","counterparty":{"name":"Zarina"}})" << true
                                             << "NEW" << false << "Zarina" << false;
        QTest::newRow("own name wins") << R"({"id":"t","counterpartyName":"A","counterparty":{"name":"B"}})"
                                       << true << "NEW" << false << "A" << false;
        QTest::newRow("counterparty null")
            << R"({"id":"t","counterparty":null})" << true << "NEW" << false << kNone << false;
        // A counterparty of another shape is ignored and the task survives, whereas a title of the
        // wrong kind, in the last row, refuses it.
        QTest::newRow("counterparty not an object")
            << R"({"id":"t","counterparty":"B"})" << true << "NEW" << false << kNone << false;
        QTest::newRow("due date") << R"({"id":"t","dueDate":"2024-03-01T10:00:00Z"})" << true << "NEW"
                                  << false << kNone << true;
        // A text that is no time only leaves the date unset. A number in its place, as in the next
        // row, is the wrong kind and refuses the task.
        QTest::newRow("due date not a time")
            << R"({"id":"t","dueDate":"ertaga"})" << true << "NEW" << false << kNone << false;
        QTest::newRow("due date a number")
            << R"({"id":"t","dueDate":1700000000})" << false << "" << false << kNone << false;
        QTest::newRow("title a number")
            << R"({"id":"t","title":5})" << false << "" << false << kNone << false;
    }
    void taskItem()
    {
        QFETCH(QString, json);
        QFETCH(bool, readable);
        const auto t = TaskItem::fromJson(obj(json.toUtf8()));
        QCOMPARE(t.has_value(), readable);
        if (!t)
            return;
        QFETCH(QString, status);
        QFETCH(bool, done);
        QFETCH(QString, counterpartyName);
        QFETCH(bool, hasDueDate);
        QCOMPARE(t->status, status);
        QCOMPARE(t->done(), done);
        // No row sets a priority, so each readable task must carry the default.
        QCOMPARE(t->priority, QStringLiteral("NORMAL"));
        QCOMPARE(t->counterpartyName.value_or(kNone), counterpartyName);
        QCOMPARE(t->dueDate.has_value(), hasDueDate);
        // Both sides are compared in UTC, so the machine's zone does not matter. The time is fixed
        // here, so another row with a due date would have to use the same one.
        if (hasDueDate)
            QCOMPARE(t->dueDate->toUTC(), QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC));
    }

    // What the period screens read of a sale beyond the sheet: the returns
    // made against it and each line's product number, as written.
    void saleCountsAndProductNumbers_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("returns");
        QTest::addColumn<QString>("productNumber");
        QTest::newRow("both")
            << R"({"_count":{"retailReturns":2},"items":[{"product":{"productNumber":17}}]})" << qint64(2)
            << "17";
        // The count 1.9 is cut to 1. A product number may hold letters, which is why it is kept as
        // text and 17 in the row above reads as "17".
        QTest::newRow("a fraction is cut, a text number kept")
            << R"({"_count":{"retailReturns":1.9},"items":[{"product":{"productNumber":"A9"}}]})" << qint64(1)
            << "A9";
        // The count "2" is read as 2. The product is a list, so the line has no product number,
        // but the sale is still accepted.
        QTest::newRow("a count as a text, a product of another shape")
            << R"({"_count":{"retailReturns":"2"},"items":[{"product":[1]}]})" << qint64(2) << kNone;
        QTest::newRow("absent") << R"({"items":[{}]})" << qint64(0) << kNone;
    }
    void saleCountsAndProductNumbers()
    {
        QFETCH(QString, json);
        // The bytes made by toUtf8() live until the end of this full statement, long enough for
        // obj() to parse them.
        const std::optional<Sale> sale = Sale::fromJson(obj(json.toUtf8().constData()));
        QVERIFY(sale);
        QTEST(sale->returnCount, "returns");
        // value(0) gives a default line when the list is empty, so a lost line would show as a
        // wrong text and not as a read out of range.
        QTEST(sale->items.value(0).productNumber.value_or(kNone), "productNumber");
    }

    void oneBadElementEmptiesTheList_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("size");
        // The second element has a balance, which only the customer reads. The task must not be
        // put off by a key it does not know.
        QTest::newRow("all readable") << R"([{"id":"a"},{"id":"b","balance":1}])" << 2;
        // The good first element is dropped together with the bad one, so a caller never works on
        // part of a list without knowing it.
        QTest::newRow("one without id") << R"([{"id":"a"},{"name":"b"}])" << 0;
        QTest::newRow("one not an object") << R"([{"id":"a"},7])" << 0;
        // The result has the same size 0 as a refused list: readRecords() does not tell the two
        // apart.
        QTest::newRow("empty") << "[]" << 0;
    }
    void oneBadElementEmptiesTheList()
    {
        QFETCH(QString, list);
        QFETCH(int, size);
        const QJsonArray a = QJsonDocument::fromJson(list.toUtf8()).array();
        QCOMPARE(int(readRecords<Customer>(a).size()), size);
        QCOMPARE(int(readRecords<TaskItem>(a).size()), size);
    }

    // Records whose screens act on the id refuse an item without one; a list
    // holding such an item, or a non-object, is refused whole.
    void idRequired_data()
    {
        // One list is read as several record types, each with its own expected size. The products
        // column serves both the product and the receiving records.
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("devices");
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("products");
        // An id may be a text or a whole number, so both elements are kept.
        QTest::newRow("all with ids") << R"([{"id":"a"},{"id":7}])" << 2 << 2 << 2;
        // An empty id counts as none, since a request built from it would point at no particular
        // item.
        QTest::newRow("an empty id") << R"([{"id":"a"},{"id":""}])" << 0 << 0 << 0;
        QTest::newRow("an id with a fraction") << R"([{"id":1.5}])" << 0 << 0 << 0;
        QTest::newRow("an id that is an object") << R"([{"id":{"id":"a"}}])" << 0 << 0 << 0;
        // 1e300 has no fraction, yet it is too large to be written out exactly as an id and is
        // refused.
        QTest::newRow("a huge id") << R"([{"id":1e300}])" << 0 << 0 << 0;
        QTest::newRow("one not an object") << R"([{"id":"a"},"b"])" << 0 << 0 << 0;
    }
    void idRequired()
    {
        QFETCH(QString, list);
        const QJsonValue v = QJsonDocument::fromJson(list.toUtf8()).array();
        QTEST(int(records::listOf<SignedInDevice>(v).size()), "devices");
        QTEST(int(records::listOf<ProductGroup>(v).size()), "groups");
        QTEST(int(records::listOf<ProductDetail>(v).size()), "products");
        QTEST(int(records::listOf<ReceivingBrief>(v).size()), "products");
        // The history lists need no id; a non-object still refuses them.
        const bool mixed = QTest::currentDataTag() == QLatin1String("one not an object");
        // The same lists are read by a record that needs no id, so bad ids do not reduce its
        // count. Only the row with the text "b" gives 0.
        QCOMPARE(int(records::listOf<StockDocument>(v).size()), mixed ? 0 : int(v.toArray().size()));
    }

    // The draft of a photographed invoice reads its ids (the supplier's, the
    // warehouse's, each line's product) by the records' id rule: a whole
    // number beyond 9e15 is none, as no double holds every one there.
    void receivingDraftIds_data()
    {
        // Raw JSON, spliced into the body as it stands, so a text must bring its own quotes.
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<QString>("read");
        QTest::newRow("a text") << QByteArray(R"("p7")") << "p7";
        QTest::newRow("a whole number") << QByteArray("7") << "7";
        // A double holds every whole number up to 2^53, about 9.007e15. The limit of 9e15 lies
        // just below, so this id comes out digit for digit.
        QTest::newRow("the largest whole number") << QByteArray("9000000000000000") << "9000000000000000";
        QTest::newRow("an empty text") << QByteArray(R"("")") << kNone;
        QTest::newRow("a fraction") << QByteArray("7.5") << kNone;
        // At 1e16 neighbouring whole numbers share one double, so the id read might belong to
        // another record. None is taken instead.
        QTest::newRow("beyond 9e15") << QByteArray("10000000000000000") << kNone;
        QTest::newRow("beyond 64 bits") << QByteArray("1e300") << kNone;
        QTest::newRow("a flag") << QByteArray("true") << kNone;
    }
    void receivingDraftIds()
    {
        QFETCH(QByteArray, id);
        // The same id is placed as supplier, warehouse and product, so one row checks that the
        // three places follow one rule.
        const QByteArray body = R"({"supplier":{"id":)" + id + R"(},"warehouse":{"id":)" + id +
                                R"(},"items":[{"matchedProductId":)" + id + "}]}";
        const ReceivingDraft draft = ReceivingDraft::fromJson(QJsonDocument::fromJson(body).object());
        // An unreadable id does not remove the supplier or the line. The draft stays and only the
        // link is left unset, unlike the lists above, which are refused.
        QVERIFY(draft.supplier);
        QCOMPARE(draft.items.size(), 1);
        QTEST(draft.supplier->id.value_or(kNone), "read");
        QTEST(draft.warehouseId.value_or(kNone), "read");
        QTEST(draft.items.first().productId.value_or(kNone), "read");
    }

    // The invoice number of a draft: a number cut to a whole one, or a text
    // of decimal digits and nothing else.
    void receivingDraftInvoiceNumber_data()
    {
        // Raw JSON again: texts bring their quotes, and numbers stand bare.
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<QString>("read");
        QTest::newRow("a whole number") << QByteArray("42") << "42";
        QTest::newRow("a fraction") << QByteArray("42.9") << "42";
        // Leading zeros are lost, as the result is a number: "0042" gives 42.
        QTest::newRow("digits in a text") << QByteArray(R"("0042")") << "42";
        // Blanks around the digits are accepted here, and so is a minus sign in the next row. The
        // number rule for amounts takes the sign but not the blanks.
        QTest::newRow("blanks around") << QByteArray(R"(" 42 ")") << "42";
        QTest::newRow("a sign") << QByteArray(R"("-7")") << "-7";
        QTest::newRow("a word") << QByteArray(R"("No. 42")") << kNone;
        QTest::newRow("a NUL after the digits") << QByteArray(R"("42\u0000")") << kNone;
        QTest::newRow("more after a NUL") << QByteArray(R"("42\u0000x")") << kNone;
        // The limit is the one used for ids: 1e16 is past 9e15 and gives no number, though it
        // would fit 64 bits.
        QTest::newRow("beyond 9e15") << QByteArray("1e16") << kNone;
    }
    void receivingDraftInvoiceNumber()
    {
        QFETCH(QByteArray, number);
        const QJsonObject o = QJsonDocument::fromJson(R"({"invoiceNumber":)" + number + "}").object();
        const std::optional<qint64> read = ReceivingDraft::fromJson(o).invoiceNumber;
        // The optional is turned into text so that "no number" can be told from every number, 0
        // included.
        QTEST(read ? QString::number(*read) : kNone, "read");
    }

    // A payment type whose key opens with a byte-order mark is listed by
    // QJsonObject without the mark and cannot be looked up by name: its
    // figures are read from the member itself, not lost to 0.
    void shiftPaymentKeyOpeningWithAMark()
    {
        // The literal is split after the mark because a hex escape takes as many hex digits as
        // follow: joined, the C and A of CASH would become part of \xBF.
        const QByteArray body = "{\"summary\":{\"byPaymentType\":{\"\xEF\xBB\xBF"
                                "CASH\":{\"count\":3,\"amount\":679500},\"CARD\":{\"count\":1,\"amount\":2}}}}";
        // The list passed in names only CASH, without the mark. CASH is expected first and CARD,
        // which the list does not name, after it.
        const std::optional<ShiftReport> report =
            ShiftReport::fromJson(QJsonDocument::fromJson(body).object(), {QStringLiteral("CASH")});
        QVERIFY(report);
        // Exactly two entries: the marked key and the name in the list must count as one payment
        // type, not as two.
        QCOMPARE(report->payments.size(), 2);
        QCOMPARE(report->payments.at(0).code, QStringLiteral("CASH"));
        QCOMPARE(report->payments.at(0).count, 3.0);
        QCOMPARE(report->payments.at(0).amount, 679500.0);
        QCOMPARE(report->payments.at(1).code, QStringLiteral("CARD"));
        QCOMPARE(report->payments.at(1).amount, 2.0);
    }

    // Every record parser over each malformed reply: the body itself, its
    // "data" and each element of it. Reaching the end is the test.
    void malformedCorpus()
    {
        // Counts the bodies so that the check at the end can notice a corpus that was not found.
        int files = 0;
        for (const QByteArray &raw : malformedBodies()) {
            ++files;
            (void)catalogRows(raw, "P");
            const QJsonDocument doc = QJsonDocument::fromJson(raw);
            // For a body that is a list or not JSON, object() is empty and this is undefined. The
            // conversions below then give empty lists and objects.
            const QJsonValue data = doc.object().value("data");
            // The body itself and its data are tried first, then the elements of both are added,
            // so a parser meets broken input at each depth where a reply might hold a record.
            QList<QJsonValue> values{doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array()),
                                     data};
            for (const QJsonValue &v : data.toArray())
                values << v;
            for (const QJsonValue &v : doc.array())
                values << v;
            for (const QJsonValue &v : values) {
                // Anything that is not an object turns into an empty one, so the parsers are also
                // run with every field missing. Their results are dropped, as only a crash or a
                // hang could fail here.
                const QJsonObject o = v.toObject();
                (void)Customer::fromJson(o);
                (void)ShiftInfo::fromJson(o);
                (void)TaskItem::fromJson(o);
                (void)Notification::fromJson(o);
                (void)SignedInDevice::fromJson(o);
                (void)StockDocument::fromJson(o);
                (void)ReceivingBrief::fromJson(o);
                (void)GoodsDocument::fromJson(o);
                (void)LegalEntity::fromJson(o);
                (void)SaleAuditEntry::fromJson(o);
                (void)WarehouseStock::fromJson(o);
                (void)ProductMovement::fromJson(o);
                (void)ProductGroup::fromJson(o);
                (void)Currency::fromJson(o);
                (void)ProductDetail::fromJson(o);
                (void)ShiftSummary::fromJson(o);
                (void)Sale::fromJson(o);
                (void)SaleLine::fromJson(o);
                (void)PaymentTotal::fromJson(o);
                (void)ShiftReport::fromJson(o, {QStringLiteral("CASH"), QStringLiteral("QR")});
                (void)ProductHit::fromJson(o);
                (void)ListedProduct::fromJson(o);
                (void)UserProfile::fromJson(o);
                (void)OrgSettings::fromJson(o);
                (void)CashOp::fromJson(o);
                (void)Payment::fromJson(o);
                (void)PaymentAllocation::fromJson(o);
                (void)CounterpartyPayment::fromJson(o);
                (void)CashAccount::fromJson(o);
                (void)CurrencyRate::fromJson(o);
                (void)Expense::fromJson(o);
                (void)SalaryEntry::fromJson(o);
                (void)SalaryPayment::fromJson(o);
                (void)SalaryBalance::fromJson(o);
                (void)Indicators::fromJson(o);
                (void)ReorderLine::fromJson(o);
                (void)SalesSummary::fromJson(o);
                (void)ProfitRow::fromJson(o);
                (void)StaffUser::fromJson(o);
                (void)ProfitReport::of(o, o.value("rows").toArray());
                (void)ReportTable::fromJson(o);
                (void)productRow(o, "P");
                (void)pointRow(o, QDateTime::currentDateTime());
            }
            (void)readRecords<Customer>(data.toArray());
            (void)readRecords<TaskItem>(doc.array());
            (void)records::listOf<ProductMovement>(data);
            (void)records::listOf<ShiftSummary>(QJsonValue(doc.array()));
            (void)records::listOf<Sale>(data);
            (void)records::listOf<ProductHit>(QJsonValue(doc.array()));
            (void)records::listOf<CashOp>(data);
            (void)records::listOf<StaffUser>(data);
        }
        // Without this an empty corpus would pass, since the loop would run no parser at all.
        QVERIFY(files > 10);
    }
};

} // namespace test_shared_records

using test_shared_records::SharedRecordsTest;
// The guiless form starts a plain core application: these tests only parse data and need no
// display.
QTEST_GUILESS_MAIN(SharedRecordsTest)
#include "test_shared_records.moc"

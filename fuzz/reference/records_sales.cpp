/*
 * Describes how sales, shift and profit records are read from JSON, so that the fuzz reference can
 * check the app's own records against the same bodies. Each function builds a Desc tying JSON keys
 * to the members of one record type, keeps it in a function-local static and returns it by
 * reference. The descriptions nest: sale() is built from saleLine() and saleCounterparty(), and
 * salesSummary() reads its payments through paymentTotal(). Where a key does not map onto one
 * member, a lambda reads the object itself, refusing through Reading and comparing through
 * Reading's check; some of these lambdas may be called with no app record.
 */
#include "reference/records.h"

namespace ref {

namespace {
// Read for the elements of a sale's items. Because sale() lists them with RefuseParent, a stricter
// key here also makes whole sales be refused.
const Desc<SaleLine> &saleLine()
{
    static const Desc<SaleLine> d = Desc<SaleLine>("SaleLine")
                                        .text("productId", &SaleLine::productId)
                                        .text("name", &SaleLine::name)
                                        .number("quantity", &SaleLine::quantity)
                                        .number("price", &SaleLine::price)
                                        .text("product.imageUrl", &SaleLine::imageUrl)
                                        .textOpt("product.article", &SaleLine::article)
                                        .textOpt("product.barcode", &SaleLine::barcode)
                                        .written("product.productNumber", &SaleLine::productNumber);
    return d;
}

// Nested in sale() through objectOpt. The id goes through text, while name and phone go through
// textOpt.
const Desc<SaleCounterparty> &saleCounterparty()
{
    static const Desc<SaleCounterparty> d = Desc<SaleCounterparty>("SaleCounterparty")
                                                .text("id", &SaleCounterparty::id)
                                                .textOpt("name", &SaleCounterparty::name)
                                                .textOpt("phone", &SaleCounterparty::phone);
    return d;
}

// salesSummary() uses this twice on byPayment: to find entries that are refused, then to compare
// the list with the app's.
const Desc<PaymentTotal> &paymentTotal()
{
    static const Desc<PaymentTotal> d = Desc<PaymentTotal>("PaymentTotal")
                                            .text("type", &PaymentTotal::type)
                                            .number("total", &PaymentTotal::total);
    return d;
}
} // namespace

// The key "number" is described twice, as a loose number for Sale::number and through written for
// Sale::numberText, so a renamed key must change in both places. The two counts differ as well:
// _count.items goes through wholeOpt, _count.retailReturns through whole.
const Desc<Sale> &sale()
{
    // Built on the first call and kept for the rest of the run. Building it calls saleLine() and
    // saleCounterparty(), whose own statics are then made first; neither may call sale() back,
    // since re-entering a static's initialisation is undefined.
    static const Desc<Sale> d =
        Desc<Sale>("Sale")
            // A line that is no object or cannot be read refuses the sale.
            .field(listOf<Sale>("items", &Sale::items, saleLine(), Elements::RefuseParent))
            .text("id", &Sale::id)
            .looseNumberOpt("number", &Sale::number)
            .written("number", &Sale::numberText)
            .textOpt("date", &Sale::date)
            .number("total", &Sale::total)
            .number("discountAmount", &Sale::discountAmount)
            .number("cashbackSpent", &Sale::cashbackSpent)
            .numberOpt("paid", &Sale::paid)
            .text("paymentType", &Sale::paymentType)
            .field(objectOpt<Sale>("counterparty", &Sale::counterparty, saleCounterparty()))
            .textOpt("sellerName", &Sale::sellerName)
            .text("sellerAvatarUrl", &Sale::sellerAvatarUrl)
            .textOpt("retailPoint.name", &Sale::pointName)
            .text("retailPoint.warehouseId", &Sale::warehouseId)
            .wholeOpt("_count.items", &Sale::lineCount)
            .whole("_count.retailReturns", &Sale::returnCount)
            .written("fiscalQrUrl", &Sale::fiscalQrUrl)
            .written("fiscalSign", &Sale::fiscalSign)
            .written("fiscalReceiptSeq", &Sale::fiscalReceiptSeq)
            .written("fiscalTerminalId", &Sale::fiscalTerminalId);
    return d;
}

// The list under byPayment needs a lambda; the remaining figures map straight onto members.
const Desc<SalesSummary> &salesSummary()
{
    static const Desc<SalesSummary> d =
        Desc<SalesSummary>("SalesSummary")
            // A list of objects, each read; anything else shows no payment types.
            .field([](const QJsonObject &o, const SalesSummary *app, Reading &r) {
                // A null or missing byPayment is an empty list, and so, through value_or below, is
                // a value objectsOf() gives nothing for. Neither case refuses the summary.
                const std::optional<QList<QJsonObject>> objects =
                    absent(o.value(QStringLiteral("byPayment")))
                        ? QList<QJsonObject>()
                        : objectsOf(o.value(QStringLiteral("byPayment")));
                const QList<QJsonObject> list = objects.value_or(QList<QJsonObject>());
                // Runs without an app record too, because whether the summary is refused must be
                // known even when there is nothing to compare. One bad entry refuses the whole
                // summary.
                for (const QJsonObject &p : list)
                    if (paymentTotal().refuses(p))
                        r.refuse();
                // Skipped once the reading is refused, as the list then holds an entry with no
                // valid reading. An empty list is still compared, so payments the app made up do
                // not go unseen.
                if (app && !r.refused)
                    sameList(list, app->byPayment, paymentTotal(), *r.check, r.where + ".byPayment");
            })
            .whole("count", &SalesSummary::count)
            .number("paid", &SalesSummary::paid)
            .number("profit", &SalesSummary::profit)
            .number("returns", &SalesSummary::returns)
            .whole("returnsCount", &SalesSummary::returnsCount)
            .number("total", &SalesSummary::total);
    return d;
}

// Only createdAt goes through the optional form; the other three are plain text.
const Desc<SaleAuditEntry> &saleAuditEntry()
{
    static const Desc<SaleAuditEntry> d = Desc<SaleAuditEntry>("SaleAuditEntry")
                                              .text("action", &SaleAuditEntry::action)
                                              .text("userName", &SaleAuditEntry::userName)
                                              .textOpt("createdAt", &SaleAuditEntry::createdAt)
                                              .text("details", &SaleAuditEntry::details);
    return d;
}

// Number and sales count are both loose and optional here, unlike the number in shiftInfo(), which
// refuses the record when it cannot be read.
const Desc<ShiftSummary> &shiftSummary()
{
    static const Desc<ShiftSummary> d = Desc<ShiftSummary>("ShiftSummary")
                                            .text("id", &ShiftSummary::id)
                                            .looseNumberOpt("number", &ShiftSummary::number)
                                            .text("status", &ShiftSummary::status)
                                            .textOpt("openedAt", &ShiftSummary::openedAt)
                                            .looseNumberOpt("_count.sales", &ShiftSummary::salesCount);
    return d;
}

// The retailPointId entry names no member of ShiftInfo: the key is looked at, but its value has no
// place in the record.
const Desc<ShiftInfo> &shiftInfo()
{
    static const Desc<ShiftInfo> d = Desc<ShiftInfo>("ShiftInfo")
                                         .requiredText("id", &ShiftInfo::id)
                                         // Required: a number, its fraction dropped.
                                         .custom("number", &ShiftInfo::number,
                                                 [](const QJsonObject &o, Reading &r) {
                                                     const Number n =
                                                         jsonWhole(o.value(QStringLiteral("number")));
                                                     // A missing number ends here too: only the state
                                                     // Read is accepted, so 0 is never put in place of a
                                                     // number without a refusal.
                                                     if (n.state != Number::Read)
                                                         r.refuse();
                                                     // Returned after a refusal as well, since the lambda
                                                     // has to yield a value; the refusal travels in r,
                                                     // not in the number.
                                                     return qint64(n.value);
                                                 })
                                         .strictTextUnkept("retailPointId");
    return d;
}

// The summary figures map key by key. The payments cannot, because their keys are data: each
// member name of summary.byPaymentType is itself a payment code.
const Desc<ShiftReport> &shiftReport()
{
    static const Desc<ShiftReport> d =
        Desc<ShiftReport>("ShiftReport")
            .text("status", &ShiftReport::status)
            .textOpt("openedAt", &ShiftReport::openedAt)
            .text("cashier.name", &ShiftReport::cashierName)
            .looseNumber("summary.salesCount", &ShiftReport::salesCount)
            .looseNumber("summary.salesTotal", &ShiftReport::salesTotal)
            .looseNumber("summary.cashSales", &ShiftReport::cashSales)
            .looseNumber("summary.cashIn", &ShiftReport::cashIn)
            .looseNumber("summary.cashOut", &ShiftReport::cashOut)
            .looseNumber("summary.returnsCount", &ShiftReport::returnsCount)
            .looseNumber("summary.returnsTotal", &ShiftReport::returnsTotal)
            .looseNumber("summary.expectedCash", &ShiftReport::expectedCash)
            // One line per member of the object (a key opening with a
            // byte-order mark is listed without it), whatever its order: the
            // raw text's key order has a target of its own.
            .field([](const QJsonObject &o, const ShiftReport *app, Reading &r) {
                // This field never refuses the report, so without an app record there is nothing
                // to do.
                if (!app)
                    return;
                const QJsonObject byType = objectAt(o, QStringLiteral("summary.byPaymentType"));
                QList<ShiftPayment> members;
                for (auto it = byType.begin(); it != byType.end(); ++it) {
                    // toObject() turns a member that is no object into an empty one, so it still
                    // gives a line and counts towards the size. A figure looseNumber() gives
                    // nothing for becomes 0.
                    const QJsonObject slot = it.value().toObject();
                    members.append({it.key(), looseNumber(slot.value(QStringLiteral("count"))).value_or(0),
                                    looseNumber(slot.value(QStringLiteral("amount"))).value_or(0)});
                }
                const std::string where = r.where + ".payments";
                // The loop below only looks for the app's lines among the members; the equal size
                // is what shows that no member was left out by the app.
                r.check->same(where + " size", qint64(app->payments.size()), qint64(members.size()));
                for (const ShiftPayment &p : app->payments) {
                    const qsizetype i = members.indexOf(p);
                    if (i < 0)
                        r.check->fail(where + '.' + p.code.toStdString(),
                                      shown(p.count) + " × " + shown(p.amount),
                                      "a member with these figures");
                    // A matched member is used up, so a repeated line cannot match it twice. With
                    // app lines A, A and members A, B the sizes agree at 2; the first A removes
                    // its match, and the second finds only B and gets -1.
                    members.removeAt(i);
                }
            });
    return d;
}

// The name goes through written, as the fiscal fields of a sale do, while both figures are loose
// numbers.
const Desc<ProfitRow> &profitRow()
{
    static const Desc<ProfitRow> d = Desc<ProfitRow>("ProfitRow")
                                         .written("name", &ProfitRow::name)
                                         .looseNumber("profit", &ProfitRow::profit)
                                         .looseNumber("margin", &ProfitRow::margin);
    return d;
}

} // namespace ref

/*
 * Sends the requests for retail sales, returns, shifts and receipt printing, and turns the replies
 * into records or write results. A read builds its query, awaits frame().get() and hands the reply
 * to a reader, from records or from the replies functions here. A write turns its request struct
 * into an ordered body, sets up a WriteRule that decides what counts as success and which text a
 * failure shows, and passes both on with the action key. The overloads that take loose parts pack
 * them into the struct and await the struct overload, so body and rule are set in one place.
 */
#include "backoffice/sales_endpoints.h"

#include "backoffice/json_key_order.h"
#include "backoffice/records/record_reader.h"

namespace {
const QString kSales = QStringLiteral("/api/retail-sales");
const QString kReturns = QStringLiteral("/api/retail-returns");
const QString kShifts = QStringLiteral("/api/retail-shifts");

// An unset bound stays unset, so it never turns into the timestamp of some default date.
std::optional<QString> timeOpt(const std::optional<QDateTime> &t)
{
    return t ? std::optional<QString>(utcTimestamp(*t)) : std::nullopt;
}
} // namespace

std::optional<SalesSummary> SalesSummary::fromJson(const QJsonObject &s)
{
    records::Numbers numbers(s);
    SalesSummary out;
    // A list of something else than objects shows no payment types.
    const QJsonArray byPayment = payloadList(s, QStringLiteral("byPayment")).value_or(QJsonArray());
    // Two cases differ here: a "byPayment" of [1, 2] has already become an empty list and the
    // summary survives, while a list of objects with one unreadable total makes the whole summary
    // none.
    const std::optional<QList<PaymentTotal>> totals = readRecordsOpt<PaymentTotal>(byPayment);
    if (!totals)
        return std::nullopt;
    out.byPayment = *totals;
    out.count = numbers.integer(QStringLiteral("count"));
    out.paid = numbers.number(QStringLiteral("paid"));
    out.profit = numbers.number(QStringLiteral("profit"));
    out.returns = numbers.number(QStringLiteral("returns"));
    out.returnsCount = numbers.integer(QStringLiteral("returnsCount"));
    out.total = numbers.number(QStringLiteral("total"));
    // The reader remembers a bad figure until it is asked, so this test has to stay after the last
    // read; a figure read below it would go unchecked.
    if (!numbers.ok())
        return std::nullopt;
    return out;
}

std::optional<SalesSummary> replies::salesSummary(const Reply &reply)
{
    const QJsonValue summary = reply.object().value(QStringLiteral("summary"));
    if (reply.failed || reply.status != 200 || !reply.isObject() || !summary.isObject())
        return std::nullopt;
    return SalesSummary::fromJson(summary.toObject());
}

// Keeps three answers apart: true, false and unknown. The transport failure is ruled out first,
// because without an answer the status says nothing; the 404 comes next, since it needs no body to
// be read.
std::optional<bool> replies::saleVoided(const Reply &reply)
{
    if (reply.failed)
        return std::nullopt;
    if (reply.status == 404)
        return true;
    const std::optional<QJsonValue> data = reply.status == 200 ? reply.data() : std::nullopt;
    if (!data || !data->isObject())
        return std::nullopt;
    // Only a JSON true counts. A missing "voided", the text "true" or the number 1 gives false,
    // not unknown, because the sale itself was read.
    return data->toObject().value(QLatin1String("voided")) == QJsonValue(true);
}

std::optional<ShiftReport> replies::shiftReport(const Reply &reply)
{
    const std::optional<QJsonObject> data = readObjectOpt(reply);
    if (!data)
        return std::nullopt;
    // QJsonObject keeps its keys sorted, so the server's order is lost once the reply is parsed.
    // The raw text is therefore scanned again along this path: {"cash": 1, "bank": 2} yields cash,
    // bank, where the parsed object would list bank first.
    const QStringList order = jsonKeysInOrder(
        reply.raw, {QStringLiteral("data"), QStringLiteral("summary"), QStringLiteral("byPaymentType")});
    return ShiftReport::fromJson(*data, order);
}

OrderedJson SaleEdit::toJson() const
{
    OrderedJson out = OrderedJson::object();
    // The add() order is the order on the wire. "discountPercent" goes out as a fixed 0, as the
    // struct has no field for it.
    out.add("items", DocItemInput::body(items))
        .add("paymentType", paymentType)
        .add("paid", paid)
        .add("counterpartyId", OrderedJson::opt(counterpartyId))
        .add("discountPercent", 0)
        .add("number", OrderedJson::opt(number));
    return out;
}

OrderedJson ReturnEdit::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out.add("saleId", saleId)
        .add("comment", OrderedJson::opt(comment))
        .add("items", DocItemInput::body(items));
    return out;
}

OrderedJson NewReturn::toJson() const
{
    // The same JSON feeds keyContent(), so a field added here also changes what identifies the
    // request.
    OrderedJson out = OrderedJson::object();
    out.add("shiftId", shiftId)
        .add("saleId", OrderedJson::opt(saleId))
        .add("items", DocItemInput::body(items));
    return out;
}

OrderedJson ReceiptPrint::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out.add("saleId", saleId);
    return out;
}

OrderedJson ShiftClose::toJson() const
{
    // The shift is not in the body, which is why keyContent() puts its id in front: shifts s1 and
    // s2 closed with equal cash still give different content.
    OrderedJson out = OrderedJson::object();
    out.add("closingCash", closingCash);
    return out;
}

QCoro::Task<records::ListRead<Sale>> SalesEndpoints::loadSales(int take, SalesQuery f)
{
    // The page size comes from the caller and the offset from the filter: the third page of 50 is
    // take 50 with skip 100. The search text is trimmed first, so " ali " is sent as "ali".
    Query query;
    query.addNonEmpty("q", f.q.value_or(QString()).trimmed())
        .add("take", take)
        .add("skip", f.skip)
        .addOpt("from", timeOpt(f.from))
        .addOpt("to", timeOpt(f.to))
        .addNonEmpty("sellerId", f.sellerId.value_or(QString()))
        .addOpt("counterpartyId", f.counterpartyId)
        .addOpt("retailPointId", f.retailPointId)
        .addOpt("sort", f.sort)
        .addOpt("dir", f.dir);
    const Reply r = co_await frame().get(kSales, query);
    co_return records::readListRead<Sale>(r);
}

QCoro::Task<std::optional<SalesSummary>> SalesEndpoints::salesRangeSummary(SalesSummaryQuery f)
{
    // Uses the address of the sales list but reads only the "summary" beside the rows, so a single
    // row is asked for.
    Query query;
    query.addNonEmpty("q", f.q.trimmed())
        .add("take", 1)
        .addOpt("from", timeOpt(f.from))
        .addOpt("to", timeOpt(f.to))
        .addOpt("retailPointId", f.retailPointId);
    const Reply r = co_await frame().get(kSales, query);
    co_return replies::salesSummary(r);
}

QCoro::Task<std::optional<Sale>> SalesEndpoints::saleDetail(QString id)
{
    const Reply r = co_await frame().get(kSales + u'/' + RepositoryFrame::seg(id));
    co_return records::readOneOf<Sale>(r);
}

QCoro::Task<QList<SaleAuditEntry>> SalesEndpoints::saleAudit(QString saleId)
{
    // The audit address is not bound to sales, so the query has to name the record type as well as
    // the id.
    const Reply r = co_await frame().get(QStringLiteral("/api/audit"),
                                         Query().add("entityType", "RetailSale").add("entityId", saleId));
    co_return records::readListOf<SaleAuditEntry>(r);
}

QCoro::Task<WriteResult> SalesEndpoints::updateSale(RecordChange<SaleEdit> update, ActionKey key)
{
    const OrderedJson body = update.toJson();
    WriteRule rule = WriteRule::of(QStringLiteral("Saqlanmadi"));
    rule.bareObjectNoError = true;
    co_return co_await frame().put(kSales + u'/' + RepositoryFrame::seg(update.id), body, rule, key);
}

QCoro::Task<WriteResult> SalesEndpoints::deleteSale(RecordAction sale, ActionKey key)
{
    WriteRule rule = WriteRule::of(QStringLiteral("Bekor qilinmadi"));
    // A 204 has no body, so success here cannot depend on any data in the reply.
    rule.success = {200, 204};
    rule.bareObjectNoError = true;
    co_return co_await frame().del(kSales + u'/' + RepositoryFrame::seg(sale.id), rule, key);
}

// Makes the same request as saleDetail() but judges the status too, so a 404 is an answer here. It
// can settle whether a deleteSale() whose reply was lost took effect.
QCoro::Task<std::optional<bool>> SalesEndpoints::saleVoided(QString id)
{
    const Reply r = co_await frame().get(kSales + u'/' + RepositoryFrame::seg(id));
    co_return replies::saleVoided(r);
}

QCoro::Task<WriteResult> SalesEndpoints::createReturn(NewReturn ret, ActionKey key)
{
    const OrderedJson body = ret.toJson();
    WriteRule rule = WriteRule::of(QStringLiteral("Qaytarma xatosi"));
    // The return's number is read from "data" below, so a created reply must bring an object
    // there.
    rule.created().data = NeedData::Object;
    rule.wrongDataIsFault = true;
    rule.objectFirst = true;
    WriteResult result = co_await frame().post(kReturns, body, rule, key);
    // Callers are promised a "number" among the values; a result that yields no integer there is
    // replaced by an unreadable one built from it.
    if (!result.takeInteger(QStringLiteral("number")))
        result = WriteResult::unreadable(result);
    co_return result;
}

QCoro::Task<WriteResult> SalesEndpoints::updateRetailReturn(RecordChange<ReturnEdit> update, ActionKey key)
{
    const OrderedJson body = update.toJson();
    co_return co_await frame().put(kReturns + u'/' + RepositoryFrame::seg(update.id), body,
                                   WriteRule::of(QStringLiteral("Saqlanmadi")), key);
}

// The name is broad, but the path lies under the retail returns, so the id must be that of a
// return and not of a sale.
QCoro::Task<WriteResult> SalesEndpoints::deleteDoc(RecordAction doc, ActionKey key)
{
    co_return co_await frame().del(kReturns + u'/' + RepositoryFrame::seg(doc.id),
                                   WriteRule::of(QStringLiteral("O'chirilmadi")), key);
}

QCoro::Task<WriteResult> SalesEndpoints::enqueuePrint(ReceiptPrint job, ActionKey key)
{
    // Judged like the label job, so the caller can tell the user whether the receipt was queued.
    WriteRule rule = WriteRule::of(QStringLiteral("Yuborilmadi"));
    // Called for its effect on the rule; the reference it returns is not needed here.
    rule.created();
    const OrderedJson body = job.toJson();
    co_return co_await frame().post(QStringLiteral("/api/print-jobs"), body, rule, key);
}

// SessionEndpoints::activeShift() asks the same address with active=1; without that filter this is
// the point's list of shifts.
QCoro::Task<records::ListRead<ShiftSummary>> SalesEndpoints::shiftsList(QString pointId)
{
    const Reply r = co_await frame().get(kShifts, Query().add("pointId", pointId));
    co_return records::readListRead<ShiftSummary>(r);
}

QCoro::Task<std::optional<ShiftReport>> SalesEndpoints::shiftReport(QString shiftId)
{
    const Reply r = co_await frame().get(kShifts + u'/' + RepositoryFrame::seg(shiftId));
    co_return replies::shiftReport(r);
}

QCoro::Task<records::ListRead<Sale>> SalesEndpoints::shiftSales(QString shiftId)
{
    // No take or skip is sent, so the server decides how many sales come back.
    const Reply r = co_await frame().get(kSales, Query().add("shiftId", shiftId));
    co_return records::readListRead<Sale>(r);
}

QCoro::Task<WriteResult> SalesEndpoints::closeShift(ShiftClose close, ActionKey key)
{
    // The second text replaces the usual network message, telling the user that closing a shift
    // needs a connection.
    WriteRule rule = WriteRule::of(QStringLiteral("Smena yopilmadi"),
                                   QStringLiteral("Tarmoq xatosi — smena yopish uchun internet kerak"));
    // A reply without "data" does not pass as a closed shift.
    rule.data = NeedData::Present;
    rule.objectFirst = true;
    const OrderedJson body = close.toJson();
    co_return co_await frame().patch(kShifts + u'/' + RepositoryFrame::seg(close.shiftId), body, rule, key);
}

QCoro::Task<WriteResult> SalesEndpoints::updateSale(QString id, SaleEdit edit, ActionKey key)
{
    const RecordChange<SaleEdit> request{id, edit};
    co_return co_await updateSale(request, key);
}

QCoro::Task<WriteResult> SalesEndpoints::deleteSale(QString id, ActionKey key)
{
    // The struct also selects the overload: deleteSale(id, key) would match this very function
    // again and never end.
    const RecordAction request{id};
    co_return co_await deleteSale(request, key);
}

QCoro::Task<WriteResult> SalesEndpoints::createReturn(QList<DocItemInput> items,
                                                      std::optional<QString> saleId, QString shiftId,
                                                      ActionKey key)
{
    // The braces fill the struct by its field order, which differs from the order of the
    // parameters.
    const NewReturn request{shiftId, saleId, items};
    co_return co_await createReturn(request, key);
}

QCoro::Task<WriteResult> SalesEndpoints::updateRetailReturn(QString id, ReturnEdit edit, ActionKey key)
{
    const RecordChange<ReturnEdit> request{id, edit};
    co_return co_await updateRetailReturn(request, key);
}

QCoro::Task<WriteResult> SalesEndpoints::deleteDoc(QString id, ActionKey key)
{
    const RecordAction request{id};
    co_return co_await deleteDoc(request, key);
}

QCoro::Task<WriteResult> SalesEndpoints::enqueuePrint(QString saleId, ActionKey key)
{
    const ReceiptPrint request{saleId};
    co_return co_await enqueuePrint(request, key);
}

QCoro::Task<WriteResult> SalesEndpoints::closeShift(QString shiftId, double closingCash, ActionKey key)
{
    const ShiftClose request{shiftId, closingCash};
    co_return co_await closeShift(request, key);
}

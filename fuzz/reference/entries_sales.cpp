/*
 * Holds the app's readers of sales, shift, report and assistant replies to the reference, one
 * function for each kind of reply. Such a function runs one app reader on in.reply, works out from
 * the same input what the answer must be, and hands both to the Check, which aborts at the first
 * difference. Plain records go to a shared helper together with their description. The others
 * first settle whether there should be an answer at all, and compare fields only after that.
 * salesEntries() pairs each function with its name.
 */
#include "backoffice/report_endpoints.h"
#include "backoffice/sales_endpoints.h"
#include "reference/entries.h"
#include "reference/records.h"

namespace ref {

namespace {
void sales(const Input &in, Check &c)
{
    listRead(in, sale(), records::readListRead<Sale>(in.reply), c);
}

// The top-level "summary" object of a 200.
void summary(const Input &in, Check &c)
{
    const std::optional<SalesSummary> app = replies::salesSummary(in.reply);
    const QJsonValue s = in.top("summary");
    // Without a 200 object holding a summary object, the only right answer is none. The return
    // keeps such a reply away from the field check below.
    if (!objectAnswer(in) || !s.isObject()) {
        c.require(!app, "no summary without a summary object");
        return;
    }
    salesSummary().check(s.toObject(), app, c, "SalesSummary");
}

void saleDetail(const Input &in, Check &c)
{
    oneOf(in, sale(), records::readOneOf<Sale>(in.reply), c);
}

void saleAudit(const Input &in, Check &c)
{
    listOf(in, saleAuditEntry(), records::readListOf<SaleAuditEntry>(in.reply), c);
}

// A sale gone (404) was voided; a 200's sale object says whether it was.
void saleVoided(const Input &in, Check &c)
{
    std::optional<bool> want;
    // A 404 counts only when in.failed is not set; otherwise data200() decides.
    if (!in.failed && in.status == 404)
        want = true;
    else if (const std::optional<QJsonValue> data = in.data200(); data && data->isObject())
        want = flag(data->toObject().value(QStringLiteral("voided"))) == true;
    // There are three outcomes: true for a 404, the flag for a data object, none for the rest. A
    // data object whose voided is missing or is "yes" gives false rather than none, because an
    // empty flag does not equal true.
    c.same("sale voided", replies::saleVoided(in.reply), want);
}

void shifts(const Input &in, Check &c)
{
    listRead(in, shiftSummary(), records::readListRead<ShiftSummary>(in.reply), c);
}

void shiftReports(const Input &in, Check &c)
{
    oneOf(in, shiftReport(), replies::shiftReport(in.reply), c);
}

void indicatorsRead(const Input &in, Check &c)
{
    oneOf(in, indicators(), records::readOneOf<Indicators>(in.reply), c);
}

void report(const Input &in, Check &c)
{
    const std::optional<ReportTable> app = replies::report(in.reply);
    if (!objectAnswer(in)) {
        c.require(!app, "no report without a 200 object");
        return;
    }
    // Whether columns, rows and totals allow a report is decided in sameReport(), so an empty app
    // is passed on too.
    sameReport(*in.object, app, c);
}

// "totals" an object or nothing, "rows" a list of objects or nothing.
void profit(const Input &in, Check &c)
{
    const std::optional<ProfitReport> app = replies::profit(in.reply);
    const QJsonValue totals = in.top("totals");
    const std::optional<QList<QJsonObject>> rows = payloadObjects(in, "rows");
    // All three must hold: good rows beside totals of 5 must give no report, not one without
    // totals.
    const bool read = objectAnswer(in) && (absent(totals) || totals.isObject()) && rows;
    c.same("profit read", app.has_value(), read);
    // Past this point read is true as well, so rows holds a list.
    if (!app)
        return;
    // Null or missing totals become an empty object here, and both figures are then expected to be
    // none.
    const QJsonObject t = totals.toObject();
    c.same("profit revenue", app->revenue, looseNumber(t.value(QStringLiteral("revenue"))));
    c.same("profit profit", app->profit, looseNumber(t.value(QStringLiteral("profit"))));
    sameList(*rows, app->rows, profitRow(), c, "profit rows");
}

// An answer is a 200 whose "data" object carries `key`, not null.
bool answered(const Input &in, const char *key)
{
    const std::optional<QJsonValue> data = in.data200();
    // An empty text still answers: "" passes absent(), null does not.
    return data && data->isObject() && !absent(data->toObject().value(QLatin1String(key)));
}

void assistantAnswer(const Input &in, Check &c)
{
    const WriteResult app = replies::assistantAnswer(in.reply);
    c.same("assistant answered", app.ok, answered(in, "reply"));
    if (!app.ok)
        return;
    // app.ok equals answered() by now, which proves that data200() has an object.
    const QJsonObject data = in.data200()->toObject();
    c.same("assistant reply", app.values.value(QStringLiteral("reply")).toString(),
           text(data.value(QStringLiteral("reply"))).value_or(QString()));
    const QJsonValue action = data.value(QStringLiteral("action"));
    // Presence is compared apart from content, because a missing action and an empty one both
    // become an empty map below.
    c.same("assistant action", app.values.contains(QStringLiteral("action")), action.isObject());
    c.require(app.values.value(QStringLiteral("action")).toMap() == action.toObject().toVariantMap(),
              "assistant action passed on unchanged");
}

void assistantResult(const Input &in, Check &c)
{
    const WriteResult app = replies::assistantResult(in.reply);
    c.same("action executed", app.ok, answered(in, "result"));
    if (app.ok)
        c.same("action result", app.values.value(QStringLiteral("result")).toString(),
               text(in.data200()->toObject().value(QStringLiteral("result"))).value_or(QString()));
}
} // namespace

QList<Entry> salesEntries()
{
    return {{"sales", sales},
            {"sales summary", summary},
            {"sale", saleDetail},
            {"sale audit", saleAudit},
            {"sale voided", saleVoided},
            {"shifts", shifts},
            {"shift report", shiftReports},
            {"indicators", indicatorsRead},
            {"report", report},
            {"profit report", profit},
            {"assistant answer", assistantAnswer},
            {"assistant action", assistantResult}};
}

} // namespace ref

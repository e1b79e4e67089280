/*
 * Fetches indicators and reports and talks to the assistant, turning each back office reply into a
 * record or a WriteResult. A coroutine builds the query or body, awaits the call on frame(), and
 * passes the Reply to a plain function that judges it without touching the network. Report reads
 * give none when the reply cannot be read, while the two assistant calls go through judgeWrite()
 * with a rule that also demands a named field inside "data".
 */
#include "backoffice/report_endpoints.h"

#include "backoffice/upload_files.h"

namespace {
const QString kAiSlow = QStringLiteral("AI javob bermadi (juda uzoq). Qayta urinib ko'ring.");

// The answer is only an answer when "data" carries `key`, not null.
std::function<bool(const QJsonValue &)> holds(const QString &key)
{
    // The key is captured by value because the test is stored in a WriteRule and runs after
    // holds() has returned. A "data" that is not an object becomes an empty object, so the lookup
    // is undefined and the test fails. With key "reply", {"reply": null} fails but {"reply": ""}
    // passes.
    return [key](const QJsonValue &data) {
        const QJsonValue v = data.toObject().value(key);
        return !v.isUndefined() && !v.isNull();
    };
}

// Shared by assistantAnswer(), which judges with it, and askAssistant(), which needs its network
// text before anything is sent. A "data" of the wrong kind counts as unreadable, while an object
// without "reply" counts as a refusal.
WriteRule answerRule()
{
    WriteRule rule = WriteRule::of(QStringLiteral("Javob olinmadi"));
    rule.data = NeedData::Object;
    rule.wrongDataIsFault = true;
    rule.accepts = holds(QStringLiteral("reply"));
    rule.timeoutText = kAiSlow;
    return rule;
}
} // namespace

WriteResult replies::assistantAnswer(const Reply &reply)
{
    WriteResult result = judgeWrite(reply, answerRule());
    if (result.ok) {
        const QJsonObject data = result.payload.toObject();
        result.values.insert(QStringLiteral("reply"), json::text(data, "reply"));
        // The action is optional: when it is absent, null or not an object, the answer still
        // succeeds and `values` simply has no "action".
        if (const QJsonValue action = data.value(QStringLiteral("action")); action.isObject())
            result.values.insert(QStringLiteral("action"), action.toObject().toVariantMap());
    }
    return result;
}

WriteResult replies::assistantResult(const Reply &reply)
{
    WriteRule rule = WriteRule::of(QStringLiteral("Bajarilmadi"), WriteRule::kNetworkShort);
    rule.data = NeedData::Object;
    rule.wrongDataIsFault = true;
    rule.accepts = holds(QStringLiteral("result"));
    WriteResult result = judgeWrite(reply, rule);
    if (result.ok)
        result.values.insert(QStringLiteral("result"), json::text(result.payload.toObject(), "result"));
    return result;
}

std::optional<ReportTable> replies::report(const Reply &reply)
{
    // The status needs its own test because `failed` covers transport faults and 500 and above: a
    // 404 with a JSON error object would otherwise be read as a table.
    if (reply.failed || reply.status != 200 || !reply.isObject())
        return std::nullopt;
    return ReportTable::fromJson(reply.object());
}

std::optional<ProfitReport> replies::profit(const Reply &reply)
{
    if (reply.failed || reply.status != 200 || !reply.isObject())
        return std::nullopt;
    const QJsonObject body = reply.object();
    const QJsonValue totals = body.value(QStringLiteral("totals"));
    // Absent or null totals are accepted and reach the record as none; another kind, such as a
    // number, makes the whole report unreadable.
    if (!totals.isUndefined() && !totals.isNull() && !totals.isObject())
        return std::nullopt;
    const QJsonValue rows = body.value(QStringLiteral("rows"));
    // Starts as an empty list, so missing or null rows mean no rows, while none is left to mean
    // that payloadList() met rows of another kind.
    std::optional<QJsonArray> list = QJsonArray();
    if (!rows.isUndefined() && !rows.isNull())
        list = payloadList(body, QStringLiteral("rows"));
    if (!list)
        return std::nullopt;
    return ProfitReport::of(totals.isObject() ? std::optional<QJsonObject>(totals.toObject()) : std::nullopt,
                            *list);
}

QCoro::Task<std::optional<Indicators>> ReportEndpoints::loadIndicators(QString range)
{
    const Reply r = co_await frame().get(QStringLiteral("/api/indicators"), Query().add("range", range));
    co_return records::readOneOf<Indicators>(r);
}

QCoro::Task<std::optional<ReportTable>>
ReportEndpoints::loadReport(QString code, std::optional<QDateTime> from, std::optional<QDateTime> to)
{
    // Each bound is independent: with `from` alone the query carries no "to" key.
    Query query;
    if (from)
        query.add("from", calendarDate(*from));
    if (to)
        query.add("to", calendarDate(*to));
    const Reply r = co_await frame().get(QStringLiteral("/api/reports/") + RepositoryFrame::seg(code), query);
    co_return replies::report(r);
}

QCoro::Task<std::optional<ProfitReport>> ReportEndpoints::loadProfit(QDateTime from, QDateTime to)
{
    const QueryItems query = Query().add("from", calendarDate(from)).add("to", calendarDate(to));
    const Reply r = co_await frame().get(QStringLiteral("/api/reports/product-profit"), query);
    co_return replies::profit(r);
}

QCoro::Task<WriteResult> ReportEndpoints::askAssistant(QList<AssistantTurn> messages,
                                                       std::optional<QString> imagePath, ActionKey key)
{
    const WriteRule rule = answerRule();
    OrderedJson turns = OrderedJson::array();
    for (const AssistantTurn &m : messages) {
        OrderedJson turn = OrderedJson::object();
        turn.add("role", m.role).add("content", m.content);
        turns.append(std::move(turn));
    }
    OrderedJson body = OrderedJson::object();
    body.add("messages", std::move(turns));
    if (imagePath) {
        // The image is encoded before the request, so when that fails nothing is sent, rather than
        // a question without its picture.
        std::optional<OrderedJson> image = base64Image(*imagePath);
        if (!image)
            co_return WriteResult::failure(rule.network);
        body.add("image", std::move(*image));
    }
    const Reply r =
        co_await frame().post(QStringLiteral("/api/assistant"), body, key, RepositoryFrame::aiOptions());
    co_return replies::assistantAnswer(r);
}

QCoro::Task<WriteResult> ReportEndpoints::executeAssistantAction(QJsonObject action, ActionKey key)
{
    using namespace std::chrono_literals;
    // Raises the receive limit alone; the other limits keep their RequestOptions defaults.
    RequestOptions options;
    options.receiveTimeout = 60s;
    // The action goes back as the parsed reply holds it.
    OrderedJson body = OrderedJson::object();
    body.add("action", OrderedJson::fromJson(action));
    const Reply r = co_await frame().post(QStringLiteral("/api/assistant/execute"), body, key, options);
    co_return replies::assistantResult(r);
}

/*
 * Answers GET requests for reports by looking up the key from the path in a table of functions.
 * The "from" and "to" days of the query become a window of UTC instants, which the chosen function
 * gets together with the organisation's data. Functions that take no window are wrapped to the
 * same signature, so one handler can call them all.
 */
#include "report_tables.h"
#include "routes.h"

#include <QHash>
#include <functional>

namespace {
// A day is taken as a Tashkent calendar day and turned into UTC. With an offset of 18000 seconds,
// the 10th starts at 19:00 UTC on the 9th; as an end bound it gives 19:00 UTC on the 10th, the
// midnight that closes the day.
QDateTime reportBound(const DemoRequest &req, const QString &key, bool end)
{
    const QString text = req.queryValue(key);
    // A bound left out gives an invalid QDateTime instead of a refusal.
    if (text.isEmpty())
        return {};
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (!day.isValid())
        refuse(400, QStringLiteral("\"%1\" noto'g'ri").arg(key));
    return QDateTime(end ? day.addDays(1) : day, QTime(0, 0), Qt::UTC).addSecs(-Organisation::kTashkentSecs);
}
} // namespace

void addReportRoutes(RouteContext c)
{
    using namespace reports;
    using Report = std::function<QJsonObject(const Organisation &, const Window &)>;
    // The function pointer is captured by value, so the wrapper stays usable after this call
    // returns.
    const auto snapshot = [](QJsonObject (*read)(const Organisation &)) {
        return Report([read](const Organisation &org, const Window &) { return read(org); });
    };
    const QHash<QString, Report> all{
        {QStringLiteral("top-products"), topProducts},
        {QStringLiteral("product-profit"), productProfit},
        {QStringLiteral("by-seller"), bySeller},
        {QStringLiteral("by-customer"), byCustomer},
        {QStringLiteral("by-category"), byCategory},
        {QStringLiteral("avg-check"), averageCheck},
        {QStringLiteral("abc"), abcProducts},
        {QStringLiteral("abc-customers"), abcCustomers},
        {QStringLiteral("returns-analysis"), returnsAnalysis},
        {QStringLiteral("reorder"), snapshot(reorder)},
        {QStringLiteral("dead-stock"), deadStock},
        {QStringLiteral("valuation"), snapshot(valuation)},
        {QStringLiteral("reservations"), [](const Organisation &, const Window &) { return reservations(); }},
        {QStringLiteral("expiry"), snapshot(expiry)},
        {QStringLiteral("receivables"), snapshot(receivables)},
        {QStringLiteral("cash"), snapshot(cash)},
        {QStringLiteral("loyalty"), snapshot(loyalty)},
    };
    Organisation &org = c.org;

    // Every report by its key, its table at the top level of the answer.
    // Period reports read "from" and "to" as whole days; snapshots ignore them.
    c.router.add("GET", "/api/reports/:key", [&org, all](DemoRequest &req) {
        const auto report = all.constFind(req.param(QStringLiteral("key")));
        if (report == all.constEnd())
            refuse(404, QStringLiteral("Hisobot topilmadi"));
        const Window period{reportBound(req, QStringLiteral("from"), false),
                            reportBound(req, QStringLiteral("to"), true)};
        return DemoReply::json(200, (*report)(org, period));
    });
}

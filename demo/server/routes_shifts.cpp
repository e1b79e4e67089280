/*
 * Serves retail shifts and the cash operations that belong to them. Handlers read raw rows from
 * the organisation's tables and widen copies of them with names and computed sums just before
 * replying, so the derived fields stay out of the stored rows. Closing a shift is the one write
 * here, and it moves a shift from OPEN to CLOSED once.
 */
#include "routes.h"
#include "sales_math.h"
#include "views.h"

namespace {
using views::str;

const QString kNoShift = QStringLiteral("Smena topilmadi");

// Works on a copy of the row. The summary is looked up by shift id in the organisation rather than
// taken from the object passed in, so a changed shift must be stored before it is viewed.
QJsonObject shiftView(const Organisation &org, const QJsonObject &sh)
{
    QJsonObject out = sh;
    const QJsonObject sum = sales::shiftSummary(org, str(sh, "id"));
    out.insert(QStringLiteral("retailPoint"), views::ref(org.retailPoints, str(sh, "retailPointId")));
    out.insert(QStringLiteral("cashier"), views::ref(org.users, str(sh, "cashierId")));
    out.insert(QStringLiteral("_count"), QJsonObject{{QStringLiteral("sales"), sum.value("salesCount")}});
    out.insert(QStringLiteral("summary"), sum);
    return out;
}

// Separates two failures: a request without pointId is a 400 with its own text, while an id that
// matches no point is left to require.
QJsonObject pointOf(const Organisation &org, const DemoRequest &r)
{
    const QString id = r.queryValue(QStringLiteral("pointId"));
    if (id.isEmpty())
        refuse(400, QStringLiteral("\"pointId\" kiritilmagan"));
    return org.retailPoints.require(id, QStringLiteral("Savdo nuqtasi topilmadi"));
}
} // namespace

void addShiftRoutes(RouteContext c)
{
    Organisation &org = c.org;
    DemoRouter &r = c.router;

    r.add("GET", "/api/retail-shifts", [&org](DemoRequest &req) {
        const QString point = str(pointOf(org, req), "id");
        // The reply's shape depends on this value: exactly "1" gives a single shift or null, and
        // anything else, even "true", gives an array of the point's shifts.
        if (req.queryValue(QStringLiteral("active")) == QLatin1String("1")) {
            const auto open = views::openShift(org, point);
            return DemoReply::data(open ? QJsonValue(shiftView(org, *open)) : QJsonValue(QJsonValue::Null));
        }
        QList<QJsonObject> rows;
        for (const QJsonObject &sh : org.shifts.rows())
            if (str(sh, "retailPointId") == point)
                rows.append(sh);
        // Sorting works on the raw rows by openedAt, and the view with its summary is then built
        // just for the shifts of this point.
        return DemoReply::data(views::array(views::newestFirst(rows, QStringLiteral("openedAt")),
                                            [&org](const QJsonObject &sh) { return shiftView(org, sh); }));
    });

    r.add("GET", "/api/retail-shifts/:id", [&org](DemoRequest &req) {
        return DemoReply::data(shiftView(org, org.shifts.require(req.param("id"), kNoShift)));
    });

    r.add("PATCH", "/api/retail-shifts/:id", [&org](DemoRequest &req) {
        // This is a copy, so the edits below reach the table only through put.
        QJsonObject sh = org.shifts.require(req.param("id"), kNoShift);
        const double counted = req.fields().number(QStringLiteral("closingCash"));
        // Zero is accepted, since a drawer can be empty at closing.
        if (counted < 0)
            refuse(400, QStringLiteral("Kassadagi naqd pul manfiy bo'lishi mumkin emas"));
        // Keeps a closed shift final: a second close would otherwise overwrite closedAt and the
        // counted cash.
        if (str(sh, "status") != QLatin1String("OPEN"))
            refuse(400, QStringLiteral("Smena allaqachon yopilgan"));
        sh.insert(QStringLiteral("status"), QStringLiteral("CLOSED"));
        sh.insert(QStringLiteral("closedAt"), org.nowIso());
        sh.insert(QStringLiteral("closingCash"), counted);
        org.shifts.put(sh);
        return DemoReply::data(shiftView(org, sh));
    });

    r.add("GET", "/api/retail-cash", [&org](DemoRequest &req) {
        const QDateTime from = views::queryTime(req, QStringLiteral("from"));
        const QDateTime to = views::queryTime(req, QStringLiteral("to"));
        QList<QJsonObject> rows;
        for (const QJsonObject &op : org.cashOps.rows()) {
            const QDateTime at = views::time(op.value(QStringLiteral("date")));
            // The range includes from and excludes to, so adjoining periods never count an
            // operation twice: one stamped exactly at midnight belongs to the day that starts
            // then. A bound that is not a valid time is ignored.
            if ((from.isValid() && at < from) || (to.isValid() && at >= to))
                continue;
            QJsonObject v = op;
            v.insert(QStringLiteral("retailPoint"), views::ref(org.retailPoints, str(op, "retailPointId")));
            const QJsonObject sh = org.shifts.get(str(op, "shiftId"));
            // The shift names its point, as the cash drill-down reads it.
            const QJsonObject point = org.retailPoints.get(str(sh, "retailPointId"));
            // An operation whose shiftId finds no shift still appears in the list, with shift set
            // to null.
            v.insert(QStringLiteral("shift"),
                     sh.isEmpty()
                         ? QJsonValue(QJsonValue::Null)
                         : QJsonObject{{QStringLiteral("id"), str(sh, "id")},
                                       {QStringLiteral("number"), sh.value("number")},
                                       {QStringLiteral("retailPoint"),
                                        QJsonObject{{QStringLiteral("name"), point.value("name")}}}});
            rows.append(v);
        }
        return DemoReply::data(views::array(views::newestFirst(rows)));
    });
}

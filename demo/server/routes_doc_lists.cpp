/*
 * Serves orders, invoices and transfers through one pair of read-only routes per table, a list and
 * a single document. Both replies pass through the same shaping step, which works on a copy and
 * adds display names, so stored rows keep only ids.
 */
#include "routes.h"
#include "views.h"

namespace {
using views::str;

// A document as its collection lists it: the parties by name and the line count.
QJsonObject listedDoc(const Organisation &org, const QJsonObject &doc)
{
    QJsonObject out = doc;
    if (doc.contains(QStringLiteral("counterpartyId")))
        out.insert(QStringLiteral("counterparty"),
                   views::ref(org.counterparties, str(doc, "counterpartyId")));
    // Only a document with a source warehouse gets the two warehouse names, and the target is
    // looked up without a check of its own.
    if (doc.contains(QStringLiteral("sourceWarehouseId"))) {
        out.insert(QStringLiteral("sourceWarehouse"),
                   views::ref(org.warehouses, str(doc, "sourceWarehouseId")));
        out.insert(QStringLiteral("targetWarehouse"),
                   views::ref(org.warehouses, str(doc, "targetWarehouseId")));
    }
    out.insert(QStringLiteral("_count"), views::countOf(doc));
    return out;
}

void addCollection(DemoRouter &r, Organisation &org, Table Organisation::*table, const QString &path,
                   const QString &notFound)
{
    // The table is read on each request, so org must outlive the router. notFound is captured by
    // value below because the caller's string is a temporary that is gone once registration ends.
    r.add("GET", path, [&org, table](DemoRequest &) {
        return DemoReply::data(views::array(views::newestFirst((org.*table).rows()),
                                            [&org](const QJsonObject &d) { return listedDoc(org, d); }));
    });
    r.add("GET", path + QStringLiteral("/:id"), [&org, table, notFound](DemoRequest &req) {
        return DemoReply::data(listedDoc(org, (org.*table).require(req.param("id"), notFound)));
    });
}
} // namespace

void addDocListRoutes(RouteContext c)
{
    addCollection(c.router, c.org, &Organisation::orders, QStringLiteral("/api/orders"),
                  QStringLiteral("Buyurtma topilmadi"));
    addCollection(c.router, c.org, &Organisation::invoices, QStringLiteral("/api/invoices"),
                  QStringLiteral("Hisob-faktura topilmadi"));
    addCollection(c.router, c.org, &Organisation::transfers, QStringLiteral("/api/transfers"),
                  QStringLiteral("Ko'chirish topilmadi"));
}

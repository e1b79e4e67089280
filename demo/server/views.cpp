/*
 * Turns stored rows into the JSON that replies carry, and checks what comes in with a request. The
 * outgoing views start from a copy of the row or from a chosen list of fields, then add names and
 * stock looked up in the other tables of the same Organisation. Incoming document lines, currency
 * codes and query values end in a 400 refusal when they do not fit, so callers go on with checked
 * values only. bookReceiving is the one function here that changes the organisation; the others
 * read it or work on their arguments alone.
 */
#include "views.h"

#include <algorithm>

namespace views {

namespace {
const QString kId = QStringLiteral("id");
const QString kName = QStringLiteral("name");

// Gives an empty text for a missing key and also for a value that is not a text, so an id stored
// as a number would read as empty.
QString s(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

// Keys that are absent or null in `in` are left out of `out` instead of being sent as null. A
// zero, false or empty text counts as present and is copied.
void copyPresent(QJsonObject &out, const QJsonObject &in, std::initializer_list<const char *> keys)
{
    for (const char *k : keys) {
        const QJsonValue v = in.value(QLatin1String(k));
        if (!v.isUndefined() && !v.isNull())
            out.insert(QLatin1String(k), v);
    }
}
} // namespace

// The default warehouse from the settings counts only while its row still exists; otherwise the
// first row is taken, so the organisation must have at least one warehouse.
QString mainWarehouse(const Organisation &org)
{
    const QString id = s(org.settings, "defaultWarehouseId");
    return org.warehouses.contains(id) ? id : s(org.warehouses.rows().first(), "id");
}

QJsonObject countOf(const QJsonObject &doc)
{
    return {{QStringLiteral("items"), doc.value(QStringLiteral("items")).toArray().size()}};
}

void bookReceiving(Organisation &org, const QJsonObject &rec, double sign)
{
    // An empty object here means there is no counterparty to charge. The stock below is moved all
    // the same.
    QJsonObject cp = org.counterparties.get(s(rec, "counterpartyId"));
    if (!cp.isEmpty()) {
        // A receiving's total is kept in so'm, whatever its currency.
        const double value = rec.value(QStringLiteral("total")).toDouble();
        // What is owed to the supplier is a negative balance: with sign 1, a total of 500 takes a
        // balance of 0 to -500, and the same record with sign -1 brings it back to 0.
        cp.insert(QStringLiteral("balance"), cp.value(QStringLiteral("balance")).toDouble() - sign * value);
        org.counterparties.put(cp);
    }
    const QString wh = s(rec, "warehouseId");
    for (const QJsonValue &v : rec.value(QStringLiteral("items")).toArray())
        org.addStock(wh, s(v.toObject(), "productId"),
                     sign * v.toObject().value(QStringLiteral("quantity")).toDouble());
}

QJsonValue ref(const Table &table, const QString &id)
{
    if (id.isEmpty() || !table.contains(id))
        return QJsonValue::Null;
    return QJsonObject{{kId, id}, {kName, s(table.get(id), "name")}};
}

// Built from named fields rather than from a copy, so whatever else the row holds does not reach
// the reply. The first four are there even when empty, the rest only when set.
QJsonObject user(const QJsonObject &u)
{
    QJsonObject out{{kId, s(u, "id")},
                    {kName, s(u, "name")},
                    {QStringLiteral("email"), s(u, "email")},
                    {QStringLiteral("role"), s(u, "role")}};
    copyPresent(out, u,
                {"organizationId", "phone", "position", "avatarUrl", "salaryPercent", "salaryWarehouseId",
                 "lastSeenAt", "lastLoginAt"});
    return out;
}

// A missing balance goes out as 0, so both keys are numbers in the reply.
QJsonObject counterparty(const QJsonObject &c)
{
    QJsonObject out = c;
    for (const char *k : {"balance", "cashbackBalance"})
        out.insert(QLatin1String(k), c.value(QLatin1String(k)).toDouble());
    return out;
}

// The name comes from the stored line, as it was when the document was made, while unit, picture
// and numbers come from the product as it is now. Renaming a product therefore leaves old
// documents unchanged.
QJsonArray linesWithProducts(const Organisation &org, const QJsonObject &doc)
{
    QJsonArray items;
    for (const QJsonValue &v : doc.value(QStringLiteral("items")).toArray()) {
        QJsonObject line = v.toObject();
        const QJsonObject p = org.products.get(str(line, "productId"));
        // A QJsonObject drops a key whose value is undefined, so a product without an article
        // gives no "article" key, while a stored null stays null.
        line.insert(QStringLiteral("product"),
                    QJsonObject{{QStringLiteral("id"), str(line, "productId")},
                                {QStringLiteral("name"), str(line, "name")},
                                {QStringLiteral("unit"), str(p, "unit")},
                                {QStringLiteral("imageUrl"), p.value(QStringLiteral("imageUrl"))},
                                {QStringLiteral("article"), p.value(QStringLiteral("article"))},
                                {QStringLiteral("productNumber"), p.value(QStringLiteral("productNumber"))}});
        items.append(line);
    }
    return items;
}

// Stock is worked out on each call and overwrites keys of the same name in the copied row. The
// group and supplier keys are added only when the id still leads to a row.
QJsonObject product(const Organisation &org, const QJsonObject &p)
{
    QJsonObject out = p;
    const QString id = s(p, "id");
    const double total = org.totalStock(id);
    out.insert(QStringLiteral("available"), total);
    out.insert(QStringLiteral("totalStock"), total);
    const QString group = s(p, "groupId");
    if (org.groups.contains(group))
        out.insert(QStringLiteral("groupName"), s(org.groups.get(group), "name"));
    const QString supplier = s(p, "supplierId");
    if (org.counterparties.contains(supplier)) {
        out.insert(QStringLiteral("supplierName"), s(org.counterparties.get(supplier), "name"));
        out.insert(QStringLiteral("supplier"), ref(org.counterparties, supplier));
    }
    return out;
}

// Unlike product(), this carries a fixed set of fields, and "available" counts the given warehouse
// alone: 3 pieces there and 5 elsewhere show as 3.
QJsonObject posProduct(const Organisation &org, const QJsonObject &p, const QString &warehouseId)
{
    QJsonObject out{{kId, s(p, "id")}, {kName, s(p, "name")}};
    copyPresent(out, p,
                {"productNumber", "article", "barcode", "unit", "imageUrl", "salePrice", "retailPrice",
                 "saleCurrencyCode", "groupId"});
    out.insert(QStringLiteral("available"), org.stock(warehouseId, s(p, "id")));
    const QString group = s(p, "groupId");
    if (org.groups.contains(group))
        out.insert(QStringLiteral("groupName"), s(org.groups.get(group), "name"));
    return out;
}

// Returns the first row that matches, so the result is well defined only while a point has at most
// one shift with status "OPEN".
std::optional<QJsonObject> openShift(const Organisation &org, const QString &pointId)
{
    for (const QJsonObject &sh : org.shifts.rows())
        if (s(sh, "retailPointId") == pointId && s(sh, "status") == QLatin1String("OPEN"))
            return sh;
    return std::nullopt;
}

QJsonObject retailPoint(const Organisation &org, const QJsonObject &rp)
{
    QJsonObject out = rp;
    // "shifts" holds one element while a shift is open and is an empty array otherwise, never
    // null.
    QJsonArray shifts;
    if (const auto open = openShift(org, s(rp, "id")))
        shifts.append(QJsonObject{{kId, s(*open, "id")},
                                  {QStringLiteral("number"), open->value(QStringLiteral("number"))},
                                  {QStringLiteral("retailPointId"), s(rp, "id")},
                                  {QStringLiteral("openedAt"), open->value(QStringLiteral("openedAt"))}});
    out.insert(QStringLiteral("shifts"), shifts);
    out.insert(QStringLiteral("warehouse"), ref(org.warehouses, s(rp, "warehouseId")));
    return out;
}

// The first bad line refuses the whole document, so no partial list is returned. Two lines with
// the same product stay two lines.
QJsonArray docLines(const Organisation &org, const Fields &body, const QString &key)
{
    const QJsonArray items = body.list(key);
    if (items.isEmpty())
        refuse(400, QStringLiteral("Mahsulotlar ro'yxati bo'sh"));
    QJsonArray out;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Fields line(body.objectAt(items, i, key));
        const QString productId = line.text(QStringLiteral("productId"));
        if (!org.products.contains(productId))
            refuse(400, QStringLiteral("Mahsulot topilmadi: %1").arg(productId));
        const double quantity = line.number(QStringLiteral("quantity"));
        // A line without a price is taken as 0, which passes the check below; only a negative
        // price is refused.
        const double price = line.optNumber(QStringLiteral("price")).value_or(0);
        if (quantity <= 0)
            refuse(400, QStringLiteral("Miqdor 0 dan katta bo'lishi kerak"));
        if (price < 0)
            refuse(400, QStringLiteral("Narx manfiy bo'lishi mumkin emas"));
        // The name is stored with the line, which linesWithProducts later relies on. The total is
        // worked out here and not taken from the request: 3 at 1500 gives 4500.
        out.append(QJsonObject{{QStringLiteral("productId"), productId},
                               {kName, s(org.products.get(productId), "name")},
                               {QStringLiteral("quantity"), quantity},
                               {QStringLiteral("price"), price},
                               {QStringLiteral("total"), quantity * price}});
    }
    return out;
}

// Adds the stored "total" of the lines, as docLines writes it, without multiplying again; an empty
// list gives 0.
double linesTotal(const QJsonArray &lines)
{
    double sum = 0;
    for (const QJsonValue &l : lines)
        sum += l.toObject().value(QStringLiteral("total")).toDouble();
    return sum;
}

double rateOf(const Organisation &org, const QString &code)
{
    for (const QJsonObject &c : org.currencies.rows())
        if (s(c, "code") == code)
            return c.value(QStringLiteral("rate")).toDouble(1);
    // refuse() must not return, since there is no rate to give after it.
    refuse(400, QStringLiteral("Valyuta topilmadi: %1").arg(code));
}

// A blank needle matches everything, so an unused search box filters nothing out. Spaces around
// the needle are ignored, those inside it are not.
bool matches(const QString &haystack, const QString &needle)
{
    return needle.trimmed().isEmpty() || haystack.contains(needle.trimmed(), Qt::CaseInsensitive);
}

// A value that is missing, not a text or malformed gives an invalid time, which the caller has to
// test for.
QDateTime time(const QJsonValue &v)
{
    return QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
}

QList<QJsonObject> newestFirst(QList<QJsonObject> rows, const QString &key)
{
    // The values are compared as texts, which is the order of time only while they are ISO times
    // written in one form and zone. Rows without the key compare as empty and go last; equal ones
    // keep their order.
    std::stable_sort(rows.begin(), rows.end(), [&key](const QJsonObject &a, const QJsonObject &b) {
        return a.value(key).toString() > b.value(key).toString();
    });
    return rows;
}

QJsonArray array(const QList<QJsonObject> &rows, const std::function<QJsonObject(const QJsonObject &)> &view)
{
    QJsonArray out;
    // Without a view function the rows go out as stored.
    for (const QJsonObject &r : rows)
        out.append(view ? view(r) : r);
    return out;
}

QDateTime queryTime(const DemoRequest &r, const QString &key)
{
    // A parameter that is present but empty is treated like an absent one.
    const QString v = r.queryValue(key);
    if (v.isEmpty())
        return {};
    QDateTime t = QDateTime::fromString(v, Qt::ISODateWithMs);
    if (!t.isValid()) {
        const QDate d = QDate::fromString(v, Qt::ISODate);
        if (d.isValid())
            t = QDateTime(d, QTime(0, 0), Qt::UTC);
    }
    if (!t.isValid())
        refuse(400, QStringLiteral("Sana noto'g'ri: %1").arg(key));
    return t;
}

// `def` is returned without a range check, so it may lie outside [min, max] to mark an absent
// value. Both bounds are allowed, and a parameter that is present but empty is refused, as it is
// no number.
int queryInt(const DemoRequest &r, const QString &key, int def, int min, int max)
{
    if (!r.hasQuery(key))
        return def;
    bool ok = false;
    const int v = r.queryValue(key).toInt(&ok);
    if (!ok || v < min || v > max)
        refuse(400, QStringLiteral("\"%1\" noto'g'ri").arg(key));
    return v;
}

} // namespace views

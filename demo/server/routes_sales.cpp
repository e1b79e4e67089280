/*
 * Serves retail sales, customer returns, the audit trail and print jobs over JSON documents kept
 * in the organisation's tables. A write to a sale or return first checks the request, then moves
 * stock, stores the document and answers with a view that joins in data from other tables; sales
 * also adjust the customer's balance. An edit takes back the effect of the old document before
 * applying the new one, so the old copy must be read first. Deleting a sale only marks it voided,
 * while deleting a return removes its row.
 */
#include "routes.h"
#include "sales_math.h"
#include "views.h"

#include <algorithm>

namespace {
using views::str;

const QString kNoSale = QStringLiteral("Sotuv topilmadi");
const QString kNoReturn = QStringLiteral("Qaytarish topilmadi");

// A voided sale stays in its table but is refused with the same text as an unknown id. The sale
// handlers below fetch through here, so a voided sale cannot be edited or voided again.
QJsonObject liveSale(const Organisation &org, const QString &id)
{
    const QJsonObject s = org.sales.require(id, kNoSale);
    if (s.value(QStringLiteral("voided")).toBool())
        refuse(404, kNoSale);
    return s;
}

// Works on a copy, so the stored document keeps its net total. Goods for 100000 sold at 10% off
// are stored as total 90000 and discountAmount 10000, and go out here as total 100000. The
// discountAmount and paid fields go out as stored.
QJsonObject saleView(const Organisation &org, const QJsonObject &s)
{
    QJsonObject out = s;
    // Stored after the discount; a client reads the sale's total before it.
    out.insert(QStringLiteral("total"), s.value(QStringLiteral("total")).toDouble() +
                                            s.value(QStringLiteral("discountAmount")).toDouble());
    out.insert(QStringLiteral("counterparty"), views::ref(org.counterparties, str(s, "counterpartyId")));
    out.insert(QStringLiteral("retailPoint"), views::ref(org.retailPoints, str(s, "retailPointId")));
    out.insert(QStringLiteral("seller"), views::ref(org.users, str(s, "sellerId")));
    // The name and picture are also given flat, beside the seller object. Both are left out when
    // the seller's id finds no user, and the picture also when the user has none.
    const QJsonObject seller = org.users.get(str(s, "sellerId"));
    if (!seller.isEmpty()) {
        out.insert(QStringLiteral("sellerName"), seller.value(QStringLiteral("name")));
        if (!str(seller, "avatarUrl").isEmpty())
            out.insert(QStringLiteral("sellerAvatarUrl"), seller.value(QStringLiteral("avatarUrl")));
    }
    // A sale holds no list of its returns, so they are counted by scanning the returns table for
    // its id. This runs once for each sale shown.
    QJsonObject counts = views::countOf(s);
    int returns = 0;
    for (const QJsonObject &ret : org.returns.rows())
        if (str(ret, "saleId") == str(s, "id"))
            ++returns;
    counts.insert(QStringLiteral("retailReturns"), returns);
    out.insert(QStringLiteral("_count"), counts);
    // The lines with their products, as the list's search and items summary read them.
    out.insert(QStringLiteral("items"), views::linesWithProducts(org, s));
    return out;
}

// Starts from saleView, so the total here is also the one before the discount. Code that needs the
// net total must read the stored sale, not this result.
QJsonObject saleDetail(const Organisation &org, const QJsonObject &s)
{
    QJsonObject out = saleView(org, s);
    out.insert(QStringLiteral("items"), views::linesWithProducts(org, s));
    out.insert(QStringLiteral("shift"), views::ref(org.shifts, str(s, "shiftId")));
    // The sale editor adds products from the point's own warehouse.
    if (QJsonValue point = out.value(QStringLiteral("retailPoint")); point.isObject()) {
        // toObject gives a copy, so the widened object has to be inserted again for the warehouse
        // id to reach the answer.
        QJsonObject withWarehouse = point.toObject();
        withWarehouse.insert(QStringLiteral("warehouseId"),
                             str(org.retailPoints.get(str(s, "retailPointId")), "warehouseId"));
        out.insert(QStringLiteral("retailPoint"), withWarehouse);
    }
    return out;
}

// The customer is read through the sale, because the return documents built below carry no
// counterpartyId. A return made without a sale, or whose sale is not found, gets null for "sale".
QJsonObject returnView(const Organisation &org, const QJsonObject &ret)
{
    QJsonObject out = ret;
    const QJsonObject sale = org.sales.get(str(ret, "saleId"));
    out.insert(QStringLiteral("counterparty"), views::ref(org.counterparties, str(sale, "counterpartyId")));
    out.insert(QStringLiteral("retailPoint"), views::ref(org.retailPoints, str(ret, "retailPointId")));
    out.insert(QStringLiteral("sale"), sale.isEmpty()
                                           ? QJsonValue(QJsonValue::Null)
                                           : QJsonObject{{QStringLiteral("id"), str(sale, "id")},
                                                         {QStringLiteral("number"), sale.value("number")}});
    out.insert(QStringLiteral("_count"), views::countOf(ret));
    return out;
}

// Entries are tied to a sale by entityType and entityId, the two fields GET /api/audit filters on.
// That route also looks for the action "CREATE", so the spelling must match on both sides.
void audit(Organisation &org, const DemoRequest &r, const QString &saleId, const QString &action,
           const QString &details)
{
    org.audit.put(QJsonObject{{QStringLiteral("id"), org.newId(QStringLiteral("aud"))},
                              {QStringLiteral("entityType"), QStringLiteral("RetailSale")},
                              {QStringLiteral("entityId"), saleId},
                              {QStringLiteral("action"), action},
                              {QStringLiteral("createdAt"), org.nowIso()},
                              {QStringLiteral("userName"), str(org.users.get(r.user.id), "name")},
                              {QStringLiteral("details"), details}});
}

// Takes a sale or a return, since both carry retailPointId. The warehouse is looked up at the time
// of the call and is not stored in the document.
QString pointWarehouse(const Organisation &org, const QJsonObject &doc)
{
    return str(org.retailPoints.get(str(doc, "retailPointId")), "warehouseId");
}

// Stock moves with the lines: sold lines leave the point's warehouse, returned
// lines come back.
void moveStock(Organisation &org, const QString &warehouseId, const QJsonArray &lines, double sign)
{
    // The sign sets the direction: a line of 3 with sign -1 adds -3 to the warehouse. Lines are
    // applied one by one, so two lines of the same product both count.
    for (const QJsonValue &v : lines) {
        const QJsonObject l = v.toObject();
        org.addStock(warehouseId, str(l, "productId"), sign * l.value(QStringLiteral("quantity")).toDouble());
    }
}

// What a customer still owes for a sale.
void bookDebt(Organisation &org, const QJsonObject &sale, double sign)
{
    // A sale with no customer, or with one no longer in the table, leaves the balances alone.
    const QString cp = str(sale, "counterpartyId");
    if (!org.counterparties.contains(cp))
        return;
    // With total 90000 and paid 50000, sign +1 raises the balance by 40000 and sign -1 takes the
    // same 40000 off again. A payment above the total makes the amount negative, so booking it
    // lowers the balance.
    const double owed =
        sale.value(QStringLiteral("total")).toDouble() - sale.value(QStringLiteral("paid")).toDouble();
    QJsonObject c = org.counterparties.get(cp);
    c.insert(QStringLiteral("balance"), c.value(QStringLiteral("balance")).toDouble() + sign * owed);
    org.counterparties.put(c);
}

// Quantities of a sale's lines not yet returned by other returns.
void checkReturnable(const Organisation &org, const QString &saleId, const QString &exceptReturn,
                     const QJsonArray &lines)
{
    // Counted per product, so several sale lines of one product are added together. If 5 were sold
    // and another return took 2, then 3 are left: a line of 3 passes and a line of 4 is refused.
    // The return named by exceptReturn is skipped because its old lines are about to be replaced.
    QHash<QString, double> left;
    for (const QJsonValue &v : org.sales.get(saleId).value(QStringLiteral("items")).toArray())
        left[str(v.toObject(), "productId")] += v.toObject().value(QStringLiteral("quantity")).toDouble();
    for (const QJsonObject &ret : org.returns.rows())
        if (str(ret, "saleId") == saleId && str(ret, "id") != exceptReturn)
            for (const QJsonValue &v : ret.value(QStringLiteral("items")).toArray())
                left[str(v.toObject(), "productId")] -=
                    v.toObject().value(QStringLiteral("quantity")).toDouble();
    // The small tolerance absorbs rounding in fractional quantities: 0.3 sold less 0.1 returned
    // leaves 0.19999999999999998, which would otherwise refuse a line of 0.2. A product that is
    // not in the sale has 0 left, so a positive quantity of it is refused.
    for (const QJsonValue &v : lines)
        if (v.toObject().value(QStringLiteral("quantity")).toDouble() >
            left.value(str(v.toObject(), "productId")) + 1e-9)
            refuse(400, QStringLiteral("Qaytariladigan miqdor sotilganidan ko'p"));
}

// A sale must pass every filter that is given. Voided sales are dropped first, and the rest come
// back as stored, in table order, with totals after the discount.
QList<QJsonObject> filteredSales(const Organisation &org, const DemoRequest &r)
{
    const QDateTime from = views::queryTime(r, QStringLiteral("from"));
    const QDateTime to = views::queryTime(r, QStringLiteral("to"));
    const QString q = r.queryValue(QStringLiteral("q")).trimmed();
    QList<QJsonObject> out;
    for (const QJsonObject &s : org.sales.rows()) {
        if (s.value(QStringLiteral("voided")).toBool())
            continue;
        // The start is inclusive and the end exclusive, so a sale exactly at a shared boundary
        // falls into one of two adjoining periods, not both. A bound that is not valid sets no
        // limit.
        const QDateTime at = views::time(s.value(QStringLiteral("date")));
        if ((from.isValid() && at < from) || (to.isValid() && at >= to))
            continue;
        bool keep = true;
        for (const char *key : {"sellerId", "counterpartyId", "retailPointId", "shiftId"}) {
            if (!r.hasQuery(QLatin1String(key)))
                continue;
            QString wanted = r.queryValue(QLatin1String(key));
            // "me": the signed-in user's own sales.
            if (qstrcmp(key, "sellerId") == 0 && wanted == QLatin1String("me"))
                wanted = r.user.id;
            if (str(s, key) != wanted)
                keep = false;
        }
        if (!keep)
            continue;
        if (!q.isEmpty()) {
            // The number, customer, seller and line names are joined into one text for the search.
            // The spaces keep neighbouring parts from running together, so sale 12 and a name
            // starting with 3 do not read as 123.
            QString hay = QString::number(s.value(QStringLiteral("number")).toInt()) + u' ' +
                          str(org.counterparties.get(str(s, "counterpartyId")), "name") + u' ' +
                          str(org.users.get(str(s, "sellerId")), "name");
            for (const QJsonValue &l : s.value(QStringLiteral("items")).toArray())
                hay += u' ' + str(l.toObject(), "name");
            if (!views::matches(hay, q))
                continue;
        }
        out.append(s);
    }
    return out;
}

// The sale's value for a server-side sort key; names compare as text.
QJsonValue sortValue(const Organisation &org, const QJsonObject &s, const QString &key)
{
    // This key sorts by the retail point's name, not by its warehouse. Names are lowercased so
    // that upper and lower case do not sort apart.
    if (key == QLatin1String("warehouse"))
        return str(org.retailPoints.get(str(s, "retailPointId")), "name").toLower();
    if (key == QLatin1String("counterparty"))
        return str(org.counterparties.get(str(s, "counterpartyId")), "name").toLower();
    if (key == QLatin1String("paymentType"))
        return str(s, "paymentType");
    // These are returned as numbers, so 9 sorts before 10. For one key, the type must be the same
    // for every sale, because the comparison in sortSales looks only at the type of the left
    // value.
    if (key == QLatin1String("number") || key == QLatin1String("total") || key == QLatin1String("paid"))
        return s.value(key).toDouble();
    // A sale that was never edited has no updatedAt and falls through to its date, so edited and
    // unedited sales share one order.
    if (key == QLatin1String("updated") && s.contains(QStringLiteral("updatedAt")))
        return str(s, "updatedAt");
    // This is also the answer for a missing or unknown key.
    return str(s, "date");
}

void sortSales(const Organisation &org, QList<QJsonObject> &rows, const DemoRequest &r)
{
    const QString key = r.queryValue(QStringLiteral("sort"));
    // Any direction other than "asc" means descending, so a request without sort settings gets the
    // latest dates first.
    const bool asc = r.queryValue(QStringLiteral("dir")) == QLatin1String("asc");
    // The keys are worked out once per row before sorting. Doing it inside the comparison would
    // repeat the name lookups for each pair compared.
    QList<std::pair<QJsonValue, QJsonObject>> keyed;
    for (const QJsonObject &s : rows)
        keyed.append({sortValue(org, s, key), s});
    // Both directions use a strict comparison, as std::stable_sort requires. Negating "less" for
    // descending order would return true for equal keys and break that rule. Equal rows keep their
    // table order in either direction.
    std::stable_sort(keyed.begin(), keyed.end(), [asc](const auto &a, const auto &b) {
        const QJsonValue &x = a.first, &y = b.first;
        const bool less = x.isString() ? x.toString() < y.toString() : x.toDouble() < y.toDouble();
        const bool more = x.isString() ? x.toString() > y.toString() : x.toDouble() > y.toDouble();
        return asc ? less : more;
    });
    rows.clear();
    for (const auto &k : keyed)
        rows.append(k.second);
}

// Copies the product's current buyPrice into each line, so a later change to the product does not
// alter the cost kept with the sale. Editing a sale builds its lines again and so takes the price
// of that moment.
QJsonArray saleLines(const Organisation &org, const Fields &f)
{
    QJsonArray lines = views::docLines(org, f);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QJsonObject l = lines[i].toObject();
        l.insert(QStringLiteral("buyPrice"),
                 org.products.get(str(l, "productId")).value(QStringLiteral("buyPrice")));
        // The line was changed as a copy and must be written back into the array.
        lines[i] = l;
    }
    return lines;
}
} // namespace

void addSalesRoutes(RouteContext c)
{
    Organisation &org = c.org;
    DemoRouter &r = c.router;

    r.add("GET", "/api/retail-sales", [&org](DemoRequest &req) {
        QList<QJsonObject> rows = filteredSales(org, req);
        // Taken over all the filtered rows before the page is cut, so the summary does not depend
        // on take and skip.
        const QJsonObject summary = sales::summary(org, rows, req);
        sortSales(org, rows, req);
        // A period's drill-down takes up to 2000 in one request.
        const int take = views::queryInt(req, QStringLiteral("take"), 50, 0, 2000);
        // With 70 matches, skip 50 and take 50 give the last 20 rows. A skip past the end gives an
        // empty page, while "total" below still reports all 70.
        const int skip = views::queryInt(req, QStringLiteral("skip"), 0, 0, 1000000);
        QJsonArray page;
        for (qsizetype i = skip; i < rows.size() && i < qsizetype(skip) + take; ++i)
            page.append(saleView(org, rows[i]));
        return DemoReply::json(200, {{QStringLiteral("data"), page},
                                     {QStringLiteral("summary"), summary},
                                     {QStringLiteral("total"), rows.size()}});
    });

    // A sale made at the till (also one sent later from the offline queue).
    r.add("POST", "/api/retail-sales", [&org](DemoRequest &req) {
        // The request is checked in full before moveStock, so a refused sale leaves stock and
        // balances as they were.
        const Fields f = req.fields();
        const QJsonArray lines = saleLines(org, f);
        const QString paymentType = f.text(QStringLiteral("paymentType"));
        if (!sales::paymentTypes().contains(paymentType))
            refuse(422, QStringLiteral("To'lov turi noto'g'ri"));
        // The shift is optional. It supplies the retail point when the request names none, and its
        // id is stored only if the shift was found.
        const QJsonObject shift = org.shifts.get(f.optText(QStringLiteral("shiftId")).value_or(QString()));
        const QString point =
            f.optText(QStringLiteral("retailPointId")).value_or(str(shift, "retailPointId"));
        if (!org.retailPoints.contains(point))
            refuse(422, QStringLiteral("Savdo nuqtasi topilmadi"));
        const double discount = f.optNumber(QStringLiteral("discountPercent")).value_or(0);
        if (discount < 0 || discount > 100)
            refuse(422, QStringLiteral("Chegirma noto'g'ri"));
        const auto cp = f.optText(QStringLiteral("counterpartyId"));
        if (cp && !org.counterparties.contains(*cp))
            refuse(422, QStringLiteral("Mijoz topilmadi"));
        // The new number is one above the highest in the table, and the first sale gets 1. Voided
        // sales are still in the table, so their numbers are counted too.
        double number = 0;
        for (const QJsonObject &old : org.sales.rows())
            number = std::max(number, old.value(QStringLiteral("number")).toDouble());
        // For goods worth 200000 at 5% off, discountAmount is 10000 and total is 190000. When paid
        // is left out it equals the total, so no debt arises.
        const double gross = views::linesTotal(lines);
        const double total = gross - gross * discount / 100;
        const double paid = f.optNumber(QStringLiteral("paid")).value_or(total);
        if (paid < 0)
            refuse(422, QStringLiteral("Summa noto'g'ri"));
        QJsonObject sale{{QStringLiteral("id"), org.newId(QStringLiteral("sale"))},
                         {QStringLiteral("number"), number + 1},
                         {QStringLiteral("date"), org.nowIso()},
                         {QStringLiteral("retailPointId"), point},
                         {QStringLiteral("sellerId"), req.user.id},
                         {QStringLiteral("items"), lines},
                         {QStringLiteral("paymentType"), paymentType},
                         {QStringLiteral("discountAmount"), gross * discount / 100},
                         {QStringLiteral("total"), total},
                         {QStringLiteral("paid"), paid}};
        if (!shift.isEmpty())
            sale.insert(QStringLiteral("shiftId"), str(shift, "id"));
        if (cp)
            sale.insert(QStringLiteral("counterpartyId"), *cp);
        // The point and the customer must already be in the document, since pointWarehouse and
        // bookDebt read them from there.
        moveStock(org, pointWarehouse(org, sale), lines, -1);
        bookDebt(org, sale, +1);
        org.sales.put(sale);
        audit(org, req, str(sale, "id"), QStringLiteral("CREATE"),
              QStringLiteral("Jami: %1 so'm, to'lov: %2").arg(total, 0, 'f', 0).arg(paymentType));
        return DemoReply::data(saleDetail(org, sale), 201);
    });

    r.add("GET", "/api/retail-sales/:id", [&org](DemoRequest &req) {
        return DemoReply::data(saleDetail(org, liveSale(org, req.param("id"))));
    });

    r.add("PUT", "/api/retail-sales/:id", [&org](DemoRequest &req) {
        // Kept unchanged to the end of the handler, because its lines and debt are needed to undo
        // the earlier booking.
        const QJsonObject old = liveSale(org, req.param("id"));
        const Fields f = req.fields();
        const QJsonArray lines = saleLines(org, f);
        const QString paymentType = f.text(QStringLiteral("paymentType"));
        if (!sales::paymentTypes().contains(paymentType))
            refuse(400, QStringLiteral("To'lov turi noto'g'ri"));
        const double paid = f.number(QStringLiteral("paid"));
        const double discount = f.optNumber(QStringLiteral("discountPercent")).value_or(0);
        if (paid < 0 || discount < 0 || discount > 100)
            refuse(400, QStringLiteral("Summa noto'g'ri"));
        const auto cp = f.optText(QStringLiteral("counterpartyId"));
        if (cp && !org.counterparties.contains(*cp))
            refuse(400, QStringLiteral("Mijoz topilmadi"));
        // Starting from the old document keeps whatever the request does not replace: id, date,
        // seller, shift and point. The customer also stays when no counterpartyId is sent.
        QJsonObject sale = old;
        sale.insert(QStringLiteral("items"), lines);
        sale.insert(QStringLiteral("paymentType"), paymentType);
        sale.insert(QStringLiteral("paid"), paid);
        const double gross = views::linesTotal(lines);
        sale.insert(QStringLiteral("discountAmount"), gross * discount / 100);
        sale.insert(QStringLiteral("total"), gross - gross * discount / 100);
        if (cp)
            sale.insert(QStringLiteral("counterpartyId"), *cp);
        // A fractional number is rounded down, so 12.7 is stored as 12. Without the field the sale
        // keeps its number.
        if (const auto n = f.optNumber(QStringLiteral("number")))
            sale.insert(QStringLiteral("number"), std::floor(*n));
        // An edit does not change the retail point, so one warehouse serves both moves. If a line
        // goes from 5 to 3, then 5 come back and 3 leave, a net gain of 2.
        const QString wh = pointWarehouse(org, old);
        moveStock(org, wh, old.value(QStringLiteral("items")).toArray(), +1);
        moveStock(org, wh, lines, -1);
        // The old debt comes off the old customer and the new debt goes to the new one, so
        // changing the customer moves the debt. For the same customer the steps add up, because
        // bookDebt reads the balance again each time.
        bookDebt(org, old, -1);
        bookDebt(org, sale, +1);
        sale.insert(QStringLiteral("updatedAt"), org.nowIso());
        org.sales.put(sale);
        audit(org, req, str(sale, "id"), QStringLiteral("UPDATE"),
              QStringLiteral("Jami: %1 so'm, to'lov: %2")
                  .arg(sale.value("total").toDouble(), 0, 'f', 0)
                  .arg(paymentType));
        return DemoReply::data(saleDetail(org, sale));
    });

    r.add("DELETE", "/api/retail-sales/:id", [&org](DemoRequest &req) {
        // Stock and debt are reversed from the stored document, then the row is kept with the
        // voided mark. A repeated request stops at liveSale, so the reversal is not applied twice.
        QJsonObject sale = liveSale(org, req.param("id"));
        moveStock(org, pointWarehouse(org, sale), sale.value(QStringLiteral("items")).toArray(), +1);
        bookDebt(org, sale, -1);
        sale.insert(QStringLiteral("voided"), true);
        org.sales.put(sale);
        audit(org, req, str(sale, "id"), QStringLiteral("DELETE"), QStringLiteral("Sotuv bekor qilindi"));
        return DemoReply::data(QJsonObject{{QStringLiteral("id"), str(sale, "id")}});
    });

    r.add("GET", "/api/audit", [&org](DemoRequest &req) {
        const QString type = req.queryValue(QStringLiteral("entityType"));
        const QString id = req.queryValue(QStringLiteral("entityId"));
        QList<QJsonObject> rows;
        for (const QJsonObject &a : org.audit.rows())
            if (str(a, "entityType") == type && str(a, "entityId") == id)
                rows.append(a);
        // Seeded sales and returns carry no entries of their own: they are
        // told from the documents.
        const QJsonObject sale = type == QLatin1String("RetailSale") ? org.sales.get(id) : QJsonObject();
        // The sale is read with get and not liveSale, so the history of a voided sale can still be
        // shown.
        if (!sale.isEmpty()) {
            // Sales made through the POST route already have a stored CREATE entry. The check
            // keeps them from showing a second one.
            const bool created = std::any_of(rows.cbegin(), rows.cend(), [](const QJsonObject &a) {
                return str(a, "action") == QLatin1String("CREATE");
            });
            const QString details = QStringLiteral("Jami: %1 so'm, to'lov: %2")
                                        .arg(sale.value(QStringLiteral("total")).toDouble(), 0, 'f', 0)
                                        .arg(str(sale, "paymentType"));
            if (!created)
                rows.append({{QStringLiteral("action"), QStringLiteral("CREATE")},
                             {QStringLiteral("createdAt"), sale.value(QStringLiteral("date"))},
                             {QStringLiteral("userName"), str(org.users.get(str(sale, "sellerId")), "name")},
                             {QStringLiteral("details"), details}});
            // The return handlers below write no audit entries, so these rows are built from the
            // return documents at each request. A deleted return therefore disappears from the
            // history.
            for (const QJsonObject &ret : org.returns.rows()) {
                if (str(ret, "saleId") != id)
                    continue;
                // A return does not record who made it, so the cashier of its shift is named.
                const QString cashier = str(org.shifts.get(str(ret, "shiftId")), "cashierId");
                rows.append({{QStringLiteral("action"), QStringLiteral("RETURN")},
                             {QStringLiteral("createdAt"), ret.value(QStringLiteral("date"))},
                             {QStringLiteral("userName"), str(org.users.get(cashier), "name")},
                             {QStringLiteral("details"),
                              QStringLiteral("Qaytarma №%1: %2 so'm")
                                  .arg(ret.value(QStringLiteral("number")).toInt())
                                  .arg(ret.value(QStringLiteral("total")).toDouble(), 0, 'f', 0)}});
            }
        }
        // Sorted after the stored and derived rows are put together, so both kinds appear in one
        // sequence by createdAt.
        return DemoReply::data(views::array(views::newestFirst(rows, QStringLiteral("createdAt"))));
    });

    r.add("GET", "/api/retail-returns", [&org](DemoRequest &) {
        return DemoReply::data(views::array(views::newestFirst(org.returns.rows()),
                                            [&org](const QJsonObject &x) { return returnView(org, x); }));
    });

    r.add("GET", "/api/retail-returns/:id", [&org](DemoRequest &req) {
        return DemoReply::data(returnView(org, org.returns.require(req.param("id"), kNoReturn)));
    });

    r.add("POST", "/api/retail-returns", [&org](DemoRequest &req) {
        const Fields f = req.fields();
        // A return needs a known shift that is still open, and takes its retail point from that
        // shift.
        const QJsonObject shift =
            org.shifts.require(f.text(QStringLiteral("shiftId")), QStringLiteral("Smena topilmadi"));
        if (str(shift, "status") != QLatin1String("OPEN"))
            refuse(400, QStringLiteral("Smena yopilgan"));
        // The sale is optional. When one is named it must exist and not be voided, and the lines
        // are held against what it sold.
        const auto saleId = f.optText(QStringLiteral("saleId"));
        if (saleId)
            liveSale(org, *saleId);
        const QJsonArray lines = views::docLines(org, f);
        // The new return has no id yet, so no return is excepted and all stored returns of the
        // sale count against it.
        if (saleId)
            checkReturnable(org, *saleId, {}, lines);
        QJsonObject ret{{QStringLiteral("id"), org.newId(QStringLiteral("ret"))},
                        {QStringLiteral("number"), org.returns.nextNumber()},
                        {QStringLiteral("date"), org.nowIso()},
                        {QStringLiteral("shiftId"), str(shift, "id")},
                        {QStringLiteral("retailPointId"), str(shift, "retailPointId")},
                        {QStringLiteral("items"), lines},
                        {QStringLiteral("total"), views::linesTotal(lines)}};
        if (saleId)
            ret.insert(QStringLiteral("saleId"), *saleId);
        // The goods go to the warehouse of the shift's point, as written into the return just
        // above, not to that of the sale's point.
        moveStock(org, pointWarehouse(org, ret), lines, +1);
        org.returns.put(ret);
        return DemoReply::data(returnView(org, ret), 201);
    });

    r.add("PUT", "/api/retail-returns/:id", [&org](DemoRequest &req) {
        QJsonObject ret = org.returns.require(req.param("id"), kNoReturn);
        const Fields f = req.fields();
        // Unlike on creation, the sale is read as a required field here. An edit can thus tie a
        // return made without a sale to one.
        const QString saleId = f.text(QStringLiteral("saleId"));
        liveSale(org, saleId);
        const QJsonArray lines = views::docLines(org, f);
        // Passing the return's own id leaves its old lines out of the count. Otherwise a return of
        // 2 from a sale of 2 would find 0 left and could not be saved again.
        checkReturnable(org, saleId, str(ret, "id"), lines);
        const QString wh = pointWarehouse(org, ret);
        // The old lines must leave stock before ret is given the new ones, since this call still
        // reads them from it.
        moveStock(org, wh, ret.value(QStringLiteral("items")).toArray(), -1);
        moveStock(org, wh, lines, +1);
        ret.insert(QStringLiteral("saleId"), saleId);
        ret.insert(QStringLiteral("items"), lines);
        ret.insert(QStringLiteral("total"), views::linesTotal(lines));
        if (const auto comment = f.optText(QStringLiteral("comment")))
            ret.insert(QStringLiteral("comment"), *comment);
        org.returns.put(ret);
        return DemoReply::data(returnView(org, ret));
    });

    r.add("DELETE", "/api/retail-returns/:id", [&org](DemoRequest &req) {
        const QJsonObject ret = org.returns.require(req.param("id"), kNoReturn);
        // Takes the returned goods out of stock again. Once the row is removed, checkReturnable no
        // longer counts it, so the same quantity can be returned anew.
        moveStock(org, pointWarehouse(org, ret), ret.value(QStringLiteral("items")).toArray(), -1);
        org.returns.remove(str(ret, "id"));
        return DemoReply::data(QJsonObject{{QStringLiteral("id"), str(ret, "id")}});
    });

    r.add("POST", "/api/print-jobs", [&org](DemoRequest &req) {
        const Fields f = req.fields();
        QJsonObject job{{QStringLiteral("id"), org.newId(QStringLiteral("job"))},
                        {QStringLiteral("status"), QStringLiteral("QUEUED")},
                        {QStringLiteral("createdAt"), org.nowIso()}};
        // Only the exact type "LABEL" makes a label job; any other value, or none, is handled as a
        // receipt.
        if (f.optText(QStringLiteral("type")).value_or(QString()) == QLatin1String("LABEL")) {
            // Only the outer shape is checked: an object with an "items" array. The payload is
            // then stored as it came.
            const QJsonValue payload = f.object().value(QStringLiteral("payload"));
            if (!payload.isObject() || !payload.toObject().value(QStringLiteral("items")).isArray())
                refuse(400, QStringLiteral("Yorliqlar ro'yxati noto'g'ri"));
            job.insert(QStringLiteral("type"), QStringLiteral("LABEL"));
            job.insert(QStringLiteral("payload"), payload);
        } else {
            job.insert(QStringLiteral("type"), QStringLiteral("RECEIPT"));
            // Going through liveSale refuses a receipt for a voided or unknown sale before a job
            // is stored.
            job.insert(QStringLiteral("saleId"), str(liveSale(org, f.text(QStringLiteral("saleId"))), "id"));
        }
        org.printJobs.put(job);
        return DemoReply::data(job, 201);
    });
}

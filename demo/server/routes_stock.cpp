/*
 * Handles the documents that change stock: receivings from suppliers, receipts and write-offs, and
 * inventory counts, along with the warehouse and legal entity lists they refer to. Write handlers
 * first validate the request and build the whole document, then move stock or balances and store
 * it, so that a refused request leaves no half-applied change. Receivings are booked with a sign
 * through views::bookReceiving, which lets an update or a delete undo what was booked before. The
 * other two kinds change the stock directly and share stockDoc for their header and docView for
 * their reply.
 */
#include "routes.h"
#include "views.h"

namespace {
using views::str;

const QString kNoReceiving = QStringLiteral("Kirim topilmadi");
const QString kNoWarehouse = QStringLiteral("Ombor topilmadi");

// Payments hold the link to receivings, not the other way round, so this walks the allocations of
// every payment. Two payments allocating 300000 and 200000 to the same receiving give 500000. One
// payment may be split over several receivings, hence the match on the allocation and not on the
// payment.
double paidTo(const Organisation &org, const QString &receivingId)
{
    double sum = 0;
    for (const QJsonObject &p : org.payments.rows())
        for (const QJsonValue &a : p.value(QStringLiteral("allocations")).toArray())
            if (str(a.toObject(), "receivingId") == receivingId)
                sum += a.toObject().value(QStringLiteral("amount")).toDouble();
    return sum;
}

// Adds names and the paid sum to a copy. The paid sum is computed on each call and is not kept in
// the row, so it follows payments without any update here. A list calls this per row, and each
// call scans the payments.
QJsonObject receivingView(const Organisation &org, const QJsonObject &rec)
{
    QJsonObject out = rec;
    out.insert(QStringLiteral("counterparty"), views::ref(org.counterparties, str(rec, "counterpartyId")));
    out.insert(QStringLiteral("warehouse"), views::ref(org.warehouses, str(rec, "warehouseId")));
    out.insert(QStringLiteral("legalEntity"), views::ref(org.legalEntities, str(rec, "legalEntityId")));
    out.insert(QStringLiteral("paid"), paidTo(org, str(rec, "id")));
    out.insert(QStringLiteral("_count"), views::countOf(rec));
    return out;
}

// The payment behind an allocation, as the receiving's payments card reads it.
QJsonObject paymentRef(const QJsonObject &p)
{
    QJsonObject out;
    // A key the payment lacks is left out of the result rather than sent as null.
    for (const char *key : {"id", "number", "type", "date", "comment", "amount"})
        if (p.contains(QLatin1String(key)))
            out.insert(QLatin1String(key), p.value(QLatin1String(key)));
    return out;
}

// Extends the list view with product lines and allocations. The allocations are picked by the same
// receivingId match as in paidTo, so their amounts add up to the paid field.
QJsonObject receivingDetail(const Organisation &org, const QJsonObject &rec)
{
    QJsonObject out = receivingView(org, rec);
    out.insert(QStringLiteral("items"), views::linesWithProducts(org, rec));
    QJsonArray allocations;
    for (const QJsonObject &p : org.payments.rows())
        for (const QJsonValue &a : p.value(QStringLiteral("allocations")).toArray())
            if (str(a.toObject(), "receivingId") == str(rec, "id"))
                allocations.append(QJsonObject{{QStringLiteral("id"), str(a.toObject(), "id")},
                                               {QStringLiteral("paymentId"), str(p, "id")},
                                               {QStringLiteral("amount"), a.toObject().value("amount")},
                                               {QStringLiteral("date"), p.value(QStringLiteral("date"))},
                                               {QStringLiteral("payment"), paymentRef(p)}});
    out.insert(QStringLiteral("allocations"), allocations);
    return out;
}

// Shared by stock operations and inventories, since both keep their warehouseId and lines under
// the same keys.
QJsonObject docView(const Organisation &org, const QJsonObject &doc)
{
    QJsonObject out = doc;
    out.insert(QStringLiteral("warehouse"), views::ref(org.warehouses, str(doc, "warehouseId")));
    out.insert(QStringLiteral("_count"), views::countOf(doc));
    return out;
}

// Reads the fields that a receiving's create and update share.
QJsonObject receivingFields(Organisation &org, const Fields &f, QJsonObject rec)
{
    // The rec passed in decides what survives: a create passes just an id, an update passes the
    // stored row, so optional fields missing from the request keep their old values on update.
    // Nothing is written to the tables here; the caller stores the result.
    const QString cp = f.text(QStringLiteral("counterpartyId"));
    org.counterparties.require(cp, QStringLiteral("Yetkazib beruvchi topilmadi"));
    const QString wh = f.text(QStringLiteral("warehouseId"));
    org.warehouses.require(wh, kNoWarehouse);
    const QString date = f.text(QStringLiteral("date"));
    if (!views::time(date).isValid())
        refuse(400, QStringLiteral("Sana noto'g'ri"));
    const QString currency = f.optText(QStringLiteral("currency")).value_or(QStringLiteral("UZS"));
    const double rate = views::rateOf(org, currency);
    // Prices come in the document's currency and are kept in so'm, so the
    // supplier's balance moves by the so'm total.
    QJsonArray lines;
    for (const QJsonValue &v : views::docLines(org, f)) {
        QJsonObject line = v.toObject();
        // With a rate of 12500, a price of 2 becomes 25000, and 10 units give a line total of
        // 250000. The line total must use this converted price, not the one in the request.
        const double price = line.value(QStringLiteral("price")).toDouble() * rate;
        line.insert(QStringLiteral("price"), price);
        line.insert(QStringLiteral("total"), line.value(QStringLiteral("quantity")).toDouble() * price);
        lines.append(line);
    }
    rec.insert(QStringLiteral("counterpartyId"), cp);
    rec.insert(QStringLiteral("warehouseId"), wh);
    rec.insert(QStringLiteral("date"), date);
    rec.insert(QStringLiteral("items"), lines);
    // Taken from the converted lines, so the document total is in so'm whatever the currency field
    // says. That field and the rate record how the prices were entered.
    rec.insert(QStringLiteral("total"), views::linesTotal(lines));
    // Numbers stay unique among receivings. The row's own id is skipped, so an update may send
    // back the number it already has. Without a number in the request the key is left alone, and
    // the create handler fills it in.
    if (const auto n = f.optNumber(QStringLiteral("number"))) {
        for (const QJsonObject &other : org.receivings.rows())
            if (str(other, "id") != str(rec, "id") &&
                other.value(QStringLiteral("number")).toInt() == int(*n))
                refuse(400, QStringLiteral("%1-raqamli kirim allaqachon bor").arg(int(*n)));
        rec.insert(QStringLiteral("number"), int(*n));
    }
    rec.insert(QStringLiteral("currency"), currency);
    rec.insert(QStringLiteral("rate"), rate);
    // Optional links are checked against their tables when given, so a receiving is not saved with
    // an id that points at nobody.
    if (const auto le = f.optText(QStringLiteral("legalEntityId"))) {
        org.legalEntities.require(*le, QStringLiteral("Yuridik shaxs topilmadi"));
        rec.insert(QStringLiteral("legalEntityId"), *le);
    }
    if (const auto by = f.optText(QStringLiteral("acceptedById"))) {
        org.users.require(*by, QStringLiteral("Xodim topilmadi"));
        rec.insert(QStringLiteral("acceptedById"), *by);
    }
    if (const auto comment = f.optText(QStringLiteral("comment")))
        rec.insert(QStringLiteral("comment"), *comment);
    return rec;
}

// Builds the header that both kinds of document share and checks the warehouse. The table is used
// just for its next number; the caller adds the lines and puts the document. The date is the
// server's current time, unlike a receiving, whose date comes from the request.
QJsonObject stockDoc(Organisation &org, const Fields &f, const QString &prefix, const Table &table)
{
    const QString wh = f.text(QStringLiteral("warehouseId"));
    org.warehouses.require(wh, kNoWarehouse);
    QJsonObject doc{{QStringLiteral("id"), org.newId(prefix)},
                    {QStringLiteral("number"), table.nextNumber()},
                    {QStringLiteral("date"), org.nowIso()},
                    {QStringLiteral("warehouseId"), wh}};
    if (const auto comment = f.optText(QStringLiteral("comment")); comment && !comment->isEmpty())
        doc.insert(QStringLiteral("comment"), *comment);
    return doc;
}
} // namespace

void addStockRoutes(RouteContext c)
{
    // Handlers capture this reference and run long after this function returns, so the
    // organisation must outlive the router.
    Organisation &org = c.org;
    DemoRouter &r = c.router;

    r.add("GET", "/api/warehouses",
          [&org](DemoRequest &) { return DemoReply::data(views::array(org.warehouses.rows())); });
    r.add("GET", "/api/legal-entities",
          [&org](DemoRequest &) { return DemoReply::data(views::array(org.legalEntities.rows())); });

    r.add("GET", "/api/receivings", [&org](DemoRequest &req) {
        const QString search = req.queryValue(QStringLiteral("search"));
        QList<QJsonObject> rows;
        // Sorting comes before filtering, and the matches keep that order.
        for (const QJsonObject &rec : views::newestFirst(org.receivings.rows())) {
            // The number, the supplier, the comment and the names of the products received.
            QString text = QString::number(rec.value(QStringLiteral("number")).toInt()) + u' ' +
                           str(org.counterparties.get(str(rec, "counterpartyId")), "name") + u' ' +
                           str(rec, "comment");
            // The spaces between the parts keep the end of one name from running into the start of
            // the next and matching by accident.
            for (const QJsonValue &line : rec.value(QStringLiteral("items")).toArray())
                text += u' ' + str(org.products.get(str(line.toObject(), "productId")), "name");
            if (views::matches(text, search))
                rows.append(rec);
        }
        return DemoReply::data(
            views::array(rows, [&org](const QJsonObject &x) { return receivingView(org, x); }));
    });

    r.add("GET", "/api/receivings/:id", [&org](DemoRequest &req) {
        return DemoReply::data(receivingDetail(org, org.receivings.require(req.param("id"), kNoReceiving)));
    });

    r.add(
        "POST", "/api/receivings",
        [&org](DemoRequest &req) {
            const Fields f = req.fields();
            if (f.object().contains(QStringLiteral("paid")))
                f.number(QStringLiteral("paid"));
            // Starts from an object that holds just the id, so the test for a number below tells
            // whether the client sent one.
            QJsonObject rec =
                receivingFields(org, f, {{QStringLiteral("id"), org.newId(QStringLiteral("rcv"))}});
            if (!rec.contains(QStringLiteral("number")))
                rec.insert(QStringLiteral("number"), org.receivings.nextNumber());
            // By this point all fields have been read and checked, and the number is settled, so
            // the row is stored and booked as a complete document.
            org.receivings.put(rec);
            views::bookReceiving(org, rec, +1);
            return DemoReply::data(receivingView(org, rec), 201);
        },
        Admin);

    r.add(
        "PUT", "/api/receivings/:id",
        [&org](DemoRequest &req) {
            const QJsonObject old = org.receivings.require(req.param("id"), kNoReceiving);
            // Must run before the reversal below: if the new fields are refused, the old document
            // is still stored and still booked.
            const QJsonObject rec = receivingFields(org, req.fields(), old);
            // Undoes the old document with its own supplier, warehouse and lines, then books the
            // new one, so a change of any of these lands in the right place. If the total drops
            // from 100000 to 70000, the supplier's balance moves by the difference of 30000. Using
            // rec for both calls would cancel out and lose the change.
            views::bookReceiving(org, old, -1);
            org.receivings.put(rec);
            views::bookReceiving(org, rec, +1);
            return DemoReply::data(receivingView(org, rec));
        },
        Admin);

    r.add(
        "DELETE", "/api/receivings/:id",
        [&org](DemoRequest &req) {
            const QJsonObject rec = org.receivings.require(req.param("id"), kNoReceiving);
            // A receiving with money allocated to it cannot go, because the payment's allocation
            // would then point at a missing document.
            if (paidTo(org, str(rec, "id")) > 0)
                refuse(400, QStringLiteral("Kirimga to'lov bog'langan: avval to'lovni ajrating"));
            // Takes back exactly what was booked when the receiving was saved. The local copy of
            // the row is still usable for the reply after the removal.
            views::bookReceiving(org, rec, -1);
            org.receivings.remove(str(rec, "id"));
            return DemoReply::data(QJsonObject{{QStringLiteral("id"), str(rec, "id")}});
        },
        Admin);

    r.add("GET", "/api/stock-ops", [&org](DemoRequest &req) {
        const QString type = req.queryValue(QStringLiteral("type"));
        QList<QJsonObject> rows;
        // An empty type means no filter, so the list then holds receipts and write-offs together.
        for (const QJsonObject &op : views::newestFirst(org.stockOps.rows()))
            if (type.isEmpty() || str(op, "type") == type)
                rows.append(op);
        return DemoReply::data(views::array(rows, [&org](const QJsonObject &x) { return docView(org, x); }));
    });

    r.add(
        "POST", "/api/stock-ops",
        [&org](DemoRequest &req) {
            const Fields f = req.fields();
            const QString type = f.text(QStringLiteral("type"));
            // Checked up front because the sign below treats whatever is not RECEIPT as a
            // write-off.
            if (type != QLatin1String("RECEIPT") && type != QLatin1String("WRITEOFF"))
                refuse(400, QStringLiteral("Hujjat turi noto'g'ri"));
            QJsonObject doc = stockDoc(org, f, QStringLiteral("sop"), org.stockOps);
            const QJsonArray lines = views::docLines(org, f);
            const QString wh = str(doc, "warehouseId");
            const double sign = type == QLatin1String("RECEIPT") ? 1 : -1;
            // Just write-offs can run short, so receipts skip this check. Quantities are summed
            // per product first, as a product may stand on several lines: with 10 in stock, two
            // lines of 6 would each pass alone but together ask for 12.
            if (sign < 0) {
                QHash<QString, double> wanted;
                for (const QJsonValue &v : lines)
                    wanted[str(v.toObject(), "productId")] +=
                        v.toObject().value(QStringLiteral("quantity")).toDouble();
                for (auto it = wanted.begin(); it != wanted.end(); ++it)
                    if (org.stock(wh, it.key()) < it.value() - 1e-9)
                        refuse(400, QStringLiteral("Omborda yetarli emas: %1")
                                        .arg(str(org.products.get(it.key()), "name")));
            }
            // Runs after the whole document has been checked, so a shortage on one product does
            // not leave others already written off. Line quantities stay positive in the stored
            // document; the type carries the direction.
            for (const QJsonValue &v : lines)
                org.addStock(wh, str(v.toObject(), "productId"),
                             sign * v.toObject().value(QStringLiteral("quantity")).toDouble());
            doc.insert(QStringLiteral("type"), type);
            doc.insert(QStringLiteral("items"), lines);
            doc.insert(QStringLiteral("total"), views::linesTotal(lines));
            org.stockOps.put(doc);
            return DemoReply::data(docView(org, doc), 201);
        },
        Admin);

    // Counts share the table-to-view path of stock operations, but have no type to filter by.
    r.add("GET", "/api/inventories", [&org](DemoRequest &) {
        return DemoReply::data(views::array(views::newestFirst(org.inventories.rows()),
                                            [&org](const QJsonObject &x) { return docView(org, x); }));
    });

    r.add(
        "POST", "/api/inventories",
        [&org](DemoRequest &req) {
            const Fields f = req.fields();
            QJsonObject doc = stockDoc(org, f, QStringLiteral("inv"), org.inventories);
            const QString wh = str(doc, "warehouseId");
            const QJsonArray given = f.list(QStringLiteral("items"));
            if (given.isEmpty())
                refuse(400, QStringLiteral("Mahsulotlar ro'yxati bo'sh"));
            QJsonArray lines;
            // This loop validates and records, and the stock is set in a second loop. A bad line
            // at the end therefore refuses the count before any product has been changed.
            for (qsizetype i = 0; i < given.size(); ++i) {
                const Fields line(f.objectAt(given, i, QStringLiteral("items")));
                const QString id = line.text(QStringLiteral("productId"));
                if (!org.products.contains(id))
                    refuse(400, QStringLiteral("Mahsulot topilmadi: %1").arg(id));
                const double actual = line.number(QStringLiteral("actual"));
                // Zero is a valid count and empties the product's stock.
                if (actual < 0)
                    refuse(400, QStringLiteral("Miqdor manfiy bo'lishi mumkin emas"));
                // The stock is read before the count replaces it; afterwards the expected figure
                // could no longer be recovered.
                const double expected = org.stock(wh, id);
                // Here quantity is the signed difference, not an amount counted: expected 20 and
                // actual 17 give -3, a shortage, while a surplus is positive. The product name is
                // saved with the line, so the document keeps the name it had at the time of the
                // count.
                lines.append(QJsonObject{{QStringLiteral("productId"), id},
                                         {QStringLiteral("name"), str(org.products.get(id), "name")},
                                         {QStringLiteral("expected"), expected},
                                         {QStringLiteral("actual"), actual},
                                         {QStringLiteral("quantity"), actual - expected}});
            }
            // Sets the stock to the counted figure instead of adding the difference. Products that
            // are not on the list keep their stock, so a partial count does not zero the rest.
            for (const QJsonValue &v : lines)
                org.setStock(wh, str(v.toObject(), "productId"),
                             v.toObject().value(QStringLiteral("actual")).toDouble());
            doc.insert(QStringLiteral("items"), lines);
            org.inventories.put(doc);
            return DemoReply::data(docView(org, doc), 201);
        },
        Admin);
}

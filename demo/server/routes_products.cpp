/*
 * Serves the product catalogue: listing, editing, spreadsheet exchange, stock movements and the
 * product data for retail points. Products are archived by a flag instead of being removed, so
 * code that offers or changes products goes through liveProduct or liveProducts, while lookups for
 * a single product's details still reach archived ones. Create and update share applyProductFields
 * and then checkBarcodes on a copy of the product, and put it only after both have passed. Stock
 * is kept outside the product, per warehouse and product id.
 */
#include "catalogue_generator.h"
#include "routes.h"
#include "uploaded_sheet.h"
#include "views.h"
#include "xlsx.h"

#include <QSet>
#include <algorithm>

namespace {
using views::str;

const QString kNoProduct = QStringLiteral("Mahsulot topilmadi");

// Answers an archived product with the same 404 as an unknown one. Handlers that change a product
// use this, whereas those that only show one call require directly.
QJsonObject liveProduct(const Organisation &org, const QString &id)
{
    const QJsonObject p = org.products.require(id, kNoProduct);
    if (p.value(QStringLiteral("archived")).toBool())
        refuse(404, kNoProduct);
    return p;
}

// Looks for the code among main and extra barcodes alike. Archived products are passed over, which
// frees their codes for reuse. exceptId leaves out the product being saved, since its stored
// version would otherwise clash with itself.
bool barcodeTaken(const Organisation &org, const QString &code, const QString &exceptId)
{
    for (const QJsonObject &p : org.products.rows()) {
        if (str(p, "id") == exceptId || p.value(QStringLiteral("archived")).toBool())
            continue;
        if (str(p, "barcode") == code || p.value(QStringLiteral("extraBarcodes")).toArray().contains(code))
            return true;
    }
    return false;
}

// Tries codes until one is free. The number starts from the table size, archived products
// included, so that the first try is usually unused: with 25 products it is 478900000025, the
// twelve digits to which ean13 adds its check digit. Taken codes only move n forward. The code is
// not reserved, so the caller must put the product before asking for another.
QString freeBarcode(const Organisation &org)
{
    for (int n = 0;; ++n) {
        const QString code =
            catalogue::ean13(QStringLiteral("478%1").arg(900000000 + org.products.size() + n));
        if (!barcodeTaken(org, code, {}))
            return code;
    }
}

// Applies the optional fields of a create or full update; null clears a field.
void applyProductFields(const Organisation &org, const Fields &f, QJsonObject &p)
{
    const auto setText = [&](const char *key, auto check) {
        const QString k = QLatin1String(key);
        // An absent key leaves the field as it is; this is what sets it apart from null or blank
        // text, which remove it below.
        if (!f.object().contains(k))
            return;
        const auto v = f.optText(k);
        if (!v || v->trimmed().isEmpty()) {
            p.remove(k);
            return;
        }
        // The check runs on the trimmed text, exactly what is stored, and refuses before p is
        // changed.
        check(v->trimmed());
        p.insert(k, v->trimmed());
    };
    // Makes a check for an id that must exist in the given table. The table is held by reference,
    // so nothing is copied.
    const auto known = [](const Table &t, const QString &notFound) {
        return [&t, notFound](const QString &id) {
            if (!t.contains(id))
                refuse(400, notFound);
        };
    };
    // The rate itself is not needed; looking it up serves as the check of the code.
    const auto currency = [&org](const QString &code) { views::rateOf(org, code); };
    const auto any = [](const QString &) {};
    setText("article", any);
    setText("countryCode", any);
    setText("description", any);
    setText("groupId", known(org.groups, QStringLiteral("Guruh topilmadi")));
    setText("supplierId", known(org.counterparties, QStringLiteral("Yetkazib beruvchi topilmadi")));
    setText("saleCurrencyCode", currency);
    setText("retailCurrencyCode", currency);
    setText("buyCurrencyCode", currency);
    setText("unit", any);
    // Runs after the unit was possibly removed above, so a new product and one whose unit was
    // cleared both end up with the default.
    if (!p.contains(QStringLiteral("unit")))
        p.insert(QStringLiteral("unit"), QStringLiteral("dona"));

    for (const char *key : {"salePrice", "buyPrice", "minStock", "weight"}) {
        const QString k = QLatin1String(key);
        if (!f.object().contains(k))
            continue;
        const auto v = f.optNumber(k);
        // Zero is allowed; only negative values are refused.
        if (v && *v < 0)
            refuse(400, QStringLiteral("\"%1\" manfiy bo'lishi mumkin emas").arg(k));
        if (v)
            p.insert(k, *v);
        else
            p.remove(k);
    }
    // The retail price follows the sale price whenever one is given.
    if (f.has(QStringLiteral("salePrice")))
        p.insert(QStringLiteral("retailPrice"), f.number(QStringLiteral("salePrice")));
    // A fraction is dropped, so 12.7 becomes 12.
    if (const auto n = f.optNumber(QStringLiteral("productNumber")))
        p.insert(QStringLiteral("productNumber"), std::floor(*n));
    // A given list replaces the old one as a whole, and an empty list clears it. Blank entries are
    // dropped, but an entry that is not text refuses the request.
    if (const auto extra = f.optList(QStringLiteral("extraBarcodes"))) {
        QJsonArray codes;
        for (const QJsonValue &v : *extra) {
            if (!v.isString())
                refuse(400, QStringLiteral("\"extraBarcodes\" noto'g'ri"));
            if (!v.toString().trimmed().isEmpty())
                codes.append(v.toString().trimmed());
        }
        p.insert(QStringLiteral("extraBarcodes"), codes);
    }
}

// Checks the main and extra barcodes of p against the other live products. It must run after the
// fields are applied and before the put, so that the codes tested are the ones about to be stored.
void checkBarcodes(const Organisation &org, const QJsonObject &p)
{
    QStringList codes{str(p, "barcode")};
    for (const QJsonValue &v : p.value(QStringLiteral("extraBarcodes")).toArray())
        codes.append(v.toString());
    for (const QString &code : codes)
        if (!code.isEmpty() && barcodeTaken(org, code, str(p, "id")))
            refuse(400, QStringLiteral("Shtrix-kod %1 boshqa mahsulotda bor").arg(code));
}

QList<QJsonObject> liveProducts(const Organisation &org)
{
    QList<QJsonObject> out;
    for (const QJsonObject &p : org.products.rows())
        if (!p.value(QStringLiteral("archived")).toBool())
            out.append(p);
    return out;
}

// The column order must match the values that exportSheet appends. The import finds its columns by
// these same headings, so a renamed heading has to be changed there as well.
const QStringList kSheetColumns{
    QStringLiteral("Nomi"),         QStringLiteral("Artikul"), QStringLiteral("Shtrix-kod"),
    QStringLiteral("Kod"),          QStringLiteral("Birlik"),  QStringLiteral("Guruh"),
    QStringLiteral("Sotish narxi"), QStringLiteral("Valyuta"), QStringLiteral("Kelish narxi"),
    QStringLiteral("Min qoldiq"),   QStringLiteral("Qoldiq")};

QByteArray exportSheet(const Organisation &org)
{
    QList<QVariantList> rows;
    for (const QJsonObject &p : liveProducts(org)) {
        const QJsonValue number = p.value(QStringLiteral("productNumber"));
        rows.append({str(p, "name"), str(p, "article"), str(p, "barcode"),
                     number.isDouble() ? QVariant(number.toDouble()) : QVariant(), str(p, "unit"),
                     str(org.groups.get(str(p, "groupId")), "name"), p.value("salePrice").toDouble(),
                     str(p, "saleCurrencyCode"), p.value("buyPrice").toDouble(),
                     p.value("minStock").toDouble(), org.totalStock(str(p, "id"))});
    }
    return xlsx::write(kSheetColumns, rows);
}

// Rows of the uploaded file: a workbook, or else a CSV text.
QJsonObject importProductSheet(Organisation &org, const QByteArray &file)
{
    const UploadedSheet sheet(file);
    const auto cell = [&sheet](const QStringList &row, const char *column) {
        return sheet.cell(row, column);
    };
    // Group names are matched without regard to case. If two groups differ only in case, the later
    // one wins.
    QHash<QString, QString> groupIds;
    for (const QJsonObject &g : org.groups.rows())
        groupIds.insert(str(g, "name").toLower(), str(g, "id"));
    // A row whose barcode or article is already in the catalogue is skipped.
    QSet<QString> barcodes, articles;
    for (const QJsonObject &p : liveProducts(org)) {
        barcodes.insert(str(p, "barcode"));
        articles.insert(str(p, "article"));
    }
    int created = 0, skipped = 0;
    QJsonArray errors;
    // Row 0 holds the headings; r + 1 in the messages is the row number counted from one.
    for (qsizetype r = 1; r < sheet.size(); ++r) {
        const QStringList &row = sheet.row(r);
        if (UploadedSheet::blank(row))
            continue;
        const QString name = cell(row, "Nomi");
        if (name.isEmpty()) {
            errors.append(QStringLiteral("%1-qator: nom kiritilmagan").arg(r + 1));
            continue;
        }
        const QString barcode = cell(row, "Shtrix-kod");
        const QString article = cell(row, "Artikul");
        // Empty codes are tested first because the sets may hold an empty text from products
        // without a barcode or article; without the tests such a product would cause rows without
        // codes to be skipped.
        if ((!barcode.isEmpty() && barcodes.contains(barcode)) ||
            (!article.isEmpty() && articles.contains(article))) {
            ++skipped;
            continue;
        }
        bool ok = true;
        // Reads a price or quantity cell: empty gives 0 and 12,5 gives 12.5. A bad or negative
        // value clears ok and lets reading go on, so a row with "abc" as sale price and -5 as
        // purchase price reports both errors at once.
        const auto number = [&](const char *column) {
            const QString text = cell(row, column);
            if (text.isEmpty())
                return 0.0;
            bool parsed = false;
            const double v = QString(text).replace(u',', u'.').toDouble(&parsed);
            if (!parsed || v < 0) {
                errors.append(
                    QStringLiteral("%1-qator: \"%2\" noto'g'ri").arg(r + 1).arg(QLatin1String(column)));
                ok = false;
            }
            return v;
        };
        const double sale = number("Sotish narxi");
        const double buy = number("Kelish narxi");
        const double minStock = number("Min qoldiq");
        // Tested after the three numbers are read and before an id or product number is asked for.
        if (!ok)
            continue;
        QJsonObject p{
            {QStringLiteral("id"), org.newId(QStringLiteral("prd"))},
            {QStringLiteral("name"), name},
            {QStringLiteral("type"), QStringLiteral("PRODUCT")},
            {QStringLiteral("productNumber"), org.products.nextNumber(QStringLiteral("productNumber"))},
            {QStringLiteral("unit"),
             cell(row, "Birlik").isEmpty() ? QStringLiteral("dona") : cell(row, "Birlik")},
            {QStringLiteral("salePrice"), sale},
            {QStringLiteral("retailPrice"), sale},
            {QStringLiteral("buyPrice"), buy},
            {QStringLiteral("minStock"), minStock},
            {QStringLiteral("saleCurrencyCode"), QStringLiteral("UZS")},
            {QStringLiteral("createdAt"), org.nowIso()}};
        // A generated code is unique within the import too, because each earlier row has already
        // been put into the table that freeBarcode searches.
        p.insert(QStringLiteral("barcode"), barcode.isEmpty() ? freeBarcode(org) : barcode);
        if (!article.isEmpty())
            p.insert(QStringLiteral("article"), article);
        // A group name that is not known does not reject the row; the product is created without a
        // group.
        const QString group = groupIds.value(cell(row, "Guruh").toLower());
        if (!group.isEmpty())
            p.insert(QStringLiteral("groupId"), group);
        org.products.put(p);
        // Keeping the sets up to date makes a repeated barcode or article later in the file count
        // as skipped.
        barcodes.insert(str(p, "barcode"));
        articles.insert(article);
        ++created;
    }
    return {{QStringLiteral("created"), created},
            {QStringLiteral("skipped"), skipped},
            {QStringLiteral("errors"), errors}};
}

// Appends one line of a document as a flat record. The quantity is passed on as it stands in the
// line; the direction is given by kind, "in" or "out".
void addMovement(QJsonArray &out, const QString &kind, const QString &doc, const QString &docType,
                 const QString &warehouse, const QJsonValue &date, double qty, double price)
{
    out.append(QJsonObject{{QStringLiteral("kind"), kind},
                           {QStringLiteral("doc"), doc},
                           {QStringLiteral("docType"), docType},
                           {QStringLiteral("warehouse"), warehouse},
                           {QStringLiteral("date"), date},
                           {QStringLiteral("qty"), qty},
                           {QStringLiteral("price"), price}});
}

// Collects a product's history by walking through sales, returns, receivings and stock operations,
// then sorts the combined records newest first. Nothing is indexed by product, so the documents
// are scanned anew at each call.
QJsonArray movements(const Organisation &org, const QString &productId)
{
    QJsonArray out;
    const auto whName = [&org](const QString &id) { return str(org.warehouses.get(id), "name"); };
    // Sales and returns name a retail point, and the warehouse is the one that point belongs to.
    const auto pointWh = [&org](const QJsonObject &doc) {
        return str(org.retailPoints.get(str(doc, "retailPointId")), "warehouseId");
    };
    // Scans one table of documents. wh tells how to find a document's warehouse, and title holds a
    // %1 that takes the document number. A product on two lines of a document gives two records.
    const auto each = [&](const Table &t, const QString &kind, const QString &title, const QString &type,
                          const std::function<QString(const QJsonObject &)> &wh) {
        for (const QJsonObject &doc : t.rows()) {
            if (doc.value(QStringLiteral("voided")).toBool())
                continue;
            QString k = kind;
            // Stock operations share one table for both directions, so the direction comes from
            // each document: RECEIPT is "in" and other types are "out".
            if (type == QLatin1String("STOCK_OP"))
                k = str(doc, "type") == QLatin1String("RECEIPT") ? QStringLiteral("in")
                                                                 : QStringLiteral("out");
            for (const QJsonValue &l : doc.value(QStringLiteral("items")).toArray()) {
                const QJsonObject line = l.toObject();
                if (str(line, "productId") != productId)
                    continue;
                addMovement(out, k, title.arg(doc.value(QStringLiteral("number")).toInt()), type,
                            whName(wh(doc)), doc.value(QStringLiteral("date")),
                            line.value(QStringLiteral("quantity")).toDouble(),
                            line.value(QStringLiteral("price")).toDouble());
            }
        }
    };
    const auto own = [](const QJsonObject &doc) { return str(doc, "warehouseId"); };
    each(org.sales, QStringLiteral("out"), QStringLiteral("Sotuv #%1"), QStringLiteral("SALE"), pointWh);
    each(org.returns, QStringLiteral("in"), QStringLiteral("Qaytarish #%1"), QStringLiteral("RETURN"),
         pointWh);
    each(org.receivings, QStringLiteral("in"), QStringLiteral("Kirim #%1"), QStringLiteral("RECEIVING"), own);
    each(org.stockOps, {}, QStringLiteral("Ombor hujjati #%1"), QStringLiteral("STOCK_OP"), own);
    // The records are moved from the JSON array to a list because sorting works on a list of
    // objects.
    QList<QJsonObject> rows;
    for (const QJsonValue &v : out)
        rows.append(v.toObject());
    return views::array(views::newestFirst(rows));
}
} // namespace

void addProductRoutes(RouteContext c)
{
    Organisation &org = c.org;
    DemoRouter &r = c.router;

    r.add("GET", "/api/products", [&org](DemoRequest &req) {
        const QString type = req.queryValue(QStringLiteral("type"));
        const QString q = req.queryValue(QStringLiteral("q"));
        QJsonArray data;
        double stockValue = 0;
        // A type other than PRODUCT gives an empty list with zero statistics instead of an error.
        if (type.isEmpty() || type == QLatin1String("PRODUCT")) {
            for (const QJsonObject &p : liveProducts(org)) {
                // One search text covers name, article, barcode and product number. Going through
                // QVariant turns 42 into "42" and a missing number into empty text.
                const QString hay = str(p, "name") + u' ' + str(p, "article") + u' ' + str(p, "barcode") +
                                    u' ' + p.value(QStringLiteral("productNumber")).toVariant().toString();
                if (!views::matches(hay, q))
                    continue;
                const QJsonObject v = views::product(org, p);
                // Added up after the search filter, so the statistics describe the listed
                // products. Four units bought at 2500 add 10000.
                stockValue +=
                    v.value(QStringLiteral("totalStock")).toDouble() * p.value("buyPrice").toDouble();
                data.append(v);
            }
        }
        return DemoReply::json(
            200, {{QStringLiteral("data"), data},
                  {QStringLiteral("stats"), QJsonObject{{QStringLiteral("stockValue"), stockValue},
                                                        {QStringLiteral("count"), data.size()}}}});
    });

    r.add("GET", "/api/products/export", [&org](DemoRequest &) {
        return DemoReply::bytes(exportSheet(org),
                                "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    });

    r.add(
        "POST", "/api/products/import",
        [&org](DemoRequest &req) { return DemoReply::json(200, importProductSheet(org, req.body)); }, Admin);

    r.add("GET", "/api/groups",
          [&org](DemoRequest &) { return DemoReply::data(views::array(org.groups.rows())); });

    r.add("GET", "/api/products/:id", [&org](DemoRequest &req) {
        const QJsonObject p = org.products.require(req.param("id"), kNoProduct);
        QJsonObject v = views::product(org, p);
        QJsonArray stocks;
        // Every fifth product has a few units of the central warehouse held
        // for orders awaiting pickup, so the sheet shows reservations too.
        const bool holds = p.value(QStringLiteral("productNumber")).toInt() % 5 == 0;
        for (const QJsonObject &w : org.warehouses.rows()) {
            const QString wh = str(w, "id");
            const double quantity = org.stock(wh, str(p, "id"));
            // At most three units are held: a stock of 10 gives 3 and a stock of 2 gives 2. The
            // max below turns a negative stock into 0 reserved.
            const double reserved = holds && wh == views::mainWarehouse(org) ? std::min(quantity, 3.0) : 0.0;
            stocks.append(QJsonObject{{QStringLiteral("warehouse"), views::ref(org.warehouses, wh)},
                                      {QStringLiteral("quantity"), quantity},
                                      {QStringLiteral("reserved"), std::max(0.0, reserved)}});
        }
        v.insert(QStringLiteral("stocks"), stocks);
        return DemoReply::data(v);
    });

    r.add("GET", "/api/products/:id/cost", [&org](DemoRequest &req) {
        const QJsonObject p = org.products.require(req.param("id"), kNoProduct);
        // The purchase price is multiplied by the rate of its own currency, which counts as UZS
        // when none is set, and then divided by the rate of the requested one. A price of 10 at a
        // rate of 12000 costs 120000, and asked for in that same currency it is 10 again.
        double cost =
            p.value(QStringLiteral("buyPrice")).toDouble() *
            views::rateOf(org, p.value(QStringLiteral("buyCurrencyCode")).toString(QStringLiteral("UZS")));
        if (req.hasQuery(QStringLiteral("currency")))
            cost /= views::rateOf(org, req.queryValue(QStringLiteral("currency")));
        return DemoReply::json(200, {{QStringLiteral("cost"), cost}});
    });

    r.add("GET", "/api/products/:id/movements", [&org](DemoRequest &req) {
        org.products.require(req.param("id"), kNoProduct);
        return DemoReply::data(movements(org, req.param("id")));
    });

    r.add(
        "POST", "/api/products",
        [&org](DemoRequest &req) {
            const Fields f = req.fields();
            QJsonObject p{
                {QStringLiteral("id"), org.newId(QStringLiteral("prd"))},
                {QStringLiteral("name"), f.text(QStringLiteral("name")).trimmed()},
                {QStringLiteral("type"), QStringLiteral("PRODUCT")},
                {QStringLiteral("productNumber"), org.products.nextNumber(QStringLiteral("productNumber"))}};
            // The value is discarded; reading it as a required number makes the sale price
            // compulsory here, which applyProductFields, shared with the update, leaves optional.
            f.number(QStringLiteral("salePrice"));
            applyProductFields(org, f, p);
            const QString barcode = f.optText(QStringLiteral("barcode")).value_or(QString()).trimmed();
            // A typed barcode takes precedence over autoBarcode. With neither, the product is
            // stored without a barcode.
            if (!barcode.isEmpty())
                p.insert(QStringLiteral("barcode"), barcode);
            else if (f.optFlag(QStringLiteral("autoBarcode")).value_or(false))
                p.insert(QStringLiteral("barcode"), freeBarcode(org));
            checkBarcodes(org, p);
            // Checked before the put, so that a negative opening quantity leaves no product
            // behind.
            const double initial = f.optNumber(QStringLiteral("initialQuantity")).value_or(0);
            if (initial < 0)
                refuse(400, QStringLiteral("Boshlang'ich miqdor manfiy bo'lishi mumkin emas"));
            p.insert(QStringLiteral("createdAt"), org.nowIso());
            org.products.put(p);
            // The opening stock goes to the main warehouse under the product's id. It is added
            // before the reply is built, so the view is made from the new stock.
            if (initial > 0)
                org.addStock(views::mainWarehouse(org), str(p, "id"), initial);
            return DemoReply::data(views::product(org, p), 201);
        },
        Admin);

    r.add(
        "PUT", "/api/products/:id",
        [&org](DemoRequest &req) {
            QJsonObject p = liveProduct(org, req.param("id"));
            const Fields f = req.fields();
            p.insert(QStringLiteral("name"), f.text(QStringLiteral("name")).trimmed());
            applyProductFields(org, f, p);
            // An absent barcode keeps the old one, while null or blank text removes it.
            if (f.object().contains(QStringLiteral("barcode"))) {
                const QString code = f.optText(QStringLiteral("barcode")).value_or(QString()).trimmed();
                if (code.isEmpty())
                    p.remove(QStringLiteral("barcode"));
                else
                    p.insert(QStringLiteral("barcode"), code);
            }
            checkBarcodes(org, p);
            org.products.put(p);
            return DemoReply::data(views::product(org, p));
        },
        Admin);

    r.add(
        "POST", "/api/products/:id/duplicate",
        [&org](DemoRequest &req) {
            QJsonObject p = liveProduct(org, req.param("id"));
            // The copy keeps group, prices and other fields but gets its own id, so the put adds a
            // product instead of replacing the source. Stock is held by product id and is
            // therefore not copied.
            p.insert(QStringLiteral("id"), org.newId(QStringLiteral("prd")));
            p.insert(QStringLiteral("name"), str(p, "name") + QStringLiteral(" (nusxa)"));
            p.insert(QStringLiteral("productNumber"),
                     org.products.nextNumber(QStringLiteral("productNumber")));
            // Barcodes must stay unique among live products, so the copy gets a new one and drops
            // the extra ones, which would clash with the source.
            p.insert(QStringLiteral("barcode"), freeBarcode(org));
            p.remove(QStringLiteral("extraBarcodes"));
            p.insert(QStringLiteral("createdAt"), org.nowIso());
            org.products.put(p);
            return DemoReply::data(views::product(org, p), 201);
        },
        Admin);

    r.add(
        "DELETE", "/api/products/:id",
        [&org](DemoRequest &req) {
            // Archived rather than erased, so sales and documents keep their lines.
            QJsonObject p = liveProduct(org, req.param("id"));
            // From here on liveProduct no longer finds it, so deleting it a second time answers
            // 404.
            p.insert(QStringLiteral("archived"), true);
            org.products.put(p);
            return DemoReply::data(QJsonObject{{QStringLiteral("id"), str(p, "id")}});
        },
        Admin);

    r.add(
        "PATCH", "/api/products/bulk",
        [&org](DemoRequest &req) {
            const Fields f = req.fields();
            const QJsonArray ids = f.list(QStringLiteral("ids"));
            if (ids.isEmpty())
                refuse(400, QStringLiteral("Mahsulot tanlanmagan"));
            // Products are loaded and checked before the first one is changed, so a single unknown
            // or archived id refuses the whole batch.
            QList<QJsonObject> rows;
            for (const QJsonValue &id : ids) {
                if (!id.isString())
                    refuse(400, QStringLiteral("\"ids\" noto'g'ri"));
                rows.append(liveProduct(org, id.toString()));
            }
            // A groupId that is present but without a value means "take out of the group"; an
            // absent one means "leave as it is".
            const bool clearGroup =
                f.object().contains(QStringLiteral("groupId")) && !f.has(QStringLiteral("groupId"));
            const auto group = f.optText(QStringLiteral("groupId"));
            if (group && !org.groups.contains(*group))
                refuse(400, QStringLiteral("Guruh topilmadi"));
            const auto price = f.optNumber(QStringLiteral("salePrice"));
            const auto minStock = f.optNumber(QStringLiteral("minStock"));
            if ((price && *price < 0) || (minStock && *minStock < 0))
                refuse(400, QStringLiteral("Qiymat manfiy bo'lishi mumkin emas"));
            const auto archived = f.optFlag(QStringLiteral("archived"));
            // The loop changes the copies in rows, and the put at its end stores each of them.
            // Fields that were not sent are left alone.
            for (QJsonObject &p : rows) {
                if (clearGroup)
                    p.remove(QStringLiteral("groupId"));
                if (group)
                    p.insert(QStringLiteral("groupId"), *group);
                if (price) {
                    p.insert(QStringLiteral("salePrice"), *price);
                    p.insert(QStringLiteral("retailPrice"), *price);
                }
                if (minStock)
                    p.insert(QStringLiteral("minStock"), *minStock);
                if (archived)
                    p.insert(QStringLiteral("archived"), *archived);
                org.products.put(p);
            }
            return DemoReply::data(QJsonObject{{QStringLiteral("updated"), rows.size()}});
        },
        Admin);

    r.add("GET", "/api/retail-points", [&org](DemoRequest &) {
        return DemoReply::data(views::array(
            org.retailPoints.rows(), [&org](const QJsonObject &rp) { return views::retailPoint(org, rp); }));
    });

    r.add("GET", "/api/retail-pos/products", [&org](DemoRequest &req) {
        if (!req.hasQuery(QStringLiteral("pointId")))
            refuse(400, QStringLiteral("\"pointId\" kiritilmagan"));
        const QJsonObject rp = org.retailPoints.require(req.queryValue(QStringLiteral("pointId")),
                                                        QStringLiteral("Savdo nuqtasi topilmadi"));
        // The client names a retail point, and the warehouse that its products are shown for
        // follows from it.
        const QString wh = str(rp, "warehouseId");
        QJsonArray data;
        for (const QJsonObject &p : liveProducts(org))
            data.append(views::posProduct(org, p, wh));
        return DemoReply::data(data);
    });

    r.add("GET", "/api/retail-pos/stock", [&org](DemoRequest &req) {
        const QString wh = req.queryValue(QStringLiteral("warehouseId"));
        if (wh.isEmpty())
            refuse(400, QStringLiteral("\"warehouseId\" kiritilmagan"));
        org.warehouses.require(wh, QStringLiteral("Ombor topilmadi"));
        QJsonObject data;
        // The ids come separated by commas, and empty parts are dropped, so "a,,b" asks for a and
        // b. An unknown id is left out of the reply instead of failing the request, and an empty
        // list gives an empty object.
        for (const QString &id : req.queryValue(QStringLiteral("productIds")).split(u',', Qt::SkipEmptyParts))
            if (org.products.contains(id))
                data.insert(id, org.stock(wh, id));
        return DemoReply::data(data);
    });
}

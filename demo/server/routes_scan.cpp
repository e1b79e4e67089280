/*
 * Registers the POST route that answers a receiving scan with a ready draft. The handler checks
 * that the request carries decodable images, then drops their bytes and builds the reply from the
 * organisation's current supplier, products, warehouse and clock. The draft is returned without
 * being stored, so calling the route repeatedly changes nothing in the tables.
 */
#include "routes.h"
#include "views.h"

#include <QDateTime>

namespace {
using views::str;

// The demo reads no picture: it has no AI key. Whatever the pages show, it
// answers one sample invoice from its own supplier and products, with two
// lines it cannot match, so every step of the page can be tried.
QJsonObject sampleDraft(const Organisation &org)
{
    const QJsonObject supplier = org.counterparties.get(QStringLiteral("cp-s1"));
    QJsonArray items;
    double total = 0;
    // Captures items and total by reference, so each line must be added before the two are copied
    // into the reply at the end. The item comes by value and is completed here.
    const auto line = [&items, &total](QJsonObject item, double quantity, double price) {
        item.insert(QStringLiteral("quantity"), quantity);
        item.insert(QStringLiteral("price"), price);
        item.insert(QStringLiteral("unit"), QStringLiteral("dona"));
        items.append(item);
        total += quantity * price;
    };
    const QList<std::pair<const char *, const char *>> matched{{"prd-000001", "NESTEA CHOY 1L"},
                                                               {"prd-000004", "SPRITE 1 LITR"},
                                                               {"prd-000005", "BON AQUA 0,5"},
                                                               {"prd-000002", "Hydrolife 0.5 suv"}};
    // Counts the products found, not the list position, so quantities run 12, 24, 36, 48 without
    // gaps. If the second product is missing, the third one gets 24.
    int n = 0;
    for (const auto &[id, printed] : matched) {
        const QJsonObject p = org.products.get(QLatin1String(id));
        if (p.isEmpty())
            continue;
        QJsonObject item{{QStringLiteral("matchedProductId"), str(p, "id")},
                         {QStringLiteral("matchedName"), str(p, "name")},
                         {QStringLiteral("rawName"), QLatin1String(printed)}};
        const double price = p.value(QStringLiteral("buyPrice")).toDouble();
        // A product without a positive buyPrice is priced at 5000, so no matched line costs zero.
        line(item, 12 * (++n), price > 0 ? price : 5000);
    }
    // These two lines carry no matchedProductId or matchedName, which is what marks them as
    // unmatched. They add 24 * 6800 + 6 * 9400 = 219600 to the total.
    line({{QStringLiteral("rawName"), QStringLiteral("Fuse Tea shaftoli 0.5 l")}}, 24, 6800);
    line({{QStringLiteral("rawName"), QStringLiteral("Schweppes Tonic 0.9 l")}}, 6, 9400);

    // The offset is added to UTC before the date is cut off, so the draft bears the local day.
    // With five hours, 20:30 UTC already falls on the next day.
    const QDateTime tashkent = org.now().toUTC().addSecs(Organisation::kTashkentSecs);
    return {{QStringLiteral("supplier"),
             QJsonObject{{QStringLiteral("id"), str(supplier, "id")},
                         {QStringLiteral("name"), str(supplier, "name")},
                         {QStringLiteral("balance"), supplier.value(QStringLiteral("balance")).toDouble()},
                         {QStringLiteral("rawName"), QStringLiteral("\"COCA-COLA ICHIMLIKLARI\" MCHJ")}}},
            {QStringLiteral("warehouse"), QJsonObject{{QStringLiteral("id"), views::mainWarehouse(org)}}},
            {QStringLiteral("currency"), QJsonObject{{QStringLiteral("code"), QStringLiteral("UZS")},
                                                     {QStringLiteral("label"), QStringLiteral("so'm")}}},
            {QStringLiteral("date"), tashkent.date().toString(Qt::ISODate)},
            {QStringLiteral("invoiceNumber"), QStringLiteral("NK-0412")},
            {QStringLiteral("items"), items},
            {QStringLiteral("grandTotal"), total},
            {QStringLiteral("notes"), QStringLiteral("Demo namuna: AI kaliti yo'q, rasm o'qilmadi")}};
}
} // namespace

void addScanRoutes(RouteContext c)
{
    Organisation &org = c.org;
    c.router.add("POST", "/api/assistant/scan-receiving", [&org](DemoRequest &req) {
        const Fields f = req.fields();
        const QJsonArray images = f.list(QStringLiteral("images"));
        if (images.isEmpty())
            refuse(400, QStringLiteral("Rasm yo'q"));
        for (qsizetype i = 0; i < images.size(); ++i) {
            const QJsonObject image = f.objectAt(images, i, QStringLiteral("images"));
            const QByteArray data = image.value(QStringLiteral("data")).toString().toLatin1();
            const auto decoded =
                QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
            // An empty string decodes without error, so it needs its own test. Decoding stops at
            // the first illegal character, so a "data:image/png;base64," prefix is refused too.
            if (data.isEmpty() || !decoded)
                refuse(400, QStringLiteral("Rasm ma'lumoti noto'g'ri"));
        }
        return DemoReply::data(sampleDraft(org));
    });
}

#include "backoffice/records/listed_product.h"

#include "core/format.h"

namespace {
// Texts of the list: a number found where a text belongs is shown as its digits.
QString textOf(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return fmt::qty(v.toDouble());
    return {};
}

double numberOf(const QJsonValue &v)
{
    return v.isDouble() ? v.toDouble() : 0.0;
}
} // namespace

// One pass over the object's keys: far cheaper than a look-up per key.
std::optional<ListedProduct> ListedProduct::fromJson(const QJsonObject &o)
{
    ListedProduct p;
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QString key = it.key();
        const QJsonValue v = it.value();
        switch (key.size()) {
        case 2:
            if (key == u"id")
                p.id = textOf(v);
            break;
        case 4:
            if (key == u"name")
                p.name = textOf(v);
            else if (key == u"unit")
                p.unit = textOf(v);
            break;
        case 7:
            if (key == u"article")
                p.article = textOf(v);
            else if (key == u"barcode")
                p.barcode = textOf(v);
            else if (key == u"groupId")
                p.groupId = textOf(v);
            break;
        case 8:
            if (key == u"imageUrl")
                p.imageUrl = textOf(v);
            else if (key == u"minStock")
                p.minStock = numberOf(v);
            else if (key == u"buyPrice")
                p.buyPrice = numberOf(v);
            break;
        case 9:
            if (key == u"salePrice")
                p.salePrice = numberOf(v);
            else if (key == u"available")
                p.available = numberOf(v);
            break;
        case 10:
            if (key == u"totalStock")
                p.totalStock = numberOf(v);
            break;
        case 12:
            if (key == u"supplierName")
                p.supplierName = textOf(v);
            break;
        case 13:
            if (key == u"productNumber" && v.isDouble())
                p.productNumber = v.toDouble();
            break;
        case 15:
            if (key == u"buyCurrencyCode")
                p.buyCurrencyCode = textOf(v);
            break;
        case 16:
            if (key == u"saleCurrencyCode")
                p.saleCurrencyCode = textOf(v);
            break;
        default:
            break;
        }
    }
    return p;
}

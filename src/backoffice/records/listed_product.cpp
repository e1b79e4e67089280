#include "backoffice/records/listed_product.h"

#include "core/format.h"

#include <QSet>

namespace {
// Texts of the list: a number found where a text belongs is shown as its digits.
QString listedText(QJsonValueConstRef v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return fmt::qty(v.toDouble());
    return {};
}

// A reply holds tens of thousands of these: each field is looked up by a
// Latin-1 key (the keys are kept sorted, so no key text is made) and read
// in place, without a QJsonValue of its own.
class ListedFields
{
public:
    explicit ListedFields(const QJsonObject &o)
        : m_o(o)
    {
    }
    QString text(QLatin1StringView key) const
    {
        const auto it = m_o.constFind(key);
        return it == m_o.constEnd() ? QString() : listedText(*it);
    }
    double number(QLatin1StringView key) const
    {
        const auto it = m_o.constFind(key);
        return it != m_o.constEnd() && (*it).isDouble() ? (*it).toDouble() : 0.0;
    }
    std::optional<double> optionalNumber(QLatin1StringView key) const
    {
        const auto it = m_o.constFind(key);
        if (it == m_o.constEnd() || !(*it).isDouble())
            return std::nullopt;
        return (*it).toDouble();
    }

private:
    const QJsonObject &m_o;
};

// Texts most products share (units, currencies, groups, suppliers) are held
// once: each product keeps a reference instead of a copy of its own.
class SharedTexts
{
public:
    QString operator()(QString text)
    {
        if (text.isEmpty())
            return text;
        const auto it = m_pool.constFind(text);
        if (it != m_pool.constEnd())
            return *it;
        if (m_pool.size() < kMaxShared)
            m_pool.insert(text);
        return text;
    }

private:
    // Beyond this many different values a field is not one products share.
    static constexpr qsizetype kMaxShared = 4096;
    QSet<QString> m_pool;
};

ListedProduct readListed(const QJsonObject &o, SharedTexts *shared)
{
    const ListedFields f(o);
    const auto common = [shared](QString text) { return shared ? (*shared)(std::move(text)) : text; };
    ListedProduct p;
    p.id = f.text(QLatin1StringView("id"));
    p.name = f.text(QLatin1StringView("name"));
    p.article = f.text(QLatin1StringView("article"));
    p.barcode = f.text(QLatin1StringView("barcode"));
    p.unit = common(f.text(QLatin1StringView("unit")));
    p.imageUrl = f.text(QLatin1StringView("imageUrl"));
    p.saleCurrencyCode = common(f.text(QLatin1StringView("saleCurrencyCode")));
    p.buyCurrencyCode = common(f.text(QLatin1StringView("buyCurrencyCode")));
    p.supplierName = common(f.text(QLatin1StringView("supplierName")));
    p.groupId = common(f.text(QLatin1StringView("groupId")));
    p.productNumber = f.optionalNumber(QLatin1StringView("productNumber"));
    p.salePrice = f.number(QLatin1StringView("salePrice"));
    p.available = f.number(QLatin1StringView("available"));
    p.minStock = f.number(QLatin1StringView("minStock"));
    p.totalStock = f.number(QLatin1StringView("totalStock"));
    p.buyPrice = f.number(QLatin1StringView("buyPrice"));
    return p;
}
} // namespace

std::optional<ListedProduct> ListedProduct::fromJson(const QJsonObject &o)
{
    return readListed(o, nullptr);
}

template <> std::optional<QList<ListedProduct>> readRecordsOpt<ListedProduct>(const QJsonArray &list)
{
    SharedTexts shared;
    QList<ListedProduct> out;
    out.reserve(list.size());
    for (const QJsonValue &v : list) {
        if (!v.isObject())
            return std::nullopt;
        out.append(readListed(v.toObject(), &shared));
    }
    return out;
}

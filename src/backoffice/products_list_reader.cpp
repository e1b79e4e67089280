#include "backoffice/products_list_reader.h"

#include "backoffice/catalog_reader.h"
#include "backoffice/fast_json.h"
#include "backoffice/reply.h"
#include "core/format.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <string>
#include <unordered_map>

namespace {

namespace sj = simdjson::ondemand;

// The document parser's nesting limit, which the grammar check holds to.
constexpr size_t kDepth = 1024 + 8;

enum class Read { Ok, Refused, Declined };

// Texts most products share (units, currencies, groups, suppliers), held once
// per list and found by their bytes, so no text is made to look one up.
class SharedUtf8
{
public:
    QString operator()(std::string_view utf8)
    {
        if (utf8.empty())
            return {};
        const auto it = m_pool.find(utf8);
        if (it != m_pool.end())
            return it->second;
        QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        if (m_pool.size() < kMaxShared)
            m_pool.emplace(std::string(utf8), text);
        return text;
    }

private:
    static constexpr size_t kMaxShared = 4096;
    struct Hash
    {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_pool;
};

// A value where a text belongs: a number as its digits, other kinds empty.
bool textField(sj::value v, QString &out, SharedUtf8 *shared)
{
    sj::json_type type{};
    if (v.type().get(type))
        return false;
    out = QString();
    if (type == sj::json_type::string) {
        std::string_view text;
        if (!fastjson::textOf(v, text))
            return false;
        out = shared ? (*shared)(text) : QString::fromUtf8(text.data(), qsizetype(text.size()));
    } else if (type == sj::json_type::number) {
        double n = 0;
        if (!readNumber(fastjson::trimmedToken(v), n))
            return false;
        out = fmt::qty(n);
    }
    return true;
}

// A value where a number belongs: none unless it is one.
bool numberField(sj::value v, std::optional<double> &out)
{
    sj::json_type type{};
    if (v.type().get(type))
        return false;
    out.reset();
    if (type == sj::json_type::number) {
        double n = 0;
        if (!readNumber(fastjson::trimmedToken(v), n))
            return false;
        out = n;
    }
    return true;
}

bool numberField(sj::value v, double &out)
{
    std::optional<double> n;
    if (!numberField(v, n))
        return false;
    out = n.value_or(0);
    return true;
}

// A later value of a key replaces the earlier one, as in the document.
bool readProduct(sj::object object, ListedProduct &p, SharedUtf8 &shared)
{
    for (auto field : object) {
        sj::field f;
        std::string_view key;
        if (std::move(field).get(f) || !fastjson::keyOf(f, key))
            return false;
        sj::value v = f.value();
        bool ok = true;
        if (key == "id")
            ok = textField(v, p.id, nullptr);
        else if (key == "name")
            ok = textField(v, p.name, nullptr);
        else if (key == "article")
            ok = textField(v, p.article, nullptr);
        else if (key == "barcode")
            ok = textField(v, p.barcode, nullptr);
        else if (key == "unit")
            ok = textField(v, p.unit, &shared);
        else if (key == "imageUrl")
            ok = textField(v, p.imageUrl, nullptr);
        else if (key == "saleCurrencyCode")
            ok = textField(v, p.saleCurrencyCode, &shared);
        else if (key == "buyCurrencyCode")
            ok = textField(v, p.buyCurrencyCode, &shared);
        else if (key == "supplierName")
            ok = textField(v, p.supplierName, &shared);
        else if (key == "groupId")
            ok = textField(v, p.groupId, &shared);
        else if (key == "productNumber")
            ok = numberField(v, p.productNumber);
        else if (key == "salePrice")
            ok = numberField(v, p.salePrice);
        else if (key == "available")
            ok = numberField(v, p.available);
        else if (key == "minStock")
            ok = numberField(v, p.minStock);
        else if (key == "totalStock")
            ok = numberField(v, p.totalStock);
        else if (key == "buyPrice")
            ok = numberField(v, p.buyPrice);
        if (!ok)
            return false;
    }
    return true;
}

// An element of another kind refuses the list, unless a later "data" comes:
// that rare reply is left to the document.
Read readList(sj::value data, QList<ListedProduct> &out, SharedUtf8 &shared)
{
    out.clear();
    sj::array list;
    if (data.get_array().get(list))
        return Read::Declined;
    for (auto element : list) {
        sj::value v;
        sj::json_type type{};
        if (std::move(element).get(v) || v.type().get(type))
            return Read::Declined;
        if (type != sj::json_type::object)
            return Read::Declined;
        sj::object object;
        if (v.get_object().get(object))
            return Read::Declined;
        ListedProduct p;
        if (!readProduct(object, p, shared))
            return Read::Declined;
        out.append(std::move(p));
    }
    return Read::Ok;
}

bool readStockValue(sj::value stats, double &out)
{
    sj::json_type type{};
    if (stats.type().get(type))
        return false;
    out = 0;
    if (type != sj::json_type::object)
        return true;
    sj::object object;
    if (stats.get_object().get(object))
        return false;
    for (auto field : object) {
        sj::field f;
        std::string_view key;
        if (std::move(field).get(f) || !fastjson::keyOf(f, key))
            return false;
        if (key != "stockValue")
            continue;
        std::optional<double> n;
        if (!numberField(f.value(), n))
            return false;
        out = n && std::isfinite(*n) ? *n : 0;
    }
    return true;
}

Read readFast(QByteArray &body, ProductsList &out)
{
    if (!catalogueWellFormed(body))
        return Read::Declined;
    padForReading(body);
    const simdjson::padded_string_view input(body.constData(), size_t(body.size()),
                                             size_t(body.size()) + simdjson::SIMDJSON_PADDING);
    // One per read: its buffers are several times the body, and go back to
    // the system as soon as the list is read.
    sj::parser parser;
    if (parser.allocate(input.length(), kDepth))
        return Read::Declined;
    sj::document doc;
    sj::json_type type{};
    if (parser.iterate(input).get(doc) || doc.type().get(type))
        return Read::Declined;
    if (type != sj::json_type::object)
        return Read::Refused;
    sj::object top;
    if (doc.get_object().get(top))
        return Read::Declined;
    SharedUtf8 shared;
    // The last "data" decides; null or absent is no list at all.
    Read data = Read::Refused;
    for (auto field : top) {
        sj::field f;
        std::string_view key;
        if (std::move(field).get(f) || !fastjson::keyOf(f, key))
            return Read::Declined;
        if (key == "stats") {
            if (!readStockValue(f.value(), out.stockValue))
                return Read::Declined;
            continue;
        }
        if (key != "data")
            continue;
        sj::value v = f.value();
        sj::json_type dataType{};
        if (v.type().get(dataType))
            return Read::Declined;
        if (dataType == sj::json_type::array) {
            data = readList(v, out.products, shared);
            if (data == Read::Declined)
                return data;
        } else {
            out.products.clear();
            data = Read::Refused;
        }
    }
    return data;
}

} // namespace

ProductsList readProductsList(QByteArray body)
{
    ProductsList out;
    switch (readFast(body, out)) {
    case Read::Ok:
        return out;
    case Read::Refused:
        return ProductsList();
    case Read::Declined:
        break;
    }
    out = ProductsList();
    return readProductsListDocument(body);
}

ProductsList readProductsListDocument(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return ProductsList();
    const QJsonObject top = doc.object();
    const QJsonValue data = top.value(QStringLiteral("data"));
    if (data.isUndefined() || data.isNull())
        return ProductsList();
    const std::optional<QJsonArray> products = payloadList(top, QStringLiteral("data"));
    if (!products)
        return ProductsList();
    return ProductsList{
        readRecords<ListedProduct>(*products),
        json::number(top.value(QStringLiteral("stats")).toObject(), QStringLiteral("stockValue"))};
}

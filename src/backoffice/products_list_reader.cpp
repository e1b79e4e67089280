#include "backoffice/products_list_reader.h"

#include "backoffice/catalog_reader.h"
#include "backoffice/fast_json.h"
#include "backoffice/reply.h"
#include "backoffice/text_marks.h"
#include "core/format.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <cmath>
#include <string>

namespace {

namespace sj = simdjson::ondemand;

// The document parser's nesting limit, which the grammar check holds to.
constexpr size_t kDepth = 1024 + 8;

enum class Read { Ok, Refused, Declined };

// The product being read: views of its texts, in the body or the parser's
// buffer, and room for a number found where a text belongs.
struct Pending
{
    ListedProducts::Fields fields;
    std::array<std::string, ListedProducts::kFields> digits;
};

// The value's kind; a number the document parser takes and the fast one
// cannot type (".5") is a number too.
bool typeOf(sj::value &v, sj::json_type &type)
{
    if (!v.type().get(type))
        return true;
    double n = 0;
    type = sj::json_type::number;
    return readNumber(fastjson::trimmedToken(v), n);
}

// A value where a text belongs: a number as its digits, other kinds empty.
bool textField(sj::value v, std::string_view &out, std::string &digits)
{
    sj::json_type type{};
    if (!typeOf(v, type))
        return false;
    out = {};
    if (type == sj::json_type::string)
        return fastjson::textOf(v, out, digits, LoneSurrogate::Kept);
    if (type == sj::json_type::number) {
        double n = 0;
        if (!readNumber(fastjson::trimmedToken(v), n))
            return false;
        const QByteArray text = fmt::qty(n).toUtf8();
        digits.assign(text.constData(), size_t(text.size()));
        out = digits;
    }
    return true;
}

// A value where a number belongs: 0 unless it is one.
bool numberField(sj::value v, double &out, bool *found = nullptr)
{
    sj::json_type type{};
    if (!typeOf(v, type))
        return false;
    out = 0;
    if (found)
        *found = false;
    if (type == sj::json_type::number) {
        if (!readNumber(fastjson::trimmedToken(v), out))
            return false;
        if (found)
            *found = true;
    }
    return true;
}

// A later value of a key replaces the earlier one, as in the document.
bool readProduct(sj::object object, Pending &p)
{
    using L = ListedProducts;
    L::Fields &f = p.fields;
    const auto text = [&p](sj::value v, L::Text t) { return textField(v, p.fields.texts[t], p.digits[t]); };
    const auto shared = [&p](sj::value v, L::Shared s) {
        return textField(v, p.fields.shared[s], p.digits[size_t(L::kTexts) + size_t(s)]);
    };
    std::string ownKey;
    for (auto field : object) {
        sj::field fd;
        std::string_view key;
        if (std::move(field).get(fd) || !fastjson::keyOf(fd, key, ownKey))
            return false;
        sj::value v = fd.value();
        bool ok = true;
        if (key == "id")
            ok = text(v, L::Id);
        else if (key == "name")
            ok = text(v, L::Name);
        else if (key == "article")
            ok = text(v, L::Article);
        else if (key == "barcode")
            ok = text(v, L::Barcode);
        else if (key == "unit")
            ok = shared(v, L::Unit);
        else if (key == "imageUrl")
            ok = text(v, L::ImageUrl);
        else if (key == "saleCurrencyCode")
            ok = shared(v, L::SaleCurrency);
        else if (key == "buyCurrencyCode")
            ok = shared(v, L::BuyCurrency);
        else if (key == "supplierName")
            ok = shared(v, L::Supplier);
        else if (key == "groupId")
            ok = shared(v, L::GroupId);
        else if (key == "productNumber")
            ok = numberField(v, f.numbers.productNumber, &f.numbers.hasProductNumber);
        else if (key == "salePrice")
            ok = numberField(v, f.numbers.salePrice);
        else if (key == "available")
            ok = numberField(v, f.numbers.available);
        else if (key == "minStock")
            ok = numberField(v, f.numbers.minStock);
        else if (key == "totalStock")
            ok = numberField(v, f.numbers.totalStock);
        else if (key == "buyPrice")
            ok = numberField(v, f.numbers.buyPrice);
        if (!ok)
            return false;
    }
    return true;
}

// The products of a list, appended. An element of another kind refuses the
// list (a later "data" may still bring one).
Read readElements(sj::array list, ListedProducts &out, Pending &pending)
{
    for (auto element : list) {
        sj::value v;
        sj::json_type type{};
        if (std::move(element).get(v) || !typeOf(v, type))
            return Read::Declined;
        if (type != sj::json_type::object)
            return Read::Refused;
        sj::object object;
        if (v.get_object().get(object))
            return Read::Declined;
        pending.fields = {};
        if (!readProduct(object, pending) || !out.append(pending.fields))
            return Read::Declined;
    }
    return Read::Ok;
}

bool readStockValue(sj::value stats, double &out)
{
    sj::json_type type{};
    if (!typeOf(stats, type))
        return false;
    out = 0;
    if (type != sj::json_type::object)
        return true;
    sj::object object;
    if (stats.get_object().get(object))
        return false;
    std::string ownKey;
    for (auto field : object) {
        sj::field f;
        std::string_view key;
        if (std::move(field).get(f) || !fastjson::keyOf(f, key, ownKey))
            return false;
        if (key != "stockValue")
            continue;
        double n = 0;
        if (!numberField(f.value(), n))
            return false;
        out = std::isfinite(n) ? n : 0;
    }
    return true;
}

// Where the values of a well-formed body end, found without a parser: only
// texts, nesting and separators need telling apart.
class Skipper
{
public:
    explicit Skipper(const QByteArray &body)
        : m_s(body.constData())
        , m_n(size_t(body.size()))
    {
    }
    char at(size_t i) const { return i < m_n ? m_s[i] : '\0'; }
    std::string_view view(size_t from, size_t to) const { return std::string_view(m_s + from, to - from); }
    size_t blank(size_t i) const
    {
        while (i < m_n && fastjson::isBlank(m_s[i]))
            ++i;
        return i;
    }
    // From the opening quote to just past the closing one.
    size_t text(size_t i) const
    {
        for (size_t from = i + 1; from < m_n;) {
            const void *quote = std::memchr(m_s + from, '"', m_n - from);
            if (!quote)
                return m_n;
            const size_t q = size_t(static_cast<const char *>(quote) - m_s);
            size_t slashes = 0;
            while (m_s[q - 1 - slashes] == '\\')
                ++slashes;
            if (slashes % 2 == 0)
                return q + 1;
            from = q + 1;
        }
        return m_n;
    }
    size_t value(size_t i) const
    {
        const char c = at(i);
        if (c == '"')
            return text(i);
        if (c == '{' || c == '[') {
            int depth = 0;
            while (i < m_n) {
                const char d = m_s[i];
                if (d == '"') {
                    i = text(i);
                    continue;
                }
                if (d == '{' || d == '[')
                    ++depth;
                else if ((d == '}' || d == ']') && --depth == 0)
                    return i + 1;
                ++i;
            }
            return m_n;
        }
        while (i < m_n && !std::strchr(",:]} \t\n\r", m_s[i]))
            ++i;
        return i;
    }

private:
    const char *m_s;
    size_t m_n;
};

// Parts of the body read as JSON lists of their own, so the parser's index
// covers a part, not the whole reply: a catalogue's index is as large as the
// reply, and fresh memory of that size costs more than the reading itself.
class PartReader
{
public:
    // A part ends with the element that reaches this size.
    static constexpr size_t kPart = 512 * 1024;

    // The values from..to (elements of a list, or one value) as a list.
    bool iterate(std::string_view values, sj::array &list)
    {
        if (parse(values, list))
            return true;
        // A raw control character in a text, or a byte above 0x7f escaped,
        // which the document parser takes and the fast one refuses: read
        // written as a \u escape.
        escapeControls(values, m_escaped);
        return m_escaped.size() != values.size() && parse(m_escaped, list);
    }

private:
    bool parse(std::string_view values, sj::array &list)
    {
        m_buffer.clear();
        m_buffer.reserve(values.size() + 2 + simdjson::SIMDJSON_PADDING);
        m_buffer.push_back('[');
        m_buffer.append(values);
        m_buffer.push_back(']');
        if (m_buffer.size() > m_capacity) {
            // A small reply does not pay for a part's room; a large one takes it at once.
            m_capacity = values.size() < kPart ? m_buffer.size() : std::max(m_buffer.size(), 2 * kPart);
            if (m_parser.allocate(m_capacity, kDepth))
                return false;
        }
        const simdjson::padded_string_view input(m_buffer.data(), m_buffer.size(), m_buffer.capacity());
        return !m_parser.iterate(input).get(m_doc) && !m_doc.get_array().get(list);
    }

    sj::parser m_parser;
    sj::document m_doc;
    std::string m_buffer;
    std::string m_escaped;
    size_t m_capacity = 0;
};

Read readDataList(const Skipper &k, size_t i, ListedProducts &out, PartReader &parts, Pending &pending)
{
    out.clear();
    i = k.blank(i + 1);
    if (k.at(i) == ']')
        return Read::Ok;
    for (;;) {
        // Whole elements up to a part's size at a time.
        const size_t from = i;
        size_t end = i;
        char next = 0;
        do {
            end = k.value(i);
            i = k.blank(end);
            next = k.at(i);
            if (next == ',')
                i = k.blank(i + 1);
        } while (next == ',' && end - from < PartReader::kPart);
        sj::array list;
        if (!parts.iterate(k.view(from, end), list))
            return Read::Declined;
        const Read read = readElements(list, out, pending);
        if (read == Read::Refused)
            out.clear();
        if (read != Read::Ok || next != ',')
            return read != Read::Ok || next == ']' ? read : Read::Declined;
    }
}

Read readFast(const QByteArray &body, ProductsList &out)
{
    // The grammar refuses what the document parser refuses.
    if (!catalogueWellFormed(body))
        return Read::Refused;
    const Skipper k(body);
    size_t i = k.blank(fastjson::markLength(body.constData(), size_t(body.size())));
    if (k.at(i) != '{')
        return Read::Refused;
    PartReader parts;
    Pending pending;
    // The last "data" decides; null or absent is no list at all.
    Read data = Read::Refused;
    std::string ownKey;
    i = k.blank(i + 1);
    while (k.at(i) == '"') {
        const size_t keyEnd = k.text(i);
        std::string_view key = k.view(i + 1, keyEnd - 1);
        if (key.find('\\') != std::string_view::npos) {
            ownKey.clear();
            unescapeText(key, ownKey, LoneSurrogate::Kept);
            key = ownKey;
        }
        i = k.blank(k.blank(keyEnd) + 1);
        const size_t valueEnd = k.value(i);
        if (key == "data") {
            if (k.at(i) == '[') {
                data = readDataList(k, i, out.products, parts, pending);
                if (data == Read::Declined)
                    return data;
                // A list refused is no list, but a later "data" still decides.
            } else {
                out.products.clear();
                data = Read::Refused;
            }
        } else if (key == "stats") {
            sj::array list;
            sj::value stats;
            if (!parts.iterate(k.view(i, valueEnd), list) || list.at(0).get(stats) ||
                !readStockValue(stats, out.stockValue))
                return Read::Declined;
        }
        i = k.blank(valueEnd);
        if (k.at(i) != ',')
            break;
        i = k.blank(i + 1);
    }
    return data;
}

} // namespace

std::optional<ProductsList> readProductsListFast(const QByteArray &body)
{
    ProductsList out;
    switch (readFast(body, out)) {
    case Read::Ok:
        out.products.finish();
        return out;
    case Read::Refused:
        return ProductsList();
    case Read::Declined:
        break;
    }
    return std::nullopt;
}

ProductsList readProductsList(QByteArray body)
{
    if (std::optional<ProductsList> fast = readProductsListFast(body))
        return std::move(*fast);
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
    ProductsList out;
    out.stockValue =
        json::number(top.value(QStringLiteral("stats")).toObject(), QStringLiteral("stockValue"));
    // An element that is not an object refuses the whole list.
    for (const QJsonValue &v : *products) {
        std::optional<ListedProduct> p = v.isObject() ? ListedProduct::fromJson(v.toObject()) : std::nullopt;
        if (p)
            for (QString *text : {&p->id, &p->name, &p->article, &p->barcode, &p->unit, &p->imageUrl,
                                  &p->saleCurrencyCode, &p->buyCurrencyCode, &p->supplierName, &p->groupId})
                dropOpeningMarks(*text);
        if (!p || !out.products.append(*p)) {
            out.products.clear();
            break;
        }
    }
    out.products.finish();
    return out;
}

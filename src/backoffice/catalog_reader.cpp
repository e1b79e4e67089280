#include "backoffice/catalog_reader.h"

#include "backoffice/strict_json.h"

#include <algorithm>
#include <array>
#include <simdjson.h>
#include <utility>

namespace json = simdjson::ondemand;

namespace {

// A key as written when it holds no escape (the common case, no copy), else
// unescaped by the parser.
bool keyOf(json::field &field, std::string_view &key)
{
    const char *raw = field.key().raw();
    const char *end = raw;
    // The closing quote is there: the whole body passed the parser's first stage.
    while (*end != '"' && *end != '\\')
        ++end;
    if (*end == '"') {
        key = std::string_view(raw, size_t(end - raw));
        return true;
    }
    return !field.unescaped_key().get(key);
}

// The same for a string value, which then points into the body.
bool textOf(json::value &value, std::string_view &text)
{
    std::string_view token = value.raw_json_token();
    while (!token.empty() &&
           (token.back() == ' ' || token.back() == '\n' || token.back() == '\r' || token.back() == '\t'))
        token.remove_suffix(1);
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"' &&
        token.find('\\') == std::string_view::npos) {
        text = token.substr(1, token.size() - 2);
        return true;
    }
    return !value.get_string().get(text);
}

// Reads every value below, so that broken JSON anywhere in the body refuses
// it as the document parser does. Nesting is bounded by the parser's depth.
bool wellFormed(json::value value)
{
    json::json_type type{};
    if (value.type().get(type))
        return false;
    switch (type) {
    case json::json_type::array:
        for (auto element : value.get_array()) {
            json::value v;
            if (std::move(element).get(v) || !wellFormed(v))
                return false;
        }
        return true;
    case json::json_type::object:
        for (auto field : value.get_object()) {
            json::field f;
            std::string_view key;
            if (std::move(field).get(f) || !keyOf(f, key) || !wellFormed(f.value()))
                return false;
        }
        return true;
    case json::json_type::number: {
        double d = 0;
        return !value.get_double().get(d);
    }
    case json::json_type::string: {
        std::string_view s;
        return textOf(value, s);
    }
    case json::json_type::boolean: {
        bool b = false;
        return !value.get_bool().get(b);
    }
    case json::json_type::null: {
        bool null = false;
        return !value.is_null().get(null) && null;
    }
    }
    return false;
}

enum class Outcome { Read, Unreadable, Broken };

// The product keys, in the order of `Fields`.
constexpr std::array<std::string_view, 13> kKeys{
    "id",        "name",        "productNumber", "article",          "barcode", "unit",     "imageUrl",
    "salePrice", "retailPrice", "available",     "saleCurrencyCode", "groupId", "groupName"};
enum Key {
    Id,
    Name,
    ProductNumber,
    Article,
    Barcode,
    Unit,
    ImageUrl,
    SalePrice,
    RetailPrice,
    Available,
    Currency,
    GroupId,
    GroupName
};

struct Slot
{
    enum Kind { Absent, Text, Number, Other } kind = Absent; // null counts as absent
    std::string_view text;
    double number = 0;
};

class Fields
{
public:
    Outcome read(json::object object)
    {
        for (auto field : object) {
            json::field f;
            std::string_view key;
            if (std::move(field).get(f) || !keyOf(f, key))
                return Outcome::Broken;
            const auto at = std::find(kKeys.begin(), kKeys.end(), key);
            if (at == kKeys.end()) {
                if (!wellFormed(f.value()))
                    return Outcome::Broken;
                continue;
            }
            if (!take(f.value(), m_slots[size_t(at - kKeys.begin())]))
                return Outcome::Broken;
        }
        return Outcome::Read;
    }

    // The row, or none when a value has another kind than its column's.
    bool row(ProductText &p) const
    {
        bool ok = true;
        const auto required = [&](Key k) {
            ok = ok && m_slots[k].kind == Slot::Text;
            return m_slots[k].text;
        };
        const auto text = [&](Key k) -> std::optional<std::string_view> {
            if (m_slots[k].kind == Slot::Text)
                return m_slots[k].text;
            ok = ok && m_slots[k].kind == Slot::Absent;
            return std::nullopt;
        };
        const auto number = [&](Key k) -> std::optional<double> {
            if (m_slots[k].kind == Slot::Number)
                return m_slots[k].number;
            ok = ok && m_slots[k].kind == Slot::Absent;
            return std::nullopt;
        };
        p.id = required(Id);
        p.name = required(Name);
        if (const auto n = number(ProductNumber)) {
            p.productNumber = wholeNumber(*n);
            ok = ok && p.productNumber;
        }
        p.article = text(Article);
        p.barcode = text(Barcode);
        p.unit = text(Unit).value_or("dona");
        p.imageUrl = text(ImageUrl);
        p.salePrice = number(SalePrice).value_or(0);
        p.retailPrice = number(RetailPrice).value_or(0);
        p.available = number(Available).value_or(0);
        p.currency = text(Currency).value_or("UZS");
        p.groupId = text(GroupId);
        p.groupName = text(GroupName);
        return ok;
    }

private:
    // A later value of the same key replaces the earlier one.
    static bool take(json::value value, Slot &slot)
    {
        json::json_type type{};
        if (value.type().get(type))
            return false;
        slot = Slot{};
        switch (type) {
        case json::json_type::string:
            slot.kind = Slot::Text;
            return textOf(value, slot.text);
        case json::json_type::number:
            slot.kind = Slot::Number;
            return !value.get_double().get(slot.number);
        case json::json_type::null: {
            bool null = false;
            return !value.is_null().get(null) && null;
        }
        default:
            slot.kind = Slot::Other;
            return wellFormed(value);
        }
    }

    std::array<Slot, kKeys.size()> m_slots;
};

Outcome readList(json::value data, ProductWriter &writer)
{
    json::json_type type{};
    if (data.type().get(type))
        return Outcome::Broken;
    if (type != json::json_type::array)
        return wellFormed(data) ? Outcome::Unreadable : Outcome::Broken;
    Outcome outcome = Outcome::Read;
    for (auto element : data.get_array()) {
        json::value v;
        if (std::move(element).get(v))
            return Outcome::Broken;
        // After an unreadable element the rest is only checked for broken JSON.
        json::json_type elementType{};
        if (v.type().get(elementType))
            return Outcome::Broken;
        if (outcome != Outcome::Read || elementType != json::json_type::object) {
            if (!wellFormed(v))
                return Outcome::Broken;
            outcome = Outcome::Unreadable;
            continue;
        }
        json::object object;
        if (v.get_object().get(object))
            return Outcome::Broken;
        Fields fields;
        if (fields.read(object) == Outcome::Broken)
            return Outcome::Broken;
        ProductText row;
        if (!fields.row(row)) {
            outcome = Outcome::Unreadable;
            continue;
        }
        writer.add(row);
    }
    return outcome;
}

} // namespace

bool readCatalogue(const QByteArray &body, ProductWriter &writer)
{
    // Kept between reads: its buffers, sized to the largest body so far, are
    // ready for the next one instead of being mapped afresh.
    thread_local json::parser parser;
    json::document doc;
    const simdjson::padded_string_view input(body.constData(), size_t(body.size()), size_t(body.capacity()));
    if (parser.iterate(input).get(doc))
        return false;
    json::object top;
    if (doc.get_object().get(top))
        return false;
    bool readable = false; // the last "data" seen was a readable list
    bool seen = false;
    for (auto field : top) {
        json::field f;
        std::string_view key;
        if (std::move(field).get(f) || !keyOf(f, key))
            return false;
        if (key != "data") {
            if (!wellFormed(f.value()))
                return false;
            continue;
        }
        // A repeated "data" replaces the rows of the earlier one.
        if (std::exchange(seen, true))
            writer.clear();
        const Outcome outcome = readList(f.value(), writer);
        if (outcome == Outcome::Broken)
            return false;
        readable = outcome == Outcome::Read;
    }
    // Anything after the object is broken JSON.
    const char *rest = nullptr;
    return readable && doc.current_location().get(rest) == simdjson::OUT_OF_BOUNDS;
}

void padForReading(QByteArray &body)
{
    if (size_t(body.capacity() - body.size()) < simdjson::SIMDJSON_PADDING)
        body.reserve(body.size() + qsizetype(simdjson::SIMDJSON_PADDING));
}

#include "backoffice/catalog_reader.h"

#include "backoffice/catalog_rows.h"
#include "backoffice/fast_json.h"
#include "backoffice/strict_json.h"
#include "backoffice/text_marks.h"

#include <QLoggingCategory>
#include <algorithm>
#include <array>
#include <optional>
#include <simdjson.h>
#include <utility>
#include <vector>

namespace sj = simdjson::ondemand;

Q_LOGGING_CATEGORY(lcCatalogue, "dorvexa.catalogue")

namespace {

// QJsonDocument's limit, which the old reader refused past.
constexpr size_t kMaxDepth = 1024;

// The bytes after the body that belong to its allocation (reads only; the
// room at the front that capacity() also counts is not among them).
size_t roomAfter(const QByteArray &body)
{
    return size_t(const_cast<QByteArray &>(body).data_ptr().freeSpaceAtEnd());
}

using fastjson::keyOf;
using fastjson::textOf;
using fastjson::trimmedToken;

// Broken: the fast parser refused a body the grammar took.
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
    Outcome read(sj::object object)
    {
        for (auto field : object) {
            sj::field f;
            std::string_view key;
            if (std::move(field).get(f) || !keyOf(f, key))
                return Outcome::Broken;
            const auto at = std::find(kKeys.begin(), kKeys.end(), key);
            // Another key's value is skipped: the grammar has checked it.
            if (at != kKeys.end() && !take(f.value(), m_slots[size_t(at - kKeys.begin())]))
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
    static bool take(sj::value value, Slot &slot)
    {
        sj::json_type type{};
        if (value.type().get(type))
            return false;
        slot = Slot{};
        switch (type) {
        case sj::json_type::string:
            slot.kind = Slot::Text;
            return textOf(value, slot.text);
        case sj::json_type::number:
            // From the token: the parser's own reading loses long fractions.
            slot.kind = Slot::Number;
            return readNumber(trimmedToken(value), slot.number);
        case sj::json_type::null: {
            bool null = false;
            return !value.is_null().get(null) && null;
        }
        default:
            slot.kind = Slot::Other;
            return true;
        }
    }

    std::array<Slot, kKeys.size()> m_slots;
};

Outcome readProductList(sj::value data, ProductWriter &writer)
{
    sj::json_type type{};
    if (data.type().get(type))
        return Outcome::Broken;
    if (type != sj::json_type::array)
        return Outcome::Unreadable;
    Outcome outcome = Outcome::Read;
    for (auto element : data.get_array()) {
        sj::value v;
        sj::json_type elementType{};
        if (std::move(element).get(v) || v.type().get(elementType))
            return Outcome::Broken;
        // After an unreadable element the rest is skipped.
        if (outcome != Outcome::Read || elementType != sj::json_type::object) {
            outcome = Outcome::Unreadable;
            continue;
        }
        sj::object object;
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

// Its depth is above the grammar's, which the fast parser does not check itself.
Outcome readFast(sj::parser &parser, const simdjson::padded_string_view &input, ProductWriter &writer)
{
    if (parser.allocate(input.length(), kMaxDepth + 8))
        return Outcome::Broken;
    sj::document doc;
    sj::json_type type{};
    sj::object top;
    if (parser.iterate(input).get(doc) || doc.type().get(type))
        return Outcome::Broken;
    if (type != sj::json_type::object)
        return Outcome::Unreadable;
    if (doc.get_object().get(top))
        return Outcome::Broken;
    Outcome last = Outcome::Unreadable; // the last "data" seen decides
    bool seen = false;
    for (auto field : top) {
        sj::field f;
        std::string_view key;
        if (std::move(field).get(f) || !keyOf(f, key))
            return Outcome::Broken;
        if (key != "data")
            continue;
        // A repeated "data" replaces the rows of the earlier one.
        if (std::exchange(seen, true))
            writer.clear();
        last = readProductList(f.value(), writer);
        if (last == Outcome::Broken)
            return last;
    }
    return last;
}

// A text as the old reader stores it: through QString, whose lone
// surrogates become '?', without the marks that open it.
QByteArray storedText(QString text)
{
    dropOpeningMarks(text);
    return text.toUtf8();
}

// Rows as the old reader stores them. A run of rows is converted first and
// handed over after, so its texts outlive the rows until the writer's flush().
bool readSlow(const QByteArray &body, ProductWriter &writer)
{
    const auto rows = catalogRows(body, QString());
    if (!rows)
        return false;
    struct Texts
    {
        QByteArray id, name, unit, currency;
        std::array<std::optional<QByteArray>, 5> optional; // article, barcode, image, group id, group name
    };
    const auto view = [](const QByteArray &b) { return std::string_view(b.constData(), size_t(b.size())); };
    const auto optionalView = [&view](const std::optional<QByteArray> &b) {
        return b ? std::optional<std::string_view>(view(*b)) : std::nullopt;
    };
    const auto utf8 = [](const std::optional<QString> &v) {
        return v ? std::optional<QByteArray>(storedText(*v)) : std::nullopt;
    };
    constexpr qsizetype kRun = 1024;
    std::vector<Texts> texts;
    for (qsizetype start = 0; start < rows->size(); start += kRun) {
        const qsizetype end = std::min(start + kRun, rows->size());
        texts.clear();
        for (qsizetype i = start; i < end; ++i) {
            const ProductsCompanion &c = rows->at(i);
            texts.push_back({storedText(c.id.value()),
                             storedText(c.name.value()),
                             storedText(c.unit.value()),
                             storedText(c.currency.value()),
                             {utf8(c.article.value()), utf8(c.barcode.value()), utf8(c.imageUrl.value()),
                              utf8(c.groupId.value()), utf8(c.groupName.value())}});
        }
        for (qsizetype i = start; i < end; ++i) {
            const ProductsCompanion &c = rows->at(i);
            const Texts &t = texts[size_t(i - start)];
            ProductText p;
            p.id = view(t.id);
            p.name = view(t.name);
            p.productNumber = c.productNumber.value();
            p.article = optionalView(t.optional[0]);
            p.barcode = optionalView(t.optional[1]);
            p.unit = view(t.unit);
            p.imageUrl = optionalView(t.optional[2]);
            p.salePrice = c.salePrice.value();
            p.retailPrice = c.retailPrice.value();
            p.available = c.available.value();
            p.currency = view(t.currency);
            p.groupId = optionalView(t.optional[3]);
            p.groupName = optionalView(t.optional[4]);
            writer.add(p);
        }
        writer.flush();
    }
    return true;
}

} // namespace

bool readCatalogue(const QByteArray &body, ProductWriter &writer)
{
    // Nothing is handed over from a body that is not JSON all through.
    if (!catalogueWellFormed(body))
        return false;
    // Rows handed over point into the (padded) body and the parser's buffer:
    // both stay until the flush at the end. One parser per read: its buffers
    // are several times the body, and a catalogue is read seldom, so they go
    // back to the system once it is written.
    QByteArray copy;
    const QByteArray *padded = &body;
    if (roomAfter(body) < simdjson::SIMDJSON_PADDING) {
        copy = body;
        padForReading(copy);
        padded = &copy;
    }
    // The fast parser does not skip a byte-order mark itself.
    const size_t mark = fastjson::markLength(padded->constData(), size_t(padded->size()));
    const simdjson::padded_string_view input(padded->constData() + mark, size_t(padded->size()) - mark,
                                             size_t(padded->size()) - mark + roomAfter(*padded));
    sj::parser parser;
    bool readable = false;
    switch (readFast(parser, input, writer)) {
    case Outcome::Read:
        readable = true;
        break;
    case Outcome::Unreadable:
        break;
    case Outcome::Broken:
        // Well formed, but the fast parser is stricter about texts (a raw tab,
        // "\}", a lone surrogate): this reply is read the old way.
        qCInfo(lcCatalogue) << "Catalogue reply read with the document parser: the fast parser refused it";
        writer.clear();
        readable = readSlow(body, writer);
        break;
    }
    writer.flush();
    return readable;
}

void padForReading(QByteArray &body)
{
    if (roomAfter(body) >= simdjson::SIMDJSON_PADDING)
        return;
    body.reserve(body.size() + qsizetype(simdjson::SIMDJSON_PADDING));
    // Room at the front does not count; a fresh copy has none.
    if (roomAfter(body) < simdjson::SIMDJSON_PADDING) {
        QByteArray fresh;
        fresh.reserve(body.size() + qsizetype(simdjson::SIMDJSON_PADDING));
        fresh.append(body);
        body = std::move(fresh);
    }
}

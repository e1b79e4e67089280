#include "backoffice/catalog_reader.h"

#include "backoffice/catalog_rows.h"
#include "backoffice/fast_json.h"
#include "backoffice/strict_json.h"
#include "backoffice/text_marks.h"

#include <QLoggingCategory>
#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <string>
#include <simdjson.h>
#include <utility>
#include <vector>

namespace sj = simdjson::ondemand;

Q_LOGGING_CATEGORY(lcCatalogue, "dorvexa.catalogue")

namespace {

// QJsonDocument's limit, which the old reader refused past.
constexpr size_t kMaxDepth = 1024;
// How many elements the grammar checks before the fast parser reads them.
constexpr size_t kElementsAhead = 256;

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

// Texts unescaped by the reader itself, where the fast parser refuses their
// escapes; each element's are copied out (keepTexts) before the next.
struct OwnTexts
{
    std::array<std::string, kKeys.size()> texts;
    std::string key;
};

class Fields
{
public:
    explicit Fields(OwnTexts &own)
        : m_own(own)
    {
    }

    Outcome read(sj::object object)
    {
        for (auto field : object) {
            sj::field f;
            std::string_view key;
            if (std::move(field).get(f) || !keyOf(f, key, m_own.key))
                return Outcome::Broken;
            const auto at = std::find(kKeys.begin(), kKeys.end(), key);
            // Another key's value is skipped: the grammar has checked it.
            const size_t k = size_t(at - kKeys.begin());
            if (at != kKeys.end() && !take(f.value(), m_slots[k], m_own.texts[k]))
                return Outcome::Broken;
        }
        return Outcome::Read;
    }

    // Texts that do not lie in the body are copied to `store`.
    void keepTexts(const char *body, size_t size, std::deque<std::string> &store)
    {
        for (Slot &s : m_slots) {
            if (s.kind != Slot::Text || (s.text.data() >= body && s.text.data() < body + size))
                continue;
            s.text = store.emplace_back(s.text);
        }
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
    static bool take(sj::value value, Slot &slot, std::string &own)
    {
        sj::json_type type{};
        const bool typed = !value.type().get(type);
        slot = Slot{};
        // A number the document parser takes and the fast one cannot type (".5").
        if (!typed) {
            slot.kind = Slot::Number;
            return readNumber(trimmedToken(value), slot.number);
        }
        switch (type) {
        case sj::json_type::string:
            slot.kind = Slot::Text;
            // As stored through QString, where a lone surrogate becomes '?'.
            return textOf(value, slot.text, own, LoneSurrogate::Replaced);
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
    OwnTexts &m_own;
};

// The body as the fast parser reads it: each element of a "data" list is a
// document of its own, found by the grammar's outline, so the parser's
// buffers stay the size of one element (a whole catalogue's would be several
// times the body, faulted in page by page before the first row).
class ElementReader
{
public:
    // `readable`: the bytes that may be read from `body` on, its room after
    // it included.
    ElementReader(const char *body, size_t size, size_t readable)
        : m_body(body)
        , m_size(size)
        , m_readable(readable)
    {
    }

    // No more than the body: a small reply does not pay for a large buffer.
    bool start()
    {
        return !m_parser.allocate(std::clamp(m_size, kLeastCapacity, kFirstCapacity), kMaxDepth + 8);
    }

    // Reads on through what the outline holds beyond what was read: the keys
    // of new members and the new elements of "data" lists. Read or Broken.
    Outcome readOn(const JsonOutline &outline, ProductWriter &writer)
    {
        for (;;) {
            if (m_next > 0) {
                const JsonOutline::Member &m = outline.members[m_next - 1];
                for (; m_reading && m_element < m.first + m.count; ++m_element) {
                    const Outcome o = element(outline.element(m_element), writer);
                    if (o == Outcome::Broken)
                        return o;
                    // After an unreadable element the rest is skipped.
                    if (o == Outcome::Unreadable) {
                        m_last = o;
                        m_reading = false;
                    }
                }
            }
            if (m_next == outline.members.size())
                return Outcome::Read;
            const JsonOutline::Member &m = outline.members[m_next++];
            const bool data = isData(m.key);
            m_reading = false;
            if (!data)
                continue;
            // A repeated "data" replaces the rows of the earlier one.
            if (std::exchange(m_seen, true))
                writer.clear();
            m_reading = m_body[m.value] == '[';
            m_last = m_reading ? Outcome::Read : Outcome::Unreadable;
            m_element = m.first;
        }
    }

    // Once the whole body is read: the last "data" seen decides.
    Outcome outcome(const JsonOutline &outline) const { return outline.object ? m_last : Outcome::Unreadable; }

private:
    static constexpr size_t kLeastCapacity = 4 * 1024;
    static constexpr size_t kFirstCapacity = 64 * 1024;

    // Read where it lies when the parser may look past its end; the last
    // bytes of a body without room after it (a reply read in place) from a
    // padded copy, whose texts the row keeps copies of.
    simdjson::padded_string_view view(size_t begin, size_t end)
    {
        if (m_readable - end >= simdjson::SIMDJSON_PADDING)
            return simdjson::padded_string_view(m_body + begin, end - begin, m_readable - begin);
        m_tail.assign(m_body + begin, end - begin);
        m_tail.append(simdjson::SIMDJSON_PADDING, ' ');
        return simdjson::padded_string_view(m_tail.data(), end - begin, m_tail.size());
    }

    // A key, unescaped as the document parser unescapes it.
    bool isData(const JsonOutline::Span &key) const
    {
        const std::string_view raw(m_body + key.begin, key.end - key.begin);
        if (raw.find('\\') == std::string_view::npos)
            return raw == "data";
        std::string unescaped;
        unescapeText(raw, unescaped, LoneSurrogate::Kept);
        return unescaped == "data";
    }

    Outcome element(const JsonOutline::Span &at, ProductWriter &writer)
    {
        if (m_body[at.begin] != '{')
            return Outcome::Unreadable;
        sj::document doc;
        sj::object object;
        if (m_parser.iterate(view(at.begin, at.end)).get(doc) || doc.get_object().get(object)) {
            // A raw control character in a text, or a byte above 0x7f escaped,
            // which the document parser takes and the fast one refuses: read
            // written as a \u escape.
            escapeControls(std::string_view(m_body + at.begin, at.end - at.begin), m_escaped);
            const size_t size = m_escaped.size();
            m_escaped.reserve(size + simdjson::SIMDJSON_PADDING);
            const simdjson::padded_string_view escaped(m_escaped.data(), size, m_escaped.capacity());
            if (size == at.end - at.begin || m_parser.iterate(escaped).get(doc) ||
                doc.get_object().get(object))
                return Outcome::Broken;
        }
        Fields fields(m_own);
        if (fields.read(object) == Outcome::Broken)
            return Outcome::Broken;
        // Unescaped texts lie in the parser's buffer, which the next element reuses.
        fields.keepTexts(m_body, m_size, m_unescaped);
        ProductText row;
        if (!fields.row(row))
            return Outcome::Unreadable;
        writer.add(row);
        return Outcome::Read;
    }

    const char *m_body;
    size_t m_size;
    size_t m_readable;
    sj::parser m_parser;
    std::string m_tail;
    std::deque<std::string> m_unescaped; // until the writer's flush
    std::string m_escaped;               // an element with its control characters escaped
    OwnTexts m_own;                      // texts the reader unescapes itself
    size_t m_next = 0;                   // the member whose key is read next
    size_t m_element = 0;                // the next element of the member before it
    bool m_reading = false;              // that member is a "data" list still read
    bool m_seen = false;
    Outcome m_last = Outcome::Unreadable;
};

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

std::optional<bool> readCatalogueFast(const QByteArray &body, ProductWriter &writer)
{
    // Rows handed over point into the body and the reader's copies of texts
    // (unescaped, or near the end of a body without room after it): both
    // stay until the flush before it returns.
    // The grammar runs a little ahead of the fast parser: each element is
    // read once it has passed, so the first rows reach the writer while the
    // rest of the body is checked.
    OutlinedGrammar grammar(body);
    ElementReader reader(body.constData(), size_t(body.size()), size_t(body.size()) + roomAfter(body));
    Outcome outcome = reader.start() ? Outcome::Read : Outcome::Broken;
    GrammarStep step = GrammarStep::More;
    while (step == GrammarStep::More) {
        step = grammar.check(kElementsAhead);
        if (step == GrammarStep::Refused)
            break;
        if (outcome != Outcome::Broken)
            outcome = reader.readOn(grammar.outline(), writer);
        // Every element outlined is read, or skipped for good.
        grammar.forgetElements();
    }
    std::optional<bool> readable = false;
    if (step == GrammarStep::Done) {
        switch (outcome != Outcome::Broken ? reader.outcome(grammar.outline()) : outcome) {
        case Outcome::Read:
            readable = true;
            break;
        case Outcome::Unreadable:
            break;
        case Outcome::Broken:
            writer.clear();
            readable = std::nullopt;
            break;
        }
    }
    writer.flush();
    return readable;
}

bool readCatalogue(const QByteArray &body, ProductWriter &writer)
{
    if (const std::optional<bool> read = readCatalogueFast(body, writer))
        return *read;
    // Well formed, but the fast parser refused it: this reply is read the old way.
    qCInfo(lcCatalogue) << "Catalogue reply read with the document parser: the fast parser refused it";
    const bool readable = readSlow(body, writer);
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

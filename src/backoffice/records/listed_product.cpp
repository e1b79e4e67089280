/*
 * Reads catalogue products from JSON and packs lists of them into compact storage. fromJson()
 * fills a ListedProduct; append() encodes its texts into one UTF-8 buffer, notes where each ends
 * and swaps the shared texts for indexes. Readers go the other way: start() finds a text's first
 * byte, utf8() views it and textInto() decodes it. Appending relies on an index that finish()
 * empties, so finish() belongs after the last append.
 */
#include "backoffice/records/listed_product.h"

#include "core/format.h"

#include <limits>

namespace {
// Texts of the list: a number found where a text belongs is shown as its digits.
QString listedText(QJsonValueConstRef v)
{
    if (v.isString())
        return v.toString();
    // A code sent as a bare number, such as an article, still shows. Kinds other than text and
    // number fall through to an empty text.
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
        // Text is not parsed here: a price sent as "12.5" in quotes reads as 0.
        return it != m_o.constEnd() && (*it).isDouble() ? (*it).toDouble() : 0.0;
    }
    std::optional<double> optionalNumber(QLatin1StringView key) const
    {
        const auto it = m_o.constFind(key);
        // Unlike number(), keeps a missing value apart from a real 0.
        if (it == m_o.constEnd() || !(*it).isDouble())
            return std::nullopt;
        return (*it).toDouble();
    }

private:
    // Held by reference, so the JSON object must outlive this reader.
    const QJsonObject &m_o;
};

ListedProduct readListed(const QJsonObject &o)
{
    const ListedFields f(o);
    ListedProduct p;
    p.id = f.text(QLatin1StringView("id"));
    p.name = f.text(QLatin1StringView("name"));
    p.article = f.text(QLatin1StringView("article"));
    p.barcode = f.text(QLatin1StringView("barcode"));
    p.unit = f.text(QLatin1StringView("unit"));
    p.imageUrl = f.text(QLatin1StringView("imageUrl"));
    p.saleCurrencyCode = f.text(QLatin1StringView("saleCurrencyCode"));
    p.buyCurrencyCode = f.text(QLatin1StringView("buyCurrencyCode"));
    p.supplierName = f.text(QLatin1StringView("supplierName"));
    p.groupId = f.text(QLatin1StringView("groupId"));
    p.productNumber = f.optionalNumber(QLatin1StringView("productNumber"));
    p.salePrice = f.number(QLatin1StringView("salePrice"));
    p.available = f.number(QLatin1StringView("available"));
    p.minStock = f.number(QLatin1StringView("minStock"));
    p.totalStock = f.number(QLatin1StringView("totalStock"));
    p.buyPrice = f.number(QLatin1StringView("buyPrice"));
    return p;
}
} // namespace

// Always gives a value: a product without an id is kept, with an empty id.
std::optional<ListedProduct> ListedProduct::fromJson(const QJsonObject &o)
{
    return readListed(o);
}

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// UTF-8 as QString::toUtf8 writes it, except that a lone surrogate keeps its
// own three bytes instead of becoming a replacement, so every text reads
// back exactly as it was.
void appendUtf8(std::string &out, QStringView text)
{
    // The decoding drops a byte order mark that opens a text, as
    // QString::fromUtf8 does: one the text holds is written twice.
    if (text.startsWith(QChar(0xFEFF)))
        out.append(kByteOrderMark);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t u = text[i].unicode();
        if (u < 0x80) {
            out.push_back(char(u));
            continue;
        }
        // Joins a pair into one code point and steps over its second half: D83D DE00 becomes
        // U+1F600, written below as F0 9F 98 80. A high surrogate at the end of the text, or with
        // no low one after it, stays as it is and takes the three-byte branch.
        if (QChar::isHighSurrogate(u) && i + 1 < n && text[i + 1].isLowSurrogate())
            u = QChar::surrogateToUcs4(char16_t(u), text[++i].unicode());
        if (u < 0x800) {
            out.push_back(char(0xC0 | (u >> 6)));
        } else if (u < 0x10000) {
            out.push_back(char(0xE0 | (u >> 12)));
            out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (u >> 18)));
            out.push_back(char(0x80 | ((u >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
        }
        // Every multi-byte form ends with the low six bits, so the branches above write only the
        // bytes before them: U+00E9 gives C3 there and A9 here.
        out.push_back(char(0x80 | (u & 0x3F)));
    }
}

// The inverse of appendUtf8, and QString::fromUtf8 of valid UTF-8. The
// bytes are always whole sequences: a cut one ends the text.
void decodeUtf8(std::string_view utf8, QString &out)
{
    if (utf8.size() >= kByteOrderMark.size() && utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        utf8.remove_prefix(kByteOrderMark.size());
    out.resize(qsizetype(utf8.size())); // never more code units than bytes
    QChar *const begin = out.data();
    QChar *d = begin;
    // Read as unsigned: where char is signed, bytes from 0x80 up would be negative and pass for
    // ASCII.
    const auto *s = reinterpret_cast<const uchar *>(utf8.data());
    const auto *const end = s + utf8.size();
    while (s < end) {
        const uchar b = *s;
        if (b < 0x80) {
            *d++ = QChar(b);
            ++s;
            continue;
        }
        const int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
        // The lead byte and its `more` followers must all be left, or the loop would read past the
        // end.
        if (end - s <= more)
            break;
        // The mask keeps the lead byte's payload. For E2 82 AC, more is 2 and the mask 0x0F: u
        // starts at 2, then becomes 0x82, then 0x20AC.
        char32_t u = b & (0x3F >> more);
        for (int k = 1; k <= more; ++k)
            u = (u << 6) | (s[k] & 0x3F);
        s += more + 1;
        if (u >= 0x10000) {
            *d++ = QChar(QChar::highSurrogate(u));
            *d++ = QChar(QChar::lowSurrogate(u));
        } else {
            *d++ = QChar(char16_t(u));
        }
    }
    out.truncate(d - begin);
}

// Entry keeps its end offsets as quint32, so the buffer may not grow beyond what one can hold.
constexpr quint64 kTextLimit = std::numeric_limits<quint32>::max();
} // namespace

ListedProducts::ListedProducts(const QList<ListedProduct> &products)
{
    for (const ListedProduct &p : products)
        append(p);
    finish();
}

ListedProducts::ListedProducts(std::initializer_list<ListedProduct> products)
    : ListedProducts(QList<ListedProduct>(products))
{
}

// Only ends are stored. If product 0 has id "7" and name "Tea", its ends begin 1, 4, so its name
// starts at 1. The id of product 1 starts where the image address, the last text of product 0,
// ends.
quint32 ListedProducts::start(qsizetype i, Text t) const
{
    if (t > 0)
        return m_entries.at(i).ends[t - 1];
    return i > 0 ? m_entries.at(i - 1).ends[kTexts - 1] : 0;
}

// The view points into m_text: a later append() or finish() may move the buffer and leave it
// dangling.
std::string_view ListedProducts::utf8(qsizetype i, Text t) const
{
    const quint32 from = start(i, t);
    return std::string_view(m_text.constData() + from, m_entries.at(i).ends[t] - from);
}

void ListedProducts::textInto(qsizetype i, Text t, QString &out) const
{
    decodeUtf8(utf8(i, t), out);
}

QString ListedProducts::text(qsizetype i, Text t) const
{
    QString out;
    textInto(i, t, out);
    return out;
}

ListedProduct ListedProducts::at(qsizetype i) const
{
    const Numbers &n = numbers(i);
    ListedProduct p;
    p.id = text(i, Id);
    p.name = text(i, Name);
    p.article = text(i, Article);
    p.barcode = text(i, Barcode);
    p.imageUrl = text(i, ImageUrl);
    // Copying these QStrings shares their characters, while the texts above are decoded anew on
    // each call.
    p.unit = shared(i, Unit);
    p.saleCurrencyCode = shared(i, SaleCurrency);
    p.buyCurrencyCode = shared(i, BuyCurrency);
    p.supplierName = shared(i, Supplier);
    p.groupId = shared(i, GroupId);
    if (n.hasProductNumber)
        p.productNumber = n.productNumber;
    p.salePrice = n.salePrice;
    p.available = n.available;
    p.minStock = n.minStock;
    p.totalStock = n.totalStock;
    p.buyPrice = n.buyPrice;
    return p;
}

// A linear scan that decodes each id into one reused buffer. For many lookups, build a map
// outside.
qsizetype ListedProducts::indexOf(QStringView id) const
{
    // Compared as texts: two byte forms can read as one text.
    QString text;
    for (qsizetype i = 0; i < size(); ++i) {
        textInto(i, Id, text);
        if (text == id)
            return i;
    }
    return -1;
}

// Gives the index of a shared text, adding it on first sight. Index 0 is taken by the empty text
// m_shared is created with, so empty input needs no lookup.
quint32 ListedProducts::intern(std::string_view utf8)
{
    if (utf8.empty())
        return 0;
    // Hash and equal_to<> are transparent, so the view is looked up without making a std::string.
    const auto it = m_sharedIndex.find(utf8);
    if (it != m_sharedIndex.end())
        return it->second;
    QString text;
    decodeUtf8(utf8, text);
    // Taken before the append, when the size is the position the new text will get.
    const auto index = quint32(m_shared.size());
    m_shared.append(text);
    m_sharedIndex.emplace(std::string(utf8), index);
    return index;
}

// Checks the size before it writes anything, so a refused product leaves the list unchanged. The
// sum is 64-bit because a 32-bit one could wrap and pass the check. Shared texts live outside
// m_text and do not count.
bool ListedProducts::append(const Fields &fields)
{
    quint64 total = quint64(m_text.size());
    for (const std::string_view text : fields.texts)
        total += text.size();
    if (total > kTextLimit)
        return false;
    Entry e{};
    for (int t = 0; t < kTexts; ++t) {
        m_text.append(fields.texts[size_t(t)].data(), qsizetype(fields.texts[size_t(t)].size()));
        // An empty text adds no bytes and ends where it starts, so its view has length 0.
        e.ends[t] = quint32(m_text.size());
    }
    for (int s = 0; s < kShared; ++s)
        e.shared[s] = intern(fields.shared[size_t(s)]);
    e.numbers = fields.numbers;
    m_entries.append(e);
    return true;
}

bool ListedProducts::append(const ListedProduct &p)
{
    // Each text its own buffer: the views must stay put while appending.
    std::array<std::string, kFields> utf8;
    // The order must follow enum Text, then enum Shared, since the loop below goes by position: k
    // = 5 is the unit and lands in shared[0], which is Unit. A new field needs the same place in
    // both.
    const std::array<const QString *, kFields> texts{
        &p.id,           &p.name,   &p.article,          &p.barcode,
        &p.imageUrl,     &p.unit,   &p.saleCurrencyCode, &p.buyCurrencyCode,
        &p.supplierName, &p.groupId};
    Fields f;
    for (size_t k = 0; k < texts.size(); ++k) {
        appendUtf8(utf8[k], *texts[k]);
        if (k < kTexts)
            f.texts[k] = utf8[k];
        else
            f.shared[k - kTexts] = utf8[k];
    }
    // Positional too: the values follow the order of the members of Numbers. The flag at the end
    // tells a missing product number from a 0.
    f.numbers = {p.productNumber.value_or(0), p.salePrice, p.available, p.minStock, p.totalStock, p.buyPrice,
                 p.productNumber.has_value()};
    return append(f);
}

void ListedProducts::finish()
{
    m_entries.squeeze();
    m_text.squeeze();
    // An append() after this still works, but stores a shared text again under a new index, as the
    // earlier ones are no longer found.
    m_sharedIndex = {};
}

QList<ListedProduct> ListedProducts::toList() const
{
    QList<ListedProduct> out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        out.append(at(i));
    return out;
}

// Compares whole decoded products in order. Raw entries would not do: shared indexes depend on the
// order in which texts were first added, so equal products can carry different ones.
bool operator==(const ListedProducts &a, const ListedProducts &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i) != b.at(i))
            return false;
    return true;
}

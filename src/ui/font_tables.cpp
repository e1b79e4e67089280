/*
 * Takes apart and rebuilds the parts of an OpenType font needed to change its character map.
 * Reading scans the "cmap" directory for Unicode subtables and expands one into a map from
 * character to glyph. Writing packs such a map into a format 4 and a format 12 subtable, and a
 * last step joins tables into a font file with directory and checksums. Variation sequences pass
 * through as raw bytes.
 */
#include "ui/font_tables.h"

#include <QByteArrayView>
#include <QtEndian>
#include <algorithm>

namespace fonttables {
namespace {

// Big-endian reads that fail softly: a read past the end sets `ok` false and
// gives 0, so a damaged table ends in no result.
struct Reader
{
    // Held by reference, so the bytes must outlive the reader.
    const QByteArray &bytes;
    bool ok = true;

    quint32 read(qint64 at, int size)
    {
        if (at < 0 || at + size > bytes.size()) {
            ok = false;
            return 0;
        }
        const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + at);
        return size == 2 ? qFromBigEndian<quint16>(p) : qFromBigEndian<quint32>(p);
    }
    quint16 u16(qint64 at) { return quint16(read(at, 2)); }
    quint32 u32(qint64 at) { return read(at, 4); }
};

void put16(QByteArray &out, quint32 value)
{
    out.append(char((value >> 8) & 0xFF)).append(char(value & 0xFF));
}

void put32(QByteArray &out, quint32 value)
{
    put16(out, value >> 16);
    put16(out, value & 0xFFFF);
}

// Overwrites four bytes in place; the caller makes sure that at + 4 lies within the buffer.
void set32(QByteArray &out, qsizetype at, quint32 value)
{
    qToBigEndian<quint32>(value, reinterpret_cast<uchar *>(out.data() + at));
}

constexpr char32_t kLastChar = 0x10FFFF;
// More characters than Unicode has: overlapping ranges, not a real map.
constexpr qint64 kMostChars = 0x110000;

// Each group is a run of characters with consecutive glyphs: first 65, last 67, glyph 10 maps 65
// to 10, 66 to 11 and 67 to 12. Glyph 0 means "missing" and is not stored.
std::optional<CharMap> readFormat12(Reader &r, qint64 at)
{
    const quint32 groups = r.u32(at + 12);
    // A group takes 12 bytes, so this rough bound refuses an impossible count before the loop; the
    // reads catch what is left.
    if (!r.ok || groups > quint32((r.bytes.size() - at) / 12))
        return std::nullopt;
    CharMap map;
    qint64 seen = 0;
    for (quint32 g = 0; g < groups; ++g) {
        const qint64 group = at + 16 + qint64(g) * 12;
        const quint32 first = r.u32(group);
        const quint32 last = r.u32(group + 4);
        const quint32 glyph = r.u32(group + 8);
        seen += qint64(last) - first + 1;
        if (!r.ok || last < first || last > kLastChar || glyph + (last - first) > 0xFFFF || seen > kMostChars)
            return std::nullopt;
        for (quint32 c = first; c <= last; ++c)
            if (const quint32 id = glyph + (c - first); id != 0)
                map.insert(c, quint16(id));
    }
    return map;
}

std::optional<CharMap> readFormat4(Reader &r, qint64 at)
{
    // The field holds twice the number of segments.
    const int segments = r.u16(at + 6) / 2;
    const qint64 ends = at + 14;
    // The extra 2 skips the reserved word between the end codes and the start codes.
    const qint64 starts = ends + 2 * segments + 2;
    const qint64 deltas = starts + 2 * segments;
    const qint64 ranges = deltas + 2 * segments;
    CharMap map;
    qint64 seen = 0;
    for (int i = 0; i < segments && r.ok; ++i) {
        const quint16 last = r.u16(ends + 2 * i);
        const quint16 first = r.u16(starts + 2 * i);
        seen += qMax(0, int(last) - int(first) + 1);
        if (seen > kMostChars)
            return std::nullopt;
        const quint16 delta = r.u16(deltas + 2 * i);
        const quint16 range = r.u16(ranges + 2 * i);
        // c is wider than 16 bits so that it can step past a last of 0xFFFF. That character only
        // marks the end of the table and is not mapped.
        for (quint32 c = first; c <= last && c != 0xFFFF && r.ok; ++c) {
            quint16 id = 0;
            if (range == 0) {
                id = quint16(c + delta);
            } else {
                // The range offset counts from the position of its own field, not from the start
                // of the subtable. A glyph of 0 found there stays "missing" and gets no delta.
                id = r.u16(ranges + 2 * i + range + 2 * (c - first));
                if (id != 0)
                    id = quint16(id + delta);
            }
            if (id != 0)
                map.insert(c, id);
        }
    }
    if (!r.ok)
        return std::nullopt;
    return map;
}

struct Subtables
{
    qint64 full = -1;       // format 12
    qint64 bmp = -1;        // format 4
    qint64 variations = -1; // format 14
};

// Offsets count from the start of the "cmap" table, and the first Unicode subtable of each format
// wins. An offset past the end clears ok and stops the scan.
Subtables subtablesOf(Reader &r)
{
    Subtables found;
    const int count = r.u16(2);
    for (int i = 0; i < count && r.ok; ++i) {
        const qint64 record = 4 + qint64(i) * 8;
        const quint16 platform = r.u16(record);
        const quint16 encoding = r.u16(record + 2);
        const qint64 offset = r.u32(record + 4);
        const quint16 format = r.u16(offset);
        if (!r.ok)
            break;
        // Platform 0 is Unicode; platform 3 is Windows, with encoding 1 for the basic plane and 10
        // for all of Unicode.
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (!unicode)
            continue;
        if (format == 12 && found.full < 0)
            found.full = offset;
        else if (format == 4 && found.bmp < 0)
            found.bmp = offset;
        else if (format == 14 && found.variations < 0)
            found.variations = offset;
    }
    return found;
}

// Packs the characters below 0xFFFF; format 12 carries the higher ones. Empty when the subtable
// would outgrow its 16-bit length field.
QByteArray format4(const CharMap &chars)
{
    struct Segment
    {
        quint16 first;
        quint16 last;
        quint16 delta = 0;
        int array = -1; // index of its first glyph in the array; -1: by delta
    };
    QList<Segment> segments;
    QList<quint16> array;
    for (auto it = chars.cbegin(); it != chars.cend() && it.key() < 0xFFFF;) {
        // A run of consecutive characters, by delta when their glyphs follow
        // each other too.
        auto end = std::next(it);
        // Characters 65, 66, 67 with glyphs 10, 11, 12 are steady. With glyphs 10, 30, 31 they are
        // still one segment, but take three array entries.
        bool steady = true;
        char32_t next = it.key() + 1;
        for (; end != chars.cend() && end.key() == next && next < 0xFFFF; ++end, ++next)
            steady = steady && end.value() - std::prev(end).value() == 1;
        Segment s{quint16(it.key()), quint16(next - 1)};
        if (steady) {
            // Kept modulo 65536: glyph 10 for character 65 is stored as 65481, and 65 + 65481
            // wraps back to 10 when read.
            s.delta = quint16(it.value() - it.key());
        } else {
            // delta stays 0 here, so the array holds the final glyph numbers.
            s.array = int(array.size());
            for (auto g = it; g != end; ++g)
                array << g.value();
        }
        segments << s;
        it = end;
    }
    // The closing segment the format requires; 0xFFFF plus a delta of 1 wraps to glyph 0.
    segments << Segment{0xFFFF, 0xFFFF, 1};
    const int count = int(segments.size());
    // 14 header bytes and the reserved word make 16; each segment adds one 16-bit entry to four
    // arrays.
    const qint64 length = 16 + 8 * qint64(count) + 2 * qint64(array.size());
    if (length > 0xFFFF)
        return {};
    // Binary search hints: the largest power of two not above count, and its exponent. A count of
    // 5 gives 4 and 2, so the three fields become 8, 2 and 2.
    int power = 1;
    int selector = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++selector;
    }
    QByteArray out;
    put16(out, 4);
    put16(out, quint32(length));
    put16(out, 0); // language
    put16(out, 2 * count);
    put16(out, 2 * power);
    put16(out, selector);
    put16(out, 2 * count - 2 * power);
    for (const Segment &s : segments)
        put16(out, s.last);
    put16(out, 0); // reserved
    for (const Segment &s : segments)
        put16(out, s.first);
    for (const Segment &s : segments)
        put16(out, s.delta);
    // Counted from this entry itself: count - i words to the end of this array, then the index in
    // the glyph array. With count 3, i 1 and array 4 that is 4 + 8 = 12 bytes.
    for (int i = 0; i < count; ++i)
        put16(out, segments.at(i).array < 0 ? 0 : 2 * (count - i) + 2 * segments.at(i).array);
    for (quint16 glyph : array)
        put16(out, glyph);
    return out;
}

QByteArray format12(const CharMap &chars)
{
    QByteArray groups;
    quint32 count = 0;
    for (auto it = chars.cbegin(); it != chars.cend();) {
        auto end = std::next(it);
        // A jump in either character or glyph ends the group: 65, 66, 67 with glyphs 10, 30, 31
        // give (65, 65, 10) and (66, 67, 30).
        while (end != chars.cend() && end.key() == std::prev(end).key() + 1 &&
               end.value() == std::prev(end).value() + 1)
            ++end;
        put32(groups, it.key());
        put32(groups, std::prev(end).key());
        put32(groups, it.value());
        ++count;
        it = end;
    }
    QByteArray out;
    put16(out, 12);
    put16(out, 0);
    put32(out, quint32(16 + groups.size()));
    put32(out, 0); // language
    put32(out, count);
    return out + groups;
}

// Adds big-endian 32-bit words modulo 2^32. The length must be a multiple of 4, as leftover bytes
// are not counted.
quint32 checksum(QByteArrayView padded)
{
    quint32 sum = 0;
    const auto *p = reinterpret_cast<const uchar *>(padded.data());
    for (qsizetype at = 0; at + 4 <= padded.size(); at += 4)
        sum += qFromBigEndian<quint32>(p + at);
    return sum;
}

} // namespace

std::optional<CharMap> readCharMap(const QByteArray &cmap)
{
    Reader r{cmap};
    const Subtables found = subtablesOf(r);
    // Format 12 is tried first because format 4 cannot hold characters above 0xFFFF.
    if (found.full >= 0) {
        if (auto map = readFormat12(r, found.full))
            return map;
        // The failed attempt may have cleared ok, which would make the format 4 read fail at once.
        r.ok = true;
    }
    if (found.bmp >= 0)
        return readFormat4(r, found.bmp);
    return std::nullopt;
}

QByteArray variationSequences(const QByteArray &cmap)
{
    Reader r{cmap};
    const Subtables found = subtablesOf(r);
    if (found.variations < 0)
        return {};
    const quint32 length = r.u32(found.variations + 2);
    if (!r.ok || found.variations + qint64(length) > cmap.size())
        return {};
    // Offsets inside a format 14 subtable count from its own start, so the copy stays valid
    // wherever it is placed.
    return cmap.mid(found.variations, length);
}

QByteArray writeCharMap(const CharMap &chars, const QByteArray &variations)
{
    const QByteArray bmp = format4(chars);
    // Even an empty map yields a closing segment, so empty here means the map did not fit.
    if (bmp.isEmpty())
        return {};
    const QByteArray full = format12(chars);
    // Records sorted by platform and encoding, pointing at shared subtables.
    const bool withVariations = !variations.isEmpty();
    const int records = withVariations ? 5 : 4;
    // 4 header bytes and 8 for each record: with 5 records the first subtable starts at 44.
    const quint32 bmpAt = 4 + 8 * records;
    const quint32 fullAt = bmpAt + quint32(bmp.size());
    const quint32 variationsAt = fullAt + quint32(full.size());
    QByteArray out;
    put16(out, 0);
    put16(out, records);
    const auto record = [&out](quint16 platform, quint16 encoding, quint32 offset) {
        put16(out, platform);
        put16(out, encoding);
        put32(out, offset);
    };
    record(0, 3, bmpAt);
    record(0, 4, fullAt);
    if (withVariations)
        record(0, 5, variationsAt);
    record(3, 1, bmpAt);
    record(3, 10, fullAt);
    return out + bmp + full + variations;
}

QByteArray writeFont(QList<QPair<QByteArray, QByteArray>> tables)
{
    // The table directory must list its tags in ascending order.
    std::sort(tables.begin(), tables.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    const bool cff = std::any_of(tables.cbegin(), tables.cend(), [](const auto &t) {
        return t.first == QByteArrayLiteral("CFF ") || t.first == QByteArrayLiteral("CFF2");
    });
    const int count = int(tables.size());
    int power = 1;
    int selector = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++selector;
    }
    // Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
    const auto padded = [](qsizetype size) { return (size + 3) & ~qsizetype(3); };
    qsizetype total = 12 + 16 * qsizetype(count);
    for (const auto &table : tables)
        total += padded(table.second.size());
    // One buffer, written in place: the faces are a few hundred kilobytes.
    QByteArray out;
    out.reserve(total);
    put32(out, cff ? 0x4F54544F : 0x00010000); // "OTTO" or TrueType
    put16(out, count);
    put16(out, 16 * power);
    put16(out, selector);
    put16(out, 16 * count - 16 * power);
    const qsizetype directory = out.size();
    // The zero fill also serves as the padding after each table, so only the data need copying.
    out.resize(total, '\0');
    qsizetype at = directory + 16 * qsizetype(count);
    qsizetype headAt = -1;
    for (int i = 0; i < count; ++i) {
        const auto &[tag, data] = tables.at(i);
        std::copy(data.cbegin(), data.cend(), out.begin() + at);
        // The checksum field takes bytes 8 to 11 of "head". It must be zero before this table and
        // then the whole file are summed.
        if (tag == QByteArrayLiteral("head") && data.size() >= 12) {
            set32(out, at + 8, 0); // the whole file's checksum, set below
            headAt = at;
        }
        const qsizetype record = directory + 16 * qsizetype(i);
        std::copy_n(tag.leftJustified(4, ' ', true).cbegin(), 4, out.begin() + record);
        set32(out, record + 4, checksum(QByteArrayView(out).sliced(at, padded(data.size()))));
        set32(out, record + 8, quint32(at));
        // The record gives the length without padding, although the checksum and the next offset
        // include it.
        set32(out, record + 12, quint32(data.size()));
        at += padded(data.size());
    }
    // Done last, since the sum takes in the directory and all tables. The subtraction wraps, and
    // the finished file then adds up to the constant.
    if (headAt >= 0)
        set32(out, headAt + 8, 0xB1B0AFBA - checksum(out));
    return out;
}

} // namespace fonttables

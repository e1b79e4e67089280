/*
 * Builds and reads small .xlsx workbooks, and parses CSV texts into the same rows of texts.
 * Writing composes the sheet's XML, adds the fixed parts that lead to it and packs them all into a
 * zip held in memory. Reading goes the other way: it unpacks the zip, loads the shared strings,
 * since cells refer to them by index, and then walks the cells of xl/worksheets/sheet1.xml. A zip
 * or sheet that cannot be read gives none rather than the rows read so far. The CSV parser uses
 * none of this and has no failure result.
 */
#include "xlsx.h"

#include <QHash>
#include <QXmlStreamReader>
#include <zlib.h>

namespace xlsx {
namespace {

// Zip numbers are little-endian, so the low byte goes first: 0x0800 becomes 00 08.
void put16(QByteArray &out, quint16 v)
{
    out.append(char(v & 0xff)).append(char(v >> 8));
}

void put32(QByteArray &out, quint32 v)
{
    put16(out, quint16(v & 0xffff));
    put16(out, quint16(v >> 16));
}

// The casts to quint8 matter because char may be signed, and a byte such as 0x80 would then spread
// its sign over the high bits. The caller makes sure that `at` + 1 lies inside the array.
quint16 get16(const QByteArray &b, qsizetype at)
{
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

quint32 get32(const QByteArray &b, qsizetype at)
{
    return quint32(get16(b, at)) | quint32(get16(b, at + 2)) << 16;
}

struct Entry
{
    QByteArray name;
    QByteArray data;
};

// A zip of stored entries: every spreadsheet application reads it.
QByteArray zip(const QList<Entry> &entries)
{
    QByteArray out, directory;
    // Each entry goes to `out` as local header, name and data, while its directory record collects
    // in `directory`, which may follow only after the last entry.
    for (const Entry &e : entries) {
        const quint32 crc =
            quint32(crc32(0, reinterpret_cast<const Bytef *>(e.data.constData()), uInt(e.data.size())));
        // Taken before the header is appended, because the directory must point at the header's
        // first byte.
        const quint32 offset = quint32(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0x0800);     // UTF-8 names
        put16(out, 0);          // stored
        // The time is the low half and the date the high half, where month 1 shifted by 5 bits
        // plus day 1 gives 0x21.
        put32(out, 0x00210000); // 1980-01-01 00:00
        put32(out, crc);
        // Packed and unpacked size are equal because the data is stored as it is.
        put32(out, quint32(e.data.size()));
        put32(out, quint32(e.data.size()));
        put16(out, quint16(e.name.size()));
        put16(out, 0);
        out.append(e.name).append(e.data);

        // This record repeats the local header's values and ends with the offset. Its fixed part
        // is 46 bytes long, and unzip() reads the same layout by position.
        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0x0800);
        put16(directory, 0);
        put32(directory, 0x00210000);
        put32(directory, crc);
        put32(directory, quint32(e.data.size()));
        put32(directory, quint32(e.data.size()));
        put16(directory, quint16(e.name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory.append(e.name);
    }
    // The end record needs the place where the directory begins, so this is noted before the
    // directory is appended.
    const quint32 start = quint32(out.size());
    out.append(directory);
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, quint32(directory.size()));
    put32(out, start);
    put16(out, 0);
    return out;
}

// Works from the directory at the end of the file and refuses the whole archive at the first entry
// it cannot read, even one the sheet does not need.
std::optional<QHash<QByteArray, QByteArray>> unzip(const QByteArray &b)
{
    // The end record is within the last 64 KiB (comment included).
    qsizetype end = -1;
    // 22 bytes is the end record without a comment, and 65557 is that plus the longest comment,
    // 65535. Going backwards finds the last signature first; a file under 22 bytes never enters
    // the loop.
    for (qsizetype i = b.size() - 22; i >= 0 && i >= b.size() - 65557; --i)
        if (get32(b, i) == 0x06054b50) {
            end = i;
            break;
        }
    if (end < 0)
        return std::nullopt;
    const quint16 count = get16(b, end + 10);
    qsizetype at = get32(b, end + 16);
    QHash<QByteArray, QByteArray> files;
    for (int n = 0; n < count; ++n) {
        if (at + 46 > b.size() || get32(b, at) != 0x02014b50)
            return std::nullopt;
        const quint16 method = get16(b, at + 10);
        const quint32 packed = get32(b, at + 20);
        const quint32 size = get32(b, at + 24);
        const quint16 nameLen = get16(b, at + 28);
        // The next record begins after the name, extra field and comment: with a 13-byte name and
        // neither of the others, 59 bytes further on. If that lies past the end, the check at the
        // top of the next round refuses it.
        const qsizetype next = at + 46 + nameLen + get16(b, at + 30) + get16(b, at + 32);
        const QByteArray name = b.mid(at + 46, nameLen);
        const qsizetype local = get32(b, at + 42);
        // The size limit of 64 MiB for an entry is checked before the buffer for it is allocated.
        if (local + 30 > b.size() || get32(b, local) != 0x04034b50 || size > 64u * 1024 * 1024)
            return std::nullopt;
        // The lengths are read again from the local header, since its extra field may differ from
        // the directory's. The sizes come from the directory, because a local header may leave
        // them at zero.
        const qsizetype dataAt = local + 30 + get16(b, local + 26) + get16(b, local + 28);
        if (dataAt + qsizetype(packed) > b.size())
            return std::nullopt;
        QByteArray data;
        if (method == 0) {
            data = b.mid(dataAt, packed);
        } else if (method == 8) {
            data.resize(size);
            z_stream z{};
            // Negative window bits mean raw deflate data, as zip entries hold it, without the zlib
            // header and checksum.
            if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
                return std::nullopt;
            z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(b.constData() + dataAt));
            z.avail_in = packed;
            z.next_out = reinterpret_cast<Bytef *>(data.data());
            z.avail_out = size;
            // Input and output are handed over whole, so one call must reach the end of the
            // stream. Data that is cut short or unpacks to more than `size` gives another code and
            // is refused.
            const int rc = inflate(&z, Z_FINISH);
            // Comes before the test of `rc`, so that zlib's state is freed on failure too.
            inflateEnd(&z);
            if (rc != Z_STREAM_END)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        files.insert(name, data);
        at = next;
    }
    return files;
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Counts in 26s without a zero digit, hence the n - 1: index 0 is A, 25 is Z, and 26 gives n = 27,
// then 1, which makes AA.
QString column(int index)
{
    QString name;
    for (int n = index + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

// The reverse of column(), stopping at the row number: in AB12, A gives 1, B gives 1 * 26 + 2 =
// 28, and the result is 27. A reference without letters gives -1, which read() drops.
int columnOf(const QString &ref)
{
    int n = 0;
    for (const QChar c : ref) {
        if (!c.isLetter())
            break;
        n = n * 26 + (c.toUpper().unicode() - u'A' + 1);
    }
    return n - 1;
}

QStringList sharedStrings(const QByteArray &xml)
{
    QStringList out;
    QXmlStreamReader r(xml);
    QString current;
    bool inItem = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"si") {
            inItem = true;
            current.clear();
        } else if (r.isStartElement() && r.name() == u"t" && inItem) {
            // One item may be split into several formatted runs, each with its own text, so the
            // pieces are joined.
            current += r.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (r.isEndElement() && r.name() == u"si") {
            // An empty item is added as well; skipping it would shift the index of those after it.
            out.append(current);
            inItem = false;
        }
    }
    return out;
}

} // namespace

QByteArray write(const QStringList &header, const QList<QVariantList> &rows)
{
    QString sheet = QStringLiteral(
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)");
    const auto row = [&sheet](int r, const QVariantList &cells) {
        sheet += QStringLiteral(R"(<row r="%1">)").arg(r);
        for (int c = 0; c < cells.size(); ++c) {
            const QVariant &v = cells.at(c);
            // Empty cells are not written at all, so the reference, such as C2, is what keeps the
            // later cells of a row in their columns.
            const QString ref = column(c) + QString::number(r);
            // Numbers are written with 15 significant digits, so 0.1 + 0.2 comes out as 0.3.
            // Values of other types are written as text.
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
                v.typeId() == QMetaType::LongLong)
                sheet += QStringLiteral(R"(<c r="%1"><v>%2</v></c>)")
                             .arg(ref, QString::number(v.toDouble(), 'g', 15));
            else if (!v.toString().isEmpty())
                sheet += QStringLiteral(R"(<c r="%1" t="inlineStr"><is><t>%2</t></is></c>)")
                             .arg(ref, escaped(v.toString()));
        }
        sheet += QStringLiteral("</row>");
    };
    QVariantList head;
    for (const QString &h : header)
        head.append(h);
    row(1, head);
    // Sheet rows count from 1 and the header takes the first, so rows.at(0) becomes row 2.
    for (int i = 0; i < rows.size(); ++i)
        row(i + 2, rows.at(i));
    sheet += QStringLiteral("</sheetData></worksheet>");

    const QByteArray types =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
        R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
        R"(</Types>)";
    const QByteArray rels =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
        R"(</Relationships>)";
    const QByteArray workbook =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<sheets><sheet name="Mahsulotlar" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    // The rId1 here must equal the r:id of the sheet in the workbook part, and the target is
    // relative to the xl folder.
    const QByteArray workbookRels =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
        R"(</Relationships>)";
    // The names must match the targets and part names in the XML above. The sheet's name is also
    // the one read() looks for, so a file written here can be read back.
    return zip({{"[Content_Types].xml", types},
                {"_rels/.rels", rels},
                {"xl/workbook.xml", workbook},
                {"xl/_rels/workbook.xml.rels", workbookRels},
                {"xl/worksheets/sheet1.xml", sheet.toUtf8()}});
}

std::optional<QList<QStringList>> read(const QByteArray &file)
{
    const auto files = unzip(file);
    if (!files || !files->contains("xl/worksheets/sheet1.xml"))
        return std::nullopt;
    // A workbook with inline texts only may lack this part; the list is then empty.
    const QStringList shared = sharedStrings(files->value("xl/sharedStrings.xml"));
    QList<QStringList> rows;
    QXmlStreamReader r(files->value("xl/worksheets/sheet1.xml"));
    QStringList current;
    int col = 0;
    QString type;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"row") {
            current.clear();
            col = 0;
        } else if (r.isEndElement() && r.name() == u"row") {
            rows.append(current);
        } else if (r.isStartElement() && r.name() == u"c") {
            const QString ref = r.attributes().value(QLatin1String("r")).toString();
            // A cell without a reference follows the last one stored in its row.
            col = ref.isEmpty() ? int(current.size()) : columnOf(ref);
            type = r.attributes().value(QLatin1String("t")).toString();
        } else if (r.isStartElement() && (r.name() == u"v" || r.name() == u"is")) {
            QString text = r.readElementText(QXmlStreamReader::IncludeChildElements);
            if (type == u"s") {
                const int i = text.toInt();
                // For type "s" the value is an index into the shared strings; one outside the list
                // gives an empty text.
                text = i >= 0 && i < shared.size() ? shared.at(i) : QString();
            }
            // The bound keeps a far-off reference from filling a row with empty cells: columns 0
            // to 999 are kept, others are dropped.
            if (col >= 0 && col < 1000) {
                // Fills the gap left by omitted cells: when D follows A, the row grows from 1 to 4
                // texts.
                while (current.size() <= col)
                    current.append(QString());
                current[col] = text;
            }
        }
    }
    // The loop also ends on malformed XML, so this is what tells a broken sheet from a finished
    // one.
    if (r.hasError())
        return std::nullopt;
    return rows;
}

QList<QStringList> readCsv(const QByteArray &file)
{
    const QString text = QString::fromUtf8(file).remove(QChar(0xFEFF));
    // Decided by the first line alone, quoted characters included: two semicolons against one
    // comma choose the semicolon, and a tie gives the comma.
    const QChar sep =
        text.section(u'\n', 0, 0).count(u';') > text.section(u'\n', 0, 0).count(u',') ? u';' : u',';
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes a doubled quote stands for one, and the extra step skips the second so
            // that it does not close the cell. Separators and line breaks in quotes belong to the
            // cell.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"')
                cell += u'"', ++i;
            else if (c == u'"')
                quoted = false;
            else
                cell += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == sep) {
            row.append(cell);
            cell.clear();
        } else if (c == u'\n') {
            row.append(cell.trimmed());
            // A blank line still gives a row, holding one empty text, so the rows after it keep
            // their numbers.
            rows.append(row);
            row.clear();
            cell.clear();
        } else if (c != u'\r') {
            cell += c;
        }
    }
    // Adds a last line that has no line break. Testing `row` as well keeps a line ending in a
    // separator: "a;" gives "a" and an empty cell. A text that ends with a line break gets no
    // extra row.
    if (!cell.isEmpty() || !row.isEmpty()) {
        row.append(cell);
        rows.append(row);
    }
    return rows;
}

} // namespace xlsx

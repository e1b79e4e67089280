/*
 * Makes the editable rows of a photographed list from a recognition reply, keeping prices and
 * quantities as they were written. The parsed data decides which rows exist and of what kind each
 * cell is, but a parsed double no longer tells 12000 from 12000.0. So the raw body is read a
 * second time by LiteralReader, which keeps number literals as text, and rowsOf() pairs the two
 * row lists by index. cellText() picks the source for each cell and numberText() gives the literal
 * its final form.
 */
#include "features/ai/ai_rows.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace {

// A JSON reader that keeps every number as the text it was written in (a
// number becomes a JSON string holding its literal). It reads only what
// QJsonDocument already accepted, but stays careful: a fault or a nesting
// deeper than kMaxDepth gives nothing rather than a crash.
class LiteralReader
{
public:
    explicit LiteralReader(const QByteArray &text)
        : m_s(text)
    {
    }

    std::optional<QJsonValue> read()
    {
        std::optional<QJsonValue> v = value(0);
        skipBlanks();
        // Anything left after the first value makes the whole text invalid, so a half-read body
        // never supplies rows.
        if (!v || m_i != m_s.size())
            return std::nullopt;
        return v;
    }

private:
    static constexpr int kMaxDepth = 64;

    void skipBlanks()
    {
        while (m_i < m_s.size() &&
               (m_s[m_i] == ' ' || m_s[m_i] == '\t' || m_s[m_i] == '\n' || m_s[m_i] == '\r'))
            ++m_i;
    }
    bool take(char c)
    {
        skipBlanks();
        if (m_i < m_s.size() && m_s[m_i] == c) {
            ++m_i;
            return true;
        }
        return false;
    }
    bool word(const char *w)
    {
        const QByteArray ww(w);
        if (m_s.mid(m_i, ww.size()) != ww)
            return false;
        m_i += ww.size();
        return true;
    }

    std::optional<QJsonValue> value(int depth)
    {
        // The root is depth 0 and each object or array adds one, which bounds the recursion and
        // with it the stack.
        if (depth > kMaxDepth)
            return std::nullopt;
        skipBlanks();
        if (m_i >= m_s.size())
            return std::nullopt;
        const char c = m_s[m_i];
        if (c == '{')
            return object(depth);
        if (c == '[')
            return array(depth);
        if (c == '"') {
            std::optional<QString> s = string();
            if (!s)
                return std::nullopt;
            return QJsonValue(*s);
        }
        if (word("true"))
            return QJsonValue(true);
        if (word("false"))
            return QJsonValue(false);
        if (word("null"))
            return QJsonValue(QJsonValue::Null);
        // Whatever is left must be a number. A stray character such as the ']' in "[1,]" also ends
        // here, and number() refuses it because it takes no characters.
        return number();
    }

    std::optional<QJsonValue> object(int depth)
    {
        ++m_i;
        QJsonObject out;
        if (take('}'))
            return out;
        // After a comma another key is required, so a trailing comma as in {"a":1,} fails in
        // string().
        do {
            skipBlanks();
            std::optional<QString> key = string();
            if (!key || !take(':'))
                return std::nullopt;
            std::optional<QJsonValue> v = value(depth + 1);
            if (!v)
                return std::nullopt;
            // A repeated key replaces the earlier value, so the last one stays.
            out.insert(*key, *v);
        } while (take(','));
        if (!take('}'))
            return std::nullopt;
        return out;
    }

    std::optional<QJsonValue> array(int depth)
    {
        ++m_i;
        QJsonArray out;
        if (take(']'))
            return out;
        do {
            std::optional<QJsonValue> v = value(depth + 1);
            if (!v)
                return std::nullopt;
            out.append(*v);
        } while (take(','));
        if (!take(']'))
            return std::nullopt;
        return out;
    }

    std::optional<QJsonValue> number()
    {
        const qsizetype start = m_i;
        // Only gathers the characters a number may hold; "1-2" passes here and is turned down
        // later by numberText(). The test for '\0' is needed because strchr also finds the
        // terminator of its own list.
        while (m_i < m_s.size() && m_s[m_i] != '\0' && std::strchr("+-.eE0123456789", m_s[m_i]))
            ++m_i;
        if (m_i == start)
            return std::nullopt;
        return QJsonValue(QString::fromLatin1(m_s.mid(start, m_i - start)));
    }

    std::optional<QString> string()
    {
        if (m_i >= m_s.size() || m_s[m_i] != '"')
            return std::nullopt;
        ++m_i;
        QByteArray utf8;
        QString out;
        // As the parser keeps a key: a byte-order mark that opens it (which
        // QString::fromUtf8 would drop) makes another key, not "salePrice".
        const auto flush = [&] {
            out += QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom).decode(utf8);
            utf8.clear();
        };
        while (m_i < m_s.size()) {
            const char c = m_s[m_i++];
            if (c == '"') {
                flush();
                return out;
            }
            // Bytes are collected and decoded together, since a character outside ASCII spans
            // several of them. A cut falls only at an ASCII backslash or quote, so it never splits
            // one.
            if (c != '\\') {
                utf8 += c;
                continue;
            }
            if (m_i >= m_s.size())
                return std::nullopt;
            const char e = m_s[m_i++];
            switch (e) {
            case 'b':
                utf8 += '\b';
                break;
            case 'f':
                utf8 += '\f';
                break;
            case 'n':
                utf8 += '\n';
                break;
            case 'r':
                utf8 += '\r';
                break;
            case 't':
                utf8 += '\t';
                break;
            case 'u': {
                bool ok = false;
                const ushort unit = m_s.mid(m_i, 4).toUShort(&ok, 16);
                if (!ok || m_i + 4 > m_s.size())
                    return std::nullopt;
                m_i += 4;
                // The bytes before the escape go out first, or the text would change order.
                flush();
                out += QChar(unit);
                break;
            }
            // A quote, a backslash and a slash stand for themselves.
            default:
                utf8 += e;
                break;
            }
        }
        return std::nullopt;
    }

    // A reference, not a copy: the text must outlive the reader, as it does in literalRows().
    const QByteArray &m_s;
    qsizetype m_i = 0;
};

// The row list of the body as written, or an empty list.
QJsonArray literalRows(const QByteArray &body)
{
    const std::optional<QJsonValue> all = LiteralReader(body).read();
    if (!all)
        return {};
    // A missing or wrongly typed level turns into an empty object or array, so the chain ends in
    // an empty list without checks between.
    return all->toObject().value(QStringLiteral("data")).toObject().value(QStringLiteral("rows")).toArray();
}

QString cellText(const QJsonValue &parsed, const QJsonValue &written)
{
    if (parsed.isDouble()) {
        // A string on the written side is the literal kept by LiteralReader.
        const QString text = written.isString() ? aiimport::numberText(written.toString()) : QString();
        if (!text.isEmpty())
            return text;
        // Only when the body could not be read again.
        return aiimport::numberText(QString::number(parsed.toDouble(), 'g', QLocale::FloatingPointShortest));
    }
    // A text that reads as a number is taken as written; any other kind is left empty.
    if (parsed.isString()) {
        const QString t = parsed.toString().trimmed();
        bool ok = false;
        // The comma is replaced in a copy used for the test alone: " 12,5 " is returned as "12,5",
        // while "12 kg" gives an empty cell. Texts like "inf" convert without error, hence the
        // finite check.
        const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (ok && std::isfinite(v))
            return t;
    }
    return {};
}

} // namespace

QVariantMap AiRow::toMap() const
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("priceText"), priceText},
            {QStringLiteral("quantityText"), quantityText},
            {QStringLiteral("selected"), selected}};
}

AiRow AiRow::fromVariant(const QVariant &value)
{
    // Accepts a row held directly as well as the map made by toMap().
    if (value.metaType() == QMetaType::fromType<AiRow>())
        return value.value<AiRow>();
    const QVariantMap m = value.toMap();
    AiRow row;
    row.name = m.value(QStringLiteral("name")).toString();
    row.priceText = m.value(QStringLiteral("priceText")).toString();
    row.quantityText = m.value(QStringLiteral("quantityText")).toString();
    // A map that says nothing of the tick gives a ticked row, like the default of the struct.
    row.selected = m.value(QStringLiteral("selected"), true).toBool();
    return row;
}

namespace aiimport {

QList<AiRow> rowsOf(const QJsonObject &data, const QByteArray &body)
{
    const QJsonArray rows = data.value(QStringLiteral("rows")).toArray();
    const QJsonArray written = literalRows(body);
    QList<AiRow> out;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Skipping an entry still advances i, so the later rows keep pairing with their own
        // written ones.
        if (!rows.at(i).isObject())
            continue;
        const QJsonObject r = rows.at(i).toObject();
        // If the second reading failed or is shorter, an empty object stands in and cellText()
        // falls back to the parsed number.
        const QJsonObject w = i < written.size() ? written.at(i).toObject() : QJsonObject();
        AiRow row;
        row.name = r.value(QStringLiteral("name")).toString();
        row.priceText = cellText(r.value(QStringLiteral("salePrice")), w.value(QStringLiteral("salePrice")));
        row.quantityText = cellText(r.value(QStringLiteral("quantity")), w.value(QStringLiteral("quantity")));
        out << row;
    }
    return out;
}

QString numberText(const QString &literal)
{
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]+$"));
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?([eE][+-]?[0-9]+)?$"));
    if (whole.match(literal).hasMatch()) {
        bool ok = false;
        const qlonglong n = literal.toLongLong(&ok);
        // Passing through the integer tidies the digits: "007" becomes "7". A whole literal too
        // large for 64 bits goes on as a double, so 10000000000000000000 is shown with ".0" at the
        // end.
        if (ok)
            return QString::number(n);
    } else if (!decimal.match(literal).hasMatch()) {
        return {};
    }
    const double v = literal.toDouble();
    // A literal such as 1e999 matches the pattern but overflows to infinity, so it is left empty.
    if (!std::isfinite(v))
        return {};
    const double size = std::abs(v);
    // Plain decimals between 1e-6 and 1e21, exponents outside, as JSON writers do.
    if (v == 0 || (size >= 1e-6 && size < 1e21)) {
        // For example, 1.5e3 becomes "1500" here and "1500.0" after the next step, while 12.50
        // becomes "12.5".
        QString text = QString::number(v, 'f', QLocale::FloatingPointShortest);
        if (!text.contains(QLatin1Char('.')))
            text += QStringLiteral(".0");
        return text;
    }
    QString text = QString::number(v, 'e', QLocale::FloatingPointShortest);
    static const QRegularExpression exponentZeros(QStringLiteral("e([+-])0+(?=[0-9])"));
    // Qt pads the exponent to two digits; 1e-7 comes out as "1e-07" and is cut to "1e-7". The
    // lookahead keeps the last digit even when it is a zero.
    text.replace(exponentZeros, QStringLiteral("e\\1"));
    return text;
}

} // namespace aiimport

/*
 * Builds a tree of JSON values and writes it as text in the order it was put together. Values come
 * from the constructors, fromJson or raw, and add and append join them into objects and arrays.
 * The write method walks the tree, each node adding its text to one shared buffer. toJson starts
 * that walk, and toJsonValue and keyContent work from the text it returns.
 */
#include "backoffice/ordered_json.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <cmath>

namespace {
// A double goes out with a fraction, so the back office tells an amount
// (5000.0) from a count (5000); otherwise the shortest digits that read back
// as the same double, and null for what JSON cannot hold.
void appendDouble(QByteArray &out, double d)
{
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    // Below 1e15 a whole double fits qint64 exactly, so the cast loses nothing: 5000.0 becomes
    // "5000" and then ".0". 2.5 differs from its truncation and takes the shortest form below.
    if (d == std::trunc(d) && std::abs(d) < 1e15) {
        out += QByteArray::number(qint64(d));
        out += ".0";
        return;
    }
    out += QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
}
} // namespace

void appendJsonString(QByteArray &out, const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    // Room for the text and its two quotes; escapes may still make it grow.
    out.reserve(out.size() + utf8.size() + 2);
    out += '"';
    for (const char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (uchar(c) < 0x20) {
                out += "\\u00";
                out += hex[uchar(c) >> 4];
                out += hex[uchar(c) & 0xf];
            } else {
                out += c; // UTF-8 beyond ASCII goes as it is
            }
        }
    }
    out += '"';
}

OrderedJson OrderedJson::texts(const QStringList &list)
{
    OrderedJson out = array();
    for (const QString &t : list)
        out.append(t);
    return out;
}

OrderedJson OrderedJson::fromJson(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Null:
        return nullptr;
    case QJsonValue::Bool:
        return v.toBool();
    case QJsonValue::Double: {
        // Whole numbers the parser kept as integers go out as written.
        const qint64 whole = v.toInteger();
        // For 2.5, toInteger falls back to 0, the comparison fails and the value goes on as a
        // double.
        if (QJsonValue(whole) == v)
            return whole;
        return v.toDouble();
    }
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Array: {
        OrderedJson out = array();
        for (const QJsonValue &e : v.toArray())
            out.append(fromJson(e));
        return out;
    }
    case QJsonValue::Object: {
        OrderedJson out = object();
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            out.add(it.key(), fromJson(it.value()));
        return out;
    }
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

std::optional<OrderedJson> OrderedJson::raw(const QByteArray &json)
{
    // Wrapped, so a text that is a lone scalar parses too.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson('[' + json + ']', &error);
    // The brackets would also let "1,2" parse, as two elements, and blank text, as none; the size
    // check refuses both.
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
        return std::nullopt;
    OrderedJson out(Kind::Raw);
    // Only the blanks around the value go; spacing and member order inside it stay.
    out.m_raw = json.trimmed();
    return out;
}

OrderedJson &OrderedJson::add(const QString &key, OrderedJson value)
{
    // Checked in debug builds only, so callers must start from object().
    Q_ASSERT(m_kind == Kind::Object);
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i] == key) {
            if (value.isUndefined()) {
                // Keys and values pair up by index, so both lose the same position.
                m_keys.erase(m_keys.begin() + qsizetype(i));
                m_values.erase(m_values.begin() + qsizetype(i));
            } else {
                // Adding a, b and then a again writes a first, with its new value.
                m_values[i] = std::move(value);
            }
            return *this;
        }
    }
    if (!value.isUndefined()) {
        m_keys.push_back(key);
        m_values.push_back(std::move(value));
    }
    return *this;
}

OrderedJson &OrderedJson::append(OrderedJson value)
{
    Q_ASSERT(m_kind == Kind::Array);
    // Array elements share m_values with object members but have no keys.
    if (!value.isUndefined())
        m_values.push_back(std::move(value));
    return *this;
}

QStringList OrderedJson::keys() const
{
    return QStringList(m_keys.begin(), m_keys.end());
}

void OrderedJson::write(QByteArray &out) const
{
    switch (m_kind) {
    case Kind::Undefined:
        return;
    case Kind::Null:
        out += "null";
        return;
    case Kind::Bool:
        out += m_bool ? "true" : "false";
        return;
    case Kind::Integer:
        out += QByteArray::number(m_integer);
        return;
    case Kind::Double:
        appendDouble(out, m_double);
        return;
    case Kind::String:
        appendJsonString(out, m_text);
        return;
    case Kind::Raw:
        out += m_raw;
        return;
    case Kind::Object:
        out += '{';
        for (size_t i = 0; i < m_keys.size(); ++i) {
            if (i > 0)
                out += ',';
            appendJsonString(out, m_keys[i]);
            out += ':';
            m_values[i].write(out);
        }
        out += '}';
        return;
    case Kind::Array:
        out += '[';
        for (size_t i = 0; i < m_values.size(); ++i) {
            if (i > 0)
                out += ',';
            m_values[i].write(out);
        }
        out += ']';
        return;
    }
}

QByteArray OrderedJson::toJson() const
{
    QByteArray out;
    write(out);
    return out;
}

QJsonValue OrderedJson::toJsonValue() const
{
    if (isUndefined())
        return QJsonValue(QJsonValue::Undefined);
    // The brackets let a lone scalar parse; element 0 is then the value itself.
    return QJsonDocument::fromJson('[' + toJson() + ']').array().at(0);
}

QByteArray OrderedJson::keyContent() const
{
    // The digest follows the text, so 5 and 5.0 differ, as do two raw texts that differ only in
    // inner spacing.
    return QCryptographicHash::hash(toJson(), QCryptographicHash::Sha256);
}

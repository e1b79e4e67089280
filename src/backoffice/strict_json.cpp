/*
 * Reads typed fields from a JSON object and notes a value of the wrong kind in one shared flag
 * instead of stopping. A getter returns none both for a missing key and for a wrong kind, so a
 * caller reads its fields first and then checks ok(). The integer getters build on number() and
 * wholeNumber().
 */
#include "backoffice/strict_json.h"

#include <cmath>

bool FieldReader::has(const QString &key) const
{
    const QJsonValue v = m_object.value(key);
    return !v.isUndefined() && !v.isNull();
}

std::optional<QString> FieldReader::text(const QString &key)
{
    const QJsonValue v = m_object.value(key);
    if (v.isString())
        return v.toString();
    // Separates missing from wrong: {"a": null} gives none and leaves ok() true, while {"a": 5}
    // gives none and turns it false.
    if (has(key))
        fail();
    return std::nullopt;
}

QString FieldReader::requiredText(const QString &key)
{
    // An empty string passes; a missing key also returns an empty string, so only ok() tells the
    // two apart.
    const auto v = text(key);
    if (!v)
        fail();
    return v.value_or(QString());
}

std::optional<double> FieldReader::number(const QString &key)
{
    const QJsonValue v = m_object.value(key);
    if (v.isDouble())
        return v.toDouble();
    if (has(key))
        fail();
    return std::nullopt;
}

std::optional<qint64> FieldReader::integer(const QString &key)
{
    const auto d = number(key);
    if (!d)
        return std::nullopt;
    const auto whole = wholeNumber(*d);
    if (!whole)
        fail();
    return whole;
}

std::optional<qint64> FieldReader::exactInteger(const QString &key)
{
    const auto d = number(key);
    if (!d)
        return std::nullopt;
    const auto whole = wholeNumber(*d);
    // 12.5 is cut to 12, and 12.0 differs from 12.5, so it fails here, whereas integer() would
    // return 12.
    if (!whole || double(*whole) != *d) {
        fail();
        return std::nullopt;
    }
    return whole;
}

std::optional<bool> FieldReader::flag(const QString &key)
{
    const QJsonValue v = m_object.value(key);
    if (v.isBool())
        return v.toBool();
    if (has(key))
        fail();
    return std::nullopt;
}

std::optional<QDateTime> FieldReader::time(const QString &key)
{
    const auto t = text(key);
    if (!t)
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(*t, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

std::optional<QJsonArray> FieldReader::list(const QString &key)
{
    const QJsonValue v = m_object.value(key);
    if (v.isArray())
        return v.toArray();
    if (has(key))
        fail();
    return std::nullopt;
}

std::optional<QJsonObject> FieldReader::object(const QString &key)
{
    const QJsonValue v = m_object.value(key);
    if (v.isObject())
        return v.toObject();
    if (has(key))
        fail();
    return std::nullopt;
}

std::optional<qint64> wholeNumber(double value)
{
    // 2^63 is the first double outside qint64.
    constexpr double limit = 9223372036854775808.0;
    // NaN compares false with both bounds below, so it needs its own test.
    if (!std::isfinite(value))
        return std::nullopt;
    const double whole = std::trunc(value);
    // Must come before the cast, which is undefined for a double outside qint64. -2^63 itself fits
    // and is let through.
    if (whole >= limit || whole < -limit)
        return std::nullopt;
    return qint64(whole);
}

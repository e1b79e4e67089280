/*
 * Turns single JSON values into the numbers, texts, flags, ids and times the reference expects,
 * and prints where the app differs. The strict number readers return a Number, whose state tells a
 * missing value from a wrong one; the readers that return an optional give none for both. whole()
 * builds on number() and so takes decimal texts, while jsonWhole() and integral() refuse them.
 * When Check::same() finds a difference, it words both values with shown() and ends in
 * Check::fail(), which does not return.
 */
#include "reference/reading.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ref {

bool absent(const QJsonValue &v)
{
    return v.isUndefined() || v.isNull();
}

QJsonValue at(const QJsonObject &o, const QString &path)
{
    const QStringList steps = path.split(u'.');
    // The walk starts at the object itself, so a path without a dot is a plain lookup. For "a.b"
    // with a number under a, the second step meets no object and gives Undefined.
    QJsonValue v = o;
    for (const QString &step : steps) {
        if (!v.isObject())
            return QJsonValue(QJsonValue::Undefined);
        v = v.toObject().value(step);
    }
    return v;
}

QJsonObject objectAt(const QJsonObject &o, const QString &path)
{
    // A value of another kind also gives an empty object, so callers can look up keys in the
    // result without a test.
    return at(o, path).toObject();
}

std::optional<QList<QJsonObject>> objectsOf(const QJsonValue &list)
{
    if (!list.isArray())
        return std::nullopt;
    QList<QJsonObject> out;
    for (const QJsonValue &v : list.toArray()) {
        if (!v.isObject())
            return std::nullopt;
        out.append(v.toObject());
    }
    // An empty list gives an empty result, which is not the same as none.
    return out;
}

namespace {
// "-12", "0.5", "12500.00": the whole text, nothing around it.
bool decimal(const std::string &t)
{
    // For "-12.5" i starts at 1, stops at the dot at 3 and ends at 5, the size, so the text
    // passes. "-" has no digit, "5." has none after the dot, and "1e3" stops at a character that
    // is no dot.
    size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
    const size_t digitsFrom = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9')
        ++i;
    if (i == digitsFrom)
        return false;
    if (i == t.size())
        return true;
    if (t[i] != '.')
        return false;
    const size_t fractionFrom = ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9')
        ++i;
    return i > fractionFrom && i == t.size();
}

bool anyNonZeroDigit(const std::string &t)
{
    for (char c : t)
        if (c >= '1' && c <= '9')
            return true;
    return false;
}
} // namespace

Number number(const QJsonValue &v)
{
    if (absent(v))
        return {};
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return {Number::Wrong};
        return {Number::Read, d};
    }
    if (!v.isString())
        return {Number::Wrong};
    // Every character must be ASCII for the text to be a decimal one.
    const QString s = v.toString();
    for (QChar c : s)
        if (c.unicode() > 127)
            return {Number::Wrong};
    const std::string t = s.toStdString();
    // from_chars would also take exponents, "inf" and "nan", so the form is settled before it
    // runs.
    if (!decimal(t))
        return {Number::Wrong};
    double d = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), d);
    if (end != t.data() + t.size())
        return {Number::Wrong};
    if (error == std::errc::result_out_of_range || !std::isfinite(d))
        return {Number::Wrong};
    // A zero is believed only when no digit from 1 to 9 stands in the text: "0.00" passes, a
    // fraction too small for a double does not.
    if (d == 0 && anyNonZeroDigit(t))
        return {Number::Wrong};
    return {Number::Read, d};
}

namespace {
// 2^63: the first magnitude outside a signed 64-bit integer.
constexpr double kInt64Limit = 9223372036854775808.0;
} // namespace

Number whole(const QJsonValue &v)
{
    Number n = number(v);
    if (n.state != Number::Read)
        return n;
    const double t = std::trunc(n.value);
    // The bounds differ because -2^63 fits a signed 64-bit integer and 2^63 does not.
    if (t >= kInt64Limit || t < -kInt64Limit)
        return {Number::Wrong};
    return {Number::Read, t};
}

Number jsonWhole(const QJsonValue &v)
{
    if (absent(v))
        return {};
    if (!v.isDouble())
        return {Number::Wrong};
    const double t = std::trunc(v.toDouble());
    // trunc() keeps NaN and infinity as they are, so testing after the cut still catches them.
    if (!std::isfinite(t) || t >= kInt64Limit || t < -kInt64Limit)
        return {Number::Wrong};
    return {Number::Read, t};
}

Number integral(const QJsonValue &v)
{
    if (absent(v))
        return {};
    if (!v.isDouble())
        return {Number::Wrong};
    const double d = v.toDouble();
    // 2.0 passes and 2.5 is wrong, where jsonWhole() would give 2.
    if (!std::isfinite(d) || d != std::trunc(d) || d >= kInt64Limit || d < -kInt64Limit)
        return {Number::Wrong};
    return {Number::Read, d};
}

std::optional<double> looseNumber(const QJsonValue &v)
{
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        return std::nullopt;
    return v.toDouble();
}

std::optional<qint64> looseInteger(const QJsonValue &v)
{
    const std::optional<double> d = looseNumber(v);
    // The bound lies below 2^63, about 9.22e18, so the cast cannot overflow.
    if (!d || std::abs(*d) > 9.0e18)
        return std::nullopt;
    return qint64(std::trunc(*d));
}

std::optional<QString> text(const QJsonValue &v)
{
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

std::optional<bool> flag(const QJsonValue &v)
{
    if (!v.isBool())
        return std::nullopt;
    return v.toBool();
}

std::optional<QString> id(const QJsonValue &v)
{
    if (v.isString())
        return v.toString().isEmpty() ? std::nullopt : std::optional<QString>(v.toString());
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // 9e15 lies under 2^53, up to which a double holds every whole number exactly, so the digits
    // are the id's own.
    if (!std::isfinite(d) || d != std::trunc(d) || std::abs(d) > 9.0e15)
        return std::nullopt;
    return QString::number(qint64(d));
}

std::optional<QString> written(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // The bound is exclusive here: 9e15 itself goes to the shortest form, though id() still writes
    // it as digits.
    if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.0e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

std::optional<QDateTime> isoTime(const QJsonValue &v)
{
    if (!v.isString())
        return std::nullopt;
    const QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

std::string shown(const QString &v)
{
    return '"' + v.toStdString() + '"';
}

std::string shown(double v)
{
    char text[64];
    // Seventeen significant digits tell any two doubles apart, so a tiny difference does not print
    // as two equal numbers.
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

std::string shown(qint64 v)
{
    return std::to_string(v);
}

std::string shown(int v)
{
    return std::to_string(v);
}

std::string shown(bool v)
{
    return v ? "true" : "false";
}

std::string shown(const QDateTime &v)
{
    return v.toString(Qt::ISODateWithMs).toStdString();
}

std::string shown(const QStringList &v)
{
    return '[' + v.join(QStringLiteral(", ")).toStdString() + ']';
}

std::string shown(const QList<double> &v)
{
    std::string out = "[";
    for (double d : v)
        out += shown(d) + ' ';
    return out + ']';
}

void Check::fail(const std::string &field, const std::string &app, const std::string &want) const
{
    // Printed first, since abort() ends the process at once.
    std::fprintf(stderr, "disagreement: %s: %s: app %s, reference %s\n", m_entry.c_str(), field.c_str(),
                 app.c_str(), want.c_str());
    std::abort();
}

} // namespace ref

/*
 * Holds the rules by which records read ids, numbers and values handed back from QML. Number reads
 * end in one of three states, absent, read or wrong, and the Numbers class turns them into
 * defaults while remembering a wrong one until the record asks ok(). The variant helpers work in
 * sequence: a script value is unwrapped first, then taken as a JSON object.
 */
#include "backoffice/records/record_reader.h"

#include <QJSValue>
#include <QLocale>
#include <cmath>

namespace records {

std::optional<QString> idOf(const QJsonValue &v)
{
    if (v.isString()) {
        if (v.toString().isEmpty())
            return std::nullopt;
        return v.toString();
    }
    if (v.isDouble()) {
        const double d = v.toDouble();
        // 5.0 gives "5" and -3 gives "-3", while 5.5 gives none. Testing the range before the cast
        // keeps qint64(d) defined.
        if (!std::isfinite(d) || d != std::floor(d) || std::abs(d) > 9.0e15)
            return std::nullopt;
        return QString::number(qint64(d));
    }
    return std::nullopt;
}

namespace {
// Optional minus, digits, and an optional fraction of digits: nothing else,
// not even blanks around it.
bool decimalText(const QString &t)
{
    // For "12.50" the first loop stops at the point, index 2, and the second runs from 3 to the
    // end at 5. ".5" fails for want of a leading digit and "12." for want of a fraction.
    qsizetype i = t.startsWith(u'-') ? 1 : 0;
    const qsizetype intStart = i;
    // isDigit() also accepts digits of other scripts; the bound of 128 leaves only 0 to 9.
    while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128)
        ++i;
    if (i == intStart)
        return false;
    if (i == t.size())
        return true;
    if (t.at(i) != u'.')
        return false;
    const qsizetype fracStart = ++i;
    while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128)
        ++i;
    return i > fracStart && i == t.size();
}
} // namespace

NumberRead numberOf(const QJsonValue &v)
{
    // Absent is kept apart from Wrong, so a null field takes its default without refusing the
    // record.
    if (v.isUndefined() || v.isNull())
        return {};
    double d = 0;
    if (v.isDouble()) {
        d = v.toDouble();
    } else if (v.isString() && decimalText(v.toString())) {
        bool ok = false;
        // The C locale reads the point as the decimal sign whatever the user's locale is.
        d = QLocale::c().toDouble(v.toString(), &ok);
        if (!ok)
            return {NumberRead::Wrong};
    } else {
        return {NumberRead::Wrong};
    }
    if (!std::isfinite(d))
        return {NumberRead::Wrong};
    return {NumberRead::Read, d};
}

NumberRead wholeNumberOf(const QJsonValue &v)
{
    NumberRead read = numberOf(v);
    if (read.state != NumberRead::Read)
        return read;
    const std::optional<qint64> whole = wholeNumber(read.value);
    if (!whole)
        return {NumberRead::Wrong};
    // The state stays Read and only the value is replaced, so Absent and Wrong pass through
    // unchanged above.
    read.value = double(*whole);
    return read;
}

// Every read of the class ends here. The flag only ever goes from true to false, so one wrong
// value is remembered however many good ones follow.
std::optional<double> Numbers::take(const NumberRead &read)
{
    if (read.state == NumberRead::Wrong)
        m_ok = false;
    if (read.state != NumberRead::Read)
        return std::nullopt;
    return read.value;
}

double Numbers::number(const QJsonObject &o, const QString &key, double def)
{
    return numberOpt(o, key).value_or(def);
}

std::optional<double> Numbers::numberOpt(const QJsonObject &o, const QString &key)
{
    return take(numberOf(o.value(key)));
}

qint64 Numbers::integer(const QJsonObject &o, const QString &key, qint64 def)
{
    return integerOpt(o, key).value_or(def);
}

std::optional<qint64> Numbers::integerOpt(const QJsonObject &o, const QString &key)
{
    const std::optional<double> d = take(wholeNumberOf(o.value(key)));
    return d ? std::optional<qint64>(qint64(*d)) : std::nullopt;
}

std::optional<double> Numbers::value(const QJsonValue &v)
{
    return take(numberOf(v));
}

std::optional<QString> written(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    // Flags, null, lists and objects give none, as does an absent key.
    if (v.isString() || v.isDouble())
        return json::display(v);
    return std::nullopt;
}

QJsonObject member(const QJsonObject &o, const QString &key)
{
    // toObject() gives an empty object for any other kind, so fields read from the result are
    // simply absent.
    return o.value(key).toObject();
}

QVariant unwrapped(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

std::optional<QJsonObject> objectOf(const QVariant &plain)
{
    // A variant may hold the object directly, inside a QJsonValue, or as a map. A QJSValue matches
    // none of these, which is why unwrapped() has to come first.
    if (plain.metaType() == QMetaType::fromType<QJsonObject>())
        return plain.toJsonObject();
    if (plain.metaType() == QMetaType::fromType<QJsonValue>() && plain.toJsonValue().isObject())
        return plain.toJsonValue().toObject();
    if (plain.typeId() == QMetaType::QVariantMap)
        return QJsonObject::fromVariantMap(plain.toMap());
    return std::nullopt;
}

std::optional<AnswerFields> AnswerFields::of(const QVariant &value)
{
    std::optional<QJsonObject> o = objectOf(value);
    if (!o)
        return std::nullopt;
    AnswerFields fields;
    fields.m_object = std::move(*o);
    return fields;
}

} // namespace records

#pragma once

#include "backoffice/reply.h"
#include "backoffice/strict_json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QVariant>
#include <optional>

// Readers of server records for the screens. The rule every reader keeps: an
// element that is not an object, or a record missing its id, refuses the whole
// list (the caller then shows its read error or its empty list); an optional
// field of another kind falls back to its default, as the json:: helpers do.
namespace records {

// The id as text when it is a text or a whole number; none otherwise.
std::optional<QString> idOf(const QJsonValue &v);

// Every element read with T::fromJson; an element that is not an object or
// that T cannot read empties the list.
template <typename T> QList<T> listOf(const QJsonValue &value)
{
    if (!value.isArray())
        return {};
    return readRecords<T>(value.toArray());
}

// The "data" list of a successful reply, read as records.
template <typename T> QList<T> readListOf(const Reply &reply, bool statusTest = true)
{
    return readRecords<T>(readList(reply, statusTest));
}

// A list read that tells a failure from an empty answer: none when no
// answer came, the status was not the success one, or "data" was not a list
// of readable records.
template <typename T> using ListRead = std::optional<QList<T>>;

template <typename T> ListRead<T> readListRead(const Reply &reply, bool statusTest = true)
{
    const std::optional<QJsonValue> d = readData(reply, statusTest);
    if (reply.failed || !d || !d->isArray())
        return std::nullopt;
    return readRecordsOpt<T>(d->toArray());
}

// The "data" object of a successful reply, read as one record.
template <typename T> std::optional<T> readOneOf(const Reply &reply, bool statusTest = true)
{
    const std::optional<QJsonObject> o = readObjectOpt(reply, statusTest);
    if (!o)
        return std::nullopt;
    return T::fromJson(*o);
}

// The one rule by which a record reads a number. A JSON number is read; a
// text that is wholly a decimal number ("12500.00", "-3") is read as that
// number, since servers that keep amounts as decimals send them so; absent
// and null are no value (the field's default). Anything else -- another text,
// a flag, an object, a list, a number beyond a double -- is a value of the
// wrong kind: the reply is malformed and the record holding it is refused.
struct NumberRead
{
    enum State { Absent, Read, Wrong };
    State state = Absent;
    double value = 0;
};
NumberRead numberOf(const QJsonValue &v);
// The same, the fraction dropped; a number outside 64 bits is of the wrong kind.
NumberRead wholeNumberOf(const QJsonValue &v);

// The number fields of one record read by that rule. A value of the wrong
// kind is remembered: the reader then refuses the record (ok() is false).
// Nested maps of the record are read through the same reader.
class Numbers
{
public:
    explicit Numbers(QJsonObject object)
        : m_object(std::move(object))
    {
    }

    double number(const QString &key, double def = 0) { return number(m_object, key, def); }
    std::optional<double> numberOpt(const QString &key) { return numberOpt(m_object, key); }
    qint64 integer(const QString &key, qint64 def = 0) { return integer(m_object, key, def); }
    std::optional<qint64> integerOpt(const QString &key) { return integerOpt(m_object, key); }

    double number(const QJsonObject &o, const QString &key, double def = 0);
    std::optional<double> numberOpt(const QJsonObject &o, const QString &key);
    qint64 integer(const QJsonObject &o, const QString &key, qint64 def = 0);
    std::optional<qint64> integerOpt(const QJsonObject &o, const QString &key);
    // A value already taken out of the record (an element of a series).
    std::optional<double> value(const QJsonValue &v);

    bool ok() const { return m_ok; }

private:
    std::optional<double> take(const NumberRead &read);

    QJsonObject m_object;
    bool m_ok = true;
};

// A text as it is, a number as its digits (whole ones without a fraction);
// none for anything else.
std::optional<QString> written(const QJsonObject &o, const QString &key);

// A nested object member, or an empty one when absent or of another kind.
QJsonObject member(const QJsonObject &o, const QString &key);

// A record handed back from QML or a page: the value unwrapped from script,
// and a map or JSON object as such; none for anything else.
QVariant unwrapped(const QVariant &value);
std::optional<QJsonObject> objectOf(const QVariant &plain);

// The map a QML dialog answers with, its fields read by the rules of a
// reply's fields (a field of another kind reads as the default).
class AnswerFields
{
public:
    // None when the value is no map.
    static std::optional<AnswerFields> of(const QVariant &value);
    qint64 integer(const QString &key) const { return json::integer(m_object, key); }
    QString text(const QString &key) const { return json::text(m_object, key); }

private:
    QJsonObject m_object;
};

// The record itself, or a map read with T::fromJson.
template <typename T> std::optional<T> fromVariant(const QVariant &value)
{
    const QVariant plain = unwrapped(value);
    if (plain.metaType() == QMetaType::fromType<T>())
        return plain.value<T>();
    const std::optional<QJsonObject> o = objectOf(plain);
    if (!o)
        return std::nullopt;
    return T::fromJson(*o);
}

} // namespace records

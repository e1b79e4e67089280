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

// A text as it is, a number as its digits (whole ones without a fraction);
// none for anything else.
std::optional<QString> written(const QJsonObject &o, const QString &key);

// A nested object member, or an empty one when absent or of another kind.
QJsonObject member(const QJsonObject &o, const QString &key);

// A record handed back from QML or a page: the value unwrapped from script,
// and a map or JSON object as such; none for anything else.
QVariant unwrapped(const QVariant &value);
std::optional<QJsonObject> objectOf(const QVariant &plain);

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

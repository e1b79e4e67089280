#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

// Reads a server object into a record whose fields have fixed kinds: a key
// that is absent or null gives the field's default, a value of another kind
// makes the whole object unreadable (ok() turns false and stays false).
class FieldReader
{
public:
    explicit FieldReader(QJsonObject object)
        : m_object(std::move(object))
    {
    }

    bool ok() const { return m_ok; }
    void fail() { m_ok = false; }

    // Present and not null.
    bool has(const QString &key) const;
    QJsonValue value(const QString &key) const { return m_object.value(key); }

    std::optional<QString> text(const QString &key);
    QString requiredText(const QString &key);
    std::optional<double> number(const QString &key);
    // Any number, its fraction dropped; one outside 64 bits is unreadable.
    std::optional<qint64> integer(const QString &key);
    // A JSON integer: a number with a fraction, or one outside 64 bits, is unreadable.
    std::optional<qint64> exactInteger(const QString &key);
    std::optional<bool> flag(const QString &key);
    // An ISO-8601 text; a text that is not a time gives none.
    std::optional<QDateTime> time(const QString &key);
    std::optional<QJsonArray> list(const QString &key);
    std::optional<QJsonObject> object(const QString &key);

private:
    QJsonObject m_object;
    bool m_ok = true;
};

// A server value that had to be read as a record and could not be.
class UnreadableRecord : public std::runtime_error
{
public:
    explicit UnreadableRecord(const char *what)
        : std::runtime_error(what)
    {
    }
};

std::optional<qint64> wholeNumber(double value);

// Reads every element with T::fromJson; one element that is not an object
// or cannot be read refuses the whole list (none).
template <typename T> std::optional<QList<T>> readRecordsOpt(const QJsonArray &list)
{
    QList<T> out;
    out.reserve(list.size());
    for (const QJsonValue &v : list) {
        if (!v.isObject())
            return std::nullopt;
        auto record = T::fromJson(v.toObject());
        if (!record)
            return std::nullopt;
        out.append(std::move(*record));
    }
    return out;
}

// The same, a refused list read as empty.
template <typename T> QList<T> readRecords(const QJsonArray &list)
{
    return readRecordsOpt<T>(list).value_or(QList<T>());
}

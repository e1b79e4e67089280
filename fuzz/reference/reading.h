#pragma once

// The reference the app's readers are held to: each rule by which a record
// reads a field, written again here from what the field means, without
// calling the app's own readers. Only the JSON parser is shared.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace ref {

// Absent and null both mean "no value".
bool absent(const QJsonValue &v);

// The value at a dotted path ("shift.retailPoint.name"): each step goes
// into an object's member; a step through anything else finds nothing.
QJsonValue at(const QJsonObject &o, const QString &path);
// The elements of a list, or none when it is no list or one of them is
// not an object.
std::optional<QList<QJsonObject>> objectsOf(const QJsonValue &list);
// The object at a path, or an empty one.
QJsonObject objectAt(const QJsonObject &o, const QString &path);

// The records' number rule. A JSON number is read. A text that is wholly a
// decimal number (an optional minus, ASCII digits, and a dot followed by at
// least one digit) is read as that number. No value gives None. Anything
// else is of the wrong kind, and so is a decimal text a double cannot hold:
// one beyond the largest double, or one with digits that would read as 0.
struct Number
{
    enum State { None, Read, Wrong };
    State state = None;
    double value = 0;
};
Number number(const QJsonValue &v);
// The same, the fraction dropped; a number outside 64 bits is of the wrong kind.
Number whole(const QJsonValue &v);
// A JSON number (no text), its fraction dropped; another kind, or a number
// outside 64 bits, is of the wrong kind.
Number jsonWhole(const QJsonValue &v);
// A JSON integer: a fraction is of the wrong kind too.
Number integral(const QJsonValue &v);

// The lenient readers: a JSON number, or none for anything else.
std::optional<double> looseNumber(const QJsonValue &v);
// The same, its fraction dropped; none beyond nine quintillion either way.
std::optional<qint64> looseInteger(const QJsonValue &v);
// A JSON text, or none.
std::optional<QString> text(const QJsonValue &v);
// A JSON flag, or none.
std::optional<bool> flag(const QJsonValue &v);
// An id: a text that is not empty, or a whole number within 9e15 as its
// digits; none otherwise.
std::optional<QString> id(const QJsonValue &v);
// A text as it is, a number as its digits (a whole one within 9e15 without
// a fraction, any other in its shortest form); none for anything else.
std::optional<QString> written(const QJsonValue &v);
// An ISO-8601 text as a time, or none.
std::optional<QDateTime> isoTime(const QJsonValue &v);

// How a value is shown in a disagreement.
std::string shown(const QString &v);
std::string shown(double v);
std::string shown(qint64 v);
std::string shown(int v);
std::string shown(bool v);
std::string shown(const QDateTime &v);
std::string shown(const QStringList &v);
std::string shown(const QList<double> &v);
template <typename T> std::string shown(const std::optional<T> &v)
{
    return v ? shown(*v) : std::string("none");
}

// What an entry of the fuzz target compares. A disagreement between the
// app's reading and the reference is a finding: it is printed and aborts,
// like a crash.
class Check
{
public:
    explicit Check(std::string entry)
        : m_entry(std::move(entry))
    {
    }

    template <typename A, typename W> void same(const std::string &field, const A &app, const W &want)
    {
        if (!(app == A(want)))
            fail(field, shown(app), shown(A(want)));
    }
    void require(bool holds, const std::string &what)
    {
        if (!holds)
            fail(what, "", "");
    }
    [[noreturn]] void fail(const std::string &field, const std::string &app, const std::string &want) const;

private:
    std::string m_entry;
};

} // namespace ref

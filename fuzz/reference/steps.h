#pragma once

// The reply as the fuzz target hands it to the app, and the reference's
// reading of the steps from a reply to its records.

#include "backoffice/reply.h"
#include "reference/desc.h"

#include <QByteArray>

namespace ref {

struct Input
{
    int status = 200;
    bool failed = false; // no answer came (a transport fault)
    QByteArray raw;
    // The app's reply, its body decoded by the HTTP client's own decoder.
    Reply reply;
    // The reference's reading of the body: the JSON object it holds, when
    // it is one (blanks around it aside).
    std::optional<QJsonObject> object;

    // The body's "data" when it is present and not null; the status aside.
    std::optional<QJsonValue> data() const;
    // The same, only for an answer with status 200.
    std::optional<QJsonValue> data200() const;
    // The body's top-level member.
    QJsonValue top(const char *key) const;
};

Input inputOf(int status, bool failed, QByteArray raw);

// The app's records of a list against the reference's: `want` none means
// the list is refused.
template <typename T>
void sameRecords(const std::optional<QList<QJsonObject>> &want, const std::optional<QList<T>> &app,
                 const Desc<T> &d, Check &c, const std::string &where)
{
    if (want.has_value() != app.has_value())
        c.fail(where, app ? "a list" : "none", want ? "a list" : "none");
    if (want)
        sameList(*want, *app, d, c, where);
}

// The elements of a list, each read with `d`; none when one is no object
// or is refused.
template <typename T> std::optional<QList<QJsonObject>> records(const QJsonValue &list, const Desc<T> &d)
{
    if (!list.isArray())
        return std::nullopt;
    return kept(list.toArray(), d, Elements::RefuseParent);
}

// records::readListOf: the records of a 200's "data" list; anything else,
// a refused record included, is an empty list.
template <typename T>
void listOf(const Input &in, const Desc<T> &d, const QList<T> &app, Check &c, bool statusTest = true)
{
    const std::optional<QJsonValue> data = statusTest ? in.data200() : in.data();
    const std::optional<QList<QJsonObject>> want = data ? records(*data, d) : std::nullopt;
    sameList(want.value_or(QList<QJsonObject>()), app, d, c, std::string("list of ") + d.name());
}

// records::readListRead: the same, none instead of the empty list.
template <typename T>
void listRead(const Input &in, const Desc<T> &d, const std::optional<QList<T>> &app, Check &c,
              bool statusTest = true)
{
    const std::optional<QJsonValue> data = statusTest ? in.data200() : in.data();
    sameRecords(data ? records(*data, d) : std::nullopt, app, d, c, std::string("list read of ") + d.name());
}

// records::readOneOf: a 200's "data" object read as one record.
template <typename T>
void oneOf(const Input &in, const Desc<T> &d, const std::optional<T> &app, Check &c, bool statusTest = true)
{
    const std::optional<QJsonValue> data = statusTest ? in.data200() : in.data();
    if (!data || !data->isObject()) {
        c.require(!app, std::string("one ") + d.name() + " without a data object");
        return;
    }
    d.check(data->toObject(), app, c, std::string("one ") + d.name());
}

} // namespace ref

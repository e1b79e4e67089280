#pragma once

#include "backoffice/ordered_json.h"

#include <QByteArray>
#include <QString>

// Typed writes: each request builds its body once (`toJson()`, in the order
// the back office lists the fields) and names what tells one attempt from
// another (`keyContent()`, for RetryKey::keyFor). The two below cover the
// writes whose record id goes in the path.

// A write that names one record and sends no body (a delete): the id alone
// tells one attempt from another.
struct RecordAction
{
    QString id;

    OrderedJson toJson() const { return {}; }
    QByteArray keyContent() const { return id.toUtf8(); }
};

// A change to one record: the id goes in the path and the change is the
// body, so both tell one attempt from another.
template <typename Change> struct RecordChange
{
    QString id;
    Change change;

    OrderedJson toJson() const { return change.toJson(); }
    QByteArray keyContent() const { return id.toUtf8() + ' ' + change.toJson().keyContent(); }
};

#pragma once

// What the tests of the supplier orders and of the draft both use.

#include "test_context.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace supplierorderstest {

inline QJsonObject obj(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

inline FakeReply reply(int status, const QString &body)
{
    return FakeReply::text(status, body.toUtf8(), "application/json");
}

} // namespace supplierorderstest

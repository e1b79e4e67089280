#pragma once

#include <QByteArray>
#include <QStringList>

// The keys of one object inside a JSON text, in the order they were written
// (QJsonObject sorts its keys). `path` names the members leading to it from
// the top object, a list's element by its index ("0"); a name written twice
// on the path leads where the last one does, as in the parsed object. A key
// written twice is listed once, at its first place. Any text that is not
// such JSON, or a path that does not reach an object, gives an empty list.
QStringList jsonKeysInOrder(const QByteArray &json, const QStringList &path);

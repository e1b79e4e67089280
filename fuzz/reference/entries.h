#pragma once

// The fuzz target's table: one entry per step from a reply to what an
// endpoint hands its screen, each run on the reply and held to the
// reference's reading of the same bytes.

#include "reference/steps.h"

#include <QList>

namespace ref {

struct Entry
{
    const char *name;
    void (*run)(const Input &in, Check &c);
};

QList<Entry> moneyEntries();
QList<Entry> goodsEntries();
QList<Entry> peopleEntries();
QList<Entry> salesEntries();
QList<Entry> chatEntries();
// Added last, so that the entries before keep their selector bytes.
QList<Entry> photoEntries();

// A top-level number of the body by the records' number rule: absent is 0,
// none when of the wrong kind.
std::optional<double> payloadNumber(const Input &in, const char *key);
// A top-level list of objects: absent is empty, none when of another kind
// or holding anything but objects.
std::optional<QList<QJsonObject>> payloadObjects(const Input &in, const char *key);
// A 200 whose body is an object.
bool objectAnswer(const Input &in);

} // namespace ref

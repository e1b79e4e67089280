// The key order read from the shift report's raw text against the parsed
// object it orders: along every path made of the input's own keys, the
// listed keys are the parsed object's keys, as many as it holds.
#include "backoffice/json_key_order.h"
#include "fuzz_support.h"

#include <QSet>

namespace {

// QJsonObject::keys() shows a key written with a raw byte-order mark opening
// it without the mark, and of two that differ only in how the mark is written
// (raw, escaped) either one: keys are compared without opening marks.
QSet<QString> unmarked(const QStringList &keys)
{
    QSet<QString> out;
    for (QString key : keys) {
        while (key.startsWith(QChar(0xFEFF)))
            key.remove(0, 1);
        out.insert(key);
    }
    return out;
}

// The keys of the object the path leads to in the parsed document.
QStringList parsedKeys(const QJsonValue &top, const QStringList &path)
{
    QJsonValue at = top;
    for (const QString &key : path) {
        if (!at.isObject())
            return {};
        at = at.toObject().value(key);
    }
    if (!at.isObject())
        return {};
    return at.toObject().keys();
}

void check(const QByteArray &bytes, const QJsonValue &json, const QStringList &path)
{
    const QStringList order = jsonKeysInOrder(bytes, path);
    const QStringList parsed = parsedKeys(json, path);
    FUZZ_REQUIRE(order.size() == parsed.size());
    FUZZ_REQUIRE(unmarked(order) == unmarked(parsed));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QJsonValue json = fuzzJson(bytes);
    QStringList path;
    for (int depth = 0; depth < 4; ++depth) {
        check(bytes, json, path);
        const QStringList keys = jsonKeysInOrder(bytes, path);
        if (keys.isEmpty())
            break;
        // Down the first key on one input and the last on another.
        path << (size % 2 ? keys.first() : keys.last());
    }
    check(bytes, json, {QStringLiteral("data"), QStringLiteral("summary"), QStringLiteral("byPaymentType")});
    return 0;
}

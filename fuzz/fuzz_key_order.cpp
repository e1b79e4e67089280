// The key order read from the shift report's raw text against the parsed
// object it orders: along every path made of the input's own keys, the
// listed keys are the parsed object's keys, each once.
#include "backoffice/json_key_order.h"
#include "fuzz_support.h"

#include <QSet>

namespace {

// The keys of the object the path leads to in the parsed document.
QSet<QString> parsedKeys(const QJsonValue &top, const QStringList &path)
{
    QJsonValue at = top;
    for (const QString &key : path) {
        if (!at.isObject())
            return {};
        at = at.toObject().value(key);
    }
    if (!at.isObject())
        return {};
    const QStringList keys = at.toObject().keys();
    return QSet<QString>(keys.begin(), keys.end());
}

void check(const QByteArray &bytes, const QJsonValue &json, const QStringList &path)
{
    const QStringList order = jsonKeysInOrder(bytes, path);
    const QSet<QString> listed(order.begin(), order.end());
    FUZZ_REQUIRE(listed.size() == order.size());
    FUZZ_REQUIRE(listed == parsedKeys(json, path));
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

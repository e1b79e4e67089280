// The key order read from the shift report's raw text: every prefix of a
// path made of the input's own keys.
#include "backoffice/json_key_order.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    QStringList path;
    (void)jsonKeysInOrder(bytes, path);
    for (int depth = 0; depth < 3; ++depth) {
        const QStringList keys = jsonKeysInOrder(bytes, path);
        if (keys.isEmpty())
            break;
        path << keys.last();
    }
    (void)jsonKeysInOrder(bytes, {QStringLiteral("data"), QStringLiteral("payments")});
    return 0;
}

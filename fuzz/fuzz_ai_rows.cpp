// The rows of the photographed-list reply, numbers taken from the raw body.
#include "features/ai/ai_rows.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QJsonValue json = fuzzJson(bytes);
    if (json.isObject()) {
        const QJsonValue inner = json.toObject().value(QStringLiteral("data"));
        (void)aiimport::rowsOf(inner.isObject() ? inner.toObject() : json.toObject(), bytes);
    }
    const QString text = QString::fromUtf8(bytes.left(64));
    (void)aiimport::numberText(text);
    (void)aiimport::typedNumber(text);
    return 0;
}

// The rows of the photographed-list reply: a number cell, shown as written
// in the raw body, reads back as the number the parsed reply holds.
#include "core/typed_number.h"
#include "features/ai/ai_rows.h"
#include "fuzz_support.h"

#include <QLocale>

namespace {

void checkCell(const QJsonValue &parsed, const QString &cell)
{
    if (parsed.isDouble()) {
        FUZZ_REQUIRE(parseTypedNumber(cell) == parsed.toDouble());
        return;
    }
    // A text that reads as a number is shown as sent; anything else is empty.
    FUZZ_REQUIRE(cell.isEmpty() || (parsed.isString() && parseTypedNumber(cell).has_value()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QJsonValue json = fuzzJson(bytes);
    if (json.isObject()) {
        const QJsonValue inner = json.toObject().value(QStringLiteral("data"));
        const QJsonObject payload = inner.isObject() ? inner.toObject() : json.toObject();
        const QList<AiRow> rows = aiimport::rowsOf(payload, bytes);
        qsizetype at = 0;
        for (const QJsonValue &v : payload.value(QStringLiteral("rows")).toArray()) {
            if (!v.isObject())
                continue;
            FUZZ_REQUIRE(at < rows.size());
            const QJsonObject row = v.toObject();
            checkCell(row.value(QStringLiteral("salePrice")), rows.at(at).priceText);
            checkCell(row.value(QStringLiteral("quantity")), rows.at(at).quantityText);
            ++at;
        }
        FUZZ_REQUIRE(at == rows.size());
    }
    // A literal, as the inputs show it, reads back as the number it writes.
    const QString text = QString::fromUtf8(bytes.left(64));
    const QString shown = aiimport::numberText(text);
    if (!shown.isEmpty())
        FUZZ_REQUIRE(parseTypedNumber(shown) == QLocale::c().toDouble(text));
    return 0;
}

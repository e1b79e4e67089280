// A sale as the server sends it, through the sheet, the history line and
// the receipt's layout in each paper format.
#include "features/sales/sale_view.h"
#include "fuzz_support.h"

// fontconfig's blocks for the process, still held at exit: the application
// is never destroyed (see fuzzApplication).
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonValue json = fuzzJson(fuzzBytes(data, size));
    if (!json.isObject())
        return 0;
    const QJsonObject body = json.toObject();
    const QJsonObject payload =
        body.value(QStringLiteral("data")).isObject() ? body.value(QStringLiteral("data")).toObject() : body;
    for (const QJsonValue &entry : payload.value(QStringLiteral("auditLog")).toArray())
        if (const auto read = SaleAuditEntry::fromJson(entry.toObject()))
            (void)saleview::auditEntry(*read);
    const std::optional<Sale> sale = Sale::fromJson(payload);
    if (!sale)
        return 0;
    (void)saleview::sheetProperties(*sale, true);
    (void)saleview::itemsSummary(*sale);
    const ReceiptData receipt =
        saleview::toReceipt(*sale, QStringLiteral("Nuqta"), QStringLiteral("Sotuvchi"));
    for (const QString &format : {QStringLiteral("58"), QStringLiteral("80"), QStringLiteral("a4")})
        (void)print::buildReceipt(receipt, format);
    return 0;
}

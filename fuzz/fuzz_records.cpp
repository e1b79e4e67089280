// The typed records read from a reply's "data": each element of a list, or
// the object itself, through every record reader.
#include "backoffice/product_endpoints.h"
#include "backoffice/receiving_endpoints.h"
#include "backoffice/records/customer.h"
#include "backoffice/records/report_table.h"
#include "backoffice/records/sale_values.h"
#include "backoffice/sales_endpoints.h"
#include "backoffice/shift_info.h"
#include "backoffice/strict_json.h"
#include "backoffice/task_item.h"
#include "fuzz_support.h"

namespace {
void readAll(const QJsonObject &o)
{
    (void)Customer::fromJson(o);
    (void)TaskItem::fromJson(o);
    (void)WarehouseRef::fromJson(o);
    (void)ShiftInfo::fromJson(o);
    (void)SalesSummary::fromJson(o);
    (void)Sale::fromJson(o);
    (void)ShiftReport::fromJson(o, {QStringLiteral("CASH")});
    (void)ProductHit::fromJson(o);
    (void)ListedProduct::fromJson(o);
    (void)ReportTable::fromJson(o);
    FieldReader r(o);
    (void)r.text(QStringLiteral("id"));
    (void)r.integer(QStringLiteral("number"));
    (void)r.time(QStringLiteral("createdAt"));
    (void)r.flag(QStringLiteral("active"));
    (void)saleD(o.value(QStringLiteral("total")));
    (void)salePaymentLabel(o.value(QStringLiteral("paymentType")).toString());
    (void)shiftPaymentLabel(o.value(QStringLiteral("type")).toString());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonValue json = fuzzJson(fuzzBytes(data, size));
    const QJsonValue payload = json.isObject() && json.toObject().contains(QStringLiteral("data"))
                                   ? json.toObject().value(QStringLiteral("data"))
                                   : json;
    if (payload.isObject())
        readAll(payload.toObject());
    if (payload.isArray()) {
        (void)readRecords<Customer>(payload.toArray());
        (void)readRecords<TaskItem>(payload.toArray());
        for (const QJsonValue &v : payload.toArray())
            readAll(v.toObject());
    }
    return 0;
}

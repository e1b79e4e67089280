#pragma once

#include "backoffice/records/sale.h"
#include "backoffice/records/sale_audit_entry.h"
#include "backoffice/records/stock_document.h"
#include "print/receipt_document.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// What the sale sheet, the receipt and the sales history make of one sale.
namespace saleview {

// " so'm" after the amount, thousands split by a no-break space.
QString som(double amount);

// The sale's time; the current time when absent or unparsable.
QDateTime saleTime(const Sale &sale);

// Label, colour role ("success", "primary", "warning", "error", "muted") and
// icon of an audit action.
struct ActionMeta
{
    QString label;
    QString tone;
    QString icon;
};
ActionMeta actionMeta(const QString &action);

// One audit entry as the sheet shows it: {text, details, tone, icon}.
QVariantMap auditEntry(const SaleAuditEntry &entry);
// The main legal entity's name (else the first entity's); empty when none has one.
QString organisationName(const QList<LegalEntity> &entities);

// Every text and flag the sheet shows, as the route's properties.
QVariantMap sheetProperties(const Sale &sale, bool canEdit);

// The receipt of a sale; the fallbacks stand in for a missing point and seller.
ReceiptData toReceipt(const Sale &sale, const QString &pointFallback, const QString &sellerFallback);

// "Name ×2, Other" over the sale's lines.
QString itemsSummary(const Sale &sale);

} // namespace saleview

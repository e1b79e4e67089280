/*
 * Turns a sale record into what is shown or printed: the sheet's property map, the audit lines,
 * the receipt data and a one-line item summary. The functions keep no state of their own and can
 * be called in any order. The sheet takes its amounts from SaleFigures, while the receipt works
 * out its total, paid sum and change from the sale's own fields. Both take their date from
 * saleTime(), so both fall back to the current time in the same way.
 */
#include "features/sales/sale_view.h"

#include "backoffice/records/sale_values.h"
#include "core/app_config.h"
#include "core/format.h"

#include <QDateTime>
#include <cmath>

namespace saleview {

namespace {
const QString kSom = QStringLiteral(" so'm");

QVariantMap kv(const QString &label, const QString &value, const QString &tone = {}, bool bold = false)
{
    return {{QStringLiteral("label"), label},
            {QStringLiteral("value"), value},
            {QStringLiteral("tone"), tone},
            {QStringLiteral("bold"), bold}};
}

} // namespace

QString som(double amount)
{
    return fmt::moneySpaced(amount) + kSom;
}

QDateTime saleTime(const Sale &sale)
{
    const QDateTime t = sale.time();
    return t.isValid() ? t : QDateTime::currentDateTime();
}

// Codes are compared exactly, upper case included. An unknown code becomes its own label with the
// muted tone, so a new kind of action still shows up in the history.
ActionMeta actionMeta(const QString &action)
{
    if (action == u"CREATE")
        return {QStringLiteral("Yaratildi"), QStringLiteral("success"), QStringLiteral("add_circle_outline")};
    if (action == u"UPDATE")
        return {QStringLiteral("Tahrirlandi"), QStringLiteral("primary"), QStringLiteral("edit")};
    if (action == u"RETURN")
        return {QStringLiteral("Qaytarma"), QStringLiteral("warning"), QStringLiteral("assignment_return")};
    if (action == u"DELETE")
        return {QStringLiteral("O'chirildi"), QStringLiteral("error"), QStringLiteral("delete_outline")};
    return {action, QStringLiteral("muted"), QStringLiteral("history")};
}

QVariantMap auditEntry(const SaleAuditEntry &entry)
{
    const ActionMeta meta = actionMeta(entry.action);
    const QString &user = entry.userName;
    QString line = meta.label + QStringLiteral(" · ") + (user.isEmpty() ? QStringLiteral("—") : user);
    // A missing or unreadable createdAt gives an invalid time, and the line then ends after the
    // user. Unlike saleTime(), no current time is put in, as it would pass for the moment of the
    // action.
    const QDateTime at = QDateTime::fromString(entry.createdAt.value_or(QString()), Qt::ISODateWithMs);
    if (at.isValid())
        line += QStringLiteral(" · ") + fmt::fmtDateTime(at);
    return {{QStringLiteral("text"), line},
            {QStringLiteral("details"), entry.details},
            {QStringLiteral("tone"), meta.tone},
            {QStringLiteral("icon"), meta.icon}};
}

QString organisationName(const QList<LegalEntity> &entities)
{
    // The first entity marked main wins wherever it stands in the list; list order decides only
    // when none is marked.
    for (const LegalEntity &e : entities)
        if (e.isMain)
            return e.name;
    return entities.isEmpty() ? QString() : entities.first().name;
}

QVariantMap sheetProperties(const Sale &sale, bool canEdit)
{
    const SaleFigures f = SaleFigures::of(sale);
    QVariantMap p;
    p.insert(QStringLiteral("sale"), QVariant::fromValue(sale));
    p.insert(QStringLiteral("saleId"), sale.id);
    p.insert(QStringLiteral("canEdit"), canEdit);
    p.insert(QStringLiteral("header"), QStringLiteral("Chek №") + sale.numberText);
    p.insert(QStringLiteral("debt"), f.debt > 0);
    p.insert(QStringLiteral("chipText"),
             f.debt > 0 ? QStringLiteral("Qarz: ") + fmt::moneySpaced(f.debt) : QStringLiteral("To'langan"));
    p.insert(QStringLiteral("dateText"), fmt::fmtDateTime(saleTime(sale)));

    // The key is left out altogether when there is no counterparty or it has no name to show,
    // whereas the seller always gets a text plus the hasSeller flag.
    if (const auto customer = sale.counterparty ? sale.counterparty->shownName() : std::nullopt)
        p.insert(QStringLiteral("customerName"), *customer);
    p.insert(QStringLiteral("hasSeller"), sale.sellerName.has_value());
    p.insert(QStringLiteral("sellerName"), sale.sellerName.value_or(QString()));
    const QString &avatar = sale.sellerAvatarUrl;
    p.insert(QStringLiteral("sellerAvatar"), avatar.isEmpty() ? QString() : AppConfig::imageUrl(avatar));
    p.insert(QStringLiteral("pointName"), sale.pointName.value_or(QString()));
    p.insert(QStringLiteral("paymentLabel"), salePaymentLabel(sale.paymentType));

    QVariantList lines;
    int position = 0;
    // Numbering follows the order of sale.items and starts at 1, since position is raised before
    // it is used. A line of 2 at 3500 has the amount 7000, before any discount on the sale.
    for (const SaleLine &l : sale.items) {
        lines << QVariantMap{
            {QStringLiteral("title"), QString::number(++position) + QStringLiteral(". ") + l.name},
            {QStringLiteral("subtitle"), fmt::qty(l.quantity) + QStringLiteral(" × ") + som(l.price)},
            {QStringLiteral("amount"), som(l.quantity * l.price)},
            {QStringLiteral("imageUrl"), l.imageUrl}};
    }
    p.insert(QStringLiteral("lines"), lines);

    QVariantList totals;
    // Discount and debt rows appear only when above zero; the net and paid rows are always there,
    // so the list has two to four rows in a fixed order.
    if (f.discount > 0)
        totals << kv(QStringLiteral("Chegirma"), som(f.discount));
    totals << kv(QStringLiteral("Jami"), som(f.net), {}, true);
    totals << kv(QStringLiteral("To'landi"), som(f.paid));
    if (f.debt > 0)
        totals << kv(QStringLiteral("Qarz"), som(f.debt), QStringLiteral("error"));
    p.insert(QStringLiteral("totals"), totals);
    return p;
}

ReceiptData toReceipt(const Sale &sale, const QString &pointFallback, const QString &sellerFallback)
{
    ReceiptData r;
    r.pointName = sale.pointName.value_or(pointFallback);
    r.sellerName = sale.sellerName.value_or(sellerFallback);
    // The bound keeps the conversion inside the range of int, which ends at 2147483647. A fraction
    // is cut off, so 12.7 becomes 12; a missing or larger number leaves r.number as ReceiptData
    // set it up.
    if (sale.number && std::abs(*sale.number) < 2e9)
        r.number = int(std::trunc(*sale.number));
    r.date = saleTime(sale);
    for (const SaleLine &l : sale.items)
        r.items << ReceiptLine{l.name, l.quantity, l.price};
    r.subtotal = sale.total;
    r.discount = sale.discountAmount;
    r.cashback = sale.cashbackSpent;
    // Keeps the total between zero and the subtotal: 50000 less 5000 discount and 48000 cashback
    // would be -3000 and becomes 0. The inner max matters for a negative subtotal, because
    // std::clamp requires that its upper bound is not below the lower one.
    r.total = std::clamp(r.subtotal - r.discount - r.cashback, 0.0, std::max(0.0, r.subtotal));
    r.paymentLabel = salePaymentLabel(sale.paymentType);
    // A sale without a paid sum counts as paid in full, which also makes the change 0. With a
    // total of 45000 and 50000 paid, the change is 5000; underpayment gives 0, not a negative
    // change.
    r.paid = sale.paid.value_or(r.total);
    r.change = r.paid > r.total ? r.paid - r.total : 0;
    if (sale.counterparty) {
        // A customer without a name prints no name row.
        r.customerName = sale.counterparty->shownName();
        r.customerPhone = sale.counterparty->phone.value_or(QString());
    }
    r.fiscalQrUrl = sale.fiscalQrUrl;
    r.fiscalSign = sale.fiscalSign;
    r.fiscalReceiptSeq = sale.fiscalReceiptSeq;
    r.fiscalTerminalId = sale.fiscalTerminalId;
    return r;
}

QString itemsSummary(const Sale &sale)
{
    QStringList parts;
    for (const SaleLine &l : sale.items) {
        QString part = l.name;
        if (l.quantity > 1)
            part += QStringLiteral(" ×") + QString::number(l.quantity, 'g', 15);
        // Fifteen significant digits hide binary rounding noise: a quantity held as
        // 3.3000000000000003 is written as 3.3, and a whole 2 as 2 without decimals.
        parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace saleview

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

std::optional<QString> optText(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 16);
    return std::nullopt;
}
} // namespace

QString som(double amount)
{
    return fmt::moneySpaced(amount) + kSom;
}

QString text(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

QDateTime saleTime(const QJsonObject &sale)
{
    const QDateTime t = QDateTime::fromString(text(sale, "date"), Qt::ISODateWithMs);
    return t.isValid() ? t : QDateTime::currentDateTime();
}

QString numberText(const QJsonObject &sale)
{
    const QJsonValue n = sale.value(QLatin1String("number"));
    if (n.isDouble()) {
        const double d = n.toDouble();
        return d == std::trunc(d) && std::abs(d) < 1e15 ? QString::number(qint64(d)) : QString::number(d);
    }
    return n.isString() ? n.toString() : QString();
}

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
    for (const LegalEntity &e : entities)
        if (e.isMain)
            return e.name;
    return entities.isEmpty() ? QString() : entities.first().name;
}

QVariantMap sheetProperties(const QJsonObject &sale, bool canEdit)
{
    const SaleFigures f = SaleFigures::of(sale);
    QVariantMap p;
    p.insert(QStringLiteral("sale"), sale.toVariantMap());
    p.insert(QStringLiteral("saleId"), text(sale, "id"));
    p.insert(QStringLiteral("canEdit"), canEdit);
    p.insert(QStringLiteral("header"), QStringLiteral("Chek №") + numberText(sale));
    p.insert(QStringLiteral("debt"), f.debt > 0);
    p.insert(QStringLiteral("chipText"),
             f.debt > 0 ? QStringLiteral("Qarz: ") + fmt::moneySpaced(f.debt) : QStringLiteral("To'langan"));
    p.insert(QStringLiteral("dateText"), fmt::fmtDateTime(saleTime(sale)));

    const QString customer = text(sale.value(QLatin1String("counterparty")).toObject(), "name");
    if (!customer.isEmpty())
        p.insert(QStringLiteral("customerName"), customer);
    const QJsonValue seller = sale.value(QLatin1String("sellerName"));
    p.insert(QStringLiteral("hasSeller"), seller.isString());
    p.insert(QStringLiteral("sellerName"), seller.toString());
    const QString avatar = text(sale, "sellerAvatarUrl");
    p.insert(QStringLiteral("sellerAvatar"), avatar.isEmpty() ? QString() : AppConfig::imageUrl(avatar));
    p.insert(QStringLiteral("pointName"), text(sale.value(QLatin1String("retailPoint")).toObject(), "name"));
    p.insert(QStringLiteral("paymentLabel"), salePaymentLabel(text(sale, "paymentType")));

    QVariantList lines;
    int position = 0;
    for (const QJsonValue &v : sale.value(QLatin1String("items")).toArray()) {
        const QJsonObject l = v.toObject();
        const double quantity = saleD(l.value(QLatin1String("quantity")));
        const double price = saleD(l.value(QLatin1String("price")));
        const QString image = text(l.value(QLatin1String("product")).toObject(), "imageUrl");
        lines << QVariantMap{
            {QStringLiteral("title"), QString::number(++position) + QStringLiteral(". ") + text(l, "name")},
            {QStringLiteral("subtitle"), fmt::qty(quantity) + QStringLiteral(" × ") + som(price)},
            {QStringLiteral("amount"), som(quantity * price)},
            {QStringLiteral("imageUrl"), image}};
    }
    p.insert(QStringLiteral("lines"), lines);

    QVariantList totals;
    if (f.discount > 0)
        totals << kv(QStringLiteral("Chegirma"), som(f.discount));
    totals << kv(QStringLiteral("Jami"), som(f.net), {}, true);
    totals << kv(QStringLiteral("To'landi"), som(f.paid));
    if (f.debt > 0)
        totals << kv(QStringLiteral("Qarz"), som(f.debt), QStringLiteral("error"));
    p.insert(QStringLiteral("totals"), totals);
    return p;
}

ReceiptData toReceipt(const QJsonObject &sale, const QString &pointFallback, const QString &sellerFallback)
{
    ReceiptData r;
    const QJsonValue point = sale.value(QLatin1String("retailPoint")).toObject().value(QLatin1String("name"));
    r.pointName = point.isString() ? point.toString() : pointFallback;
    const QJsonValue seller = sale.value(QLatin1String("sellerName"));
    r.sellerName = seller.isString() ? seller.toString() : sellerFallback;
    const QJsonValue number = sale.value(QLatin1String("number"));
    if (number.isDouble() && std::abs(number.toDouble()) < 2e9)
        r.number = int(std::trunc(number.toDouble()));
    r.date = saleTime(sale);
    for (const QJsonValue &v : sale.value(QLatin1String("items")).toArray()) {
        const QJsonObject l = v.toObject();
        r.items << ReceiptLine{text(l, "name"), saleD(l.value(QLatin1String("quantity"))),
                               saleD(l.value(QLatin1String("price")))};
    }
    r.subtotal = saleD(sale.value(QLatin1String("total")));
    r.discount = saleD(sale.value(QLatin1String("discountAmount")));
    r.cashback = saleD(sale.value(QLatin1String("cashbackSpent")));
    r.total = std::clamp(r.subtotal - r.discount - r.cashback, 0.0, std::max(0.0, r.subtotal));
    r.paymentLabel = salePaymentLabel(text(sale, "paymentType"));
    const QJsonValue paid = sale.value(QLatin1String("paid"));
    r.paid = paid.isUndefined() || paid.isNull() ? r.total : saleD(paid);
    r.change = r.paid > r.total ? r.paid - r.total : 0;
    if (sale.value(QLatin1String("counterparty")).isObject()) {
        const QJsonObject c = sale.value(QLatin1String("counterparty")).toObject();
        r.customerName = text(c, "name");
        r.customerPhone = text(c, "phone");
    }
    r.fiscalQrUrl = optText(sale, "fiscalQrUrl");
    r.fiscalSign = optText(sale, "fiscalSign");
    r.fiscalReceiptSeq = optText(sale, "fiscalReceiptSeq");
    r.fiscalTerminalId = optText(sale, "fiscalTerminalId");
    return r;
}

QString itemsSummary(const QJsonObject &sale)
{
    QStringList parts;
    for (const QJsonValue &v : sale.value(QLatin1String("items")).toArray()) {
        const QJsonObject l = v.toObject();
        const double quantity = saleD(l.value(QLatin1String("quantity")));
        QString part = text(l, "name");
        if (quantity > 1)
            part += QStringLiteral(" ×") + QString::number(quantity, 'g', 15);
        parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace saleview

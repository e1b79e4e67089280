#include "backoffice/records/sale.h"

#include "backoffice/records/record_reader.h"

#include <QJsonArray>
#include <cmath>

std::optional<SaleLine> SaleLine::fromJson(const QJsonObject &json)
{
    SaleLine l;
    l.productId = json::text(json, QStringLiteral("productId"));
    l.name = json::text(json, QStringLiteral("name"));
    l.quantity = json::number(json, QStringLiteral("quantity"));
    l.price = json::number(json, QStringLiteral("price"));
    const QJsonObject product = records::member(json, QStringLiteral("product"));
    l.imageUrl = json::text(product, QStringLiteral("imageUrl"));
    l.article = json::textOpt(product, QStringLiteral("article"));
    l.barcode = json::textOpt(product, QStringLiteral("barcode"));
    l.productNumber = records::written(product, QStringLiteral("productNumber"));
    return l;
}

std::optional<QString> SaleCounterparty::shownName() const
{
    if (name && !name->isEmpty())
        return name;
    return std::nullopt;
}

QDateTime Sale::time() const
{
    return date ? QDateTime::fromString(*date, Qt::ISODateWithMs) : QDateTime();
}

std::optional<Sale> Sale::fromJson(const QJsonObject &json)
{
    Sale s;
    const QJsonValue items = json.value(QStringLiteral("items"));
    if (items.isArray()) {
        const QJsonArray lines = items.toArray();
        s.items = readRecords<SaleLine>(lines);
        if (s.items.size() != lines.size())
            return std::nullopt;
    }
    s.id = json::text(json, QStringLiteral("id"));
    const QJsonValue number = json.value(QStringLiteral("number"));
    if (number.isDouble())
        s.number = number.toDouble();
    s.numberText = records::written(json, QStringLiteral("number")).value_or(QString());
    s.date = json::textOpt(json, QStringLiteral("date"));
    s.total = json::number(json, QStringLiteral("total"));
    s.discountAmount = json::number(json, QStringLiteral("discountAmount"));
    s.cashbackSpent = json::number(json, QStringLiteral("cashbackSpent"));
    const QJsonValue paid = json.value(QStringLiteral("paid"));
    if (!paid.isUndefined() && !paid.isNull())
        s.paid = json::number(json, QStringLiteral("paid"));
    s.paymentType = json::text(json, QStringLiteral("paymentType"));
    const QJsonValue party = json.value(QStringLiteral("counterparty"));
    if (party.isObject()) {
        const QJsonObject c = party.toObject();
        s.counterparty =
            SaleCounterparty{json::text(c, QStringLiteral("id")), json::textOpt(c, QStringLiteral("name")),
                             json::textOpt(c, QStringLiteral("phone"))};
    }
    s.sellerName = json::textOpt(json, QStringLiteral("sellerName"));
    s.sellerAvatarUrl = json::text(json, QStringLiteral("sellerAvatarUrl"));
    const QJsonObject point = records::member(json, QStringLiteral("retailPoint"));
    s.pointName = json::textOpt(point, QStringLiteral("name"));
    s.warehouseId = json::text(point, QStringLiteral("warehouseId"));
    const QJsonObject counts = records::member(json, QStringLiteral("_count"));
    const QJsonValue lines = counts.value(QStringLiteral("items"));
    if (lines.isDouble() && std::isfinite(lines.toDouble()) && std::abs(lines.toDouble()) < 9.0e15)
        s.lineCount = qint64(lines.toDouble());
    const QJsonValue returns = counts.value(QStringLiteral("retailReturns"));
    if (returns.isDouble() && std::isfinite(returns.toDouble()) && std::abs(returns.toDouble()) < 9.0e15)
        s.returnCount = qint64(returns.toDouble());
    s.fiscalQrUrl = records::written(json, QStringLiteral("fiscalQrUrl"));
    s.fiscalSign = records::written(json, QStringLiteral("fiscalSign"));
    s.fiscalReceiptSeq = records::written(json, QStringLiteral("fiscalReceiptSeq"));
    s.fiscalTerminalId = records::written(json, QStringLiteral("fiscalTerminalId"));
    return s;
}

std::optional<Sale> Sale::fromVariant(const QVariant &value)
{
    return records::fromVariant<Sale>(value);
}

std::optional<PaymentTotal> PaymentTotal::fromJson(const QJsonObject &json)
{
    return PaymentTotal{json::text(json, QStringLiteral("type")),
                        json::number(json, QStringLiteral("total"))};
}

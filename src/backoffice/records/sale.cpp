/*
 * Reads sales with their lines, and totals per payment type. Amounts and counts of one record
 * share a number reader, so a single value of the wrong kind refuses that record, and a refused
 * line in turn refuses its sale. Descriptive texts and nested objects are optional and fall back
 * to empty or none. A sale handed back as a variant goes through the shared variant reader, which
 * uses the same parsing for a map.
 */
#include "backoffice/records/sale.h"

#include "backoffice/records/record_reader.h"

#include <QJsonArray>

std::optional<SaleLine> SaleLine::fromJson(const QJsonObject &json)
{
    records::Numbers numbers(json);
    SaleLine l;
    l.productId = json::text(json, QStringLiteral("productId"));
    l.name = json::text(json, QStringLiteral("name"));
    l.quantity = numbers.number(QStringLiteral("quantity"));
    l.price = numbers.number(QStringLiteral("price"));
    if (!numbers.ok())
        return std::nullopt;
    // Without a product object this is empty, and the picture, article, barcode and product number
    // stay empty or none while the line is kept.
    const QJsonObject product = records::member(json, QStringLiteral("product"));
    l.imageUrl = json::text(product, QStringLiteral("imageUrl"));
    l.article = json::textOpt(product, QStringLiteral("article"));
    l.barcode = json::textOpt(product, QStringLiteral("barcode"));
    l.productNumber = records::written(product, QStringLiteral("productNumber"));
    return l;
}

// An empty name counts as no name, so callers need to test only the optional.
std::optional<QString> SaleCounterparty::shownName() const
{
    if (name && !name->isEmpty())
        return name;
    return std::nullopt;
}

// Parsed on each call from the stored text; a missing or unreadable date gives an invalid
// QDateTime.
QDateTime Sale::time() const
{
    return date ? QDateTime::fromString(*date, Qt::ISODateWithMs) : QDateTime();
}

std::optional<Sale> Sale::fromJson(const QJsonObject &json)
{
    records::Numbers numbers(json);
    Sale s;
    const QJsonValue items = json.value(QStringLiteral("items"));
    if (items.isArray()) {
        const QJsonArray lines = items.toArray();
        s.items = readRecords<SaleLine>(lines);
        // Unreadable lines show up as a difference in size: three elements with a bad one do not
        // give three records, so the sale is refused. An empty array compares 0 with 0 and passes.
        if (s.items.size() != lines.size())
            return std::nullopt;
    }
    s.id = json::text(json, QStringLiteral("id"));
    const QJsonValue number = json.value(QStringLiteral("number"));
    // Read outside `numbers` on purpose of kind: a sale number sent as a text does not refuse the
    // sale, it only leaves `number` at its default and appears in `numberText`.
    if (number.isDouble())
        s.number = number.toDouble();
    s.numberText = records::written(json, QStringLiteral("number")).value_or(QString());
    s.date = json::textOpt(json, QStringLiteral("date"));
    s.total = numbers.number(QStringLiteral("total"));
    s.discountAmount = numbers.number(QStringLiteral("discountAmount"));
    s.cashbackSpent = numbers.number(QStringLiteral("cashbackSpent"));
    // Kept optional so that an unstated payment can be told from a payment of 0.
    s.paid = numbers.numberOpt(QStringLiteral("paid"));
    s.paymentType = json::text(json, QStringLiteral("paymentType"));
    const QJsonValue party = json.value(QStringLiteral("counterparty"));
    // A null or absent counterparty leaves the field none rather than a counterparty with empty
    // fields.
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
    // A missing line count stays none, while a missing return count becomes 0. Both use the
    // record's own reader, so a wrong kind inside "_count" also refuses the sale.
    s.lineCount = numbers.integerOpt(counts, QStringLiteral("items"));
    s.returnCount = numbers.integer(counts, QStringLiteral("retailReturns"));
    // The fiscal fields may arrive as texts or numbers; either is kept as text.
    s.fiscalQrUrl = records::written(json, QStringLiteral("fiscalQrUrl"));
    s.fiscalSign = records::written(json, QStringLiteral("fiscalSign"));
    s.fiscalReceiptSeq = records::written(json, QStringLiteral("fiscalReceiptSeq"));
    s.fiscalTerminalId = records::written(json, QStringLiteral("fiscalTerminalId"));
    // Asked after the last count is read, so it covers the nested object too.
    if (!numbers.ok())
        return std::nullopt;
    return s;
}

std::optional<Sale> Sale::fromVariant(const QVariant &value)
{
    return records::fromVariant<Sale>(value);
}

std::optional<PaymentTotal> PaymentTotal::fromJson(const QJsonObject &json)
{
    records::Numbers numbers(json);
    const double total = numbers.number(QStringLiteral("total"));
    // An absent total gives 0, but one of the wrong kind refuses the entry; a missing type is just
    // empty.
    if (!numbers.ok())
        return std::nullopt;
    return PaymentTotal{json::text(json, QStringLiteral("type")), total};
}

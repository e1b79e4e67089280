/*
 * Converts goods documents between server JSON, the record and the body sent on saving. Reading
 * goes from the header down to lines and allocations, and one refused number, id or element
 * refuses the whole document, so a partly read one never reaches the caller. Writing sends fewer
 * fields than are read: totals, rate, names and allocations stay behind. The same body also feeds
 * keyContent, so a change to what toJson sends changes the key of a save as well.
 */
#include "backoffice/records/goods_document.h"

#include "backoffice/records/record_reader.h"

#include <QJsonArray>
#include <cmath>

namespace {

// An id field: absent, null or an empty text leaves `out` as it is; a text
// or a whole number is taken; anything else is false.
bool readId(const QJsonObject &o, const QString &key, QString &out)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull() || v == QJsonValue(QString()))
        return true;
    const std::optional<QString> id = records::idOf(v);
    if (!id)
        return false;
    out = *id;
    return true;
}

// The local starts empty, so if it is still empty after the call the field was absent, null or an
// empty text. `out` then stays as it was rather than holding an empty id.
bool readId(const QJsonObject &o, const QString &key, std::optional<QString> &out)
{
    QString id;
    if (!readId(o, key, id))
        return false;
    if (!id.isEmpty())
        out = id;
    return true;
}

std::optional<GoodsDocumentLine> lineOf(const QJsonValue &v)
{
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    GoodsDocumentLine line;
    records::Numbers numbers(o);
    line.quantity = numbers.number(QStringLiteral("quantity"));
    line.price = numbers.number(QStringLiteral("price"));
    // The number check comes after both reads because the reader gathers failures; checking it
    // earlier would miss a bad price.
    if (!numbers.ok() || !readId(o, QStringLiteral("productId"), line.productId))
        return std::nullopt;
    const QJsonObject product = records::member(o, QStringLiteral("product"));
    line.name = json::textOpt(product, QStringLiteral("name"));
    line.unit = json::textOpt(product, QStringLiteral("unit"));
    line.imageUrl = json::textOpt(product, QStringLiteral("imageUrl"));
    return line;
}

std::optional<GoodsAllocation> allocationOf(const QJsonValue &v)
{
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    GoodsAllocation a;
    // This one reader also takes the nested payment's amount below, so the single ok() check at
    // the end covers both amounts.
    records::Numbers numbers(o);
    a.amount = numbers.numberOpt(QStringLiteral("amount"));
    if (!readId(o, QStringLiteral("id"), a.id))
        return std::nullopt;
    const QJsonValue paymentValue = o.value(QStringLiteral("payment"));
    // A payment that is missing or not an object does not refuse the allocation; hasPayment just
    // stays false.
    if (paymentValue.isObject()) {
        const QJsonObject payment = paymentValue.toObject();
        a.hasPayment = true;
        if (!readId(payment, QStringLiteral("id"), a.paymentId))
            return std::nullopt;
        a.paymentNumber = records::written(payment, QStringLiteral("number")).value_or(QString());
        a.paymentType = json::text(payment, QStringLiteral("type"));
        a.paymentAmount = numbers.numberOpt(payment, QStringLiteral("amount"));
        a.paymentDate = json::text(payment, QStringLiteral("date"));
        a.paymentComment = json::text(payment, QStringLiteral("comment"));
    }
    if (!numbers.ok())
        return std::nullopt;
    return a;
}

// Every element read, or none when one is refused; absent or null is no element.
template <typename T, typename Read>
bool readEach(const QJsonObject &o, const QString &key, QList<T> &out, Read read)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isArray())
        return false;
    // Elements read before a refused one stay in `out`, so a caller must drop the list when this
    // returns false, as fromJson does by returning none.
    for (const QJsonValue &element : v.toArray()) {
        std::optional<T> one = read(element);
        if (!one)
            return false;
        out.append(std::move(*one));
    }
    return true;
}

} // namespace

double GoodsAllocation::counted() const
{
    // An own amount wins even when it is 0: with amount 0 and paymentAmount 500 the result is 0.
    // The payment's amount is used only when there is no own one, and a value that is not finite
    // counts as 0 without trying the other.
    const std::optional<double> v = amount ? amount : paymentAmount;
    return v && std::isfinite(*v) ? *v : 0.0;
}

OrderedJson GoodsDocumentLine::toJson() const
{
    return OrderedJson::object()
        .add(QStringLiteral("productId"), productId)
        .add(QStringLiteral("quantity"), quantity)
        .add(QStringLiteral("price"), price);
}

QList<GoodsDocumentLine> GoodsDocumentLine::of(const QList<DocItemInput> &items)
{
    QList<GoodsDocumentLine> out;
    out.reserve(items.size());
    // The three empty initialisers are name, unit and imageUrl, which a caller's item does not
    // carry. They follow the member order of GoodsDocumentLine, so a new member there must be
    // matched here.
    for (const DocItemInput &item : items)
        out.append(GoodsDocumentLine{item.productId, item.quantity, item.price, {}, {}, {}});
    return out;
}

std::optional<GoodsDocument> GoodsDocument::fromJson(const QJsonObject &json)
{
    GoodsDocument d;
    records::Numbers numbers(json);
    // These three stay none when absent, so a missing total can be told from a total of 0.
    d.number = numbers.integerOpt(QStringLiteral("number"));
    d.rate = numbers.numberOpt(QStringLiteral("rate"));
    d.total = numbers.numberOpt(QStringLiteral("total"));
    if (!numbers.ok())
        return std::nullopt;
    const QJsonObject counterparty = records::member(json, QStringLiteral("counterparty"));
    if (!readId(json, QStringLiteral("id"), d.id) ||
        !readId(json, QStringLiteral("counterpartyId"), d.counterpartyId) ||
        !readId(json, QStringLiteral("warehouseId"), d.warehouseId) ||
        !readId(json, QStringLiteral("legalEntityId"), d.legalEntityId) ||
        !readId(json, QStringLiteral("acceptedById"), d.acceptedById))
        return std::nullopt;
    d.counterpartyName = json::textOpt(counterparty, QStringLiteral("name"));
    d.date = json::text(json, QStringLiteral("date"));
    d.currency = json::textOpt(json, QStringLiteral("currency"));
    d.comment = json::textOpt(json, QStringLiteral("comment"));
    if (!readEach(json, QStringLiteral("items"), d.items, lineOf) ||
        !readEach(json, QStringLiteral("allocations"), d.allocations, allocationOf))
        return std::nullopt;
    return d;
}

OrderedJson GoodsDocument::toJson() const
{
    // Having no id decides two things below: whether "paid" is sent and whether an empty comment
    // is left out.
    const bool created = isNew();
    OrderedJson lines = OrderedJson::array();
    for (const GoodsDocumentLine &line : items)
        lines.append(line.toJson());
    // A new document is saved unpaid, and an empty comment is not sent.
    const bool sendComment = comment && (!created || !comment->isEmpty());
    OrderedJson out = OrderedJson::object();
    out.add(QStringLiteral("counterpartyId"), counterpartyId)
        .add(QStringLiteral("warehouseId"), warehouseId)
        .addIf(created, QStringLiteral("paid"), 0.0)
        .add(QStringLiteral("number"), OrderedJson::opt(number))
        .add(QStringLiteral("date"), date)
        .add(QStringLiteral("currency"), OrderedJson::opt(currency))
        .add(QStringLiteral("legalEntityId"), OrderedJson::opt(legalEntityId))
        .add(QStringLiteral("acceptedById"), OrderedJson::opt(acceptedById))
        .addIf(sendComment, QStringLiteral("comment"), comment.value_or(QString()))
        .add(QStringLiteral("items"), std::move(lines));
    return out;
}

QByteArray GoodsDocument::keyContent() const
{
    // The id keeps edits of two stored documents apart even when their bodies match. A new
    // document has an empty id, so two new ones with equal bodies give equal content.
    return id.toUtf8() + '\n' + toJson().keyContent();
}

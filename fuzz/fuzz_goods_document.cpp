// The goods document's reader, field by field, against the same fields read
// afresh from the parsed object by the records' rule (numbers read or the
// record refused, ids as texts or whole numbers, texts or their defaults),
// the fields the writer never writes included; then its writer against the
// reader: whatever the reader takes (the body, or its "data"), written, read
// back and written again gives the same bytes, for a new document and for a
// stored one.
#include "backoffice/records/goods_document.h"
#include "fuzz_support.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {

// The reference reading: none marks a value that refuses the record.
using Refusable = std::optional<std::optional<double>>;

// The records' number rule (fuzz_support.h).
Refusable numberIn(const QJsonValue &v)
{
    return fuzzNumber(v);
}

// The same, the fraction dropped; one outside 64 bits refuses the record.
std::optional<std::optional<qint64>> wholeIn(const QJsonValue &v)
{
    const Refusable n = numberIn(v);
    if (!n)
        return std::nullopt;
    if (!*n)
        return std::optional<qint64>();
    const double t = std::trunc(**n);
    if (t >= 9223372036854775808.0 || t < -9223372036854775808.0)
        return std::nullopt;
    return std::optional<qint64>(qint64(t));
}

// An id: absent, null or empty is none; a text as it is; a whole number up
// to 9e15 as its digits; anything else refuses the record.
std::optional<std::optional<QString>> idIn(const QJsonValue &v)
{
    if (v.isUndefined() || v.isNull() || (v.isString() && v.toString().isEmpty()))
        return std::optional<QString>();
    if (v.isString())
        return std::optional<QString>(v.toString());
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (d != std::floor(d) || std::abs(d) > 9.0e15)
        return std::nullopt;
    return std::optional<QString>(QString::number(qint64(d)));
}

std::optional<QString> textIn(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

bool same(const std::optional<double> &a, const std::optional<double> &b)
{
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

// A number as written for a payment's "number": its digits, a whole one
// without a fraction; read back, the same number.
bool writtenAs(const QString &written, double d)
{
    bool ok = false;
    const double back = QLocale::c().toDouble(written, &ok);
    const bool whole = d == std::floor(d) && std::abs(d) < 9.0e15;
    return ok && back == d && (!whole || !written.contains(QRegularExpression(QStringLiteral("[.eE]"))));
}

// Whether `doc` is the reading of `o`; false when the reference refuses it
// and the reader did not, or they differ in a field.
bool lineAgrees(const QJsonValue &v, const GoodsDocumentLine &line)
{
    if (!v.isObject())
        return false;
    const QJsonObject o = v.toObject();
    const Refusable quantity = numberIn(o.value(QStringLiteral("quantity")));
    const Refusable price = numberIn(o.value(QStringLiteral("price")));
    const auto productId = idIn(o.value(QStringLiteral("productId")));
    if (!quantity || !price || !productId)
        return false;
    const QJsonObject product = o.value(QStringLiteral("product")).toObject();
    return line.quantity == quantity->value_or(0) && line.price == price->value_or(0) &&
           line.productId == productId->value_or(QString()) && line.name == textIn(product, "name") &&
           line.unit == textIn(product, "unit") && line.imageUrl == textIn(product, "imageUrl");
}

bool allocationAgrees(const QJsonValue &v, const GoodsAllocation &a)
{
    if (!v.isObject())
        return false;
    const QJsonObject o = v.toObject();
    const Refusable amount = numberIn(o.value(QStringLiteral("amount")));
    const auto id = idIn(o.value(QStringLiteral("id")));
    if (!amount || !id || !same(a.amount, *amount) || a.id != id->value_or(QString()))
        return false;
    const QJsonValue paymentValue = o.value(QStringLiteral("payment"));
    if (a.hasPayment != paymentValue.isObject())
        return false;
    if (!paymentValue.isObject())
        return a.paymentId.isEmpty() && a.paymentNumber.isEmpty() && !a.paymentAmount;
    const QJsonObject payment = paymentValue.toObject();
    const auto paymentId = idIn(payment.value(QStringLiteral("id")));
    const Refusable paymentAmount = numberIn(payment.value(QStringLiteral("amount")));
    if (!paymentId || !paymentAmount)
        return false;
    const QJsonValue number = payment.value(QStringLiteral("number"));
    const bool numberAgrees = number.isString()   ? a.paymentNumber == number.toString()
                              : number.isDouble() ? writtenAs(a.paymentNumber, number.toDouble())
                                                  : a.paymentNumber.isEmpty();
    return numberAgrees && a.paymentId == paymentId->value_or(QString()) &&
           same(a.paymentAmount, *paymentAmount) &&
           a.paymentType == textIn(payment, "type").value_or(QString()) &&
           a.paymentDate == textIn(payment, "date").value_or(QString()) &&
           a.paymentComment == textIn(payment, "comment").value_or(QString());
}

// A list member: absent or null is no element; another kind than a list
// refuses the record, as does any element the reference refuses.
template <typename T, typename Agrees>
std::optional<bool> listAgrees(const QJsonValue &v, const QList<T> &read, Agrees agrees)
{
    if (v.isUndefined() || v.isNull())
        return read.isEmpty();
    if (!v.isArray())
        return std::nullopt;
    const QJsonArray list = v.toArray();
    if (list.size() != read.size())
        return false;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (!agrees(list.at(i), read.at(i)))
            return false;
    return true;
}

// Whether the reference refuses the object at all, before the lists.
bool headerRefused(const QJsonObject &o)
{
    for (const char *key : {"id", "counterpartyId", "warehouseId", "legalEntityId", "acceptedById"})
        if (!idIn(o.value(QLatin1String(key))))
            return true;
    return !wholeIn(o.value(QStringLiteral("number"))) || !numberIn(o.value(QStringLiteral("rate"))) ||
           !numberIn(o.value(QStringLiteral("total")));
}

// A list that the reference refuses, element by element.
bool listRefused(const QJsonValue &v, bool (*elementRefused)(const QJsonValue &))
{
    if (v.isUndefined() || v.isNull())
        return false;
    if (!v.isArray())
        return true;
    for (const QJsonValue &e : v.toArray())
        if (elementRefused(e))
            return true;
    return false;
}

bool lineRefused(const QJsonValue &v)
{
    const QJsonObject o = v.toObject();
    return !v.isObject() || !numberIn(o.value(QStringLiteral("quantity"))) ||
           !numberIn(o.value(QStringLiteral("price"))) || !idIn(o.value(QStringLiteral("productId")));
}

bool allocationRefused(const QJsonValue &v)
{
    const QJsonObject o = v.toObject();
    if (!v.isObject() || !numberIn(o.value(QStringLiteral("amount"))) || !idIn(o.value(QStringLiteral("id"))))
        return true;
    const QJsonValue payment = o.value(QStringLiteral("payment"));
    return payment.isObject() && (!idIn(payment.toObject().value(QStringLiteral("id"))) ||
                                  !numberIn(payment.toObject().value(QStringLiteral("amount"))));
}

void checkFields(const QJsonObject &o, const std::optional<GoodsDocument> &doc)
{
    const bool refused = headerRefused(o) || listRefused(o.value(QStringLiteral("items")), lineRefused) ||
                         listRefused(o.value(QStringLiteral("allocations")), allocationRefused);
    FUZZ_REQUIRE(doc.has_value() == !refused);
    if (!doc)
        return;
    const auto id = [&](const char *key) { return *idIn(o.value(QLatin1String(key))); };
    FUZZ_REQUIRE(doc->id == id("id").value_or(QString()));
    FUZZ_REQUIRE(doc->counterpartyId == id("counterpartyId").value_or(QString()));
    FUZZ_REQUIRE(doc->warehouseId == id("warehouseId").value_or(QString()));
    FUZZ_REQUIRE(doc->legalEntityId == id("legalEntityId"));
    FUZZ_REQUIRE(doc->acceptedById == id("acceptedById"));
    FUZZ_REQUIRE(doc->counterpartyName == textIn(o.value(QStringLiteral("counterparty")).toObject(), "name"));
    FUZZ_REQUIRE(doc->number == *wholeIn(o.value(QStringLiteral("number"))));
    FUZZ_REQUIRE(doc->date == textIn(o, "date").value_or(QString()));
    FUZZ_REQUIRE(doc->currency == textIn(o, "currency"));
    FUZZ_REQUIRE(same(doc->rate, *numberIn(o.value(QStringLiteral("rate")))));
    FUZZ_REQUIRE(doc->comment == textIn(o, "comment"));
    FUZZ_REQUIRE(same(doc->total, *numberIn(o.value(QStringLiteral("total")))));
    FUZZ_REQUIRE(listAgrees(o.value(QStringLiteral("items")), doc->items, lineAgrees) == true);
    FUZZ_REQUIRE(listAgrees(o.value(QStringLiteral("allocations")), doc->allocations, allocationAgrees) ==
                 true);
}

void roundTrip(GoodsDocument doc)
{
    const QByteArray first = doc.toJson().toJson();
    const QJsonValue parsed = fuzzJson(first);
    FUZZ_REQUIRE(parsed.isObject());
    std::optional<GoodsDocument> back = GoodsDocument::fromJson(parsed.toObject());
    FUZZ_REQUIRE(back.has_value());
    // The body carries no id: the stored one is the caller's.
    back->id = doc.id;
    FUZZ_REQUIRE(back->toJson().toJson() == first);
    FUZZ_REQUIRE(back->keyContent() == doc.keyContent());
}

void check(const QJsonValue &value)
{
    const std::optional<GoodsDocument> doc = GoodsDocument::fromJson(value.toObject());
    checkFields(value.toObject(), doc);
    if (!doc)
        return;
    roundTrip(*doc);
    GoodsDocument created = *doc;
    created.id.clear();
    roundTrip(created);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonValue json = fuzzJson(fuzzBytes(data, size));
    check(json);
    check(json.toObject().value(QStringLiteral("data")));
    return 0;
}

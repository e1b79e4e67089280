/*
 * Builds a receiving draft from the JSON read off an invoice, never refusing it as a whole. Small
 * local readers turn each value of an unexpected kind into none, and the nested supplier,
 * warehouse, currency and items are entered only when they have the right shape. Ids alone follow
 * the shared rule of the other records.
 */
#include "backoffice/records/receiving_draft.h"

#include "backoffice/records/record_reader.h"

#include <QJsonArray>
#include <QJsonValue>
#include <cmath>

namespace {
// An empty text is still returned as a text; only the currency fields below turn it into none.
std::optional<QString> textOf(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

// Stricter than records::numberOf: a decimal text such as "12.5" gives none here.
std::optional<double> numberOf(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        return std::nullopt;
    return v.toDouble();
}

// By the records' id rule: a number beyond 9e15 is no id, as no double
// holds every whole number there.
std::optional<QString> idOf(const QJsonObject &o)
{
    return records::idOf(o.value(QStringLiteral("id")));
}

std::optional<qint64> invoiceNumberOf(const QJsonValue &v)
{
    if (v.isDouble()) {
        // 42.9 becomes 42. The bound checked next also keeps the cast to qint64 in range, since
        // converting a double that does not fit is undefined.
        const double n = std::trunc(v.toDouble());
        if (std::isfinite(n) && std::abs(n) < 9e15)
            return qint64(n);
        return std::nullopt;
    }
    if (v.isString()) {
        // Qt's conversion ends the text at a NUL: "42\u0000x" is no number.
        const QString text = v.toString();
        bool ok = false;
        // Blanks around the digits are accepted, so " 42 " gives 42, while "42a" or a number
        // beyond 64 bits clears `ok`.
        const qint64 n = text.trimmed().toLongLong(&ok, 10);
        if (ok && !text.contains(QChar(u'\0')))
            return n;
    }
    return std::nullopt;
}
} // namespace

ReceivingDraft ReceivingDraft::fromJson(const QJsonObject &json)
{
    ReceivingDraft d;
    if (const QJsonValue s = json.value(QStringLiteral("supplier")); s.isObject()) {
        const QJsonObject o = s.toObject();
        d.supplier =
            ReceivingDraftSupplier{idOf(o), textOf(o, "name"), numberOf(o, "balance"), textOf(o, "rawName")};
    }
    if (const QJsonValue w = json.value(QStringLiteral("warehouse")); w.isObject())
        d.warehouseId = idOf(w.toObject());
    if (const QJsonValue c = json.value(QStringLiteral("currency")); c.isObject()) {
        d.currencyCode = textOf(c.toObject(), "code");
        d.currencyLabel = textOf(c.toObject(), "label");
        // An empty code or label counts as none, so a set optional here holds a real text.
        if (d.currencyCode && d.currencyCode->isEmpty())
            d.currencyCode.reset();
        if (d.currencyLabel && d.currencyLabel->isEmpty())
            d.currencyLabel.reset();
    }
    d.date = textOf(json, "date");
    d.invoiceNumber = invoiceNumberOf(json.value(QStringLiteral("invoiceNumber")));
    // A missing or non-array "items" converts to an empty array, and the draft simply has no
    // lines.
    for (const QJsonValue &v : json.value(QStringLiteral("items")).toArray()) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        ReceivingDraftLine line;
        // A line without a matched product is kept, with its id none and its printed values
        // intact.
        line.productId = records::idOf(o.value(QStringLiteral("matchedProductId")));
        line.rawName = textOf(o, "rawName");
        line.matchedName = textOf(o, "matchedName");
        line.unit = textOf(o, "unit");
        line.quantity = numberOf(o, "quantity");
        line.price = numberOf(o, "price");
        d.items.append(line);
    }
    d.grandTotal = numberOf(json, "grandTotal");
    d.notes = textOf(json, "notes");
    return d;
}

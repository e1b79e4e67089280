#pragma once

#include "backoffice/ordered_json.h"
#include "backoffice/records/doc_item_input.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

// One line of a goods document: the product, how many and at what price of
// one unit. The product's name, unit and picture come only with a stored
// document; a line goes out as {"productId", "quantity", "price"}.
struct GoodsDocumentLine
{
    QString productId;
    double quantity = 0;
    double price = 0;
    std::optional<QString> name;
    std::optional<QString> unit;
    std::optional<QString> imageUrl;

    OrderedJson toJson() const;
    // Lines made from what a caller sends, in its order.
    static QList<GoodsDocumentLine> of(const QList<DocItemInput> &items);
    bool operator==(const GoodsDocumentLine &) const = default;
};

// A payment set against a stored receiving, as the receiving lists it.
struct GoodsAllocation
{
    QString id;
    std::optional<double> amount; // its own; none: the payment's counts
    bool hasPayment = false;      // false: an allocation without its payment
    QString paymentId;
    QString paymentNumber; // as written; empty when none
    QString paymentType;
    std::optional<double> paymentAmount;
    QString paymentDate;
    QString paymentComment;

    // Its own amount, else its payment's, else 0.
    double counted() const;
    bool operator==(const GoodsAllocation &) const = default;
};

// A goods document with its header and lines: a receiving from a supplier
// as the back office stores it, or as the editor sends it. A new document
// has no id.
struct GoodsDocument
{
    QString id;
    QString counterpartyId;
    std::optional<QString> counterpartyName;
    QString warehouseId;
    std::optional<qint64> number;
    QString date; // ISO-8601 in UTC, as written
    std::optional<QString> currency;
    std::optional<double> rate;
    std::optional<QString> legalEntityId;
    std::optional<QString> acceptedById;
    // A new document sends only a comment with text; a stored one sends an
    // empty comment too, which clears the one kept.
    std::optional<QString> comment;
    std::optional<double> total;
    QList<GoodsDocumentLine> items;
    QList<GoodsAllocation> allocations;

    bool isNew() const { return id.isEmpty(); }

    // None when a number is of the wrong kind (the records' rule), when a
    // line or an allocation is no object, or an id is neither a text nor a
    // whole number. Absent fields keep their defaults.
    static std::optional<GoodsDocument> fromJson(const QJsonObject &json);
    // The receiving body in the order the back office lists it:
    // {"counterpartyId", "warehouseId", "paid" (0.0, a new one only),
    // "number", "date", "currency", "legalEntityId", "acceptedById",
    // "comment", "items"}, each optional field only when given.
    OrderedJson toJson() const;
    // What tells one attempt of saving it from another: the document's id
    // and its body as sent.
    QByteArray keyContent() const;

    bool operator==(const GoodsDocument &) const = default;
};
Q_DECLARE_METATYPE(GoodsDocument)

#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

// One line of a generic document (order, invoice, return, transfer).
struct ListedDocLine
{
    QString name;
    double quantity = 0;
    // Present and not null: the document is priced. Another kind counts as 0.
    std::optional<double> price;
    std::optional<QString> productId;

    static std::optional<ListedDocLine> fromJson(const QJsonObject &json);
    bool operator==(const ListedDocLine &) const = default;
};

// A document of one collection as its list or its detail sends it. Every
// field has a default: a row without an id is still listed, it only cannot
// be opened. Its total and count are read as records read a number: a
// numeric text is that number, a value of another kind refuses the document.
struct ListedDoc
{
    Q_GADGET
public:
    std::optional<QString> id;
    QString number; // as written: a text, or a number's digits; empty when none
    double total = 0;
    std::optional<QDateTime> date;
    std::optional<qint64> itemCount; // "_count"."items"
    std::optional<QString> counterpartyName;
    std::optional<QString> retailPointName;
    std::optional<QString> sourceWarehouseName;
    std::optional<QString> targetWarehouseName;
    std::optional<QString> warehouseName;
    // None when the document carries no "items" list.
    std::optional<QList<ListedDocLine>> items;
    std::optional<QString> comment;

    // The party the document is about: the counterparty, else the retail
    // point, else the warehouses of a transfer, else the warehouse, else "—".
    QString partyText() const;

    static std::optional<ListedDoc> fromJson(const QJsonObject &json);
    bool operator==(const ListedDoc &) const = default;
};
Q_DECLARE_METATYPE(ListedDoc)

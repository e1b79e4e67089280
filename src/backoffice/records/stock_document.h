#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <optional>

// One stock-in, write-off or inventory document as its history lists it.
struct StockDocument
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString number MEMBER number CONSTANT)
public:
    QString id;
    QString number;              // as the server wrote it, integers without a fraction; empty when none
    std::optional<QString> date; // ISO-8601, as the server wrote it
    QString warehouseName;
    qint64 itemCount = 0; // "_count"."items"
    double total = 0;
    QString comment;

    // The history needs no id, so none is required; every field has a
    // default. The total and the count are read as records read a number: a
    // numeric text is that number, a value of another kind refuses the
    // document.
    static std::optional<StockDocument> fromJson(const QJsonObject &json);
    bool operator==(const StockDocument &) const = default;
};
Q_DECLARE_METATYPE(StockDocument)

// A legal entity of the organisation.
struct LegalEntity
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(bool isMain MEMBER isMain CONSTANT)
public:
    QString id;
    QString name;
    bool isMain = false;

    // The sale sheet reads only the name: no field is required.
    static std::optional<LegalEntity> fromJson(const QJsonObject &json);
    bool operator==(const LegalEntity &) const = default;
};
Q_DECLARE_METATYPE(LegalEntity)

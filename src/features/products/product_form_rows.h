#pragma once

#include <QMetaType>
#include <QString>

// One barcode input of the product form.
struct BarcodeRow
{
    Q_GADGET
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(bool removable MEMBER removable)
public:
    QString text;
    QString label;
    bool removable = false;

    bool operator==(const BarcodeRow &) const = default;
};
Q_DECLARE_METATYPE(BarcodeRow)

// An entry of a currency or group selector.
struct FormOption
{
    Q_GADGET
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString text MEMBER text)
public:
    QString value;
    QString text;

    bool operator==(const FormOption &) const = default;
};
Q_DECLARE_METATYPE(FormOption)

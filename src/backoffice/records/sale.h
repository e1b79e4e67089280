#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <optional>

// One line of a sale's "items".
struct SaleLine
{
    Q_GADGET
    Q_PROPERTY(QString productId MEMBER productId CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(double quantity MEMBER quantity CONSTANT)
    Q_PROPERTY(double price MEMBER price CONSTANT)
public:
    QString productId;
    QString name;
    double quantity = 0;
    double price = 0; // of one unit
    // Of the nested "product".
    QString imageUrl;
    std::optional<QString> article;
    std::optional<QString> barcode;
    std::optional<QString> productNumber; // as written: a text, or a number's digits

    static std::optional<SaleLine> fromJson(const QJsonObject &json);
    bool operator==(const SaleLine &) const = default;
};
Q_DECLARE_METATYPE(SaleLine)

// The customer of a sale, as far as the sale carries it.
struct SaleCounterparty
{
    QString id; // empty when the server gave none as a text
    std::optional<QString> name;
    std::optional<QString> phone;

    // The name when it is a text with something in it.
    std::optional<QString> shownName() const;
    bool operator==(const SaleCounterparty &) const = default;
};

// One retail sale as the back office sends it, in the list and in full.
// A wrong-typed optional field reads as its default; "items" holding an
// element that is not an object makes the whole sale unreadable.
struct Sale
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString numberText MEMBER numberText CONSTANT)
public:
    QString id;                   // empty when not a text: such a sale cannot be opened
    std::optional<double> number; // a JSON number
    QString numberText;           // "number" as the server wrote it, whole numbers without a fraction
    std::optional<QString> date;  // ISO-8601, as the server wrote it
    double total = 0;             // before discount and cashback
    double discountAmount = 0;
    double cashbackSpent = 0;
    std::optional<double> paid; // none when absent or null
    QString paymentType;        // the code; empty when absent
    std::optional<SaleCounterparty> counterparty;
    std::optional<QString> sellerName;
    QString sellerAvatarUrl;
    std::optional<QString> pointName; // "retailPoint"."name"
    QString warehouseId;              // "retailPoint"."warehouseId"
    std::optional<qint64> lineCount;  // "_count"."items"
    qint64 returnCount = 0;           // "_count"."retailReturns", whole; 0 when absent
    QList<SaleLine> items;
    std::optional<QString> fiscalQrUrl;
    std::optional<QString> fiscalSign;
    std::optional<QString> fiscalReceiptSeq;
    std::optional<QString> fiscalTerminalId;

    // The time of "date"; invalid when absent or unparsable.
    QDateTime time() const;

    // None when an amount, a count or a line's quantity or price is not a number.
    static std::optional<Sale> fromJson(const QJsonObject &json);
    // What a page or QML hands back: the record itself, or a sale map.
    static std::optional<Sale> fromVariant(const QVariant &value);
    bool operator==(const Sale &) const = default;
};
Q_DECLARE_METATYPE(Sale)

// One payment type's share of a period's sales.
struct PaymentTotal
{
    QString type; // the payment code
    double total = 0;

    static std::optional<PaymentTotal> fromJson(const QJsonObject &json);
    bool operator==(const PaymentTotal &) const = default;
};

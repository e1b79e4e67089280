#pragma once

#include "catalogue/document_header.h"
#include "catalogue/document_search.h"

#include <QCoroTask>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

class KitDialogs;
struct Currency;
struct GoodsAllocation;
struct Product;
struct ReceivingLine;

// An entry of a header drop-down: a warehouse, legal entity, user or currency.
using ReceivingChoice = DocumentChoice;

// A line's card, every text ready to bind.
struct ReceivingLineRow
{
    Q_GADGET
    QML_VALUE_TYPE(receivingLineRow)
    Q_PROPERTY(QString productId MEMBER productId CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString stockText MEMBER stockText CONSTANT)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl CONSTANT)
    Q_PROPERTY(QString qtyText MEMBER qtyText CONSTANT)
    Q_PROPERTY(QString priceText MEMBER priceText CONSTANT)
    Q_PROPERTY(QString totalText MEMBER totalText CONSTANT)
public:
    QString productId;
    QString name;
    QString stockText; // "Qoldiq: 12.50 kg"; "Qoldiq: —" until read, "Qoldiq o'qilmadi" after a failed read
    QString imageUrl;
    QString qtyText;
    QString priceText;
    QString totalText;

    static ReceivingLineRow of(const ReceivingLine &line, std::optional<double> stock);
    friend bool operator==(const ReceivingLineRow &, const ReceivingLineRow &) = default;
};
Q_DECLARE_METATYPE(ReceivingLineRow)

// A product found by the search row.
using ReceivingHitRow = DocumentHitRow;

// A payment made against the stored receiving, from one of its allocations.
struct ReceivingPaymentRow
{
    Q_GADGET
    QML_VALUE_TYPE(receivingPaymentRow)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(bool outgoing READ outgoing CONSTANT)
public:
    QString allocId;
    QString paymentId;
    QString number;
    QString type;
    double amount = 0;        // allocated to this receiving
    double paymentAmount = 0; // the payment's own
    QString date;
    QString comment;
    QString title;    // "To'lov #3 · 250 so'm"
    QString subtitle; // "05.03.2024 · izoh"

    bool outgoing() const { return type == QStringLiteral("OUTGOING"); }
    // None for an allocation without its payment.
    static std::optional<ReceivingPaymentRow> of(const GoodsAllocation &allocation);
    friend bool operator==(const ReceivingPaymentRow &, const ReceivingPaymentRow &) = default;
};
Q_DECLARE_METATYPE(ReceivingPaymentRow)

namespace receiving {
// A hit's row: "№12 · Qoldiq: 3 dona · Art: A-1 · 4780001".
ReceivingHitRow hitRow(const Product &p, double stock, bool onDocument);
// A document's day, then its time to the minute: none when the day picker
// is closed; a closed time picker keeps the time of day.
QCoro::Task<std::optional<QDateTime>> pickDayAndTime(KitDialogs &dialogs, QDateTime current);
// "so'm" without a currency; else its symbol, else its code.
QString currencyLabel(const Currency *currency);
} // namespace receiving

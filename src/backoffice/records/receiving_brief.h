#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <optional>

// One receiving as the receivings list and the receiving pickers show it.
struct ReceivingBrief
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString number MEMBER number CONSTANT)
    Q_PROPERTY(QString counterpartyName MEMBER counterpartyName CONSTANT)
    Q_PROPERTY(double total MEMBER total CONSTANT)
    Q_PROPERTY(double paid MEMBER paid CONSTANT)
public:
    QString id;
    QString number;              // as the server wrote it, integers without a fraction; empty when none
    double numberValue = 0;      // for sorting; 0 when none
    std::optional<QString> date; // ISO-8601, as the server wrote it
    QString counterpartyId;
    QString counterpartyName;
    QString warehouseName;
    QString legalEntityName;
    qint64 itemCount = 0; // "_count"."items"
    QString currency;     // empty: so'm
    double rate = 1;      // so'm per unit of `currency`
    double total = 0;     // in so'm
    double paid = 0;

    double remaining() const { return total - paid; }

    // None without a text or numeric "id": every action on a row needs it.
    static std::optional<ReceivingBrief> fromJson(const QJsonObject &json);
    bool operator==(const ReceivingBrief &) const = default;
};
Q_DECLARE_METATYPE(ReceivingBrief)

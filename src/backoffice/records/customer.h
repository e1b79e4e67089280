#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <optional>

// A counterparty summary, for customers and suppliers alike. A balance above
// 0 means the counterparty owes the organisation.
struct Customer
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString phone READ phoneText)
    Q_PROPERTY(bool hasPhone READ hasPhone)
    Q_PROPERTY(double balance MEMBER balance)
    Q_PROPERTY(double cashbackBalance MEMBER cashbackBalance)
public:
    QString id;
    QString name;
    std::optional<QString> phone;
    double balance = 0;
    double cashbackBalance = 0;

    QString phoneText() const { return phone.value_or(QString()); }
    bool hasPhone() const { return phone.has_value(); }

    // None when "id" is not a text or a known key holds a value of the wrong
    // kind (the balances are read as every record reads a number).
    static std::optional<Customer> fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    // The customer a page closed with: the record, or a map with a text "id".
    static std::optional<Customer> fromVariant(const QVariant &value);

    bool operator==(const Customer &) const = default;
};
Q_DECLARE_METATYPE(Customer)

class Navigator;

// The one customer picker (a dialog of the counterparties area, reached by
// route): a dialog over the counterparties, suppliers left out, that also
// makes a new customer. None when it was closed without one; callers then
// leave their data as it was.
QCoro::Task<std::optional<Customer>> showCustomerPicker(Navigator &navigator);

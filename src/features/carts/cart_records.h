#pragma once

#include "backoffice/records/customer.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One line of a cart: the product as it was when it was added.
struct CartItem
{
    QString productId;
    QString name;
    QString unit = QStringLiteral("dona");
    double price = 0;     // one unit's selling price when added
    double available = 0; // the stock when the line was made; the line's cap
    std::optional<QString> imageUrl;
    double quantity = 1;

    CartItem copy() const { return *this; }
    QJsonObject toJson() const;
    // None when "productId" is not a text or a member has the wrong kind.
    static std::optional<CartItem> fromJson(const QJsonObject &json);
    friend bool operator==(const CartItem &, const CartItem &) = default;
};

// One cart; its lines newest first.
struct CartData
{
    QString id; // "c" and a number
    QList<CartItem> items;
    std::optional<Customer> customer;

    CartData copyWith(QList<CartItem> lines) const { return CartData{id, std::move(lines), customer}; }
    QJsonObject toJson() const;
    static std::optional<CartData> fromJson(const QJsonObject &json);
    friend bool operator==(const CartData &, const CartData &) = default;
};

// Every cart of the device; never without one.
struct CartsState
{
    QList<CartData> carts;
    QString activeId;

    // The cart named by activeId, else the first.
    const CartData &active() const;
    // The saved form: {"activeId", "carts"}.
    QString toText() const;
    friend bool operator==(const CartsState &, const CartsState &) = default;
};

// The carts of a saved text, in their order; none when the text is not a
// saved form or holds no cart. The active id falls back to the first cart.
std::optional<CartsState> cartsFromText(const QString &text);

/*
 * Turns carts into JSON text and back. Writing goes from CartsState through CartData to CartItem,
 * and reading takes the same path with checks on the way: a missing or null optional member gets
 * its default, while a wrong kind inside a cart or line makes it return none. None passes upward,
 * so one bad line rejects the whole saved text instead of yielding part of it. Both directions
 * share the keys below.
 */
#include "features/carts/cart_records.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString kProductId = QStringLiteral("productId");
const QString kName = QStringLiteral("name");
const QString kUnit = QStringLiteral("unit");
const QString kPrice = QStringLiteral("price");
const QString kAvailable = QStringLiteral("available");
const QString kImageUrl = QStringLiteral("imageUrl");
const QString kQuantity = QStringLiteral("quantity");
const QString kId = QStringLiteral("id");
const QString kCustomer = QStringLiteral("customer");
const QString kItems = QStringLiteral("items");
const QString kActiveId = QStringLiteral("activeId");
const QString kCarts = QStringLiteral("carts");

// A missing key reads as undefined and a written null as null. Both count as absent, so the nulls
// that toJson() writes for no image or no customer read back as none.
bool absent(const QJsonValue &v)
{
    return v.isUndefined() || v.isNull();
}

// A text member: the default when absent, none when of another kind.
std::optional<QString> text(const QJsonObject &json, const QString &key, const QString &def)
{
    const QJsonValue v = json.value(key);
    if (absent(v))
        return def;
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

std::optional<double> number(const QJsonObject &json, const QString &key, double def)
{
    const QJsonValue v = json.value(key);
    if (absent(v))
        return def;
    if (!v.isDouble())
        return std::nullopt;
    return v.toDouble();
}

} // namespace

QJsonObject CartItem::toJson() const
{
    QJsonObject json;
    json.insert(kProductId, productId);
    json.insert(kName, name);
    json.insert(kUnit, unit);
    json.insert(kPrice, price);
    json.insert(kAvailable, available);
    json.insert(kImageUrl, imageUrl ? QJsonValue(*imageUrl) : QJsonValue(QJsonValue::Null));
    json.insert(kQuantity, quantity);
    return json;
}

std::optional<CartItem> CartItem::fromJson(const QJsonObject &json)
{
    const QJsonValue id = json.value(kProductId);
    if (!id.isString())
        return std::nullopt;
    const auto name = text(json, kName, QString());
    const auto unit = text(json, kUnit, QStringLiteral("dona"));
    const auto price = number(json, kPrice, 0);
    const auto available = number(json, kAvailable, 0);
    const auto quantity = number(json, kQuantity, 1);
    const QJsonValue image = json.value(kImageUrl);
    // The image is checked apart because it may stay unset: absent is accepted, but a number or an
    // object there rejects the line.
    if (!name || !unit || !price || !available || !quantity || (!absent(image) && !image.isString()))
        return std::nullopt;
    CartItem item;
    item.productId = id.toString();
    item.name = *name;
    item.unit = *unit;
    item.price = *price;
    item.available = *available;
    if (image.isString())
        item.imageUrl = image.toString();
    item.quantity = *quantity;
    return item;
}

QJsonObject CartData::toJson() const
{
    QJsonArray lines;
    for (const CartItem &item : items)
        lines.append(item.toJson());
    QJsonObject json;
    json.insert(kId, id);
    json.insert(kCustomer, customer ? QJsonValue(customer->toJson()) : QJsonValue(QJsonValue::Null));
    json.insert(kItems, lines);
    return json;
}

std::optional<CartData> CartData::fromJson(const QJsonObject &json)
{
    const QJsonValue id = json.value(kId);
    if (!id.isString())
        return std::nullopt;
    CartData cart;
    cart.id = id.toString();
    const QJsonValue customer = json.value(kCustomer);
    // A cart without a customer is valid, but a customer that is present and cannot be read
    // rejects the cart rather than being dropped from it.
    if (!absent(customer)) {
        if (!customer.isObject())
            return std::nullopt;
        cart.customer = Customer::fromJson(customer.toObject());
        if (!cart.customer)
            return std::nullopt;
    }
    const QJsonValue items = json.value(kItems);
    if (!absent(items)) {
        if (!items.isArray())
            return std::nullopt;
        for (const QJsonValue &line : items.toArray()) {
            const auto item = line.isObject() ? CartItem::fromJson(line.toObject()) : std::nullopt;
            if (!item)
                return std::nullopt;
            cart.items.append(*item);
        }
    }
    return cart;
}

// Needs at least one cart, as first() must not be called on an empty list. The reference points
// into this state, so it must not be kept past a change of the carts.
const CartData &CartsState::active() const
{
    for (const CartData &cart : carts)
        if (cart.id == activeId)
            return cart;
    return carts.first();
}

QString CartsState::toText() const
{
    QJsonArray list;
    for (const CartData &cart : carts)
        list.append(cart.toJson());
    const QJsonObject json{{kActiveId, activeId}, {kCarts, list}};
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

std::optional<CartsState> cartsFromText(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject json = doc.object();
    const QJsonValue list = json.value(kCarts);
    // A missing list passes here, since toArray() then gives an empty array, and ends as none at
    // the empty check below.
    if (!absent(list) && !list.isArray())
        return std::nullopt;
    CartsState state;
    for (const QJsonValue &entry : list.toArray()) {
        const auto cart = entry.isObject() ? CartData::fromJson(entry.toObject()) : std::nullopt;
        if (!cart)
            return std::nullopt;
        state.carts.append(*cart);
    }
    if (state.carts.isEmpty())
        return std::nullopt;
    const QJsonValue active = json.value(kActiveId);
    // The first cart is the fallback, replaced when a cart has the saved id: carts c3 and c5 with
    // active "c5" give c5, and with "c9" they give c3.
    state.activeId = state.carts.first().id;
    if (active.isString()) {
        for (const CartData &cart : std::as_const(state.carts))
            if (cart.id == active.toString())
                state.activeId = cart.id;
    }
    return state;
}

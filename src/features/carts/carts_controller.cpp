/*
 * Keeps the carts in memory and hands their changes to CartStore. Edits go through updateActive(),
 * which works on a copy of the state, and commit(), which publishes it and then saves it or, while
 * restore() is still reading, just notes that something changed. restore() then takes the saved
 * carts as they are or merges the changed ones into them.
 */
#include "features/carts/carts_controller.h"

#include "core/app_context.h"
#include "features/carts/cart_store.h"

#include <QSet>
#include <cmath>
#include <limits>

namespace {

// The process-wide counter of cart ids; it survives rebuilt carts.
qint64 &cartCounter()
{
    static qint64 counter = 1;
    return counter;
}

// Saved ids hold numbers the counter must pass, so new carts never reuse one.
void passSavedIds(const QList<CartData> &carts)
{
    // With the counter at 2, a saved "c7" moves it to 8 and a saved "c1" leaves it. An id without
    // a readable number is skipped, and so is the largest qint64, where n + 1 would overflow.
    for (const CartData &cart : carts) {
        QString digits = cart.id;
        digits.remove(QLatin1Char('c'));
        bool ok = false;
        const qint64 n = digits.toLongLong(&ok);
        if (ok && n >= cartCounter() && n < std::numeric_limits<qint64>::max())
            cartCounter() = n + 1;
    }
}

} // namespace

CartsController::CartsController(AppContext &ctx)
    : m_ctx(ctx)
{
    ctx.registerPerAccount<CartsController>();
    // There must be a cart before restore() starts, because active() needs one.
    m_state.carts = {CartData{newCartId(), {}, std::nullopt}};
    m_state.activeId = m_state.carts.first().id;
    restore();
}

CartsController::~CartsController()
{
    m_alive.end();
}

qint64 CartsController::nextCartNumber()
{
    return cartCounter();
}

QString CartsController::newCartId()
{
    return QStringLiteral("c%1").arg(cartCounter()++);
}

QCoro::Task<> CartsController::restore()
{
    const auto alive = m_alive.watch();
    QString text;
    try {
        text = co_await m_ctx.get<CartStore>().load();
    } catch (const std::exception &) {
        // An unreadable store leaves the first state.
    }
    if (!alive)
        co_return;
    // Cleared before the merge, or commit() at the end would note a change instead of saving.
    m_restoring = false;
    std::optional<CartsState> saved = cartsFromText(text);
    if (!saved) {
        if (m_changedWhileRestoring)
            save();
        co_return;
    }
    passSavedIds(saved->carts);
    if (!m_changedWhileRestoring) {
        m_state = std::move(*saved);
        Q_EMIT changed();
        co_return;
    }
    // Keep what was put in the carts meanwhile beside the saved ones.
    CartsState merged = std::move(*saved);
    QSet<QString> ids;
    for (const CartData &cart : std::as_const(merged.carts))
        ids.insert(cart.id);
    for (CartData cart : std::as_const(m_state.carts)) {
        if (cart.items.isEmpty())
            continue;
        // Read before the id may change, as m_state.activeId still holds the old one.
        const bool wasActive = cart.id == m_state.activeId;
        // With a first cart c1, the counter at 2 and saved carts c1 and c2, passSavedIds() has
        // moved the counter to 3, so the changed c1 joins as c3.
        if (ids.contains(cart.id))
            cart.id = newCartId();
        ids.insert(cart.id);
        if (wasActive)
            merged.activeId = cart.id;
        merged.carts.append(cart);
    }
    commit(std::move(merged));
}

void CartsController::updateActive(const std::function<CartData(const CartData &)> &update)
{
    CartsState next = m_state;
    for (CartData &cart : next.carts)
        if (cart.id == m_state.activeId)
            cart = update(cart);
    commit(std::move(next));
}

void CartsController::commit(CartsState next)
{
    // Stored before the signal, so listeners that read state() get the new carts.
    m_state = std::move(next);
    Q_EMIT changed();
    if (m_restoring)
        m_changedWhileRestoring = true;
    else
        save();
}

void CartsController::save()
{
    m_ctx.get<CartStore>().save(m_state.toText());
}

void CartsController::addProduct(const Product &product)
{
    const double price = product.sellingPrice();
    updateActive([&product, price](const CartData &cart) {
        QList<CartItem> items = cart.items;
        for (CartItem &line : items) {
            if (line.productId != product.id)
                continue;
            if (line.quantity >= product.available)
                return cart;
            line.quantity += 1;
            return cart.copyWith(items);
        }
        // The negated test refuses a NaN stock as well as zero or less.
        if (!(product.available > 0))
            return cart;
        CartItem line;
        line.productId = product.id;
        line.name = product.name;
        line.unit = product.unit;
        line.price = price;
        line.available = product.available;
        line.imageUrl = product.imageUrl;
        line.quantity = 1;
        items.prepend(line);
        return cart.copyWith(items);
    });
}

void CartsController::setQty(const QString &productId, double qty)
{
    // NaN is not <= 0, so it would get past the removal below, and std::min(qty, line.available)
    // would store it as the quantity.
    if (std::isnan(qty))
        return;
    if (qty <= 0) {
        remove(productId);
        return;
    }
    // Changes lines that exist: 5 asked with 3 in stock gives 3, and a product without a line
    // stays out of the cart.
    updateActive([&productId, qty](const CartData &cart) {
        QList<CartItem> items = cart.items;
        for (CartItem &line : items)
            if (line.productId == productId)
                line.quantity = std::min(qty, line.available);
        return cart.copyWith(items);
    });
}

void CartsController::remove(const QString &productId)
{
    updateActive([&productId](const CartData &cart) {
        QList<CartItem> items = cart.items;
        items.removeIf([&productId](const CartItem &line) { return line.productId == productId; });
        return cart.copyWith(items);
    });
}

#pragma once

#include "features/carts/cart_records.h"
#include "ui/alive_guard.h"

#include <QCoroTask>
#include <QObject>
#include <functional>

#ifndef Q_MOC_RUN
#include "data/db/rows.h"
#endif

class AppContext;

// The device's carts, one of them active. Starts with one empty cart and
// reads the saved carts in the background; every change is published, then
// saved without waiting. Dropped on a change of account; the next read
// builds it again from the same saved value.
//
// A change made while the saved carts are still being read is kept: the
// saved carts come back beside the changed cart, which stays active, and
// nothing is written until that merge is done, so the saved carts are never
// overwritten by a state that lacks them.
class CartsController : public QObject
{
    Q_OBJECT
public:
    explicit CartsController(AppContext &ctx);
    ~CartsController() override;

    const CartsState &state() const { return m_state; }
    const CartData &activeCart() const { return m_state.active(); }
    const QList<CartItem> &cartItems() const { return activeCart().items; }
    bool restoring() const { return m_restoring; }

    // One more unit of a catalogue product, within its stock.
    void addProduct(const Product &product);
    // Caps at the line's stock; 0 or less removes the product.
    void setQty(const QString &productId, double qty);
    void remove(const QString &productId);

    // The number the next new cart's id takes; it lives for the process.
    static qint64 nextCartNumber();

Q_SIGNALS:
    void changed();

private:
    static QString newCartId();
    QCoro::Task<> restore();
    void updateActive(const std::function<CartData(const CartData &)> &update);
    void commit(CartsState next);
    void save();

    AppContext &m_ctx;
    CartsState m_state;
    bool m_restoring = true;
    bool m_changedWhileRestoring = false;
    AliveGuard m_alive;
};

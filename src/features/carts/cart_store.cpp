/*
 * Runs the writes of one stored text in turn. save() replaces the waiting text and starts drain()
 * if none runs; drain() writes until nothing waits, then opens the latch on which load() waits
 * before reading.
 */
#include "features/carts/cart_store.h"

#include "backoffice/latch.h"
#include "core/app_context.h"
#include "core/secure_store.h"

#include <QPointer>

CartStore::CartStore(AppContext &ctx)
    : m_ctx(ctx)
{
}

CartStore::~CartStore()
{
    if (m_idle)
        Latch::openLater(m_idle);
}

void CartStore::save(QString text)
{
    m_waiting = std::move(text);
    if (!m_writing)
        drain();
}

QCoro::Task<> CartStore::drain()
{
    QPointer<CartStore> self(this);
    m_writing = true;
    m_idle = std::make_shared<Latch>();
    // Held locally so the latch can still be opened if this object is destroyed during a write.
    const std::shared_ptr<Latch> idle = m_idle;
    SecureStore &store = m_ctx.secureStore();
    while (self && m_waiting) {
        const QString text = *m_waiting;
        // Emptied before the write, so a text saved while it runs is seen by the next turn of the
        // loop.
        m_waiting.reset();
        try {
            co_await store.writeString(QString::fromLatin1(kKey), text);
        } catch (const std::exception &) {
            // A failed write is not reported; the carts in memory stay.
        }
    }
    if (self)
        m_writing = false;
    idle->open();
}

QCoro::Task<QString> CartStore::load()
{
    QPointer<CartStore> self(this);
    if (m_writing && m_idle) {
        const std::shared_ptr<Latch> idle = m_idle;
        co_await Latch::wait(idle);
    }
    if (!self)
        co_return QString();
    co_return co_await m_ctx.secureStore().readString(QString::fromLatin1(kKey));
}

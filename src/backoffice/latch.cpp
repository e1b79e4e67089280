/*
 * Opens a one-time gate and resumes the coroutines suspended on its signal.
 */
#include "backoffice/latch.h"

#include <QCoroSignal>
#include <QMetaObject>

void Latch::open()
{
    if (m_open)
        return;
    m_open = true;
    Q_EMIT opened();
}

void Latch::openLater(const std::shared_ptr<Latch> &latch)
{
    if (!latch->isOpen())
        QMetaObject::invokeMethod(
            latch.get(), [latch] { latch->open(); }, Qt::QueuedConnection);
}

QCoro::Task<> Latch::wait(std::shared_ptr<Latch> latch)
{
    // The signal fires once, so waiting after it would never end.
    if (!latch->isOpen())
        co_await qCoro(latch.get(), &Latch::opened);
}

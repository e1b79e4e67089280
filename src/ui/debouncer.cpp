/*
 * Collapses a burst of calls into one run by restarting a single-shot timer. The timer is the only
 * record of a waiting call, so pendingChanged() goes out where its active state flips.
 */
#include "ui/debouncer.h"

Debouncer::Debouncer(QObject *parent)
    : Debouncer(kSearchMs, {}, parent)
{
}

Debouncer::Debouncer(int intervalMs, std::function<void()> action, QObject *parent)
    : QObject(parent)
    , m_action(std::move(action))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &Debouncer::fire);
}

void Debouncer::setInterval(int ms)
{
    if (ms == m_timer.interval())
        return;
    m_timer.setInterval(ms);
    Q_EMIT intervalChanged();
}

void Debouncer::call()
{
    const bool was = m_timer.isActive();
    m_timer.start();
    if (!was)
        Q_EMIT pendingChanged();
}

void Debouncer::cancel()
{
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    Q_EMIT pendingChanged();
}

void Debouncer::flush()
{
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    fire();
}

void Debouncer::fire()
{
    // The timer has already stopped, by timeout or flush(), so listeners read pending as false
    // before the action runs.
    Q_EMIT pendingChanged();
    if (m_action)
        m_action();
    Q_EMIT triggered();
}

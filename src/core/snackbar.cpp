/*
 * Puts queued texts on show one at a time. show() starts one at once if nothing is up; the
 * single-shot timer or a caller's dismiss() then moves on until the queue is empty.
 */
#include "core/snackbar.h"

#include "core/app_context.h"

Snackbar::Snackbar(AppContext &)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Snackbar::dismiss);
}

Snackbar *Snackbar::create(QQmlEngine *engine, QJSEngine *)
{
    AppContext *ctx = AppContext::fromEngine(engine);
    if (!ctx)
        return nullptr;
    Snackbar *self = &ctx->get<Snackbar>();
    QJSEngine::setObjectOwnership(self, QJSEngine::CppOwnership);
    return self;
}

void Snackbar::show(const QString &text, int ms)
{
    // A time of zero or less becomes kDefaultMs, so show(text, 0) stays 4000 ms.
    m_queue.push_back(Message{text, ms > 0 ? ms : kDefaultMs});
    m_history.append(text);
    if (m_history.size() > kHistory)
        m_history.removeFirst();
    if (!m_shown)
        next();
}

void Snackbar::dismiss()
{
    m_timer.stop();
    m_shown = false;
    if (m_queue.empty())
        Q_EMIT changed();
    else
        next();
}

void Snackbar::next()
{
    const Message m = m_queue.front();
    m_queue.pop_front();
    m_text = m.text;
    m_shown = true;
    m_shownMs = m.ms;
    m_timer.start(m.ms);
    Q_EMIT changed();
}

/*
 * Tracks whether a page is loading, failed, empty or ready, and gives its state object the snack
 * bar and a way to close its own page. A read ends in readDone() or readFailed(), which settle the
 * error and emptiness first and the loading flag last.
 */
#include "ui/screen_state.h"

#include "core/app_context.h"
#include "core/snackbar.h"

#include <QQuickItem>

ScreenState::ScreenState(QObject *parent)
    : EngineMade(parent)
{
}

ScreenState::ScreenState(AppContext &ctx, QObject *parent)
    : EngineMade(ctx, parent)
{
}

ScreenState::~ScreenState()
{
    Q_ASSERT_X(!m_alive.watch(), "~ScreenState",
               "the final state class must call endAlive() in its destructor");
    m_alive.end();
}

QString ScreenState::status() const
{
    if (m_loading)
        return QStringLiteral("loading");
    if (!m_error.isEmpty())
        return QStringLiteral("failed");
    return m_empty ? QStringLiteral("empty") : QStringLiteral("ready");
}

void ScreenState::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
    Q_EMIT statusChanged();
}

void ScreenState::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
    Q_EMIT statusChanged();
}

void ScreenState::setEmpty(bool empty)
{
    if (m_empty == empty)
        return;
    m_empty = empty;
    Q_EMIT statusChanged();
}

void ScreenState::readDone(bool empty)
{
    m_shown = !empty;
    setError({});
    setEmpty(empty);
    // Last, because status() puts loading first: the page goes straight from "loading" to its
    // final status, with none in between.
    setLoading(false);
}

bool ScreenState::readFailed(const QString &text)
{
    // Only the loading flag changes here, so the rows on show and their status stay as the last
    // good read left them.
    if (m_shown) {
        setLoading(false);
        snack(kRefreshFailedText);
        return true;
    }
    setError(text);
    setLoading(false);
    return false;
}

void ScreenState::snack(const QString &text, int ms)
{
    // Does nothing once endAlive() has run.
    if (m_alive.watch())
        ctx().get<Snackbar>().show(text, ms);
}

Navigator &ScreenState::navigator() const
{
    return ctx().get<Navigator>();
}

void ScreenState::closeOwnPage(const QVariant &result)
{
    Navigator &nav = navigator();
    if (!nav.canPop())
        return;
    const QQuickItem *top = nav.topItem();
    bool mine = !top && !parent(); // a route without a window, as in tests
    // Climbs the object parents and, from each item among them, the visual parents too, as the two
    // chains can differ. If the top route's item is on neither, another page is on top and nothing
    // is popped.
    for (const QObject *o = parent(); o && !mine; o = o->parent()) {
        mine = o == top;
        if (const auto *item = qobject_cast<const QQuickItem *>(o))
            for (const QQuickItem *up = item->parentItem(); up && !mine; up = up->parentItem())
                mine = up == top;
    }
    if (mine)
        nav.pop(result);
}

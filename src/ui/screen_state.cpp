#include "ui/screen_state.h"

#include "core/app_context.h"
#include "core/snackbar.h"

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

void ScreenState::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void ScreenState::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

void ScreenState::snack(const QString &text, int ms)
{
    if (m_alive.watch())
        ctx().get<Snackbar>().show(text, ms);
}

Navigator &ScreenState::navigator() const
{
    return ctx().get<Navigator>();
}

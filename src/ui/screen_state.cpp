#include "ui/screen_state.h"

#include "core/app_context.h"
#include "core/snackbar.h"

ScreenState::ScreenState(QObject *parent)
    : QObject(parent)
{
}

ScreenState::ScreenState(AppContext &ctx, QObject *parent)
    : QObject(parent)
    , m_ctx(&ctx)
{
}

ScreenState::~ScreenState()
{
    Q_ASSERT_X(!m_alive.watch(), "~ScreenState",
               "the final state class must call endAlive() in its destructor");
    m_alive.end();
}

void ScreenState::classBegin()
{
    if (!m_ctx)
        m_ctx = AppContext::of(this);
}

AppContext &ScreenState::ctx() const
{
    if (!m_ctx)
        m_ctx = AppContext::of(this);
    // Every engine that makes pages has a container (main attaches it; tests
    // build one): without it no state could do anything.
    if (!m_ctx)
        qFatal("%s made by an engine without a container", metaObject()->className());
    return *m_ctx;
}

void ScreenState::start()
{
    if (m_started)
        return;
    m_started = true;
    started();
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

QCoro::Task<QVariant> ScreenState::push(Routes::Route route, QVariantMap properties, Navigator::Kind kind)
{
    // Not a coroutine: nothing here runs after the route closes.
    return ctx().get<Navigator>().push(Routes::url(route), std::move(properties), kind);
}

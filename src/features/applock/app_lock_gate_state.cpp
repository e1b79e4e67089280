/*
 * Keeps an application-wide event filter in step with the lock controller. Both ways of
 * construction end in use(), which wires the controller's changes to sync() and the lifecycle's to
 * onLifecycle(). Control runs one way: a lifecycle change calls lock() on the controller, and the
 * filter follows once its changed signal reaches sync().
 */
#include "features/applock/app_lock_gate_state.h"

#include "core/app_context.h"
#include "session/app_lock_controller.h"

#include <QCoreApplication>
#include <QEvent>

AppLockGateState::AppLockGateState(QObject *parent)
    : ScreenState(parent)
{
}

AppLockGateState::AppLockGateState(AppContext &ctx, QObject *parent)
    : ScreenState(ctx, parent)
{
    use(ctx);
}

// The lock covers the window from its first frame: wired before bindings read it.
void AppLockGateState::classBegin()
{
    ScreenState::classBegin();
    use(ctx());
}

void AppLockGateState::use(AppContext &ctx)
{
    m_lock = &ctx.get<AppLockController>();
    connect(m_lock, &AppLockController::changed, this, &AppLockGateState::sync);
    connect(&ctx.get<AppLifecycle>(), &AppLifecycle::stateChanged, this, &AppLockGateState::onLifecycle);
    // Called by hand once, since a controller that already covers the window need not emit
    // anything after the connect.
    sync();
}

AppLockGateState::~AppLockGateState()
{
    endAlive();
    if (m_filtering)
        QCoreApplication::instance()->removeEventFilter(this);
}

bool AppLockGateState::covered() const
{
    return m_lock && m_lock->covered();
}

bool AppLockGateState::locked() const
{
    return m_lock && m_lock->locked();
}

void AppLockGateState::onLifecycle(AppLifecycle::State state)
{
    if ((state == AppLifecycle::Inactive || state == AppLifecycle::Paused) && m_lock)
        m_lock->lock();
}

void AppLockGateState::sync()
{
    const bool filter = covered();
    // The signal may come with covered() unchanged; the comparison installs or removes the filter
    // only on a real switch.
    if (filter != m_filtering) {
        m_filtering = filter;
        if (filter)
            QCoreApplication::instance()->installEventFilter(this);
        else
            QCoreApplication::instance()->removeEventFilter(this);
    }
    Q_EMIT changed();
}

bool AppLockGateState::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed, so no shortcut fires; the key press that follows is dropped.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
        return true;
    default:
        // Other events, touch and mouse included, go on to their receivers, so the keypad can
        // still be tapped.
        return false;
    }
}

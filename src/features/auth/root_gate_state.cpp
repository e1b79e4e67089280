#include "features/auth/root_gate_state.h"

#include "core/app_context.h"
#include "core/navigator.h"
#include "session/auth_controller.h"

#include <QQuickWindow>
#include <QTimer>

RootGateState::RootGateState(QQuickItem *parent)
    : QQuickItem(parent)
{
}

RootGateState::RootGateState(AppContext &ctx, QQuickItem *parent)
    : QQuickItem(parent)
{
    use(&ctx);
}

void RootGateState::classBegin()
{
    QQuickItem::classBegin();
    use(AppContext::of(this));
}

void RootGateState::use(AppContext *ctx)
{
    m_ctx = ctx;
    if (!ctx)
        return;
    m_auth = &ctx->get<AuthController>();
    // The first value is the starting point, not a change.
    m_userId = m_auth->state().userId();
    m_key = m_auth->state().screenKey();
    connect(m_auth, &AuthController::changed, this, &RootGateState::authChanged);
}

void RootGateState::authChanged()
{
    if (!m_auth)
        return;
    const AuthState &s = m_auth->state();
    if (const QString key = s.screenKey(); key != m_key) {
        m_key = key;
        Q_EMIT keyChanged();
    }
    if (const auto id = s.userId(); id != m_userId) {
        const auto previous = std::exchange(m_userId, id);
        userIdChanged(previous);
    }
}

void RootGateState::userIdChanged(const std::optional<QString> &previous)
{
    // A user who was signed in is gone: the selected point and the carts are
    // rebuilt from the secure store for whoever comes next.
    if (previous && m_ctx)
        m_ctx->invalidatePerAccount();
    popToFirstAfterFrame();
}

void RootGateState::popToFirstAfterFrame()
{
    // After the frame that shows the new gate screen, so the pushed routes
    // close over it rather than over the old one.
    QPointer<RootGateState> self(this);
    auto pop = [self] {
        if (self && self->m_ctx)
            self->m_ctx->get<Navigator>().popToFirst();
    };
    QQuickWindow *w = window();
    if (w && w->isExposed()) {
        connect(w, &QQuickWindow::frameSwapped, this, pop, Qt::SingleShotConnection);
        w->update();
    } else {
        QTimer::singleShot(0, this, pop);
    }
}

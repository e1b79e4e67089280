/*
 * Relays the container's current PosSessionController to QML. Reads and calls go through
 * controller(), which looks the instance up and subscribes to its changed signal on first sight.
 * When the context invalidates that class, the link is dropped and sessionChanged makes bindings
 * read again, which attaches the next instance.
 */
#include "backoffice/pos_session_singleton.h"

#include "core/app_context.h"
#include "core/secure_store.h"
#include "backoffice/pos_session_controller.h"

#include <QJSEngine>

PosSessionSingleton::PosSessionSingleton(AppContext &ctx)
    : m_ctx(ctx)
{
    connect(&ctx, &AppContext::invalidated, this, [this](const QString &className) {
        if (className != QLatin1String(PosSessionController::staticMetaObject.className()))
            return;
        if (m_attached)
            disconnect(m_attached, nullptr, this, nullptr);
        // Cleared before the signal, since a binding may read session() at once and controller()
        // must then attach afresh.
        m_attached = nullptr;
        Q_EMIT sessionChanged();
    });
}

PosSessionSingleton *PosSessionSingleton::create(QQmlEngine *engine, QJSEngine *)
{
    auto *self = &AppContext::fromEngine(engine)->get<PosSessionSingleton>();
    QJSEngine::setObjectOwnership(self, QJSEngine::CppOwnership);
    return self;
}

PosSessionController &PosSessionSingleton::controller()
{
    PosSessionController &current = m_ctx.get<PosSessionController>();
    if (m_attached != &current) {
        m_attached = &current;
        connect(&current, &PosSessionController::changed, this, &PosSessionSingleton::sessionChanged);
    }
    return current;
}

PosSession PosSessionSingleton::session()
{
    return controller().session();
}

QCoro::QmlTask PosSessionSingleton::changePoint()
{
    // The controller is a parameter, not a capture: captures die with the temporary lambda, while
    // parameters live in the coroutine frame across the await.
    return [](PosSessionController &c) -> QCoro::Task<bool> {
        try {
            co_await c.changePoint();
            co_return true;
        } catch (const SecureStoreError &) {
            co_return false;
        }
    }(controller());
}

void PosSessionSingleton::clearShift()
{
    controller().clearShift();
}

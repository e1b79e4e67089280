/*
 * Maps Qt's application states to the app's own and emits them as one signal, which direct calls
 * to report() share.
 */
#include "platform/app_lifecycle.h"

#include <QGuiApplication>

namespace {
AppLifecycle::State fromQt(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return AppLifecycle::Resumed;
    case Qt::ApplicationInactive:
        return AppLifecycle::Inactive;
    case Qt::ApplicationHidden:
        return AppLifecycle::Hidden;
    case Qt::ApplicationSuspended:
        return AppLifecycle::Paused;
    }
    // Reached only by a value outside the four above, which counts as active.
    return AppLifecycle::Resumed;
}
} // namespace

AppLifecycle::AppLifecycle(AppContext &)
{
    // Under a plain QCoreApplication the cast gives null, so nothing is connected.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState s) { report(fromQt(s)); });
}

void AppLifecycle::report(State state)
{
    Q_EMIT stateChanged(state);
}

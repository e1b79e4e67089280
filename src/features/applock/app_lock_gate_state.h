#pragma once

#include "core/app_context.h"
#include "platform/app_lifecycle.h"
#include "ui/screen_state.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

class AppLockController;

// The window-wide side of the PIN lock: locks when the application becomes
// inactive or is paused, and while the lock screen covers the window keeps
// every key away from what lies beneath (it has no keyboard input itself).
class AppLockGateState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool covered READ covered NOTIFY changed)
    Q_PROPERTY(bool locked READ locked NOTIFY changed)
public:
    // Made by a page: the container comes from the page's engine.
    explicit AppLockGateState(QObject *parent = nullptr);
    explicit AppLockGateState(AppContext &ctx, QObject *parent = nullptr);
    ~AppLockGateState() override;

    void classBegin() override;

    bool covered() const;
    bool locked() const;

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void use(AppContext &ctx);
    void onLifecycle(AppLifecycle::State state);
    void sync();

    QPointer<AppLockController> m_lock;
    bool m_filtering = false;
};

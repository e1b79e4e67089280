#pragma once

#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>

// The organisation's low-stock notifications and whether they also go to
// the owner's e-mail; both live on the server and are sent together.
class LowStockState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool notify READ notify NOTIFY changed)
    Q_PROPERTY(bool email READ email NOTIFY changed)
public:
    using ScreenState::ScreenState;
    ~LowStockState() override { endAlive(); }

    bool notify() const { return m_notify; }
    bool email() const { return m_email; }

    Q_INVOKABLE void load() { loadTask(); }
    void retry() override { load(); }
    Q_INVOKABLE void setNotify(bool on) { setNotifyTask(on); }
    Q_INVOKABLE void setEmail(bool on) { setEmailTask(on); }

    QCoro::Task<> loadTask();
    QCoro::Task<> setNotifyTask(bool on);
    QCoro::Task<> setEmailTask(bool on);

Q_SIGNALS:
    void changed();

protected:
    void started() override { load(); }

private:
    // Sends both values, whichever was toggled; the outcome is not shown.
    QCoro::Task<> save();

    bool m_notify = true;
    bool m_email = false;
};

#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>

class AppContext;

// The organisation's low-stock notifications and whether they also go to
// the owner's e-mail; both live on the server and are sent together.
class LowStockState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool notify READ notify NOTIFY changed)
    Q_PROPERTY(bool email READ email NOTIFY changed)
public:
    explicit LowStockState(QObject *parent = nullptr);
    explicit LowStockState(AppContext &ctx, QObject *parent = nullptr);

    void classBegin() override;
    void componentComplete() override { load(); }

    bool loading() const { return m_loading; }
    bool notify() const { return m_notify; }
    bool email() const { return m_email; }

    Q_INVOKABLE void load() { loadTask(); }
    Q_INVOKABLE void setNotify(bool on) { setNotifyTask(on); }
    Q_INVOKABLE void setEmail(bool on) { setEmailTask(on); }

    QCoro::Task<> loadTask();
    QCoro::Task<> setNotifyTask(bool on);
    QCoro::Task<> setEmailTask(bool on);

Q_SIGNALS:
    void changed();

private:
    // Sends both values, whichever was toggled; the outcome is not shown.
    QCoro::Task<> save();

    QPointer<AppContext> m_ctx;
    bool m_loading = true;
    bool m_notify = true;
    bool m_email = false;
};

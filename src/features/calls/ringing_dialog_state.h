#pragma once

#include "ui/screen_state.h"

#include <QString>

// The dialog of an incoming call: who calls and the two answers. Declining
// (or Escape, or the poller's time running out) only closes it: nothing
// goes to the caller. Accepting closes it and opens the call page.
class RingingDialogState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString messageId MEMBER m_messageId NOTIFY callChanged)
    Q_PROPERTY(QString channelId MEMBER m_channelId NOTIFY callChanged)
    Q_PROPERTY(QString callerName MEMBER m_callerName NOTIFY callChanged)
    Q_PROPERTY(QString title MEMBER m_title NOTIFY callChanged)
    Q_PROPERTY(QString callId MEMBER m_callId NOTIFY callChanged)
    Q_PROPERTY(bool isGroup MEMBER m_isGroup NOTIFY callChanged)
    Q_PROPERTY(QString line READ line NOTIFY callChanged)
public:
    explicit RingingDialogState(QObject *parent = nullptr);
    explicit RingingDialogState(AppContext &ctx, QObject *parent = nullptr);
    ~RingingDialogState() override { endAlive(); }

    // callerName + " qo'ng'iroq qilmoqda...".
    QString line() const;

    Q_INVOKABLE void accept();
    Q_INVOKABLE void decline();

Q_SIGNALS:
    void callChanged();

protected:
    // The call engine starts while it rings: an answered call then sets up
    // at once.
    void started() override;

private:
    QString m_messageId;
    QString m_channelId;
    QString m_callerName;
    QString m_title;
    QString m_callId;
    bool m_isGroup = false;
};

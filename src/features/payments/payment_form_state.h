#pragma once

#include "backoffice/action_key.h"
#include "backoffice/records/customer.h"
#include "backoffice/records/receiving_brief.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <optional>

// A new payment to or from a counterparty, optionally set at once against a
// receiving. `saved` once the back office recorded it; a failure keeps every
// field as it was.
class PaymentFormScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    // "OUTGOING" or "INCOMING".
    Q_PROPERTY(QString direction READ direction WRITE setDirection NOTIFY changed)
    Q_PROPERTY(bool hasCounterparty READ hasCounterparty NOTIFY changed)
    Q_PROPERTY(QString counterpartyTitle READ counterpartyTitle NOTIFY changed)
    Q_PROPERTY(QString counterpartySubtitle READ counterpartySubtitle NOTIFY changed)
    Q_PROPERTY(QString amount READ amount WRITE setAmount NOTIFY changed)
    // The amount is a number above zero: Enter in its field then pays.
    Q_PROPERTY(bool amountValid READ amountValid NOTIFY changed)
    Q_PROPERTY(QString comment READ comment WRITE setComment NOTIFY changed)
    Q_PROPERTY(bool linked READ linked NOTIFY changed)
    Q_PROPERTY(QString receivingTitle READ receivingTitle NOTIFY changed)
    Q_PROPERTY(QString receivingSubtitle READ receivingSubtitle NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
public:
    explicit PaymentFormScreenState(QObject *parent = nullptr);
    ~PaymentFormScreenState() override { endAlive(); }

    QString direction() const { return m_direction; }
    void setDirection(const QString &direction);
    bool hasCounterparty() const { return m_counterparty.has_value(); }
    QString counterpartyTitle() const;
    QString counterpartySubtitle() const;
    QString amount() const { return m_amount; }
    void setAmount(const QString &amount);
    bool amountValid() const;
    QString comment() const { return m_comment; }
    void setComment(const QString &comment);
    bool linked() const { return m_receiving.has_value(); }
    QString receivingTitle() const;
    QString receivingSubtitle() const;
    bool saving() const { return m_saving; }

    Q_INVOKABLE void pickCounterparty() { pickCounterpartyTask(); }
    Q_INVOKABLE void pickReceiving() { pickReceivingTask(); }
    // The link goes; the amount stays.
    Q_INVOKABLE void clearReceiving();
    Q_INVOKABLE void save() { saveTask(); }
    QCoro::Task<> pickCounterpartyTask();
    QCoro::Task<> pickReceivingTask();
    QCoro::Task<> saveTask();
    // A counterparty or receiving chosen (tests and the pickers).
    void chooseCounterparty(const Customer &c);
    void link(const ReceivingBrief &r);

Q_SIGNALS:
    void changed();
    // The payment was recorded: the page closes with true.
    void saved();

private:
    QString m_direction = QStringLiteral("OUTGOING");
    std::optional<Customer> m_counterparty;
    QString m_amount;
    QString m_comment;
    std::optional<ReceivingBrief> m_receiving;
    bool m_saving = false;
    RetryKey m_saveKey;
};

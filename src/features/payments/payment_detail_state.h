#pragma once

#include "backoffice/action_key.h"
#include "backoffice/records/payment.h"
#include "backoffice/reply.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantList>
#include <optional>

// The detail sheet of one payment as the register showed it: edit, delete,
// allocate to a receiving, unlink an allocation. Each success emits `done`
// (the sheet closes and the register reloads); a failure shows its error and
// the sheet stays. One busy flag keeps the actions from overlapping.
class PaymentDetailState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    // A Payment, or a payment map as the server sends it.
    Q_PROPERTY(QVariant payment WRITE setPayment READ paymentValue NOTIFY changed)
    Q_PROPERTY(bool incoming READ incoming NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(QString amountText READ amountText NOTIFY changed)
    Q_PROPERTY(QString counterparty READ counterparty NOTIFY changed)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    // Empty: the line is not shown.
    Q_PROPERTY(QString account READ account NOTIFY changed)
    Q_PROPERTY(QString comment READ comment NOTIFY changed)
    Q_PROPERTY(QString unallocatedText READ unallocatedText NOTIFY changed)
    Q_PROPERTY(bool canAllocate READ canAllocate NOTIFY changed)
    // {"title", "amount"} per allocation.
    Q_PROPERTY(QVariantList allocations READ allocationList NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    static inline const QString kAmountMissing = QStringLiteral("Summani kiriting");

    static QUrl sheetUrl();
    static QUrl editDialogUrl();

    explicit PaymentDetailState(QObject *parent = nullptr);
    ~PaymentDetailState() override { endAlive(); }

    QVariant paymentValue() const;
    void setPayment(const QVariant &value);
    const std::optional<Payment> &payment() const { return m_payment; }
    bool incoming() const { return m_payment && m_payment->incoming(); }
    QString heading() const;
    QString amountText() const;
    QString counterparty() const;
    QString dateText() const;
    QString account() const;
    QString comment() const;
    QString unallocatedText() const;
    bool canAllocate() const;
    QVariantList allocationList() const;
    bool busy() const { return m_busy; }

    Q_INVOKABLE void edit() { editTask(); }
    Q_INVOKABLE void remove() { removeTask(); }
    Q_INVOKABLE void allocate() { allocateTask(); }
    Q_INVOKABLE void unlink(int index) { unlinkTask(index); }
    QCoro::Task<> editTask();
    QCoro::Task<> removeTask();
    QCoro::Task<> allocateTask();
    QCoro::Task<> unlinkTask(int index);

Q_SIGNALS:
    void changed();
    void busyChanged();
    // A change went through: the sheet closes with true.
    void done();

private:
    // The edit dialog with these values; a refused amount opens it again
    // as it was left.
    QCoro::Task<> editWith(QVariantMap args);
    void setBusy(bool busy);
    // The write's answer: done on success, else its error or `fallback`.
    void settle(const WriteResult &result, const QString &fallback);

    std::optional<Payment> m_payment;
    bool m_busy = false;
    RetryKey m_editKey;
    RetryKey m_deleteKey;
    RetryKey m_allocateKey;
    RetryKey m_unlinkKey;
};

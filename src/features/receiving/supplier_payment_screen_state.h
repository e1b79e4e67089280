#pragma once

#include "backoffice/action_key.h"
#include "backoffice/records/customer.h"
#include "backoffice/records/product_facts.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QVariant>
#include <optional>

// A payment to a supplier, allocated to the receiving it was opened for
// while the supplier stays the one it was opened with. Closes with true
// (`finished`) once the payment was recorded.
class SupplierPaymentScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    // What the page was opened with: a Customer, its balance (below 0 we owe
    // them), the receiving's id and total (none: a payment of its own).
    Q_PROPERTY(QVariant supplier READ supplierValue WRITE setSupplier NOTIFY openedChanged)
    Q_PROPERTY(double balance READ balance WRITE setBalance NOTIFY openedChanged)
    Q_PROPERTY(QString receivingId READ receivingId WRITE setReceivingId NOTIFY openedChanged)
    Q_PROPERTY(QVariant amount READ amountValue WRITE setAmount NOTIFY openedChanged)

    Q_PROPERTY(QString supplierName READ supplierName NOTIFY changed)
    Q_PROPERTY(QString supplierPhone READ supplierPhone NOTIFY changed)
    Q_PROPERTY(double shownBalance READ shownBalance NOTIFY changed)
    // "-1 500 000 so'm"
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY changed)
    // "Biz qarzdormiz", "Bizga qarzdor" or "Qarz yo'q".
    Q_PROPERTY(QString balanceCaption READ balanceCaption NOTIFY changed)
    // "Kirim summasi: X so'm"; empty without a receiving's total.
    Q_PROPERTY(QString receivingTotalText READ receivingTotalText NOTIFY openedChanged)
    Q_PROPERTY(QString amountText READ amountText NOTIFY changed)
    // Enter in the amount pays when this holds, else moves on to the comment.
    Q_PROPERTY(bool amountValid READ amountValid NOTIFY changed)
    Q_PROPERTY(QString comment READ comment NOTIFY changed)
    Q_PROPERTY(QStringList currencyCodes READ currencyCodes NOTIFY changed)
    Q_PROPERTY(QString currencyCode READ currencyCode NOTIFY changed)
    Q_PROPERTY(QString currencyLabel READ currencyLabel NOTIFY changed)
    // Said under the amount when the currencies could not be read.
    Q_PROPERTY(QString currencyError READ currencyError NOTIFY changed)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
public:
    using ScreenState::ScreenState;
    ~SupplierPaymentScreenState() override { endAlive(); }

    // Whole, blanks between thousands, "-" below 0: -1234567.6 -> "-1 234 568".
    static QString amountText(double value);
    // A typed amount: blanks dropped, "," read as "."; 0 when it is no number.
    static double readAmount(const QString &text);

    QVariant supplierValue() const;
    void setSupplier(const QVariant &value);
    double balance() const { return m_balance; }
    void setBalance(double balance);
    QString receivingId() const { return m_receivingId; }
    void setReceivingId(const QString &id);
    QVariant amountValue() const { return m_amount ? QVariant(*m_amount) : QVariant(); }
    void setAmount(const QVariant &amount);

    std::optional<Customer> payee() const { return m_payee; }
    QString supplierName() const { return m_payee ? m_payee->name : QString(); }
    QString supplierPhone() const { return m_payee ? m_payee->phone.value_or(QString()) : QString(); }
    double shownBalance() const;
    QString balanceText() const { return amountText(shownBalance()) + QStringLiteral(" so'm"); }
    QString balanceCaption() const;
    QString receivingTotalText() const;
    QString amountText() const { return m_amountText; }
    bool amountValid() const { return readAmount(m_amountText) > 0; }
    QString comment() const { return m_comment; }
    QStringList currencyCodes() const;
    QString currencyCode() const { return m_currencyCode; }
    QString currencyLabel() const { return m_currencyLabel; }
    QString currencyError() const { return m_currencyError; }
    QDateTime dateTime() const { return m_dateTime; }
    QString dateText() const;
    bool saving() const { return m_saving; }

    Q_INVOKABLE void setAmountText(const QString &text);
    Q_INVOKABLE void setComment(const QString &text);
    Q_INVOKABLE void chooseCurrency(const QString &code);
    // "Qayta urinish" under currencies that could not be read.
    Q_INVOKABLE void retryCurrencies() { loadCurrencies(); }
    Q_INVOKABLE void pickDateTime() { pickDateTimeTask(); }
    Q_INVOKABLE void pickSupplier() { pickSupplierTask(); }
    Q_INVOKABLE void pay() { payTask(); }

    QCoro::Task<> loadCurrencies();
    QCoro::Task<> pickDateTimeTask();
    QCoro::Task<> pickSupplierTask();
    QCoro::Task<> payTask();

Q_SIGNALS:
    void openedChanged();
    void changed();
    // Recorded: the page closes with true.
    void finished(bool paid);

private:
    void started() override;
    void fillAmount();

    std::optional<Customer> m_supplier;
    double m_balance = 0;
    QString m_receivingId;
    std::optional<double> m_amount;

    std::optional<Customer> m_payee;
    QString m_amountText;
    QString m_comment;
    bool m_saving = false;
    QList<Currency> m_currencies;
    QString m_currencyCode;
    QString m_currencyLabel = QStringLiteral("so'm");
    QString m_currencyError;
    QDateTime m_dateTime = QDateTime::currentDateTime();
    RetryKey m_payKey;
};

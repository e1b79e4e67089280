#pragma once

#include "backoffice/action_key.h"
#include "backoffice/records/cash_account.h"
#include "ui/list_screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <optional>

// One account as its row shows it.
struct CashAccountRow
{
    Q_GADGET
    QML_VALUE_TYPE(cashAccountRow)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString iconName MEMBER iconName CONSTANT)
    Q_PROPERTY(QString balance MEMBER balance CONSTANT)
    Q_PROPERTY(bool negative MEMBER negative CONSTANT)
public:
    QString title;    // the name, or "—"
    QString subtitle; // "Bank" or "Naqd"
    QString iconName;
    QString balance; // "-1,000 so'm"
    bool negative = false;

    static CashAccountRow of(const CashAccount &a);
    friend bool operator==(const CashAccountRow &, const CashAccountRow &) = default;
};
Q_DECLARE_METATYPE(CashAccountRow)

// What the money in/out dialog hands back.
struct CashMove
{
    int account = 0; // index into the accounts
    QString amount;  // as typed
    QString comment;

    static std::optional<CashMove> fromVariant(const QVariant &value);
};

namespace cashaccounts {
QUrl moveDialog();
QString accountName(const CashAccount &a);
} // namespace cashaccounts

// The organisation's cash desks and bank accounts with the total of all
// funds; money is put in or taken out of one by hand.
class CashAccountsScreenState : public ListScreenState<CashAccountRow>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString total READ total NOTIFY accountsChanged)
    Q_PROPERTY(bool canRecord READ canRecord NOTIFY accountsChanged)
public:
    using ListScreenState::ListScreenState;
    ~CashAccountsScreenState() override { endAlive(); }

    // The sum of all funds, or empty while no read has answered.
    QString total() const;
    bool canRecord() const { return !m_accounts.isEmpty(); }
    const QList<CashAccount> &accounts() const { return m_accounts; }

    // Money in when `income`, else money out.
    Q_INVOKABLE void record(bool income);
    QCoro::Task<> load() override;
    QCoro::Task<> recordTask(bool income);

Q_SIGNALS:
    void accountsChanged();

private:
    QList<CashAccount> m_accounts;
    // None until a read answered: a failed read shows no sum.
    std::optional<double> m_total;
    RetryKey m_moveKey;
};

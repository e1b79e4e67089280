#pragma once

#include "backoffice/action_key.h"
#include "backoffice/records/expense.h"
#include "core/date_range.h"
#include "ui/list_screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <optional>

// One expense as its row shows it.
struct ExpenseRow
{
    Q_GADGET
    QML_VALUE_TYPE(expenseRow)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString amount MEMBER amount CONSTANT)
public:
    QString title;    // the article, or "Xarajat"
    QString subtitle; // "05.03.2025 · comment · counterparty · account"
    QString amount;   // "-1,201"

    static ExpenseRow of(const Expense &e);
    friend bool operator==(const ExpenseRow &, const ExpenseRow &) = default;
};
Q_DECLARE_METATYPE(ExpenseRow)

// What the new-expense sheet hands back.
struct ExpenseInput
{
    int account = 0;
    QString amount; // as typed
    QString article;
    QString comment;

    static std::optional<ExpenseInput> fromVariant(const QVariant &value);
};

namespace expenses {
QUrl sheet();
// Shown at most; the server is asked for no more.
constexpr int kMaxRows = 200;
} // namespace expenses

// The expenses of a period with the server's total, and new expenses.
class ExpensesScreenState : public ListScreenState<ExpenseRow>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DateRange range READ range NOTIFY rangeChanged)
    Q_PROPERTY(QString total READ total NOTIFY totalChanged)
public:
    static inline const QString kNoAccount = QStringLiteral("Kassa hisobi yo'q");
    static inline const QString kBadAmount = QStringLiteral("Summa noto'g'ri");

    using ListScreenState::ListScreenState;
    ~ExpensesScreenState() override { endAlive(); }

    DateRange range() const { return m_range; }
    // The period's total, or empty while no read of this period answered:
    // a failed read shows no sum.
    QString total() const;

    Q_INVOKABLE void setRange(const DateRange &range);
    Q_INVOKABLE void add();
    QCoro::Task<> load() override;
    QCoro::Task<> addTask();

Q_SIGNALS:
    void rangeChanged();
    void totalChanged();

protected:
    void started() override;

private:
    DateRange m_range;
    std::optional<double> m_total; // of m_range
    RetryKey m_expenseKey;
};

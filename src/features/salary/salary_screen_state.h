#pragma once

#include "backoffice/action_key.h"
#include "backoffice/records/salary_entry.h"
#include "ui/list_screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>

// One employee's card.
struct SalaryCard
{
    Q_GADGET
    QML_VALUE_TYPE(salaryCard)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString modeLabel MEMBER modeLabel CONSTANT)
    Q_PROPERTY(bool warehouseMode MEMBER warehouseMode CONSTANT)
    Q_PROPERTY(QString today MEMBER today CONSTANT)
    Q_PROPERTY(QString accruedLabel MEMBER accruedLabel CONSTANT)
    Q_PROPERTY(QString accrued MEMBER accrued CONSTANT)
    Q_PROPERTY(QString paid MEMBER paid CONSTANT)
    Q_PROPERTY(QString balance MEMBER balance CONSTANT)
    Q_PROPERTY(bool owed MEMBER owed CONSTANT)
public:
    QString name;      // or "—"
    QString modeLabel; // "Markaziy ombor · 5%", "O'z savdosi · 2.5%"
    bool warehouseMode = false;
    QString today; // shown in warehouse mode only
    QString accruedLabel;
    QString accrued;
    QString paid;
    QString balance; // "1,200 so'm"
    bool owed = false;

    static SalaryCard of(const SalaryEntry &e);
    friend bool operator==(const SalaryCard &, const SalaryCard &) = default;
};
Q_DECLARE_METATYPE(SalaryCard)

// One payment in an employee's history.
struct SalaryPaymentRow
{
    Q_GADGET
    QML_VALUE_TYPE(salaryPaymentRow)
    Q_PROPERTY(QString amount MEMBER amount CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
public:
    QString amount;   // "150,000 so'm"
    QString subtitle; // Tashkent "dd.MM.yyyy HH:mm" · account · note, each when there

    static SalaryPaymentRow of(const SalaryPayment &p);
    friend bool operator==(const SalaryPaymentRow &, const SalaryPaymentRow &) = default;
};
Q_DECLARE_METATYPE(SalaryPaymentRow)

namespace salary {
// 7 as "7", 7.5 as "7.5": no decimals for a whole number, else one.
QString percentText(double percent);
// The pay box's start: the balance rounded, when above 0.
QString payPrefill(double balance);
QUrl payDialog();
QUrl historySheet();
} // namespace salary

// What each salaried employee was accrued, was paid and is owed; salaries
// are paid from here.
class SalaryScreenState : public ListScreenState<SalaryCard>
{
    Q_OBJECT
    QML_ELEMENT
public:
    using ListScreenState::ListScreenState;
    ~SalaryScreenState() override { endAlive(); }

    const QList<SalaryEntry> &entries() const { return m_entries; }

    Q_INVOKABLE void pay(int index);
    // The employee's payments in a sheet.
    Q_INVOKABLE void showHistory(int index);
    QCoro::Task<> load() override;
    QCoro::Task<> payTask(int index);

private:
    QList<SalaryEntry> m_entries;
    RetryKey m_payKey;
};

// The payments made to one employee, read once when the sheet opens.
class SalaryHistoryState : public ListScreenState<SalaryPaymentRow>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY userIdChanged)
    Q_PROPERTY(QString total READ total NOTIFY totalChanged)
public:
    using ListScreenState::ListScreenState;
    ~SalaryHistoryState() override { endAlive(); }

    QString userId() const { return m_userId; }
    void setUserId(const QString &id);
    // "Jami: X so'm" once read; empty while none is known.
    QString total() const;

    QCoro::Task<> load() override;

Q_SIGNALS:
    void userIdChanged();
    void totalChanged();

private:
    QString m_userId;
    std::optional<double> m_total;
};

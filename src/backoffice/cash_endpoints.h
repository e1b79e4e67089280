#pragma once

#include "backoffice/endpoint_family.h"
#include "backoffice/records/cash_account.h"
#include "backoffice/records/cash_op.h"
#include "backoffice/records/currency_rate.h"
#include "backoffice/records/expense.h"
#include "backoffice/records/product_facts.h"
#include "backoffice/records/record_reader.h"

#include <QDateTime>

struct CashAccounts
{
    Q_GADGET
    Q_PROPERTY(QJsonArray accounts MEMBER accounts)
    Q_PROPERTY(double total MEMBER total)
public:
    QJsonArray accounts;
    double total = 0;
};

struct ExpenseList
{
    Q_GADGET
    Q_PROPERTY(QJsonArray rows MEMBER rows)
    Q_PROPERTY(double total MEMBER total)
public:
    QJsonArray rows;
    double total = 0;
};

// Cash accounts, money in and out, expenses, the registers' cash operations
// and currency rates.
class CashEndpoints : public EndpointFamily<CashEndpoints>
{
public:
    using EndpointFamily::EndpointFamily;

    QCoro::Task<CashAccounts> loadCashAccounts();
    // The same as records; none when the accounts could not be read.
    QCoro::Task<std::optional<CashAccountList>> loadCashAccountList();
    // Both ends are inclusive calendar dates of the times as given.
    QCoro::Task<ExpenseList> loadExpenses(QDateTime from, QDateTime to);
    // The same as records; none when the period could not be read.
    QCoro::Task<std::optional<ExpensePeriod>> loadExpensePeriod(QDateTime from, QDateTime to);
    // Sent in UTC; the end is exclusive. None when the list could not be read.
    QCoro::Task<records::ListRead<CashOp>> loadCashOps(QDateTime from, QDateTime to);
    QCoro::Task<WriteResult> cashInOut(QString accountId, QString comment, bool isIncome, double amount,
                                       ActionKey key = {});
    QCoro::Task<WriteResult> createExpense(QString accountId, QString article, QString comment, double amount,
                                           ActionKey key = {});
    QCoro::Task<QList<Currency>> loadCurrencies();
    // The currencies with their rates; none when the list could not be read.
    QCoro::Task<records::ListRead<CurrencyRate>> loadCurrencyRates();
    // `id` is the currency row's id, not its code.
    QCoro::Task<WriteResult> updateCurrencyRate(QString id, double rate, ActionKey key = {});
};

#pragma once

#include "backoffice/endpoint_family.h"
#include "backoffice/records/cash_account.h"
#include "backoffice/records/cash_op.h"
#include "backoffice/records/currency_rate.h"
#include "backoffice/records/expense.h"
#include "backoffice/records/product_facts.h"
#include "backoffice/records/record_reader.h"
#include "backoffice/write_request.h"

#include <QDateTime>

// Money put into an account or taken out of it (without an article).
struct CashEntry
{
    QString accountId;
    QString comment;
    bool isIncome = false;
    double amount = 0;

    // {"accountId", "amount", "comment"}
    OrderedJson toJson() const;
    // In and out go to different addresses with the same body.
    QByteArray keyContent() const { return (isIncome ? "in " : "out ") + toJson().keyContent(); }
};

// An expense of one account under an article.
struct NewExpense
{
    QString accountId;
    QString article;
    QString comment;
    double amount = 0;

    // {"accountId", "amount", "article", "comment"}
    OrderedJson toJson() const;
    QByteArray keyContent() const { return toJson().keyContent(); }
};

// A currency's rate against the base currency.
struct RateEdit
{
    double rate = 0;

    // {"rate"}
    OrderedJson toJson() const;
};

// Cash accounts, money in and out, expenses, the registers' cash operations
// and currency rates.
class CashEndpoints : public EndpointFamily<CashEndpoints>
{
public:
    using EndpointFamily::EndpointFamily;

    // None when the accounts could not be read.
    QCoro::Task<std::optional<CashAccountList>> loadCashAccountList();
    // Both ends are inclusive calendar dates of the times as given; none
    // when the period could not be read.
    QCoro::Task<std::optional<ExpensePeriod>> loadExpensePeriod(QDateTime from, QDateTime to);
    // Sent in UTC; the end is exclusive. None when the list could not be read.
    QCoro::Task<records::ListRead<CashOp>> loadCashOps(QDateTime from, QDateTime to);
    QCoro::Task<WriteResult> cashInOut(CashEntry move, ActionKey key = {});
    QCoro::Task<WriteResult> createExpense(NewExpense expense, ActionKey key = {});
    // The same writes from their parts.
    QCoro::Task<WriteResult> cashInOut(QString accountId, QString comment, bool isIncome, double amount,
                                       ActionKey key = {});
    QCoro::Task<WriteResult> createExpense(QString accountId, QString article, QString comment, double amount,
                                           ActionKey key = {});
    QCoro::Task<QList<Currency>> loadCurrencies();
    // The same, none when the list could not be read.
    QCoro::Task<records::ListRead<Currency>> readCurrencies();
    // The currencies with their rates; none when the list could not be read.
    QCoro::Task<records::ListRead<CurrencyRate>> loadCurrencyRates();
    // `id` is the currency row's id, not its code.
    QCoro::Task<WriteResult> updateCurrencyRate(RecordChange<RateEdit> edit, ActionKey key = {});
    QCoro::Task<WriteResult> updateCurrencyRate(QString id, double rate, ActionKey key = {});
};

// What the reads above make of their replies, each apart from its request.
namespace replies {
// "data": the accounts, beside "total"; none when either cannot be read.
std::optional<CashAccountList> cashAccounts(const Reply &reply);
// "data": the expenses, beside "totalAmount"; none when either cannot be read.
std::optional<ExpensePeriod> expensePeriod(const Reply &reply);
} // namespace replies

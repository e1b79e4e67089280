/*
 * Turns cash, expense and currency calls into requests and their replies into records. A read
 * awaits a GET through frame() and hands the reply to a list reader or to a function in replies,
 * which gives rows and total together or nothing. A write makes its JSON body from a request
 * struct and sends it with the caller's action key. The overloads taking separate values fill that
 * struct and pass it on, so address and body are decided in one place.
 */
#include "backoffice/cash_endpoints.h"

#include "backoffice/records/record_reader.h"

namespace {
WriteRule shortRule(bool created)
{
    WriteRule r;
    r.fallback = QStringLiteral("Saqlanmadi");
    r.network = WriteRule::kNetworkShort;
    if (created)
        r.created();
    return r;
}
} // namespace

std::optional<CashAccountList> replies::cashAccounts(const Reply &reply)
{
    // The list is read first, and the total only once the list was accepted: accounts without a
    // total give none rather than a total of 0.
    const std::optional<QList<CashAccount>> accounts = records::readListRead<CashAccount>(reply);
    if (!accounts)
        return std::nullopt;
    const auto total = payloadNumber(reply.object(), QStringLiteral("total"));
    if (!total)
        return std::nullopt;
    return CashAccountList{*accounts, *total};
}

std::optional<ExpensePeriod> replies::expensePeriod(const Reply &reply)
{
    if (reply.failed || reply.status != 200 || !reply.isObject())
        return std::nullopt;
    const QJsonObject body = reply.object();
    const auto list = payloadList(body, QStringLiteral("data"));
    const auto total = payloadNumber(body, QStringLiteral("totalAmount"));
    if (!list || !total)
        return std::nullopt;
    const auto rows = readRecordsOpt<Expense>(*list);
    if (!rows)
        return std::nullopt;
    // The total is the reply's own figure, not a sum over the rows, so the two can differ when a
    // period holds more than the 200 rows asked for.
    return ExpensePeriod{*rows, *total};
}

QCoro::Task<std::optional<CashAccountList>> CashEndpoints::loadCashAccountList()
{
    const Reply reply = co_await frame().get(QStringLiteral("/api/cash-accounts"));
    co_return replies::cashAccounts(reply);
}

QCoro::Task<std::optional<ExpensePeriod>> CashEndpoints::loadExpensePeriod(QDateTime from, QDateTime to)
{
    const QueryItems query = Query()
                                 .add(QStringLiteral("perPage"), 200)
                                 .add(QStringLiteral("dateFrom"), calendarDate(from))
                                 .add(QStringLiteral("dateTo"), calendarDate(to));
    const Reply reply = co_await frame().get(QStringLiteral("/api/cash-expense"), query);
    co_return replies::expensePeriod(reply);
}

QCoro::Task<records::ListRead<CashOp>> CashEndpoints::loadCashOps(QDateTime from, QDateTime to)
{
    // Moments go out here, where loadExpensePeriod sends dates: to cover 1 March the end is
    // midnight of 2 March, while the expense period takes 1 March twice.
    const QueryItems query =
        Query().add(QStringLiteral("from"), utcTimestamp(from)).add(QStringLiteral("to"), utcTimestamp(to));
    const QString path = QStringLiteral("/api/retail-cash");
    const Reply r = co_await frame().get(path, query);
    co_return records::readListRead<CashOp>(r);
}

OrderedJson CashEntry::toJson() const
{
    // isIncome stays out of the body: cashInOut turns it into the address, and keyContent() puts
    // it in front so that equal sums in and out differ.
    OrderedJson body = OrderedJson::object();
    body.add(QStringLiteral("accountId"), accountId)
        .add(QStringLiteral("amount"), amount)
        .add(QStringLiteral("comment"), comment);
    return body;
}

OrderedJson NewExpense::toJson() const
{
    OrderedJson body = OrderedJson::object();
    body.add(QStringLiteral("accountId"), accountId)
        .add(QStringLiteral("amount"), amount)
        .add(QStringLiteral("article"), article)
        .add(QStringLiteral("comment"), comment);
    return body;
}

OrderedJson RateEdit::toJson() const
{
    OrderedJson body = OrderedJson::object();
    // Only the rate is written; updateCurrencyRate puts the row's id in the address.
    body.add(QStringLiteral("rate"), rate);
    return body;
}

QCoro::Task<WriteResult> CashEndpoints::cashInOut(CashEntry move, ActionKey key)
{
    // Money taken out goes where expenses go, without an article.
    const QString path =
        move.isIncome ? QStringLiteral("/api/cash-income") : QStringLiteral("/api/cash-expense");
    // A local lives in the coroutine's frame, so the body outlasts the wait even if post() keeps a
    // reference to it.
    const OrderedJson body = move.toJson();
    co_return co_await frame().post(path, body, shortRule(true), key);
}

QCoro::Task<WriteResult> CashEndpoints::createExpense(NewExpense expense, ActionKey key)
{
    const OrderedJson body = expense.toJson();
    co_return co_await frame().post(QStringLiteral("/api/cash-expense"), body, shortRule(true), key);
}

QCoro::Task<WriteResult> CashEndpoints::cashInOut(QString accountId, QString comment, bool isIncome,
                                                  double amount, ActionKey key)
{
    const CashEntry request{accountId, comment, isIncome, amount};
    co_return co_await cashInOut(request, key);
}

QCoro::Task<WriteResult> CashEndpoints::createExpense(QString accountId, QString article, QString comment,
                                                      double amount, ActionKey key)
{
    // Filled by position, in the order the struct declares, not that of the JSON: the three texts
    // could change places and still compile, sending the article as the comment.
    const NewExpense request{accountId, article, comment, amount};
    co_return co_await createExpense(request, key);
}

QCoro::Task<QList<Currency>> CashEndpoints::loadCurrencies()
{
    co_return records::readListOf<Currency>(co_await frame().get(QStringLiteral("/api/currencies")));
}

QCoro::Task<records::ListRead<Currency>> CashEndpoints::readCurrencies()
{
    co_return records::readListRead<Currency>(co_await frame().get(QStringLiteral("/api/currencies")));
}

QCoro::Task<records::ListRead<CurrencyRate>> CashEndpoints::loadCurrencyRates()
{
    // The address is the one loadCurrencies and readCurrencies use; the record type decides what
    // is taken from the reply.
    co_return records::readListRead<CurrencyRate>(co_await frame().get(QStringLiteral("/api/currencies")));
}

QCoro::Task<WriteResult> CashEndpoints::updateCurrencyRate(RecordChange<RateEdit> edit, ActionKey key)
{
    const OrderedJson body = edit.toJson();
    co_return co_await frame().put(QStringLiteral("/api/currencies/") + RepositoryFrame::seg(edit.id), body,
                                   shortRule(false), key);
}

QCoro::Task<WriteResult> CashEndpoints::updateCurrencyRate(QString id, double rate, ActionKey key)
{
    const RecordChange<RateEdit> request{id, {rate}};
    co_return co_await updateCurrencyRate(request, key);
}

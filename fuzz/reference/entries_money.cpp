/*
 * Compares the app's reading of cash, expense, currency, counterparty and payment replies with a
 * reference reading of the same bytes. It also defines `payloadNumber`, `payloadObjects` and
 * `objectAnswer`, which the other entry files draw on for values beside or instead of "data".
 * Replies with a total are read as a unit: the rows and the total must both be readable, or
 * nothing is expected. Plain lists go straight to `listOf` or `listRead`.
 */
#include "backoffice/cash_endpoints.h"
#include "backoffice/counterparty_endpoints.h"
#include "reference/entries.h"
#include "reference/records.h"

namespace ref {

std::optional<double> payloadNumber(const Input &in, const char *key)
{
    // Looks only at the value, not at the status or a transport failure, so callers have to join
    // it with `objectAnswer()` or `data200()`.
    const Number n = number(in.top(key));
    if (n.state == Number::Wrong)
        return std::nullopt;
    return n.state == Number::Read ? n.value : 0.0;
}

std::optional<QList<QJsonObject>> payloadObjects(const Input &in, const char *key)
{
    const QJsonValue v = in.top(key);
    // Tested before the kind, so a missing list reads as empty while a text or a number in its
    // place gives none.
    if (absent(v))
        return QList<QJsonObject>();
    return objectsOf(v);
}

bool objectAnswer(const Input &in)
{
    return !in.failed && in.status == 200 && in.object.has_value();
}

namespace {
void cashAccounts(const Input &in, Check &c)
{
    const std::optional<CashAccountList> app = replies::cashAccounts(in.reply);
    const std::optional<QJsonValue> data = in.data200();
    const std::optional<QList<QJsonObject>> accounts = data ? records(*data, cashAccount()) : std::nullopt;
    // Read only once the accounts are, so that `total` alone tells whether the whole reply was
    // read.
    const std::optional<double> total = accounts ? payloadNumber(in, "total") : std::nullopt;
    c.same("accounts read", app.has_value(), total.has_value());
    if (app) {
        sameList(*accounts, app->accounts, cashAccount(), c, "accounts");
        c.same("accounts total", app->total, *total);
    }
}

void expensePeriod(const Input &in, Check &c)
{
    const std::optional<ExpensePeriod> app = replies::expensePeriod(in.reply);
    std::optional<QList<QJsonObject>> rows;
    std::optional<double> total;
    if (objectAnswer(in)) {
        const std::optional<QList<QJsonObject>> list = payloadObjects(in, "data");
        total = payloadNumber(in, "totalAmount");
        if (list && total) {
            rows = *list;
            // One refused expense drops all rows. The loop walks `list`, not `rows`, so the reset
            // does not disturb it.
            for (const QJsonObject &o : *list)
                if (expense().refuses(o))
                    rows.reset();
        }
    }
    c.same("expenses read", app.has_value(), rows.has_value());
    if (app) {
        sameList(*rows, app->rows, expense(), c, "expenses");
        c.same("expenses total", app->total, *total);
    }
}

void cashOps(const Input &in, Check &c)
{
    listRead(in, cashOp(), records::readListRead<CashOp>(in.reply), c);
}

void currencies(const Input &in, Check &c)
{
    listOf(in, currency(), records::readListOf<Currency>(in.reply), c);
}

void currencyRates(const Input &in, Check &c)
{
    listRead(in, currencyRate(), records::readListRead<CurrencyRate>(in.reply), c);
}

// The counterparties but those of one type; one that cannot be read
// refuses the list.
void counterpartiesBut(const Input &in, Check &c, const QString &excluded)
{
    const records::ListRead<Customer> app = replies::counterparties(in.reply, excluded);
    const std::optional<QJsonValue> data = in.data200();
    std::optional<QList<QJsonObject>> want = data ? objectsOf(*data) : std::nullopt;
    if (want) {
        QList<QJsonObject> kept;
        for (const QJsonObject &o : *want) {
            // The exclusion comes before the refusal test: an unreadable supplier does not matter
            // to `customers()`, but refuses the whole list in `counterparties()`. A row without a
            // text "type" matches no exclusion and is kept.
            if (!excluded.isEmpty() && text(o.value(QStringLiteral("type"))) == excluded)
                continue;
            if (customer().refuses(o)) {
                // The loop is walking the very list that this destroys, so it has to be left at
                // once.
                want.reset();
                break;
            }
            kept << o;
        }
        if (want)
            want = kept;
    }
    sameRecords(want, app, customer(), c, "counterparties");
}

void counterparties(const Input &in, Check &c)
{
    counterpartiesBut(in, c, QString());
}

void customers(const Input &in, Check &c)
{
    // Customers are all rows but the suppliers, so a row of some third type is expected here and
    // in `suppliers()` as well.
    counterpartiesBut(in, c, QStringLiteral("SUPPLIER"));
}

void suppliers(const Input &in, Check &c)
{
    counterpartiesBut(in, c, QStringLiteral("CUSTOMER"));
}

void counterpartyPayments(const Input &in, Check &c)
{
    listRead(in, counterpartyPayment(), records::readListRead<CounterpartyPayment>(in.reply), c);
}

void payments(const Input &in, Check &c)
{
    listRead(in, payment(), records::readListRead<Payment>(in.reply), c);
}
} // namespace

QList<Entry> moneyEntries()
{
    return {{"cash accounts", cashAccounts},
            {"expenses", expensePeriod},
            {"cash operations", cashOps},
            {"currencies", currencies},
            {"currency rates", currencyRates},
            {"counterparties", counterparties},
            {"customers", customers},
            {"suppliers", suppliers},
            {"counterparty payments", counterpartyPayments},
            {"payments", payments}};
}

} // namespace ref

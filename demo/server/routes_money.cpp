/*
 * Handles cash accounts, income and expenses, and currency rates. Income and expense share one
 * function that checks the request, changes the account balance and returns a record of the move.
 * An expense record is then stored and can be listed by date, while income leaves only the changed
 * balance. Input is read and checked before a row is written, so a refused request changes
 * nothing.
 */
#include "routes.h"
#include "views.h"

namespace {
using views::str;

// Moves money in or out of a cash account after checking the request.
QJsonObject cashMove(Organisation &org, const Fields &f, double sign)
{
    QJsonObject account =
        org.cashAccounts.require(f.text(QStringLiteral("accountId")), QStringLiteral("Kassa topilmadi"));
    // The amount must be positive because the direction comes from sign alone: an expense of 100
    // on a balance of 250 gives 250 + (-1) * 100 = 150.
    const double amount = f.number(QStringLiteral("amount"));
    if (amount <= 0)
        refuse(400, QStringLiteral("Summa 0 dan katta bo'lishi kerak"));
    const QString comment = f.optText(QStringLiteral("comment")).value_or(QString());
    account.insert(QStringLiteral("balance"),
                   account.value(QStringLiteral("balance")).toDouble() + sign * amount);
    // account is a local object, so the new balance reaches the table only through this call.
    org.cashAccounts.put(account);
    return {{QStringLiteral("id"), org.newId(sign > 0 ? QStringLiteral("inc") : QStringLiteral("exp"))},
            {QStringLiteral("date"), org.nowIso()},
            {QStringLiteral("accountId"), str(account, "id")},
            {QStringLiteral("amount"), amount},
            {QStringLiteral("comment"), comment}};
}

QDate queryDate(const DemoRequest &r, const QString &key)
{
    // An absent parameter gives an invalid date, which callers read as no bound; one that is
    // present but unreadable is refused.
    if (!r.hasQuery(key))
        return {};
    const QDate d = QDate::fromString(r.queryValue(key), Qt::ISODate);
    if (!d.isValid())
        refuse(400, QStringLiteral("Sana noto'g'ri: %1").arg(key));
    return d;
}
} // namespace

void addMoneyRoutes(RouteContext c)
{
    Organisation &org = c.org;
    DemoRouter &r = c.router;

    r.add("GET", "/api/cash-accounts", [&org](DemoRequest &) {
        double total = 0;
        for (const QJsonObject &a : org.cashAccounts.rows())
            total += a.value(QStringLiteral("balance")).toDouble();
        return DemoReply::json(200, {{QStringLiteral("data"), views::array(org.cashAccounts.rows())},
                                     {QStringLiteral("total"), total}});
    });

    r.add("POST", "/api/cash-income",
          [&org](DemoRequest &req) { return DemoReply::data(cashMove(org, req.fields(), +1), 201); });

    r.add("POST", "/api/cash-expense", [&org](DemoRequest &req) {
        const Fields f = req.fields();
        // Read before cashMove, so that a refusal over this field cannot come after the balance
        // has changed.
        const QString article = f.optText(QStringLiteral("article")).value_or(QStringLiteral("Boshqa"));
        QJsonObject e = cashMove(org, f, -1);
        e.insert(QStringLiteral("article"), article);
        org.expenses.put(e);
        return DemoReply::data(e, 201);
    });

    r.add("GET", "/api/cash-expense", [&org](DemoRequest &req) {
        const QDate from = queryDate(req, QStringLiteral("dateFrom"));
        const QDate to = queryDate(req, QStringLiteral("dateTo"));
        const int perPage = views::queryInt(req, QStringLiteral("perPage"), 50, 1, 1000);
        QList<QJsonObject> rows;
        double total = 0;
        for (const QJsonObject &e : views::newestFirst(org.expenses.rows())) {
            // The day is the Tashkent one: an expense at 20:30 UTC on 1 March counts as 2 March.
            const QDate day =
                views::time(e.value(QStringLiteral("date"))).addSecs(Organisation::kTashkentSecs).date();
            // Both bounds are inclusive, and either can be left out.
            if ((from.isValid() && day < from) || (to.isValid() && day > to))
                continue;
            // The total covers every matching expense, not just the returned page: with 60 matches
            // and perPage 50, the reply has 50 rows and the sum of all 60.
            total += e.value(QStringLiteral("amount")).toDouble();
            QJsonObject v = e;
            v.insert(QStringLiteral("account"), views::ref(org.cashAccounts, str(e, "accountId")));
            v.insert(QStringLiteral("counterparty"),
                     views::ref(org.counterparties, str(e, "counterpartyId")));
            rows.append(v);
        }
        return DemoReply::json(200, {{QStringLiteral("data"), views::array(rows.mid(0, perPage))},
                                     {QStringLiteral("totalAmount"), total}});
    });

    r.add("GET", "/api/currencies",
          [&org](DemoRequest &) { return DemoReply::data(views::array(org.currencies.rows())); });

    r.add(
        "PUT", "/api/currencies/:id",
        [&org](DemoRequest &req) {
            QJsonObject cur = org.currencies.require(req.param("id"), QStringLiteral("Valyuta topilmadi"));
            const double rate = req.fields().number(QStringLiteral("rate"));
            if (rate <= 0)
                refuse(400, QStringLiteral("Kurs 0 dan katta bo'lishi kerak"));
            // The base currency keeps its rate, even for an admin.
            if (cur.value(QStringLiteral("isBase")).toBool())
                refuse(400, QStringLiteral("Asosiy valyuta kursi o'zgarmaydi"));
            cur.insert(QStringLiteral("rate"), rate);
            org.currencies.put(cur);
            return DemoReply::data(cur);
        },
        Admin);
}

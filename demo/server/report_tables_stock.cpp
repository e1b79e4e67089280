/*
 * Builds the tables about stock on hand, balances, cash and loyalty, mostly as they stand at the
 * moment of the call. Reports that need an order collect JSON rows in a list, sort them by a field
 * read back from the row and convert them with views::array; valuation and cash append directly
 * and keep the order of their table. deadStock and loyalty also go through the sales, using
 * salesIn and, for goods, linesOf. Column building, rounding and Tashkent dates come from the
 * shared report helpers, and the organisation is only read.
 */
#include "report_tables.h"
#include "views.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace reports {
using views::str;

// Lists products that are in stock now but were not sold in the period, the most money tied up
// first. The stock is today's even when the period lies in the past.
QJsonObject deadStock(const Organisation &org, const Window &w)
{
    QSet<QString> sold;
    for (const SoldLine &l : linesOf(org, salesIn(org, w)))
        sold.insert(l.productId);
    QHash<QString, QDateTime> lastSale;
    // The open window reads the whole history, including sales after the period. For a period in
    // March, a product sold again in April is still listed, with the April date as its last sale.
    for (const SoldLine &l : linesOf(org, salesIn(org, Window()))) {
        const QDateTime at = views::time(l.sale.value(QStringLiteral("date")));
        // The sales are not assumed to be in date order, so the later time is kept. The check for
        // the key comes first because operator[] would insert an empty date and compare with that.
        if (!lastSale.contains(l.productId) || lastSale[l.productId] < at)
            lastSale[l.productId] = at;
    }
    QList<QJsonObject> rows;
    double value = 0;
    for (const QJsonObject &p : org.products.rows()) {
        const double stock = org.totalStock(str(p, "id"));
        // Products with nothing on hand, or with a negative stock, hold no money and are left out.
        if (stock <= 0 || sold.contains(str(p, "id")))
            continue;
        // Valued at the product's present buying price. The total adds these unrounded amounts.
        const double worth = stock * p.value(QStringLiteral("buyPrice")).toDouble();
        value += worth;
        QJsonObject row{{QStringLiteral("name"), str(p, "name")},
                        {QStringLiteral("stock"), stock},
                        {QStringLiteral("value"), roundedTo(worth)}};
        // A product without a sale in the history gets no "lastSale" key, rather than an invalid
        // date.
        if (lastSale.contains(str(p, "id")))
            row.insert(QStringLiteral("lastSale"), Organisation::iso(lastSale[str(p, "id")]));
        rows << row;
    }
    std::sort(rows.begin(), rows.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("value")).toDouble() > b.value(QStringLiteral("value")).toDouble();
    });
    return reportOf({textColumn("name", "Mahsulot"), numberColumn("stock", "Qoldiq"),
                     moneyColumn("value", "Tannarx qiymati"), textColumn("lastSale", "Oxirgi sotuv", "date")},
                    views::array(rows), {{QStringLiteral("value"), roundedTo(value)}});
}

// Lists goods that have fallen to their minimum, with a quantity to order that brings them up to
// twice that minimum. The lowest stock comes first.
QJsonObject reorder(const Organisation &org)
{
    QList<QJsonObject> rows;
    for (const QJsonObject &p : org.products.rows()) {
        if (str(p, "type") != QLatin1String("PRODUCT"))
            continue;
        const double stock = org.totalStock(str(p, "id"));
        const double min = p.value(QStringLiteral("minStock")).toDouble();
        // Stock equal to the minimum is already listed; a product leaves the table once it is
        // above it.
        if (stock > min)
            continue;
        // With a minimum of 10 and 4 in stock the order is 20 - 4 = 16, and a stock of -2 raises
        // it to 22. The floor of 1 matters just for minimums below 1: with both at 0 the formula
        // gives 0 and the order becomes 1.
        rows << QJsonObject{
            {QStringLiteral("name"), str(p, "name")},
            {QStringLiteral("stock"), stock},
            {QStringLiteral("minStock"), min},
            {QStringLiteral("order"), std::max(2 * min - stock, 1.0)},
            {QStringLiteral("supplier"), str(org.counterparties.get(str(p, "supplierId")), "name")}};
    }
    std::sort(rows.begin(), rows.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("stock")).toDouble() < b.value(QStringLiteral("stock")).toDouble();
    });
    return reportOf({textColumn("name", "Mahsulot"), numberColumn("stock", "Qoldiq"),
                     numberColumn("minStock", "Minimum"), numberColumn("order", "Buyurtma"),
                     textColumn("supplier", "Yetkazib beruvchi")},
                    views::array(rows));
}

// Values each warehouse's stock at the present buying and selling prices. A warehouse without
// stock keeps its row, with zeros.
QJsonObject valuation(const Organisation &org)
{
    QJsonArray rows;
    double cost = 0, sale = 0, quantity = 0;
    for (const QJsonObject &wh : org.warehouses.rows()) {
        int kinds = 0;
        double q = 0, c = 0, s = 0;
        for (const QJsonObject &p : org.products.rows()) {
            const double stock = org.stock(str(wh, "id"), str(p, "id"));
            // Negative stock is skipped, so it cannot reduce the value of the other goods in the
            // warehouse.
            if (stock <= 0)
                continue;
            ++kinds;
            q += stock;
            c += stock * p.value(QStringLiteral("buyPrice")).toDouble();
            s += stock * p.value(QStringLiteral("salePrice")).toDouble();
        }
        quantity += q;
        cost += c;
        sale += s;
        // Markup is measured against cost: goods bought for 400 and priced at 500 give 25 percent,
        // where the margin in productProfit, measured against revenue, would be 20. No cost means
        // 0 instead of a division by zero.
        rows.append(QJsonObject{{QStringLiteral("warehouse"), str(wh, "name")},
                                {QStringLiteral("kinds"), kinds},
                                {QStringLiteral("quantity"), q},
                                {QStringLiteral("cost"), roundedTo(c)},
                                {QStringLiteral("sale"), roundedTo(s)},
                                {QStringLiteral("markup"), c > 0 ? roundedTo((s - c) / c * 100, 2) : 0.0}});
    }
    // The kinds have no total, because a product kept in two warehouses is counted in both rows.
    return reportOf({textColumn("warehouse", "Ombor"), numberColumn("kinds", "Mahsulot turi"),
                     numberColumn("quantity", "Soni"), moneyColumn("cost", "Tannarx bo'yicha"),
                     moneyColumn("sale", "Sotuv narxida"), percentColumn("markup", "Ustama")},
                    rows,
                    {{QStringLiteral("quantity"), quantity},
                     {QStringLiteral("cost"), roundedTo(cost)},
                     {QStringLiteral("sale"), roundedTo(sale)}});
}

// Goods held for customers' open orders; the demo shop has none today.
QJsonObject reservations()
{
    return reportOf({textColumn("name", "Mahsulot"), textColumn("customer", "Mijoz"),
                     numberColumn("quantity", "Soni"), textColumn("until", "Muddat", "date")},
                    {});
}

// Perishable goods (dairy) by warehouse, each batch good for a few days
// more than the last; the nearest date first.
QJsonObject expiry(const Organisation &org)
{
    // The day is taken once, in Tashkent, so all dates in the table are counted from the same
    // start.
    const QDate today = tashkentDay(org.now());
    QList<QJsonObject> rows;
    for (const QJsonObject &p : org.products.rows()) {
        // The goods are chosen by this fixed group id, so the fixtures have to keep it for the
        // report to show rows.
        if (str(p, "groupId") != QLatin1String("grp-02"))
            continue;
        const auto stock = org.stockByWarehouse(str(p, "id"));
        for (auto it = stock.begin(); it != stock.end(); ++it) {
            if (it.value() <= 0)
                continue;
            // The days are derived from the product number and not stored: the remainder by 17,
            // less 3, runs from -3 to 13. Number 20 leaves 3 and gives 0, so it expires today;
            // number 17 leaves 0 and expired three days ago. A product has the same date in each
            // warehouse, and the date moves along with today.
            const int days = int(p.value(QStringLiteral("productNumber")).toInt() % 17) - 3;
            rows << QJsonObject{{QStringLiteral("name"), str(p, "name")},
                                {QStringLiteral("warehouse"), str(org.warehouses.get(it.key()), "name")},
                                {QStringLiteral("quantity"), it.value()},
                                {QStringLiteral("date"), dayAt(today.addDays(days))},
                                {QStringLiteral("daysLeft"), days}};
        }
    }
    // Goods past their date have negative days and so come first.
    std::sort(rows.begin(), rows.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("daysLeft")).toInt() < b.value(QStringLiteral("daysLeft")).toInt();
    });
    return reportOf({textColumn("name", "Mahsulot"), textColumn("warehouse", "Ombor"),
                     numberColumn("quantity", "Soni"), textColumn("date", "Yaroqlilik muddati", "date"),
                     numberColumn("daysLeft", "Qolgan kun")},
                    views::array(rows));
}

// Lists the counterparties whose balance is not zero, from the largest positive one down to the
// most negative.
QJsonObject receivables(const Organisation &org)
{
    QList<QJsonObject> rows;
    // Positive balances are gathered in one sum and negative ones in the other. The total shown is
    // their net: 500 and -200 give 300.
    double owed = 0, owing = 0;
    for (const QJsonObject &c : org.counterparties.rows()) {
        const double balance = c.value(QStringLiteral("balance")).toDouble();
        if (balance == 0)
            continue;
        (balance > 0 ? owed : owing) += balance;
        // Types other than SUPPLIER are labelled as customers. The balance is passed on unrounded.
        rows << QJsonObject{{QStringLiteral("name"), str(c, "name")},
                            {QStringLiteral("phone"), str(c, "phone")},
                            {QStringLiteral("type"), str(c, "type") == QLatin1String("SUPPLIER")
                                                         ? QStringLiteral("Yetkazib beruvchi")
                                                         : QStringLiteral("Mijoz")},
                            {QStringLiteral("balance"), balance}};
    }
    std::sort(rows.begin(), rows.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("balance")).toDouble() > b.value(QStringLiteral("balance")).toDouble();
    });
    return reportOf({textColumn("name", "Kontragent"), textColumn("phone", "Telefon"),
                     textColumn("type", "Turi"), moneyColumn("balance", "Balans")},
                    views::array(rows), {{QStringLiteral("balance"), owed + owing}});
}

// One row for each cash account, in the table's own order. Negative balances lower the total, and
// accounts with zero are listed too.
QJsonObject cash(const Organisation &org)
{
    QJsonArray rows;
    double total = 0;
    for (const QJsonObject &a : org.cashAccounts.rows()) {
        const double balance = a.value(QStringLiteral("balance")).toDouble();
        total += balance;
        // CASH is the one type tested for; accounts of another type appear as bank accounts.
        rows.append(QJsonObject{{QStringLiteral("name"), str(a, "name")},
                                {QStringLiteral("type"), str(a, "type") == QLatin1String("CASH")
                                                             ? QStringLiteral("Naqd")
                                                             : QStringLiteral("Bank")},
                                {QStringLiteral("balance"), balance}});
    }
    return reportOf(
        {textColumn("name", "Hisob"), textColumn("type", "Turi"), moneyColumn("balance", "Qoldiq")}, rows,
        {{QStringLiteral("balance"), total}});
}

// Shows what each customer has bought over the whole history next to the cashback held now, the
// highest cashback first.
QJsonObject loyalty(const Organisation &org)
{
    // Purchases are added up by counterparty id in one pass, so the sales need not be read again
    // for each customer. Sales whose id belongs to no listed customer do not reach a row.
    QHash<QString, std::pair<int, double>> bought;
    for (const QJsonObject &s : salesIn(org, Window())) {
        auto &b = bought[str(s, "counterpartyId")];
        ++b.first;
        b.second += s.value(QStringLiteral("total")).toDouble();
    }
    QList<QJsonObject> rows;
    double cashback = 0;
    for (const QJsonObject &c : org.counterparties.rows()) {
        // Suppliers are left out here, before their cashback could enter the total.
        if (str(c, "type") == QLatin1String("SUPPLIER"))
            continue;
        const double balance = c.value(QStringLiteral("cashbackBalance")).toDouble();
        // value() gives a pair of zeros for a customer who has bought nothing, so that customer is
        // still listed with 0 purchases and 0 spent.
        const auto b = bought.value(str(c, "id"));
        cashback += balance;
        rows << QJsonObject{{QStringLiteral("name"), str(c, "name")},
                            {QStringLiteral("phone"), str(c, "phone")},
                            {QStringLiteral("purchases"), b.first},
                            {QStringLiteral("spent"), roundedTo(b.second)},
                            {QStringLiteral("cashback"), balance}};
    }
    std::sort(rows.begin(), rows.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("cashback")).toDouble() >
               b.value(QStringLiteral("cashback")).toDouble();
    });
    return reportOf({textColumn("name", "Mijoz"), textColumn("phone", "Telefon"),
                     numberColumn("purchases", "Xaridlar"), moneyColumn("spent", "Jami xarid"),
                     moneyColumn("cashback", "Keshbek")},
                    views::array(rows), {{QStringLiteral("cashback"), cashback}});
}

} // namespace reports

/*
 * Serves employees, their passwords, salaries and work sessions, along with the organisation's
 * settings. Handlers take a copy of a stored row, change it and put it back, while passwords go
 * separately through setPassword once the row is in the table. Salary figures are not stored:
 * salaryRow works them out on each request from the sales and the salary payments. Month and day
 * limits follow Tashkent time, so instants are shifted by kTashkentSecs before their date is taken
 * and shifted back afterwards.
 */
#include "routes.h"
#include "views.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

namespace {
using views::str;

const QString kNoUser = QStringLiteral("Xodim topilmadi");

// Reads the signed-in user's row from the table by id at each call, so a handler that has just
// changed the row gets the new state by calling it again.
QJsonObject me(const Organisation &org, const DemoRequest &r)
{
    return org.users.require(r.user.id, kNoUser);
}

// Checks only the length of a new password: five characters are refused, six pass. Comparing a
// password with the stored one is the job of org.checkPassword.
void checkPassword(const QString &password)
{
    if (password.size() < 6)
        refuse(400, QStringLiteral("Parol kamida 6 ta belgidan iborat bo'lishi kerak"));
}

// OWNER is missing from the list on purpose of the rule it enforces: neither creating nor editing
// an employee can hand out that role. The comparison is case-sensitive, so "admin" is refused.
QString role(const Fields &f)
{
    const QString r = f.text(QStringLiteral("role"));
    if (!QStringList{"ADMIN", "MANAGER", "CASHIER", "VIEWER"}.contains(r))
        refuse(400, QStringLiteral("Rol noto'g'ri"));
    return r;
}

// Salary terms shared by creating and editing an employee.
void salaryTerms(const Organisation &org, const Fields &f, QJsonObject &u)
{
    // Works on the caller's copy, which the caller must put afterwards. An absent percent leaves
    // the old one in place; 0 and 100 are both allowed.
    if (const auto percent = f.optNumber(QStringLiteral("salaryPercent"))) {
        if (*percent < 0 || *percent > 100)
            refuse(400, QStringLiteral("Foiz 0 dan 100 gacha bo'lishi kerak"));
        u.insert(QStringLiteral("salaryPercent"), *percent);
    }
    // The presence of the key is tested apart from its value because there are three cases: an
    // absent key keeps the warehouse, null clears it and so returns the employee to a share of
    // their own sales, and an id must name an existing warehouse.
    if (f.object().contains(QStringLiteral("salaryWarehouseId"))) {
        const auto wh = f.optText(QStringLiteral("salaryWarehouseId"));
        if (wh && !org.warehouses.contains(*wh))
            refuse(400, QStringLiteral("Ombor topilmadi"));
        u.insert(QStringLiteral("salaryWarehouseId"), wh ? QJsonValue(*wh) : QJsonValue(QJsonValue::Null));
    }
}

// A typed "HH:MM" of a work day as that day's Tashkent time in ISO-8601;
// an empty text clears the time.
QJsonValue sessionTime(const QDate &day, const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return QJsonValue(QJsonValue::Null);
    // A single-digit hour such as 9:05 is accepted as well.
    const QTime time = QTime::fromString(typed.trimmed(), QStringLiteral("H:mm"));
    if (!time.isValid())
        refuse(400, QStringLiteral("Vaqt noto'g'ri (HH:MM)"));
    // The typed time is first set down as if it were UTC and then moved back by the Tashkent
    // offset. With five hours, 09:30 becomes 04:30 UTC, and 03:00 falls on the previous UTC day.
    return Organisation::iso(QDateTime(day, time, Qt::UTC).addSecs(-Organisation::kTashkentSecs));
}

// Gives the instant at which the current Tashkent month began. The shift comes before the date is
// taken because the month may already have changed there: with a five-hour offset, 20:00 UTC on
// the last day of April is 01:00 on the first of May, and the result is 19:00 UTC on that last day
// of April.
QDateTime monthStart(const QDateTime &now)
{
    const QDate d = now.addSecs(Organisation::kTashkentSecs).date();
    return QDateTime(QDate(d.year(), d.month(), 1), QTime(0, 0), Qt::UTC)
        .addSecs(-Organisation::kTashkentSecs);
}

// Accrued this month: a percent of the employee's own sales, or of every sale
// of the retail points that sell from the employee's warehouse.
QJsonObject salaryRow(const Organisation &org, const QJsonObject &u)
{
    // An empty warehouse selects the mode based on the employee's own sales.
    const QString wh = str(u, "salaryWarehouseId");
    const double percent = u.value(QStringLiteral("salaryPercent")).toDouble();
    const QDateTime from = monthStart(org.now());
    const QDate today = org.now().addSecs(Organisation::kTashkentSecs).date();
    double month = 0, day = 0;
    for (const QJsonObject &s : org.sales.rows()) {
        // Voided sales earn nothing.
        if (s.value(QStringLiteral("voided")).toBool())
            continue;
        // A sale holds no warehouse of its own here, so it is reached through the retail point. A
        // point that is not found gives an empty id, which cannot equal the non-empty wh.
        const bool mine = wh.isEmpty()
                              ? str(s, "sellerId") == str(u, "id")
                              : str(org.retailPoints.get(str(s, "retailPointId")), "warehouseId") == wh;
        const QDateTime at = views::time(s.value(QStringLiteral("date")));
        if (!mine || at < from)
            continue;
        month += s.value(QStringLiteral("total")).toDouble();
        // Both sides are Tashkent dates; comparing UTC dates would put sales made shortly after
        // local midnight on the day before.
        if (at.addSecs(Organisation::kTashkentSecs).date() == today)
            day += s.value(QStringLiteral("total")).toDouble();
    }
    double paid = 0;
    // Only payments made since the start of the month count, matching the period of the sales, so
    // an unpaid rest of last month is not carried over.
    for (const QJsonObject &p : org.salaryPayments.rows())
        if (str(p, "userId") == str(u, "id") && views::time(p.value(QStringLiteral("paidAt"))) >= from)
            paid += p.value(QStringLiteral("amount")).toDouble();
    // Sales of 1,000,000 at 5 percent accrue 50,000; with 20,000 paid the balance is 30,000. It
    // turns negative when more was paid than has accrued so far.
    const double accrued = month * percent / 100;
    return {{QStringLiteral("userId"), str(u, "id")},
            {QStringLiteral("name"), str(u, "name")},
            {QStringLiteral("mode"), wh.isEmpty() ? QStringLiteral("seller") : QStringLiteral("warehouse")},
            {QStringLiteral("salaryPercent"), percent},
            {QStringLiteral("warehouseName"), str(org.warehouses.get(wh), "name")},
            {QStringLiteral("todayAccrued"), day * percent / 100},
            {QStringLiteral("accrued"), accrued},
            {QStringLiteral("paid"), paid},
            {QStringLiteral("balance"), accrued - paid}};
}
} // namespace

void addPeopleRoutes(RouteContext c)
{
    Organisation &org = c.org;
    DemoRouter &r = c.router;

    r.add("GET", "/api/users/me",
          [&org](DemoRequest &req) { return DemoReply::data(views::user(me(org, req))); });

    r.add("PATCH", "/api/users/me", [&org](DemoRequest &req) {
        QJsonObject u = me(org, req);
        const Fields f = req.fields();
        u.insert(QStringLiteral("name"), f.text(QStringLiteral("name")).trimmed());
        // The employee can change name, phone and position here; role and salary terms are not
        // read from this request. An empty text is stored and so blanks the field.
        for (const char *key : {"phone", "position"})
            if (const auto v = f.optText(QLatin1String(key)))
                u.insert(QLatin1String(key), v->trimmed());
        org.users.put(u);
        return DemoReply::data(views::user(u));
    });

    r.add("PUT", "/api/users/me", [&org](DemoRequest &req) {
        const Fields f = req.fields();
        const QString current = f.text(QStringLiteral("currentPassword"));
        const QString next = f.text(QStringLiteral("newPassword"));
        checkPassword(next);
        // The current password must match before the new one is set, so being signed in is not
        // enough to change it.
        if (!org.checkPassword(me(org, req), current))
            refuse(400, QStringLiteral("Joriy parol noto'g'ri"));
        org.setPassword(req.user.id, next);
        // The row is read again so that the reply reflects it after setPassword.
        return DemoReply::data(views::user(me(org, req)));
    });

    r.add("GET", "/api/users",
          [&org](DemoRequest &) { return DemoReply::data(views::array(org.users.rows(), views::user)); });

    r.add(
        "POST", "/api/users",
        [&org](DemoRequest &req) {
            const Fields f = req.fields();
            const QString email = f.text(QStringLiteral("email")).trimmed();
            if (!email.contains(u'@'))
                refuse(400, QStringLiteral("Email noto'g'ri"));
            // Tested on the trimmed address, the same form that is stored below.
            if (org.userByEmail(email))
                refuse(400, QStringLiteral("Bu email bilan xodim bor"));
            const QString password = f.text(QStringLiteral("password"));
            checkPassword(password);
            QJsonObject u{{QStringLiteral("id"), org.newId(QStringLiteral("usr"))},
                          {QStringLiteral("name"), f.text(QStringLiteral("name")).trimmed()},
                          {QStringLiteral("email"), email},
                          {QStringLiteral("role"), role(f)},
                          {QStringLiteral("salaryPercent"), 0}};
            if (const auto position = f.optText(QStringLiteral("position")))
                u.insert(QStringLiteral("position"), *position);
            salaryTerms(org, f, u);
            org.users.put(u);
            // The password is addressed by user id, so the row has to be in the table first.
            org.setPassword(str(u, "id"), password);
            return DemoReply::data(views::user(u), 201);
        },
        Admin);

    r.add(
        "PATCH", "/api/users/:id",
        [&org](DemoRequest &req) {
            QJsonObject u = org.users.require(req.param("id"), kNoUser);
            const Fields f = req.fields();
            const QString newRole = role(f);
            // The refusal covers the whole edit of an owner's row, not just the role, and comes
            // before a field is changed.
            if (str(u, "role") == QLatin1String("OWNER"))
                refuse(400, QStringLiteral("Egasining rolini o'zgartirib bo'lmaydi"));
            if (const auto name = f.optText(QStringLiteral("name")); name && !name->trimmed().isEmpty())
                u.insert(QStringLiteral("name"), name->trimmed());
            if (const auto position = f.optText(QStringLiteral("position")))
                u.insert(QStringLiteral("position"), *position);
            const auto password = f.optText(QStringLiteral("password"));
            // Checked before the put, so that a password that is too short leaves the other fields
            // unsaved too.
            if (password)
                checkPassword(*password);
            salaryTerms(org, f, u);
            u.insert(QStringLiteral("role"), newRole);
            org.users.put(u);
            // Kept after the put: u was copied before the password changed, and putting it later
            // could write old data over the new state.
            if (password)
                org.setPassword(str(u, "id"), *password);
            return DemoReply::data(views::user(org.users.get(str(u, "id"))));
        },
        Admin);

    r.add("GET", "/api/salary", [&org](DemoRequest &) {
        QJsonArray rows;
        // Employees without a percent do not appear, even if they have salary payments in the
        // history.
        for (const QJsonObject &u : org.users.rows())
            if (u.value(QStringLiteral("salaryPercent")).toDouble() > 0)
                rows.append(salaryRow(org, u));
        return DemoReply::data(rows);
    });

    r.add("GET", "/api/salary/history", [&org](DemoRequest &req) {
        const QString user = req.queryValue(QStringLiteral("userId"));
        org.users.require(user, kNoUser);
        QList<QJsonObject> rows;
        double total = 0;
        // The total runs over the employee's payments of all months, unlike the "paid" figure of
        // salaryRow, which starts with the current month.
        for (const QJsonObject &p : views::newestFirst(org.salaryPayments.rows(), QStringLiteral("paidAt")))
            if (str(p, "userId") == user) {
                rows.append(p);
                total += p.value(QStringLiteral("amount")).toDouble();
            }
        return DemoReply::json(
            200, {{QStringLiteral("data"), views::array(rows)}, {QStringLiteral("total"), total}});
    });

    r.add(
        "POST", "/api/salary",
        [&org](DemoRequest &req) {
            const Fields f = req.fields();
            const QString user = f.text(QStringLiteral("userId"));
            org.users.require(user, kNoUser);
            const double amount = f.number(QStringLiteral("amount"));
            // The amount is not held against what has accrued, so an advance is possible and shows
            // up as a negative balance.
            if (amount <= 0)
                refuse(400, QStringLiteral("Summa 0 dan katta bo'lishi kerak"));
            const QJsonObject p{{QStringLiteral("id"), org.newId(QStringLiteral("sal"))},
                                {QStringLiteral("userId"), user},
                                {QStringLiteral("amount"), amount},
                                {QStringLiteral("paidAt"), org.nowIso()},
                                {QStringLiteral("account"), QStringLiteral("Naqd")}};
            org.salaryPayments.put(p);
            return DemoReply::data(p, 201);
        },
        Admin);

    r.add("GET", "/api/work-sessions", [&org](DemoRequest &req) {
        const QString month = req.queryValue(QStringLiteral("month"));
        // Adding a first day turns the month into a full date that can be validated: a thirteenth
        // month fails, and so does an empty text. The latter matters because startsWith with an
        // empty text would match each session.
        if (!QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate).isValid())
            refuse(400, QStringLiteral("Oy noto'g'ri"));
        QList<QJsonObject> rows;
        for (const QJsonObject &s : org.workSessions.rows())
            if (str(s, "day").startsWith(month))
                rows.append(s);
        QJsonArray employees;
        // Employees are listed whether or not they have a session in the month.
        for (const QJsonObject &u : org.users.rows())
            employees.append(
                QJsonObject{{QStringLiteral("id"), str(u, "id")}, {QStringLiteral("name"), str(u, "name")}});
        return DemoReply::json(
            200, {{QStringLiteral("data"), views::array(rows)}, {QStringLiteral("employees"), employees}});
    });

    r.add("POST", "/api/work-sessions", [&org](DemoRequest &req) {
        const Fields f = req.fields();
        const QString user = f.text(QStringLiteral("userId"));
        org.users.require(user, kNoUser);
        const QString day = f.text(QStringLiteral("day"));
        if (!QDate::fromString(day, Qt::ISODate).isValid())
            refuse(400, QStringLiteral("Kun noto'g'ri"));
        // One session per employee and day: a second save corrects the first.
        QJsonObject s{{QStringLiteral("id"), org.newId(QStringLiteral("ws"))},
                      {QStringLiteral("userId"), user},
                      {QStringLiteral("day"), day}};
        // A session found for the same employee and day replaces the fresh object, so its id and
        // the times not sent now are kept.
        for (const QJsonObject &existing : org.workSessions.rows())
            if (str(existing, "userId") == user && str(existing, "day") == day)
                s = existing;
        const QDate date = QDate::fromString(day, Qt::ISODate);
        // Only the times present in the request change. Sending checkOut alone in the evening
        // keeps the morning's checkIn, and an empty text clears a time.
        for (const char *key : {"checkIn", "checkOut"})
            if (const auto v = f.optText(QLatin1String(key)))
                s.insert(QLatin1String(key), sessionTime(date, *v));
        org.workSessions.put(s);
        return DemoReply::data(s, 201);
    });

    r.add("GET", "/api/users/me/telegram-link", [&org](DemoRequest &req) {
        return DemoReply::data(
            QJsonObject{{QStringLiteral("linked"), me(org, req).value("telegramLinked").toBool()}});
    });

    r.add("POST", "/api/users/me/telegram-link", [&org](DemoRequest &req) {
        // There is no bot behind the demo: the link counts as followed at once.
        QJsonObject u = me(org, req);
        u.insert(QStringLiteral("telegramLinked"), true);
        org.users.put(u);
        // A random 64-bit number in base 36, at most 13 characters long. It is not stored, as
        // nothing here looks it up later.
        const QString start = QString::number(QRandomGenerator::global()->generate64(), 36);
        return DemoReply::data(QJsonObject{
            {QStringLiteral("link"), QStringLiteral("https://t.me/dorvexa_demo_bot?start=") + start}});
    });

    r.add("DELETE", "/api/users/me/telegram-link", [&org](DemoRequest &req) {
        QJsonObject u = me(org, req);
        u.insert(QStringLiteral("telegramLinked"), false);
        org.users.put(u);
        return DemoReply::data(QJsonObject{{QStringLiteral("linked"), false}});
    });

    r.add("GET", "/api/organization", [&org](DemoRequest &) { return DemoReply::data(org.settings); });

    r.add(
        "PATCH", "/api/organization",
        [&org](DemoRequest &req) {
            const Fields f = req.fields();
            static const QStringList known{"lowStockNotify", "lowStockEmail", "geoAttendance",
                                           "workLat",        "workLng",       "workRadiusM"};
            // A request that names none of these settings is refused, so it cannot pass for a
            // successful change.
            if (std::none_of(known.begin(), known.end(),
                             [&f](const QString &k) { return f.object().contains(k); }))
                refuse(400, QStringLiteral("O'zgartiriladigan sozlama yo'q"));
            // Changes gather in a copy, so a refused location leaves the flags in the current
            // settings as they were.
            QJsonObject next = org.settings;
            for (const char *key : {"lowStockNotify", "lowStockEmail", "geoAttendance"})
                if (const auto v = f.optFlag(QLatin1String(key)))
                    next.insert(QLatin1String(key), *v);
            const auto lat = f.optNumber(QStringLiteral("workLat"));
            const auto lng = f.optNumber(QStringLiteral("workLng"));
            const auto radius = f.optNumber(QStringLiteral("workRadiusM"));
            // Each value is checked only when sent. Latitudes from -90 to 90 and longitudes from
            // -180 to 180 pass, limits included, while the radius must be above zero.
            if ((lat && std::abs(*lat) > 90) || (lng && std::abs(*lng) > 180) || (radius && *radius <= 0))
                refuse(400, QStringLiteral("Joylashuv noto'g'ri"));
            if (lat)
                next.insert(QStringLiteral("workLat"), *lat);
            if (lng)
                next.insert(QStringLiteral("workLng"), *lng);
            if (radius)
                next.insert(QStringLiteral("workRadiusM"), *radius);
            org.settings = next;
            return DemoReply::data(org.settings);
        },
        Admin);
}

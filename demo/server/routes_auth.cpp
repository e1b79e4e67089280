/*
 * Signs users in by email and password or by a phone code, and resets passwords with the same kind
 * of code. A request step marks the phone as pending through sendCode; the later verify or reset
 * step must pass checkCode, which needs that mark, and then clears it. Both sign-in routes end in
 * signedIn, and the state between requests lives in the Organisation that the handlers hold by
 * reference.
 */
#include "routes.h"
#include "views.h"

#include <QDebug>

namespace {

DemoReply signedIn(Organisation &org, const QJsonObject &u)
{
    const QString id = u.value(QStringLiteral("id")).toString();
    // The row is a copy, so the login time reaches the store only through put.
    QJsonObject row = org.users.get(id);
    row.insert(QStringLiteral("lastLoginAt"), org.nowIso());
    org.users.put(row);
    QJsonObject user = views::user(u);
    user.insert(QStringLiteral("organizationId"), org.settings.value(QStringLiteral("id")));
    return DemoReply::json(200,
                           {{QStringLiteral("token"), org.issueToken(id)}, {QStringLiteral("user"), user}});
}

QJsonObject phoneOwner(Organisation &org, const QString &phone)
{
    const auto u = org.userByPhone(phone);
    // The dereference below relies on refuse not returning.
    if (!u)
        refuse(404, QStringLiteral("Bu raqam bilan foydalanuvchi topilmadi"));
    return *u;
}

DemoReply sendCode(Organisation &org, const QString &phone)
{
    // Called only for its 404, so a phone without a user is never marked as pending.
    phoneOwner(org, phone);
    org.markSmsSent(phone);
    qInfo().noquote() << "SMS" << Organisation::digits(phone) << "->" << Organisation::demoSmsCode();
    return DemoReply::json(200, {{QStringLiteral("ok"), true}});
}

// Leaves the pending mark alone: the callers clear it once the rest of their step has succeeded.
void checkCode(Organisation &org, const QString &phone, const QString &code)
{
    if (!org.smsPending(phone))
        refuse(400, QStringLiteral("Avval kod so'rang"));
    if (code.trimmed() != Organisation::demoSmsCode())
        refuse(400, QStringLiteral("Kod noto'g'ri"));
}
} // namespace

void addAuthRoutes(RouteContext c)
{
    Organisation &org = c.org;
    c.router.add(
        "POST", "/api/auth/login",
        [&org](DemoRequest &r) {
            const Fields f = r.fields();
            const QString email = f.text(QStringLiteral("email"));
            const QString password = f.text(QStringLiteral("password"));
            f.optText(QStringLiteral("code")); // second factor is off in the demo
            const auto u = org.userByEmail(email);
            // An unknown email and a wrong password get the same answer; testing u first also
            // guards the dereference.
            if (!u || !org.checkPassword(*u, password))
                return DemoReply::error(401, QStringLiteral("Email yoki parol noto'g'ri"));
            return signedIn(org, *u);
        },
        Public);

    c.router.add(
        "POST", "/api/auth/sms/request",
        [&org](DemoRequest &r) { return sendCode(org, r.fields().text(QStringLiteral("phone"))); }, Public);

    c.router.add(
        "POST", "/api/auth/sms/verify",
        [&org](DemoRequest &r) {
            const Fields f = r.fields();
            const QString phone = f.text(QStringLiteral("phone"));
            checkCode(org, phone, f.text(QStringLiteral("code")));
            const QJsonObject u = phoneOwner(org, phone);
            org.clearSms(phone);
            return signedIn(org, u);
        },
        Public);

    c.router.add(
        "POST", "/api/auth/sms/reset-request",
        [&org](DemoRequest &r) { return sendCode(org, r.fields().text(QStringLiteral("phone"))); }, Public);

    c.router.add(
        "POST", "/api/auth/sms/reset",
        [&org](DemoRequest &r) {
            const Fields f = r.fields();
            const QString phone = f.text(QStringLiteral("phone"));
            const QString code = f.text(QStringLiteral("code"));
            const QString password = f.text(QStringLiteral("newPassword"));
            // Checked before the code, so a password of 5 characters is refused while the pending
            // mark stays for another try with 6 or more.
            if (password.size() < 6)
                refuse(400, QStringLiteral("Parol kamida 6 ta belgidan iborat bo'lishi kerak"));
            checkCode(org, phone, code);
            const QJsonObject u = phoneOwner(org, phone);
            org.setPassword(u.value(QStringLiteral("id")).toString(), password);
            org.clearSms(phone);
            // No token is issued here, unlike verify; the user signs in afterwards with the new
            // password.
            return DemoReply::json(200, {{QStringLiteral("ok"), true}});
        },
        Public);
}

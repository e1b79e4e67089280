/*
 * Helpers that script the sign-in endpoint of the fake server and sign users in through the real
 * AuthController; scriptLogin() has to run before signInAs().
 */
#pragma once

#include "session/auth_controller.h"
#include "test_context.h"

#include <QJsonObject>

inline QJsonObject userJson(const QString &id, const QString &name = QStringLiteral("Ali"),
                            const QString &role = QStringLiteral("CASHIER"))
{
    return {{"id", id}, {"name", name}, {"email", id + "@x.uz"}, {"role", role}, {"organizationId", "org1"}};
}

// The sign-in endpoint: "<id>@x.uz" signs in as user <id>; each sign-in gets
// a fresh token "tok-<id>-<n>".
inline void scriptLogin(FakeBackOffice &server, int delayMs = 0)
{
    // Shared by every copy of the handler and outlives this function. The count runs across users:
    // signing in a and then b gives tok-a-1 and tok-b-2.
    auto counter = std::make_shared<int>(0);
    server.on("POST", "/api/auth/login", [counter, delayMs](const RecordedRequest &r) {
        const QString id = r.json.toObject().value("email").toString().section('@', 0, 0);
        FakeReply reply =
            FakeReply::json(QJsonObject{{"token", QStringLiteral("tok-%1-%2").arg(id).arg(++*counter)},
                                        {"user", userJson(id, id.toUpper())}});
        reply.delayMs = delayMs;
        return reply;
    });
}

inline AuthController &auth(TestContext &t)
{
    return t->get<AuthController>();
}

// Blocks until the login ends. The scripted endpoint ignores the password.
inline LoginResult signInAs(TestContext &t, const QString &id)
{
    return await(auth(t).login(id + "@x.uz", "secret"));
}

// Keeps the order of the accounts, so comparisons also check it.
inline QStringList accountIds(const AuthState &s)
{
    QStringList ids;
    for (const AuthUser &u : s.accounts)
        ids << u.id;
    return ids;
}

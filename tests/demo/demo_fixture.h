#pragma once

#include "core/api_client.h"
#include "core/secure_store.h"
#include "demo_server.h"
#include "test_context.h"

#include <QJsonArray>
#include <QJsonObject>
#include <memory>

// The demo back office started in-process from its bundled fixtures, and the
// app's real HTTP client pointed at it.
struct DemoFixture
{
    TestContext t;
    std::unique_ptr<DemoServer> server;
    std::unique_ptr<ApiClient> api;

    DemoFixture()
    {
        auto org = std::make_unique<Organisation>();
        QString error;
        if (!org->load(QStringLiteral(":/demo/fixtures"), QDateTime::currentDateTimeUtc(), &error))
            qFatal("fixtures: %s", qPrintable(error));
        server = std::make_unique<DemoServer>(std::move(org));
        if (server->listenLocal(0) == 0)
            qFatal("the demo server cannot listen");
        api = std::make_unique<ApiClient>(server->baseUrl(), &t->secureStore());
    }

    // Signs in by password and keeps the token for the next requests.
    ApiResponse signIn(const QString &email, const QString &password = QStringLiteral("demo1234"))
    {
        ApiResponse r =
            await(api->post("/api/auth/login", QJsonObject{{"email", email}, {"password", password}}));
        if (r.status == 200)
            await(t->secureStore().saveToken(r.json[QStringLiteral("token")].toString()));
        return r;
    }

    static constexpr auto kOwner = "owner@demo.dorvexa.uz";
    static constexpr auto kCashier = "kassir@demo.dorvexa.uz";
};

// The "data" list of a reply.
inline QJsonArray dataList(const ApiResponse &r)
{
    return r.json[QStringLiteral("data")].toArray();
}

inline bool hasRow(const QJsonArray &rows, const QString &key, const QJsonValue &value)
{
    for (const QJsonValue &v : rows)
        if (v.toObject().value(key) == value)
            return true;
    return false;
}

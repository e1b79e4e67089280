#pragma once

#include "core/api_client.h"
#include "core/secure_store.h"
#include "demo_server.h"
#include "session/auth_controller.h"
#include "test_context.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>
#include <memory>

// The demo back office started in-process from its bundled fixtures, and the
// app's container (its real HTTP client, store and services) pointed at it.
struct DemoFixture
{
    // How long a test waits for something the demo back office answers: its
    // work runs under the sanitizers, on a machine that may be loaded.
    static constexpr int kWaitMs = 60000;

    TestContext t; // the in-memory secrets and temporary folders
    std::unique_ptr<DemoServer> server;
    std::unique_ptr<AppContext> app;
    ApiClient *api = nullptr;

    // Whether the seeded chat keeps its unread messages. A shell's chat poll
    // announces them in a snack bar that may cover what a window test
    // clicks, so tests that are not about the chat start with it read.
    enum class Chat { Read, Unread };

    explicit DemoFixture(Chat chat = Chat::Read)
    {
        auto org = std::make_unique<Organisation>();
        QString error;
        if (!org->load(QStringLiteral(":/demo/fixtures"), QDateTime::currentDateTimeUtc(), &error))
            qFatal("fixtures: %s", qPrintable(error));
        if (chat == Chat::Read)
            readAllChat(*org);
        server = std::make_unique<DemoServer>(std::move(org));
        if (server->listenLocal(0) == 0)
            qFatal("the demo server cannot listen");
        AppContext::Options options = t.options();
        options.baseUrl = server->baseUrl();
        app = std::make_unique<AppContext>(options);
        // The test's engines work with the demo's container.
        dorvexa::testing::useContainer(app.get());
        api = &app->apiClient();
    }

    ~DemoFixture()
    {
        // A poll the shell started may still be on its way: let it land, so
        // no coroutine is left waiting on a reply the container takes along.
        (void)QTest::qWaitFor([this] { return networkIdle(*app); }, kWaitMs);
    }

    // Signs in by password and keeps the token for the next requests.
    ApiResponse signIn(const QString &email, const QString &password = QStringLiteral("demo1234"))
    {
        ApiResponse r =
            await(api->post("/api/auth/login", QJsonObject{{"email", email}, {"password", password}}));
        if (r.status == 200)
            await(app->secureStore().saveToken(r.json[QStringLiteral("token")].toString()));
        return r;
    }

    // Signs in and waits until the app has read the user it signed in as.
    bool signInReady(const QString &email)
    {
        return signIn(email).status == 200 &&
               QTest::qWaitFor([this] { return !app->get<AuthController>().state().loading; }, kWaitMs);
    }

    static void readAllChat(Organisation &org)
    {
        QJsonArray everyone;
        for (const QJsonObject &u : org.users.rows())
            everyone.append(u.value(QStringLiteral("id")));
        for (QJsonObject m : org.chatMessages.rows()) {
            m.insert(QStringLiteral("readBy"), everyone);
            org.chatMessages.put(m);
        }
    }

    static constexpr auto kOwner = "owner@demo.dorvexa.uz";
    static constexpr auto kCashier = "kassir@demo.dorvexa.uz";
};

// The query of a path written with one ("/api/x?a=1"), decoded.
inline QueryItems queryOf(const QUrl &url)
{
    QueryItems query;
    for (const auto &[k, v] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        query.append({k, v});
    return query;
}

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

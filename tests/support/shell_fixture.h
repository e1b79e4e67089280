#pragma once

// A back office for the shell's background work: retail points, shifts, the
// catalogue, the heartbeat and the update manifest.

#include "backoffice/catalog_sync.h"
#include "core/device_info.h"
#include "core/secure_store.h"
#include "data/db/app_database.h"
#include "test_context.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>
#include <algorithm>

namespace shell {

inline QJsonObject pointJson(const QString &id)
{
    return {{"id", id}, {"name", "Do'kon " + id}, {"warehouseId", "w-" + id}};
}

// Points the server lists, in its order.
inline void servePoints(TestContext &t, const QStringList &ids, int delayMs = 0)
{
    QJsonArray list;
    for (const QString &id : ids)
        list.append(pointJson(id));
    FakeReply reply = FakeReply::json(QJsonObject{{"data", list}});
    reply.delayMs = delayMs;
    t.server.on("GET", "/api/retail-points", reply);
}

// Points already in the local database from an earlier sync.
inline void storePoints(TestContext &t, const QStringList &ids)
{
    QList<RetailPointsCompanion> rows;
    for (const QString &id : ids)
        rows << RetailPointsCompanion::insert(id, "Do'kon " + id, "w-" + id);
    await(t->get<AppDatabase>().upsertPoints(rows));
}

// Everything else the shell asks for, answered quietly.
inline void serveBackground(TestContext &t)
{
    t.server.on("GET", "/api/retail-shifts", FakeReply::json(QJsonObject{{"data", QJsonValue::Null}}));
    // Each sync brings one product named after the sync's number, so a test
    // can wait until a sync has been written.
    auto syncs = std::make_shared<int>(0);
    t.server.on("GET", "/api/retail-pos/products", [syncs](const RecordedRequest &) {
        const QString id = QStringLiteral("p%1").arg(++*syncs);
        return FakeReply::json(QJsonObject{{"data", QJsonArray{QJsonObject{{"id", id}, {"name", id}}}}});
    });
    t.server.on("POST", "/api/chat/heartbeat", FakeReply::json(QJsonObject{{"ok", true}}));
    t.server.on("GET", "/app/dorvexa-latest.json",
                FakeReply::json(QJsonObject{{"version", "0.0.0.0.17"}, {"apkUrl", ""}}));
}

// The product ids stored for a point.
inline QStringList localProducts(TestContext &t, const QString &pointId)
{
    QStringList ids;
    for (const Product &p : await(CatalogSync::of(t.ctx()).localProducts(pointId)))
        ids << p.id;
    return ids;
}

// The requests sent, less those the shell sends by itself on its timers
// (heartbeat, chat poll, catalogue sync, update check): a slow run meets
// more of those.
inline qsizetype screenRequests(TestContext &t)
{
    static const QStringList background{"/api/chat/heartbeat", "/api/chat/poll", "/api/retail-pos/products",
                                        "/app/dorvexa-latest.json"};
    return std::count_if(t.server.requests.cbegin(), t.server.requests.cend(),
                         [](const RecordedRequest &r) { return !background.contains(r.path); });
}

// Waits until every request sent has been answered (held-back answers
// included) and handled, and the database has done what that queued (it
// runs one operation at a time, in order); then again, until a whole round
// starts no request (a screen's reads chain: database, network, database).
// Nothing is left running when the container goes.
inline void settle(TestContext &t)
{
    for (int round = 0; round < 10; ++round) {
        const qsizetype before = t.server.requests.size();
        QTRY_VERIFY(networkIdle(t));
        await(t->get<AppDatabase>().allPoints());
        QVERIFY(eventsDrained());
        if (round > 0 && t.server.requests.size() == before && networkIdle(t))
            return;
    }
    QFAIL("the shell kept reading");
}

inline QStringList syncedPoints(const TestContext &t)
{
    QStringList ids;
    for (const RecordedRequest &r : t.server.requestsTo("GET", "/api/retail-pos/products"))
        ids << r.queryValue("pointId");
    return ids;
}

inline QJsonObject userJson(const QString &id, const QString &role, const QString &email = {})
{
    return {{"id", id}, {"name", "Ali " + id}, {"email", email}, {"role", role}, {"organizationId", "org1"}};
}

// A signed-in user as the sign-in state restores it at start.
inline void storeSignedIn(TestContext &t, const QJsonObject &user)
{
    await(t->secureStore().saveToken(QStringLiteral("tok-") + user.value("id").toString()));
    await(t->secureStore().saveUser(QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact))));
}

} // namespace shell

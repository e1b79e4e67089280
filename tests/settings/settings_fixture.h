#pragma once

#include "../profile/profile_fixture.h"
#include "core/navigator.h"
#include "core/secure_store.h"
#include "core/settings.h"

#include <QJsonArray>
#include <QJsonObject>

namespace settings_test {

// The route on top, by its file name, and its properties.
inline QString top(TestContext &t)
{
    return profile::topRoute(t);
}
inline QVariantMap topProperties(TestContext &t)
{
    return t->get<Navigator>().routes().last().properties;
}

// What the secure store holds under a text key.
inline QString stored(TestContext &t, const QString &key)
{
    return await(t->secureStore().readString(key, QStringLiteral("<none>")));
}

// The reads every settings page makes, answered quietly.
inline void serveSettingsPage(TestContext &t, bool linked = false)
{
    t.server.on("GET", "/api/users/me/telegram-link",
                FakeReply::json(QJsonObject{{"data", QJsonObject{{"linked", linked}}}}));
    t.server.on("GET", "/api/organization", FakeReply::json(QJsonObject{{"data", QJsonObject{}}}));
    t.server.on("GET", "/api/users/me", FakeReply::json(QJsonObject{{"data", QJsonObject{{"name", "Ali"}}}}));
}

} // namespace settings_test

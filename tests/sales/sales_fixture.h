/*
 * Holds what sales tests share: JSON builders, a signed-in user, a selected point of sale, and
 * readers for the snack bar and the open routes. signIn restarts the app, so it comes before
 * anything that keeps references to its services.
 */
#pragma once

#include "../support/shell_fixture.h"
#include "backoffice/pos_session_controller.h"
#include "backoffice/records/sale.h"
#include "core/navigator.h"
#include "core/snackbar.h"
#include "session/auth_controller.h"
#include "test_context.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace salestest {

// Text that does not parse gives an empty object, without any error.
inline QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// A sale as the repository reads it from the server's JSON.
inline Sale saleOf(const QJsonObject &json)
{
    const std::optional<Sale> sale = Sale::fromJson(json);
    if (!sale)
        qFatal("an unreadable sale in a test");
    return *sale;
}

inline QJsonObject with(QJsonObject o, const QString &key, const QJsonValue &value)
{
    o.insert(key, value);
    return o;
}

// Every snack bar text shown, oldest first; the queue is let through at once.
struct Snacks
{
    explicit Snacks(TestContext &t)
        : bar(t->get<Snackbar>())
    {
        QObject::connect(&bar, &Snackbar::changed, &bar, [this] {
            // `changed` can fire several times for one message. A text is added if the bar was
            // hidden before or the text differs, so the same message shown twice is kept twice.
            if (bar.shown() && (texts.isEmpty() || !wasShown || bar.text() != texts.last()))
                texts << bar.text();
            wasShown = bar.shown();
            // Queued, so the bar is dismissed after the current signal has been handled, not in
            // the middle of it.
            if (bar.shown())
                QMetaObject::invokeMethod(
                    &bar, [this] { bar.dismiss(); }, Qt::QueuedConnection);
        });
    }
    Snackbar &bar;
    QStringList texts;
    bool wasShown = false;
};

// Signed in with `role`, restored before anything reads it.
inline void signIn(TestContext &t, const QString &role, const QString &name = QStringLiteral("Aziz"))
{
    QJsonObject user = shell::userJson("u1", role);
    user.insert("name", name);
    shell::storeSignedIn(t, user);
    // The user was only written to storage; the restart makes the app read it back.
    t.restart();
    QVERIFY(QTest::qWaitFor([&] { return !t->get<AuthController>().state().loading; }));
}

// Point "P" selected, with an open shift "sh1" or none.
inline void selectPoint(TestContext &t, bool openShift)
{
    // The reply must be in place before the point is selected below. A 404 stands for no open
    // shift.
    if (openShift)
        t.server.on("GET", "/api/retail-shifts", FakeReply::json(obj(R"({"data":{"id":"sh1","number":3}})")));
    else
        t.server.on("GET", "/api/retail-shifts", FakeReply::json(404, obj(R"({"error":"Smena yopiq"})")));
    await(t->get<PosSessionController>().selectPoint(RetailPoint{"P", "Chilonzor", "W", {}, {}, {}, {}, {}}));
}

inline QList<QUrl> routeUrls(TestContext &t)
{
    QList<QUrl> out;
    for (const Navigator::Route &r : t->get<Navigator>().routes())
        out << r.url;
    return out;
}

inline QString topFile(TestContext &t)
{
    // The root page does not count as open, so it gives an empty name.
    const QList<Navigator::Route> routes = t->get<Navigator>().routes();
    return routes.size() > 1 ? routes.last().url.fileName() : QString();
}

} // namespace salestest

#pragma once

#include "../support/shell_fixture.h"
#include "backoffice/pos_session_controller.h"
#include "core/navigator.h"
#include "core/snackbar.h"
#include "session/auth_controller.h"
#include "features/products/products_drill_screen_state.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace products {

inline QJsonObject product(const QString &id, const QString &name, QJsonObject more = {})
{
    more.insert("id", id);
    more.insert("name", name);
    return more;
}

// n products "p001".."pNNN" named "Mahsulot NNN".
inline QJsonArray numbered(int n)
{
    QJsonArray out;
    for (int i = 1; i <= n; ++i) {
        const QString k = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        out.append(product("p" + k, "Mahsulot " + k));
    }
    return out;
}

inline FakeReply listReply(const QJsonArray &list, double stockValue = 0, int delayMs = 0)
{
    FakeReply r =
        FakeReply::json(QJsonObject{{"data", list}, {"stats", QJsonObject{{"stockValue", stockValue}}}});
    r.delayMs = delayMs;
    return r;
}

// Signed in with `role`; the sign-in is restored before the tab starts.
inline void signIn(TestContext &t, const QString &role)
{
    shell::storeSignedIn(t, shell::userJson("u1", role));
    t.restart();
    QVERIFY(QTest::qWaitFor([&] { return !t->get<AuthController>().state().loading; }));
}

// The tab's state once its first load is shown.
inline std::unique_ptr<ProductsDrillScreenState> started()
{
    auto s = std::make_unique<ProductsDrillScreenState>();
    // Pure logic checks make it without any container.
    if (AppContext *c = dorvexa::testing::container())
        (*s).setContainer(*c);
    s->start();
    if (!QTest::qWaitFor([&] { return !s->loading(); }))
        return nullptr;
    return s;
}

inline QStringList shownIds(const ProductsDrillScreenState &s)
{
    QStringList ids;
    for (const ProductRow &r : s.pageRows().items())
        ids << r.id;
    return ids;
}

// Every snack bar text shown so far, oldest first.
inline QStringList snacks(Snackbar &bar)
{
    return bar.history();
}

} // namespace products

#pragma once

#include "app_window.h"
#include "shell_fixture.h"

#include <memory>

// The window of a signed-in user, once it shows the main shell; null when
// it never does.
inline std::unique_ptr<AppWindow>
openShell(TestContext &t, const QJsonObject &user = shell::userJson("u1", "OWNER", "ali@x.uz"))
{
    shell::storeSignedIn(t, user);
    t.restart();
    auto w = std::make_unique<AppWindow>();
    if (!w->window)
        return nullptr;
    // Typed keys reach only the active window; a window left over from an
    // earlier test must not keep that.
    w->window->requestActivate();
    if (!QTest::qWaitForWindowActive(w->window) ||
        !QTest::qWaitFor([&] { return w->find(QStringLiteral("dorvexaShell")) != nullptr; }))
        return nullptr;
    return w;
}

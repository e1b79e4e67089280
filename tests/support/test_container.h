#pragma once

#include "core/app_context.h"

#include <QQmlEngine>

// The container a test's QML engines work with: the newest TestContext's,
// or the one a fixture names (a demo back office's). The harnesses attach
// it to their engines before they make anything, as main attaches the app's.
namespace dorvexa::testing {

void useContainer(AppContext *context);
// None when no container lives.
AppContext *container();

// Hands the test's container to what a test makes without an engine (a
// bare screen state), as its page's engine would, before anything reads it.
template<typename Made>
Made &handContainer(Made &made)
{
    AppContext *c = container();
    if (!c)
        qFatal("no test container to hand over: make a TestContext first");
    made.setContainer(*c);
    return made;
}

// Attaches the test's container to `engine` unless the test attached one.
inline void attachContainer(QQmlEngine &engine)
{
    if (AppContext::fromEngine(&engine))
        return;
    if (AppContext *c = container())
        c->attach(&engine);
}

} // namespace dorvexa::testing

/*
 * Finds the container an object works with, either handed in or looked up from its engine, and
 * runs started() a single time.
 */
#include "ui/engine_made.h"

#include "core/app_context.h"

EngineMade::EngineMade(QObject *parent)
    : QObject(parent)
{
}

EngineMade::EngineMade(AppContext &ctx, QObject *parent)
    : QObject(parent)
    , m_ctx(&ctx)
{
}

void EngineMade::classBegin()
{
    if (!m_ctx)
        m_ctx = AppContext::of(this);
}

AppContext *EngineMade::container() const
{
    if (!m_ctx)
        m_ctx = AppContext::of(this);
    return m_ctx;
}

AppContext &EngineMade::ctx() const
{
    AppContext *ctx = container();
    if (!ctx)
        qFatal("%s made by an engine without a container", metaObject()->className());
    return *ctx;
}

void EngineMade::start()
{
    if (m_started)
        return;
    // Set before the call, so a start() reached from within started() returns at once.
    m_started = true;
    started();
}

#pragma once

#include "backoffice/repository_frame.h"
#include "core/app_context.h"

#include <QObject>

// Base of one family of repository operations (products, sales, ...). A
// family is declared in its own header and implemented in its own file; the
// container owns one object per family, made on first use, and
// `ProductEndpoints::of(ctx)` answers with it. Its operations reach the
// shared frame through frame(). No family holds state between calls.
template <typename Self> class EndpointFamily : public QObject
{
public:
    explicit EndpointFamily(AppContext &ctx)
        : m_frame(ctx)
    {
    }

    static Self &of(AppContext &ctx) { return ctx.get<Self>(); }

protected:
    RepositoryFrame &frame() { return m_frame; }

private:
    RepositoryFrame m_frame;
};

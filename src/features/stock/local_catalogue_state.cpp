#include "features/stock/local_catalogue_state.h"

#include "core/app_context.h"
#include "catalogue/local_catalogue.h"

LocalCatalogueState::LocalCatalogueState(QObject *parent)
    : QObject(parent)
    , m_ctx(AppContext::instance())
{
}

LocalCatalogueState::~LocalCatalogueState()
{
    m_alive.end();
}

void LocalCatalogueState::start()
{
    // The container of the engine that made the page, once it is known.
    if (AppContext *own = AppContext::of(this))
        m_ctx = own;
    if (m_started || !m_ctx)
        return;
    m_started = true;
    load();
}

QCoro::Task<> LocalCatalogueState::load()
{
    if (!m_ctx)
        co_return;
    const auto alive = m_alive.watch();
    const std::optional<QList<Product>> rows = co_await localcat::loadSelected(*m_ctx, alive);
    if (!alive)
        co_return;
    m_loading = false;
    if (rows)
        setProducts(*rows);
    else
        refresh();
}

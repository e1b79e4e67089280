/*
 * Reads the local catalogue and hands new rows to the subclass; when the read gives none, the
 * subclass shows its stored rows again.
 */
#include "features/stock/local_catalogue_state.h"

#include "catalogue/local_catalogue.h"
#include "core/app_context.h"

QCoro::Task<> LocalCatalogueState::load()
{
    const auto alive = this->alive();
    const std::optional<QList<Product>> rows = co_await localcat::loadSelected(ctx(), alive);
    if (!alive)
        co_return;
    setLoading(false);
    if (rows)
        setProducts(*rows);
    else
        refresh();
}

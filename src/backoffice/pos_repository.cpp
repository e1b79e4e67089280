/*
 * Builds the one object that gathers the endpoint families and defines the of() they share, which
 * fetches that object from the context and returns it as the family asked for.
 */
#include "backoffice/pos_repository.h"

PosRepository::PosRepository(AppContext &ctx)
    : RepositoryFrame(ctx)
{
}

#include "core/app_context.h"

// The PosRepository reference converts to its base Self. The body is visible only here, so a new
// family needs its own instantiation line below, or calls to its of() from elsewhere do not link.
template <typename Self> Self &EndpointFamily<Self>::of(AppContext &ctx)
{
    return ctx.get<PosRepository>();
}

template class EndpointFamily<ProductEndpoints>;
template class EndpointFamily<SalesEndpoints>;
template class EndpointFamily<ReportEndpoints>;
template class EndpointFamily<CounterpartyEndpoints>;
template class EndpointFamily<ReceivingEndpoints>;
template class EndpointFamily<SupplierOrderEndpoints>;
template class EndpointFamily<CashEndpoints>;
template class EndpointFamily<StaffEndpoints>;
template class EndpointFamily<TaskEndpoints>;
template class EndpointFamily<TransferEndpoints>;
template class EndpointFamily<SessionEndpoints>;
template class EndpointFamily<CatalogSync>;
template class EndpointFamily<PendingSales>;

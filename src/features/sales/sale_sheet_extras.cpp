/*
 * Fetches two extras for an open sale sheet, the organisation name and the audit history, each in
 * its own coroutine begun by started(). Each stores its result and emits changed(), so either may
 * arrive first. saleId has to be set before started(), since the history is asked for only there.
 */
#include "features/sales/sale_sheet_extras.h"

#include "backoffice/receiving_endpoints.h"
#include "backoffice/sales_endpoints.h"
#include "core/app_context.h"
#include "features/sales/sale_view.h"

SaleSheetExtras::SaleSheetExtras(QObject *parent)
    : ScreenState(parent)
{
}

SaleSheetExtras::~SaleSheetExtras()
{
    // Done here because this class's members are destroyed before the base destructor runs.
    endAlive();
}

void SaleSheetExtras::started()
{
    loadOrganisation();
    loadHistory();
}

QCoro::Task<> SaleSheetExtras::loadOrganisation()
{
    const auto alive = this->alive();
    const QList<LegalEntity> entities = co_await ReceivingEndpoints::of(this->ctx()).loadLegalEntities();
    if (!alive)
        co_return;
    m_organisation = saleview::organisationName(entities);
    Q_EMIT changed();
}

QCoro::Task<> SaleSheetExtras::loadHistory()
{
    if (m_saleId.isEmpty())
        co_return;
    const auto alive = this->alive();
    const QList<SaleAuditEntry> entries = co_await SalesEndpoints::of(this->ctx()).saleAudit(m_saleId);
    if (!alive)
        co_return;
    QVariantList history;
    for (const SaleAuditEntry &entry : entries)
        history << saleview::auditEntry(entry);
    m_history = history;
    Q_EMIT changed();
}

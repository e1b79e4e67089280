#include "features/sales/sale_sheet_extras.h"

#include "backoffice/receiving_endpoints.h"
#include "backoffice/sales_endpoints.h"
#include "core/app_context.h"
#include "features/sales/sale_view.h"

SaleSheetExtras::SaleSheetExtras(QObject *parent)
    : QObject(parent)
    , m_ctx(AppContext::instance())
{
}

SaleSheetExtras::~SaleSheetExtras()
{
    m_alive.end();
}

void SaleSheetExtras::componentComplete()
{
    if (!m_ctx)
        return;
    loadOrganisation();
    loadHistory();
}

QCoro::Task<> SaleSheetExtras::loadOrganisation()
{
    const auto alive = m_alive.watch();
    const QList<LegalEntity> entities = co_await ReceivingEndpoints::of(*m_ctx).loadLegalEntities();
    if (!alive)
        co_return;
    m_organisation = saleview::organisationName(entities);
    Q_EMIT changed();
}

QCoro::Task<> SaleSheetExtras::loadHistory()
{
    if (m_saleId.isEmpty())
        co_return;
    const auto alive = m_alive.watch();
    const QList<SaleAuditEntry> entries = co_await SalesEndpoints::of(*m_ctx).saleAudit(m_saleId);
    if (!alive)
        co_return;
    QVariantList history;
    for (const SaleAuditEntry &entry : entries)
        history << saleview::auditEntry(entry);
    m_history = history;
    Q_EMIT changed();
}

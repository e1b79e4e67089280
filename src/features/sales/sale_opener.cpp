/*
 * Forwards each open() to one SaleActions, created on first use and owned by the opener.
 */
#include "features/sales/sale_opener.h"

#include "features/sales/sale_actions.h"

SaleActionsOpener::SaleActionsOpener(QObject *parent)
    : EngineMade(parent)
{
}

SaleActionsOpener::~SaleActionsOpener() = default;

void SaleActionsOpener::open(const QString &saleId, bool canEdit)
{
    if (!m_actions) {
        m_actions = new SaleActions(ctx(), this);
        // Connected only at creation; connecting on each open would repeat saleChanged().
        connect(m_actions, &SaleActions::saleChanged, this, &SaleActionsOpener::saleChanged);
    }
    m_actions->open(saleId, canEdit);
}

#pragma once

#include "features/pos/cash_endpoints.h"
#include "features/pos/catalog_sync.h"
#include "features/pos/counterparty_endpoints.h"
#include "features/pos/endpoint_family.h"
#include "features/pos/pending_sales.h"
#include "features/pos/product_endpoints.h"
#include "features/pos/receiving_endpoints.h"
#include "features/pos/report_endpoints.h"
#include "features/pos/repository_frame.h"
#include "features/pos/sales_endpoints.h"
#include "features/pos/session_endpoints.h"
#include "features/pos/staff_endpoints.h"
#include "features/pos/supplier_order_endpoints.h"
#include "features/pos/task_endpoints.h"
#include "features/pos/transfer_endpoints.h"

#include <QObject>

// The client side of the back office: one operation per endpoint outside
// sign-in and chat, and the local catalogue, retail-point and pending-sales
// operations. Each endpoint family is a class of its own that reaches the
// shared frame through frame(); PosRepository gathers them.
class PosRepository : public QObject,
                      public RepositoryFrame,
                      public ProductEndpoints,
                      public SalesEndpoints,
                      public ReportEndpoints,
                      public CounterpartyEndpoints,
                      public ReceivingEndpoints,
                      public SupplierOrderEndpoints,
                      public CashEndpoints,
                      public StaffEndpoints,
                      public TaskEndpoints,
                      public TransferEndpoints,
                      public SessionEndpoints,
                      public CatalogSync,
                      public PendingSales
{
    Q_OBJECT
public:
    explicit PosRepository(AppContext &ctx);

protected:
    RepositoryFrame &frame() { return *this; }
};

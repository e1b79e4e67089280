#pragma once

#include "backoffice/cash_endpoints.h"
#include "backoffice/catalog_sync.h"
#include "backoffice/counterparty_endpoints.h"
#include "backoffice/endpoint_family.h"
#include "backoffice/pending_sales.h"
#include "backoffice/product_endpoints.h"
#include "backoffice/receiving_endpoints.h"
#include "backoffice/report_endpoints.h"
#include "backoffice/repository_frame.h"
#include "backoffice/sales_endpoints.h"
#include "backoffice/session_endpoints.h"
#include "backoffice/staff_endpoints.h"
#include "backoffice/supplier_order_endpoints.h"
#include "backoffice/task_endpoints.h"
#include "backoffice/transfer_endpoints.h"

#include <QObject>

// The client side of the back office: one operation per endpoint outside
// sign-in and chat, and the local catalogue, retail-point and pending-sales
// operations. Each endpoint family is a class of its own that reaches the
// shared frame through frame(); PosRepository gathers them. Code that needs
// one family reads it alone: `repo.products()`, or `ProductEndpoints::of(ctx)`
// with only that family's header.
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

    ProductEndpoints &products() { return *this; }
    SalesEndpoints &sales() { return *this; }
    ReportEndpoints &reports() { return *this; }
    // Not counterparties(): that name is the list read.
    CounterpartyEndpoints &parties() { return *this; }
    ReceivingEndpoints &receivings() { return *this; }
    SupplierOrderEndpoints &supplierOrders() { return *this; }
    CashEndpoints &cash() { return *this; }
    StaffEndpoints &staff() { return *this; }
    TaskEndpoints &tasks() { return *this; }
    TransferEndpoints &transfers() { return *this; }
    SessionEndpoints &session() { return *this; }
    CatalogSync &catalog() { return *this; }
    PendingSales &pendingSales() { return *this; }

protected:
    RepositoryFrame &frame() override { return *this; }
};

#include "../stock_row.h"
#include "features/stock/stock_row.h"
#include "backoffice/sales_endpoints.h"
#include <QString>

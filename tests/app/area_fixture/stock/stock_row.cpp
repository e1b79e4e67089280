#include "features/sales/sale_view.h"
#include "features/stock/stock_row.h"

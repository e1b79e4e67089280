#include "../sales/sale_view.h"
#include "stock_row.h"

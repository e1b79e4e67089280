#include "stock_row.h"
#include "rows/../stock_row.h"

#pragma once

#include "Context.h"
#include "Reply.h"

class Database;

// The stock list of the whole catalogue on the default printer, as stored
// (pending changes of the product screen are not in it): the business name
// and address, one line per product with code, description, stock and
// units sold, and the totals. Returns the message to show: success, or
// the failure after which the document was abandoned.
Notice PrintStockList(Database& db, const HouseSettings& house);

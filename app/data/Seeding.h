#pragma once

class Database;

// Fills the slot tables that are found empty. Each step acts only when its
// table has no row at all; a partly filled table is left as it is.
namespace Seeding {

// Dining tables, waiters, groups and product slots, in this order.
void seedSlots(Database& db);
// The settings row (10 % service charge). True when the row was added.
bool seedParameters(Database& db);
// The eleven user slots, the first with every right. True when added.
bool seedUsers(Database& db);

} // namespace Seeding

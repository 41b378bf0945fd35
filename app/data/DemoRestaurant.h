#pragma once

class Database;

// An example restaurant for a newcomer to try the whole road of an order:
// business name and address, six groups, thirty products with prices and
// stock, five waiters with valid CPFs. Written into the seeded slots in place,
// as the catalogue and parameters screens would, in one transaction.
namespace DemoRestaurant {

// Seeds the empty slot tables first, then fills them.
void write(Database& db);

} // namespace DemoRestaurant

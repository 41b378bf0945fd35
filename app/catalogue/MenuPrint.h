#pragma once

#include "Context.h"
#include "GroupList.h"
#include "Reply.h"

#include <QList>

class Database;

// The menu on the default printer: the application title, then each group
// given, in that order, with its products in description order and their
// prices when withPrices is set. Groups without products are left out;
// when none has one nothing is printed. Returns the message to show.
Notice PrintMenu(Database& db, const HouseSettings& house, const QList<MenuGroup>& groups, bool withPrices);

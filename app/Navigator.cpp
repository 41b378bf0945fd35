#include "Navigator.h"

#include <QHash>

namespace {

QHash<int, Navigator::Factory>& factories()
{
    static QHash<int, Navigator::Factory> all;
    return all;
}

TableMap* currentMap = nullptr;

} // namespace

void Navigator::registerScreen(Screen screen, Factory factory)
{
    factories().insert(int(screen), std::move(factory));
}

bool Navigator::has(Screen screen)
{
    return factories().contains(int(screen));
}

QWidget* Navigator::open(Screen screen, QWidget* opener)
{
    const auto it = factories().constFind(int(screen));
    if (it == factories().constEnd())
        return nullptr;
    return it.value()(opener);
}

void Navigator::clear()
{
    factories().clear();
}

TableMap* TableMap::current()
{
    return currentMap;
}

void TableMap::setCurrent(TableMap* map)
{
    currentMap = map;
}

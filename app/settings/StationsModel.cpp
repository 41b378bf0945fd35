#include "StationsModel.h"

#include "ProductsStore.h"
#include "TextFunctions.h"

namespace StationsModel {

StationBoxes load(Database& db)
{
    PreparationStore store(db);
    StationBoxes b;
    b.stations = store.stations();
    for (const int station : store.groupStations())
        b.groupStation << (station > 0 ? QString::number(station) : QString());
    b.groupNames = ProductsStore(db).groupNames();
    while (b.groupNames.size() < 10)
        b.groupNames << QString();
    return b;
}

QString groupBox(const QString& text)
{
    const QString t = text.trimmed();
    bool numeric = false;
    const int n = t.toInt(&numeric);
    return numeric && n >= 1 && n <= PreparationStore::MaxStations ? QString::number(n) : QString();
}

void save(Database& db, const StationBoxes& boxes)
{
    QList<Station> stations;
    for (int i = 0; i < PreparationStore::MaxStations; ++i) {
        const Station s = boxes.stations.value(i);
        stations.append({i + 1, s.name.trimmed().toUpper(), s.printer.trimmed()});
    }
    QList<int> digits;
    for (int d = 0; d < 10; ++d)
        digits << groupBox(boxes.groupStation.value(d)).toInt();
    PreparationStore(db).writeStations(stations, digits);
}

} // namespace StationsModel

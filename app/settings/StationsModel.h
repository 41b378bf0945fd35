#pragma once

#include "PreparationStore.h"

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The stations' boxes of the parameters screen: name and printer of each,
// and the station number typed under each group digit.
struct StationBoxes
{
    QList<Station> stations;  // four
    QStringList groupStation; // ten texts, "" or "1".."4"
    QStringList groupNames;   // ten, for the captions
};

namespace StationsModel {

inline constexpr int NameLength = 20;
inline constexpr int PrinterLength = 120;

StationBoxes load(Database& db);
// A group box once left: a station number 1-4, else empty (no station).
QString groupBox(const QString& text);
// Writes what the boxes say: names in capitals, printers as typed (trimmed).
void save(Database& db, const StationBoxes& boxes);

} // namespace StationsModel

#pragma once

#include <QDate>
#include <QString>

class Database;
class FixedClock;
class TestEnvironment;

// A restaurant after one year of business, the same from the same seed:
// 1000 named products in ten groups, 24 waiters besides the house, about 150
// closed orders a day of about six lines each over the 365 days ending on the
// clock's day (T_Caixa), their day's sales (T_Vendas1) with the products'
// stock and sales counters to match, and 30 tables open now, most with the
// name of the person responsible, among them one order of 50 lines and one of 500.
namespace YearOfBusiness {

// Raised whenever what is written changes, so an older cached file is not used.
inline constexpr int Version = 2;
inline constexpr unsigned Seed = 20261231;

inline constexpr int Days = 365;
inline constexpr int OpenTables = 30;
inline constexpr int FiftyLineTable = 12;
inline constexpr int FiveHundredLineTable = 7;

// Writes the year into the seeded, otherwise empty database the application
// state has open, through the stores and the table service's own session.
// The clock gives the last day; its time is moved while the open tables are
// served and put back after.
void write(Database& db, FixedClock& clock);

// Puts the year into the environment's folder (its configuration and
// database replaced), from the copy cached under cacheRoot for this version
// and seed, written first when there is none. Returns the seconds spent
// writing it, 0 when the cached copy was taken.
double install(TestEnvironment& env, const QString& cacheRoot);

// The configuration and the database (with its journal) of one program
// folder copied over another's.
void copyProgramFolder(const QString& fromFolder, const QString& toFolder);

// The first day of the year written for the clock's day, the last being that day.
QDate firstDay(QDate today);

} // namespace YearOfBusiness

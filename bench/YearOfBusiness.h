#pragma once

#include <QDate>
#include <QString>

class Database;
class FixedClock;
class TestEnvironment;

// A restaurant after one year of business, the same from the same seed:
// 1000 named products in ten groups, 24 waiters besides the house, about 150
// closed orders a day of about six lines each over the 365 days ending on the
// clock's day (T_Caixa) with how each was paid (T_Pagamentos), their day's
// sales (T_Vendas1) with the products' stock and sales counters to match,
// and 30 tables open now, most with the name of the person responsible,
// among them one order of 50 lines and one of 500.
namespace YearOfBusiness {

// Raised whenever what is written changes, so an older cached file is not used.
inline constexpr int Version = 3;
inline constexpr unsigned Seed = 20261231;

inline constexpr int Days = 365;
// Years of business written; a longer history ends on the same day.
inline int daysOf(int years)
{
    return Days * years;
}
inline constexpr int OpenTables = 30;
inline constexpr int FiftyLineTable = 12;
inline constexpr int FiveHundredLineTable = 7;

// Writes the year into the seeded, otherwise empty database the application
// state has open, through the stores and the table service's own session.
// The clock gives the last day; its time is moved while the open tables are
// served and put back after.
void write(Database& db, FixedClock& clock, int years = 1);

// Writes the years into a file cached under cacheRoot for this version,
// seed and length, when there is none yet, on a program folder of its own
// (before any other environment is made). Returns the seconds spent, 0 when
// the cached copy was there.
double prepare(const QString& cacheRoot, int years = 1);
// Puts the cached years into the environment: its configuration and file
// replaced, or on the test server its database replaced by a copy.
void install(TestEnvironment& env, const QString& cacheRoot, int years = 1);

// The configuration and the database (with its journal) of one program
// folder copied over another's.
void copyProgramFolder(const QString& fromFolder, const QString& toFolder);

// The first day of the years written for the clock's day, the last being that day.
QDate firstDay(QDate today, int years = 1);

} // namespace YearOfBusiness

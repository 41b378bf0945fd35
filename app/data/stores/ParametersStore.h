#pragma once

#include "Money.h"

#include <QString>
#include <optional>

class Database;

// The business settings of the T_Parametros row that the screens share.
struct Parameters
{
    QString businessName, address1, address2, phrase1, phrase2;
    int leftMargin = 0;
    int blankLines = 0;
    QString supplier, supplierPhone;
};

// What start-up reads from the settings row.
struct StoredParameters
{
    Parameters settings;
    int servicePercent = 0;
};

// The settings row, T_Parametros; adding it is the seeding's job.
class ParametersStore
{
public:
    explicit ParametersStore(Database& db) : m_db(db) {}

    // The first row's texts (Null reads as empty) and the service charge;
    // nullopt when the table has no row.
    std::optional<StoredParameters> read();
    // The cover charge, PercCover; zero when there is no row.
    Money coverAmount();
    // The map's picture set: 1 when MesaStatus is 0 or there is no row, 2 otherwise.
    int pictureSet();

private:
    Database& m_db;
};

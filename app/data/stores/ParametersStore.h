#pragma once

#include "Money.h"

#include <QString>
#include <optional>

class Database;
class Recordset;

// The business settings of the T_Parametros row that the screens share.
struct Parameters
{
    QString businessName, address1, address2, phrase1, phrase2;
    int leftMargin = 0;
    int blankLines = 0;
    QString supplier, supplierPhone;
};

// The settings row as the parameters screen and start-up read it.
struct StoredParameters
{
    Parameters settings;
    int servicePercent = 0;
    Money cover;        // PercCover, an amount in reais
    int mesaStatus = 0; // the map's picture set: 0 the first, 1 the second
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

    // The parameters screen's fields of the first row: the five texts, margin,
    // blank lines, service charge, cover and picture set; the supplier's two
    // are left as they are. A table without a row gets one.
    void write(const StoredParameters& values);
    // The supplier's name and phone, Fabricante and FoneFabricante.
    void writeSupplier(const QString& name, const QString& phone);

private:
    // The first row, ready to be changed and updated.
    Recordset editFirst();

    Database& m_db;
};

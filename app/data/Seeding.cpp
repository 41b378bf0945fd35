/*
 * Gives empty tables the fixed rows they start with: numbered slots, one settings row and the user
 * slots. Each table is checked for rows first and then filled through a Recordset, with addNew(),
 * set() and update() for each row. seedSlots() judges its four tables one by one, so some may be
 * filled while others are left. No transaction is opened here, so a caller that needs a table
 * filled whole or not at all must hold one.
 */
#include "Seeding.h"

#include "Code.h"
#include "Database.h"
#include "Fields.h"
#include "ProductsStore.h"
#include "Query.h"
#include "Recordset.h"

namespace Seeding {

namespace {

// One row at most: a start must not read a thousand products to learn
// that the table is not empty.
bool hasRows(Database& db, const QString& table)
{
    return !db.query(Sql(QStringLiteral("SELECT 1 FROM %1 LIMIT 1;").arg(table))).isEmpty();
}

} // namespace

void seedSlots(Database& db)
{
    if (!hasRows(db, QStringLiteral("T_Abertas"))) {
        Recordset rs = db.openRecordset(Sql("SELECT * FROM T_Abertas;"));
        // The numbers are stored as text padded to three digits, "001" to "080".
        for (int n = 1; n <= 80; ++n) {
            rs.addNew();
            rs.set(Fld::IdMesa, zeroPadded(n, 3));
            rs.update();
        }
    }
    if (!hasRows(db, QStringLiteral("T_Garcons"))) {
        Recordset rs = db.openRecordset(Sql("SELECT * FROM T_Garcons;"));
        // Twenty-five rows: IdGarcom runs from 0 to 24 and IdOrdem from 1 to 25. Only number 0
        // gets a name.
        for (int n = 0; n <= 24; ++n) {
            rs.addNew();
            rs.set(Fld::IdOrdem, qint64(n + 1));
            rs.set(Fld::IdGarcom, qint64(n));
            if (n == 0)
                rs.set(Fld::Nome, QStringLiteral("CASA"));
            rs.update();
        }
    }
    if (!hasRows(db, QStringLiteral("T_Grupos"))) {
        Recordset rs = db.openRecordset(Sql("SELECT * FROM T_Grupos;"));
        for (int n = 0; n <= 9; ++n) {
            rs.addNew();
            rs.set(Fld::IdGrupo, qint64(n + 1));
            rs.set(Fld::Digito, qint64(n));
            rs.update();
        }
    }
    if (!hasRows(db, QStringLiteral("T_Produtos"))) {
        Recordset rs = db.openRecordset(Sql("SELECT * FROM T_Produtos;"));
        // Codes start at zero while the order starts at one, and Digito is the first figure of the
        // code: n = 250 gives code "249" and digit 2, n = 1000 gives "999" and digit 9.
        for (int n = 1; n <= 1000; ++n) {
            rs.addNew();
            rs.set(Fld::IdOrdem, qint64(n));
            rs.set(Fld::IdProduto, zeroPadded(n - 1, 3));
            rs.set(Fld::Digito, qint64((n - 1) / 100));
            rs.set(Fld::Descricao, ProductsStore::FreeSlot);
            rs.update();
        }
    }
}

bool seedParameters(Database& db)
{
    // The same recordset answers whether there is a row and receives the new one.
    Recordset rs = db.openRecordset(Sql("SELECT * FROM T_Parametros;"));
    if (rs.recordCount() != 0)
        return false;
    rs.addNew();
    rs.set(Fld::IdParametro, qint64(1));
    rs.set(Fld::PercGarcom, 10.0);
    rs.update();
    return true;
}

bool seedUsers(Database& db)
{
    Recordset rs = db.openRecordset(Sql("SELECT * FROM T_Seguranca ORDER BY IdUsuario;"));
    if (rs.recordCount() != 0)
        return false;
    // Identifiers "00" to "10", as text of two characters.
    for (int n = 0; n <= 10; ++n) {
        rs.addNew();
        rs.set(Fld::IdUsuario, zeroPadded(n, 2));
        // One character for each of the fifteen places that Autorizacao holds.
        rs.set(Fld::Autorizacao,
               n == 0 ? QStringLiteral("111111111111111") : QStringLiteral("000000000000000"));
        rs.update();
    }
    return true;
}

} // namespace Seeding

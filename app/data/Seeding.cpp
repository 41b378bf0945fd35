#include "Seeding.h"

#include "Code.h"
#include "Database.h"
#include "Fields.h"
#include "ProductsStore.h"
#include "Recordset.h"

namespace Seeding {

void seedSlots(Database& db)
{
    {
        Recordset rs = db.openRecordset(Sql("SELECT * FROM T_Abertas;"));
        if (rs.recordCount() == 0)
            for (int n = 1; n <= 80; ++n) {
                rs.addNew();
                rs.set(Fld::IdMesa, zeroPadded(n, 3));
                rs.update();
            }
    }
    {
        Recordset rs = db.openRecordset(Sql("SELECT * FROM T_Garcons;"));
        if (rs.recordCount() == 0)
            for (int n = 0; n <= 24; ++n) {
                rs.addNew();
                rs.set(Fld::IdOrdem, qint64(n + 1));
                rs.set(Fld::IdGarcom, qint64(n));
                if (n == 0)
                    rs.set(Fld::Nome, QStringLiteral("CASA"));
                rs.update();
            }
    }
    {
        Recordset rs = db.openRecordset(Sql("SELECT * FROM T_Grupos;"));
        if (rs.recordCount() == 0)
            for (int n = 0; n <= 9; ++n) {
                rs.addNew();
                rs.set(Fld::IdGrupo, qint64(n + 1));
                rs.set(Fld::Digito, qint64(n));
                rs.update();
            }
    }
    {
        Recordset rs = db.openRecordset(Sql("SELECT * FROM T_Produtos;"));
        if (rs.recordCount() == 0)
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
    for (int n = 0; n <= 10; ++n) {
        rs.addNew();
        rs.set(Fld::IdUsuario, zeroPadded(n, 2));
        rs.set(Fld::Autorizacao,
               n == 0 ? QStringLiteral("111111111111111") : QStringLiteral("000000000000000"));
        rs.update();
    }
    return true;
}

} // namespace Seeding

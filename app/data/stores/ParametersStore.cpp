#include "ParametersStore.h"

#include "Database.h"
#include "Fields.h"
#include "Recordset.h"

std::optional<StoredParameters> ParametersStore::read()
{
    Recordset rs = m_db.openRecordset(Sql("SELECT * FROM T_Parametros;"));
    if (rs.eof())
        return std::nullopt;
    StoredParameters stored;
    Parameters& p = stored.settings;
    p.businessName = rs.text(Fld::NomeFantasia);
    p.address1 = rs.text(Fld::Endereco1);
    p.address2 = rs.text(Fld::Endereco2);
    p.phrase1 = rs.text(Fld::Frase1);
    p.phrase2 = rs.text(Fld::Frase2);
    p.leftMargin = int(rs.integer(Fld::MargemEsquerda));
    p.blankLines = int(rs.integer(Fld::LinhasBranco));
    p.supplier = rs.text(Fld::Fabricante);
    p.supplierPhone = rs.text(Fld::FoneFabricante);
    stored.servicePercent = int(rs.integer(Fld::PercGarcom));
    return stored;
}

Money ParametersStore::coverAmount()
{
    Recordset rs = m_db.openRecordset(Sql("SELECT * FROM T_Parametros;"));
    return rs.eof() ? Money() : rs.money(Fld::PercCover);
}

int ParametersStore::pictureSet()
{
    Recordset rs = m_db.openRecordset(Sql("SELECT MesaStatus FROM T_Parametros;"));
    return rs.eof() || rs.integer(Fld::MesaStatus) == 0 ? 1 : 2;
}

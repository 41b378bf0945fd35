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
    stored.cover = rs.money(Fld::PercCover);
    stored.mesaStatus = int(rs.integer(Fld::MesaStatus));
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

Recordset ParametersStore::editFirst()
{
    Recordset rs = m_db.openRecordset(Sql("SELECT * FROM T_Parametros;"));
    if (rs.eof()) {
        rs.addNew();
        rs.set(Fld::IdParametro, qint64(1));
    } else {
        rs.edit();
    }
    return rs;
}

void ParametersStore::write(const StoredParameters& values)
{
    const Parameters& p = values.settings;
    Recordset rs = editFirst();
    rs.set(Fld::NomeFantasia, p.businessName);
    rs.set(Fld::Endereco1, p.address1);
    rs.set(Fld::Endereco2, p.address2);
    rs.set(Fld::Frase1, p.phrase1);
    rs.set(Fld::Frase2, p.phrase2);
    rs.set(Fld::MesaStatus, qint64(values.mesaStatus));
    rs.set(Fld::MargemEsquerda, double(p.leftMargin));
    rs.set(Fld::LinhasBranco, double(p.blankLines));
    rs.set(Fld::PercGarcom, double(values.servicePercent));
    rs.set(Fld::PercCover, values.cover);
    rs.update();
}

void ParametersStore::writeSupplier(const QString& name, const QString& phone)
{
    Recordset rs = editFirst();
    rs.set(Fld::Fabricante, name);
    rs.set(Fld::FoneFabricante, phone);
    rs.update();
}

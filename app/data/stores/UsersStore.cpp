#include "UsersStore.h"

#include "Database.h"
#include "Fields.h"
#include "Recordset.h"

std::vector<UserSlot> UsersStore::read()
{
    std::vector<UserSlot> users;
    Recordset rs = m_db.openRecordset(Sql("SELECT * FROM T_Seguranca ORDER BY IdUsuario;"));
    for (; !rs.eof() && int(users.size()) < Slots; rs.moveNext())
        users.push_back({rs.text(Fld::Usuario), rs.text(Fld::Senha), rs.text(Fld::Autorizacao)});
    return users;
}

int UsersStore::passwordCount()
{
    return int(m_db.scalar(Sql("SELECT COUNT(Senha) AS MaxUsuarios FROM T_Seguranca WHERE Senha <> '';")).toLongLong());
}

bool UsersStore::storePassword(const QString& userId, const QString& stored)
{
    return m_db.execute(Sql(QStringLiteral("UPDATE T_Seguranca SET Senha = ? WHERE IdUsuario = ?;"),
                            {stored, userId})) > 0;
}

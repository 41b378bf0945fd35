#include "UsersStore.h"

#include "Database.h"
#include "Fields.h"
#include "Query.h"
#include "Recordset.h"
#include "Transaction.h"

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
    return int(m_db.scalar(Sql("SELECT COUNT(Senha) AS MaxUsuarios FROM T_Seguranca WHERE Senha <> '';"))
                   .toLongLong());
}

bool UsersStore::storePassword(const QString& userId, const QString& stored)
{
    return m_db.execute(Sql(QStringLiteral("UPDATE T_Seguranca SET Senha = ? WHERE IdUsuario = ?;"),
                            {stored, userId})) > 0;
}

bool UsersStore::storeUser(const QString& userId, const UserSlot& user)
{
    return m_db.execute(Sql(QStringLiteral("UPDATE T_Seguranca SET Usuario = ?, Senha = ?, Autorizacao = ? "
                                           "WHERE IdUsuario = ?;"),
                            {user.name, user.password, user.rights, userId})) > 0;
}

bool UsersStore::storeRights(const QString& userId, const QString& rights)
{
    return m_db.execute(Sql(QStringLiteral("UPDATE T_Seguranca SET Autorizacao = ? WHERE IdUsuario = ?;"),
                            {rights, userId})) > 0;
}

FailedLogins UsersStore::failedLogins()
{
    const Query rows(m_db, Sql("SELECT Falhas, DataFalha, HoraFalha FROM T_FalhasLogin;"));
    if (rows.isEmpty())
        return {};
    const QueryRow& row = rows[0];
    return {int(row.integer(Fld::Falhas)), row.date(Fld::DataFalha), row.time(Fld::HoraFalha)};
}

void UsersStore::storeFailedLogins(const FailedLogins& failed)
{
    Transaction transaction(m_db);
    m_db.execute(Sql("DELETE FROM T_FalhasLogin;"));
    if (failed.count > 0)
        m_db.execute(
            Sql(QStringLiteral("INSERT INTO T_FalhasLogin (Falhas, DataFalha, HoraFalha) VALUES (?, ?, ?);"),
                {qint64(failed.count), failed.date, failed.time}));
    transaction.commit();
}

#include "Users.h"

#include "AppState.h"
#include "KeyFilters.h"
#include "Recordset.h"
#include "Startup.h"

namespace Users {

QString idText(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

void reload()
{
    AppState& s = app();
    const QVariant count =
        s.Database.scalar(Sql("SELECT COUNT(Senha) AS MaxUsuarios FROM T_Seguranca WHERE Senha <> '';"));
    s.PasswordUserCount = int(count.toLongLong());
    if (s.PasswordUserCount <= 0) {
        s.PasswordUserCount = 0;
        return;
    }
    Recordset users = s.Database.openRecordset(Sql("SELECT * FROM T_Seguranca ORDER BY IdUsuario;"));
    s.UserNames.fill(QString());
    s.UserPasswords.fill(QString());
    s.UserRights.fill(QString());
    // Only the first eleven rows are users; counting those keeps the login
    // in step with start-up when the table holds more.
    s.PasswordUserCount = Startup::ReadUsers(users);
}

void storePassword(int n, const QString& stored)
{
    Recordset rs = app().Database.openRecordset(
        Sql(QStringLiteral("SELECT * FROM T_Seguranca WHERE IdUsuario= ?;"), {idText(n)}));
    if (rs.eof())
        return;
    rs.edit();
    rs.set(QStringLiteral("Senha"), stored);
    rs.update();
    rs.close();
    app().UserPasswords[size_t(n)] = stored;
}

} // namespace Users

int KeyUserName(int code)
{
    const int c = KeyUpper(code);
    return c >= '0' && c <= '9' ? int('*') : c;
}

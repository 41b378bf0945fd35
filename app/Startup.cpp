#include "Startup.h"

#include "AppState.h"
#include "Navigator.h"
#include "Platform.h"
#include "Recordset.h"
#include "Seeding.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTime>

namespace Startup {

namespace {

void loadParameters(AppState& s)
{
    Recordset rs = s.Database.openRecordset(Sql("SELECT * FROM T_Parametros;"));
    if (rs.recordCount() == 0) {
        Seeding::seedParameters(s.Database);
        s.ServicePercent = 10;
    } else {
        rs.moveFirst();
        s.AppSettings[0] = rs.text(QStringLiteral("NomeFantasia"));
        s.AppSettings[1] = rs.text(QStringLiteral("Endereco1"));
        s.AppSettings[2] = rs.text(QStringLiteral("Endereco2"));
        s.AppSettings[3] = rs.text(QStringLiteral("Frase1"));
        s.AppSettings[4] = rs.text(QStringLiteral("Frase2"));
        s.AppSettings[5] = rs.text(QStringLiteral("MargemEsquerda"));
        s.AppSettings[6] = rs.text(QStringLiteral("LinhasBranco"));
        s.AppSettings[7] = rs.text(QStringLiteral("Fabricante"));
        s.AppSettings[8] = rs.text(QStringLiteral("FoneFabricante"));
        s.ServicePercent = int(rs.integer(QStringLiteral("PercGarcom")));
    }
    s.CoverPercent = 0;
}

} // namespace

int ReadUsers(Recordset& users)
{
    AppState& s = app();
    s.UserNames.fill(QString());
    s.UserPasswords.fill(QString());
    s.UserRights.fill(QString());
    int withPassword = 0;
    int n = 0;
    for (users.moveFirst(); !users.eof() && n < AppState::UserSlots; users.moveNext(), ++n) {
        s.UserNames[size_t(n)] = users.text(QStringLiteral("Usuario"));
        s.UserPasswords[size_t(n)] = users.text(QStringLiteral("Senha"));
        s.UserRights[size_t(n)] = users.text(QStringLiteral("Autorizacao"));
        if (!s.UserPasswords[size_t(n)].isEmpty())
            ++withPassword;
    }
    return withPassword;
}

Result StartDatabase()
{
    AppState& s = app();
    s.Random.seed(quint32(Platform::clock().now().msecsSinceStartOfDay() / 1000));
    try {
        s.DatabasePath = s.config.databasePath();
        s.Database.open(s.DatabasePath, s.config.databasePassword);
        // A failed start leaves the file as it was.
        Transaction transaction(s.Database);
        Seeding::seedSlots(s.Database);
        loadParameters(s);
        if (s.AppSettings[0].isEmpty())
            s.AppSettings[0] = QStringLiteral("TAVOLARIA");
        s.PasswordUserCount = 0;
        s.CurrentUser = AppState::NobodyLoggedIn;
        {
            Recordset users = s.Database.openRecordset(Sql("SELECT * FROM T_Seguranca ORDER BY IdUsuario;"));
            if (users.recordCount() == 0)
                Seeding::seedUsers(s.Database);
            else
                s.PasswordUserCount = ReadUsers(users);
        }
        transaction.commit();
    } catch (const std::exception&) {
        s.Database.close();
        RestoreFromArchive();
        return Result::Ended;
    }
    Navigator::open(s.PasswordUserCount > 0 ? Screen::Login : Screen::Splash);
    return Result::Running;
}

void RestoreFromArchive()
{
    const Config& c = app().config;
    Platform::dialogs().information(QStringLiteral("O Banco de Dados não foi encontrado.\n"
                                                   "Coloque o disquete com a cópia, clique OK e tente novamente."),
                                    QStringLiteral("Impossível Abrir Banco de Dados"));
    // The archive is extracted where the database file lives.
    const QString folder = c.dataFolder.isEmpty() ? c.programFolder : c.dataFolder;
    Platform::shell().start(c.archiverCommand, {QStringLiteral("e"), c.restoreArchive, QStringLiteral("-va"), folder});
    EndProgram();
}

void CloseMap()
{
    AppState& s = app();
    QFile::remove(QDir(s.config.programFolder).filePath(QStringLiteral("file.tmp")));
    if (s.PasswordUserCount > 0) {
        try {
            s.Database.reopen();
        } catch (const std::exception&) {
            // The login works on; the next screen meets the failure.
        }
        Navigator::open(Screen::Login);
    } else {
        EndProgram();
    }
}

void EndFromLogin()
{
    AppState& s = app();
    s.Database.close();
    try {
        Database::repair(s.DatabasePath, s.config.databasePassword);
    } catch (const std::exception&) {
        // Ending anyway: the file is as good as it was.
    }
    EndProgram();
}

void EndProgram()
{
    app().ProgramEnded = true;
    QCoreApplication::quit();
}

} // namespace Startup

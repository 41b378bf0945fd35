#include "Startup.h"

#include "AppState.h"
#include "Navigator.h"
#include "ParametersStore.h"
#include "Platform.h"
#include "Seeding.h"
#include "Transaction.h"
#include "UsersStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTime>

namespace Startup {

namespace {

void loadParameters(AppState& s)
{
    if (const auto stored = ParametersStore(s.Database).read()) {
        s.Settings = stored->settings;
        s.ServicePercent = stored->servicePercent;
    } else {
        Seeding::seedParameters(s.Database);
        s.Settings = Parameters();
        s.ServicePercent = 10;
    }
    s.CoverPercent = 0;
}

} // namespace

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
        if (s.Settings.businessName.isEmpty())
            s.Settings.businessName = QStringLiteral("TAVOLARIA");
        s.CurrentUser = AppState::NobodyLoggedIn;
        const std::vector<UserSlot> users = UsersStore(s.Database).read();
        s.PasswordUserCount = s.takeUsers(users);
        if (users.empty())
            Seeding::seedUsers(s.Database);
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

#include "Startup.h"

#include "Licence.h"

#include "AppState.h"
#include "AsideWork.h"
#include "Backup.h"
#include "CipherFile.h"
#include "FileUpgrade.h"
#include "Fonts.h"
#include "Navigator.h"
#include "ParametersStore.h"
#include "Platform.h"
#include "RecoverySheet.h"
#include "Schema.h"
#include "Seeding.h"
#include "ServerConnection.h"
#include "TerminalRoleStore.h"
#include "Transaction.h"
#include "UsersStore.h"
#include "printer/Printers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QLockFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTime>

#include <memory>
#include <unistd.h>

namespace Startup {

namespace {

const QString OpenTitle = QStringLiteral("Impossível Abrir Banco de Dados");
const QString ProgramTitle = QStringLiteral("Tavolaria");
// Less room than this on the data folder's disk counts as full: the journal
// of the first write would not fit.
constexpr qint64 MinimumFreeBytes = 4 * 1024 * 1024;

std::unique_ptr<QLockFile>& heldLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

void loadParameters(AppState& s)
{
    if (const auto stored = ParametersStore(s.Database).read()) {
        s.Settings = stored->settings;
        s.ServicePercent = stored->servicePercent;
        s.CoverAmount = stored->cover;
    } else {
        Seeding::seedParameters(s.Database);
        s.Settings = Parameters();
        s.ServicePercent = 10;
        s.CoverAmount = Money();
    }
}

bool writable(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}
bool readable(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), R_OK) == 0;
}

// The folder or the file that cannot be written, empty when both can.
QString notWritable(const QString& file)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (!writable(folder))
        return folder;
    if (!writable(file))
        return file;
    return {};
}

bool diskFull(const QString& folder)
{
    const QStorageInfo disk(folder);
    return disk.isValid() && disk.isReady() && disk.bytesAvailable() < MinimumFreeBytes;
}

// Copies set aside by earlier restores, beside the file.
QStringList setAsideCopies(const QString& file)
{
    const QFileInfo info(file);
    return QDir(info.absolutePath())
        .entryList({info.completeBaseName() + QStringLiteral("-*.") + info.suffix()}, QDir::Files,
                   QDir::Name);
}

QString configLine()
{
    return QStringLiteral("Configuração: ") + app().config.file;
}

void failWith(const QString& text)
{
    Platform::dialogs().error(text, OpenTitle);
    EndProgram();
}

QString notWritableText(const QString& what)
{
    return QStringLiteral(
               "O Banco de Dados não pode ser gravado:\n%1\n\n%2\n\n"
               "Verifique se a pasta e o arquivo permitem gravação (permissões, disco somente leitura) "
               "e abra o programa de novo.")
        .arg(what, configLine());
}

QString diskFullText(const QString& folder, const QString& configFile)
{
    return QStringLiteral(
               "O disco do Banco de Dados está cheio:\n%1\n\nConfiguração: %2\n\nLibere espaço no disco e "
               "abra o programa de novo.")
        .arg(folder, configFile);
}

QString diskFullText(const QString& folder)
{
    return diskFullText(folder, app().config.file);
}

Q_LOGGING_CATEGORY(startLog, "tavolaria.start")

// The engine's own words, in English, are for whoever reads the log; the
// user is told in the message above them what to do.
void logDetail(const DbError& error)
{
    qCWarning(startLog).noquote() << app().DatabasePath << error.numbered();
}

// A file is there but start-up failed on it: say why, and restore only when
// the user asks for it, the file set aside first.
Result failedOn(const DbError& error)
{
    const QString file = app().DatabasePath;
    const QString folder = QFileInfo(file).absolutePath();
    QString text;
    switch (Database::failureOf(error)) {
    case Database::Failure::NotWritable:
        logDetail(error);
        failWith(notWritableText(file));
        return Result::Failed;
    case Database::Failure::DiskFull:
        failWith(diskFullText(folder));
        return Result::Failed;
    case Database::Failure::Unreachable:
        failWith(QStringLiteral("O servidor do Banco de Dados não pode ser alcançado.\n\n%1\n\n%2")
                     .arg(configLine(), error.numbered()));
        return Result::Failed;
    case Database::Failure::InUse:
        failWith(QStringLiteral("O Banco de Dados está em uso por outro programa:\n%1\n\n%2\n\nFeche o outro "
                                "programa e abra este de novo.")
                     .arg(file, configLine()));
        return Result::Failed;
    case Database::Failure::DoesNotOpen:
        text = QStringLiteral("O Banco de Dados não pôde ser aberto:\n%1\n\n"
                              "A senha (DatabasePassword) do arquivo de configuração\n%2\n"
                              "não abre este arquivo, ou o arquivo está danificado.")
                   .arg(file, app().config.file);
        break;
    case Database::Failure::Other:
        text =
            QStringLiteral(
                "Ocorreu um erro ao abrir o Banco de Dados:\n%1\n\n%2\n\n(erro %3; detalhes no registro do "
                "sistema)")
                .arg(file, configLine())
                .arg(error.number());
        break;
    }
    logDetail(error);
    Platform::dialogs().error(text, OpenTitle);
    if (!Platform::dialogs().question(
            QStringLiteral("Deseja restaurar a cópia de segurança do disquete?\n\n"
                           "O arquivo atual não será apagado: antes ele é renomeado com "
                           "a data e a hora no nome."),
            OpenTitle, Dialogs::Answer::No)) {
        EndProgram();
        return Result::Failed;
    }
    const QString aside = SetDatabaseAside(file);
    if (aside.isEmpty()) {
        failWith(QStringLiteral("Não foi possível renomear o arquivo atual, e nada foi restaurado:\n%1")
                     .arg(file));
        return Result::Failed;
    }
    RestoreFromArchive(aside);
    return Result::Failed;
}

} // namespace

Options parseArguments(const QStringList& arguments)
{
    Options o;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.help = true;
        } else if (a == QLatin1String("--version")) {
            o.version = true;
        } else if (a == QLatin1String("--config")) {
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty()) {
                o.error = QStringLiteral("falta o arquivo depois de --config");
                return o;
            }
            o.configFile = arguments.at(++i);
        } else if (a.startsWith(QLatin1String("--config="))) {
            o.configFile = a.mid(9);
            if (o.configFile.isEmpty()) {
                o.error = QStringLiteral("falta o arquivo depois de --config");
                return o;
            }
        } else {
            o.error = a.startsWith(QLatin1Char('-')) ? QStringLiteral("opção desconhecida: ") + a
                                                     : QStringLiteral("argumento inesperado: ") + a;
            return o;
        }
    }
    return o;
}

QString usage()
{
    return QStringLiteral("Uso: tavolaria [--config ARQUIVO]\n"
                          "\n"
                          "Controle das mesas e do caixa de um restaurante ou bar.\n"
                          "\n"
                          "Opções:\n"
                          "  --config ARQUIVO  lê a configuração deste arquivo\n"
                          "  -h, --help        mostra esta ajuda e sai\n"
                          "  --version         mostra a versão e sai\n"
                          "\n"
                          "Sem --config, a configuração é procurada, nesta ordem, em:\n"
                          "  tavolaria.conf na pasta do programa\n"
                          "  $XDG_CONFIG_HOME/tavolaria/tavolaria.conf (normalmente ~/.config/tavolaria/)\n"
                          "\n"
                          "Na primeira vez, crie a configuração e o banco de dados com tavolaria-setup.\n");
}

QString versionText()
{
    QString qt = QStringLiteral("Qt ") + QLatin1String(QT_VERSION_STR);
    if (QLatin1String(qVersion()) != QLatin1String(QT_VERSION_STR))
        qt += QStringLiteral(" (em uso: %1)").arg(QLatin1String(qVersion()));
    return QStringLiteral("tavolaria %1.%2\n%3\n%4\n%5\n")
        .arg(AppState::MajorVersion)
        .arg(AppState::MinorVersion)
        .arg(qt, Database::engineVersion(), QString::fromUtf8(LicenceNotice));
}

bool hasDisplay()
{
    const QString platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
    const bool x11 = !qEnvironmentVariable("DISPLAY").isEmpty();
    const bool wayland = !qEnvironmentVariable("WAYLAND_DISPLAY").isEmpty();
    if (platforms.isEmpty())
        return x11 || wayland;
    // A list such as "wayland;xcb" is tried in order; any one that can work will.
    for (const QString& entry : platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        if (name == QLatin1String("xcb")) {
            if (x11)
                return true;
        } else if (name.startsWith(QLatin1String("wayland"))) {
            if (wayland)
                return true;
        } else {
            return true; // offscreen, vnc, eglfs...: no display server needed
        }
    }
    return false;
}

QString noDisplayMessage()
{
    return QStringLiteral(
        "tavolaria: não há tela gráfica (DISPLAY e WAYLAND_DISPLAY vazias ou inacessíveis); "
        "abra-o numa sessão gráfica.");
}

void prepareApplication()
{
    // Every way out goes through Startup::EndProgram; after a login only the
    // splash, a tool window, is up, and Qt would take that for the last window.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QCoreApplication::setApplicationName(QStringLiteral("Tavolaria"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Platform::setDefaultTitle([]() { return app().title(); });
    Platform::keepKeyboardFocus();
    Fonts::loadAside();
}

namespace {

// The data folder's lock, taken while the toolkit starts: its file is
// written through to the disk, which on a busy disk takes a while.
struct AheadLock
{
    QString folder;
    bool locked = false;
    QString why;
    AsideWork work;
};

AheadLock& aheadLock()
{
    static AheadLock a;
    return a;
}

void lockAhead(const Config& config)
{
    AheadLock& a = aheadLock();
    // The first stands until Begin takes it.
    a.work.start([&a, config]() {
        a.folder = config.dataFolder;
        a.locked = LockDataFolder(config, &a.why);
    });
}

// LockDataFolder, or what it said when it ran ahead for the same folder.
bool lockFolder(const Config& config, QString* why)
{
    AheadLock& a = aheadLock();
    if (a.work.wait()) {
        if (a.folder == config.dataFolder) {
            *why = a.why;
            return a.locked;
        }
        if (a.locked)
            UnlockDataFolder();
    }
    return LockDataFolder(config, why);
}

} // namespace

void startAhead(const QString& configFile)
{
    Fonts::readConfigurationAhead();
    // No application object yet to say where the program is.
    const QString program = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    const QString file = Config::find(configFile, program);
    if (file.isEmpty())
        return;
    try {
        const Config c = Config::loadFile(file, program);
        if (c.usesServer()) {
            Database::connectAhead(c.databaseUrl, {TerminalRoleStore::ownsTablesCheck()});
        } else {
            CipherFile::loadAhead();
            lockAhead(c);
        }
    } catch (const ConfigError&) {
        // Begin reads it again and says why.
    }
}

Result Begin(const QString& configFile)
{
    AppState& s = app();
    const QString program = QCoreApplication::applicationDirPath();
    const QString file = Config::find(configFile, program);
    if (file.isEmpty()) {
        QStringList places;
        for (const QString& place : Config::searchedPlaces(configFile, program))
            places << QStringLiteral("  ") + place;
        Platform::dialogs().error(
            QStringLiteral("O arquivo de configuração não foi encontrado. Procurado em:\n%1\n\n"
                           "Execute tavolaria-setup para criá-lo.")
                .arg(places.join(QLatin1Char('\n'))),
            ProgramTitle);
        EndProgram();
        return Result::Failed;
    }
    try {
        s.config = Config::loadFile(file, program);
    } catch (const ConfigError& e) {
        Platform::dialogs().error(e.message(), ProgramTitle);
        EndProgram();
        return Result::Failed;
    }
    QString why;
    // On a server the terminals share the data by design: only the file
    // needs one program at a time.
    if (!s.config.usesServer() && !lockFolder(s.config, &why)) {
        Platform::dialogs().information(why, ProgramTitle);
        EndProgram();
        return Result::Failed;
    }
    // A PDF folder stands in for a printer on a machine without one.
    Printers::setPdfFolder(s.config.pdfFolder);
    Printers::setQueues(s.config.receiptPrinter, s.config.reportPrinter);
    return StartDatabase();
}

namespace {

void prepareOpenDatabase(AppState& s);

// The server: nothing to restore from a floppy; a failure is told and ends.
Result startOnServer(AppState& s)
{
    try {
        ServerConnection::setBusyIndicator([](bool busy) {
            if (busy)
                QGuiApplication::setOverrideCursor(Qt::BusyCursor);
            else
                QGuiApplication::restoreOverrideCursor();
        });
        s.Database.connect(s.config.databaseUrl);
        const QStringList missing = Schema::missingTables(s.Database);
        if (!missing.isEmpty())
            throw DbError(
                DbError::NotOurDatabase,
                missing.size() == int(Schema::tables().size())
                    ? QStringLiteral("O banco de dados do servidor não tem as tabelas do sistema; prepare-o "
                                     "com tavolaria-setup --server")
                    : QStringLiteral("O banco de dados do servidor não é do sistema (falta a tabela ") +
                          missing.first() + QLatin1Char(')'));
        // A terminal could drop the tables it owns; the setup makes a role that cannot.
        if (TerminalRoleStore(s.Database).ownsTables())
            qCWarning(startLog).noquote()
                << "this terminal logs in to the server as the owner of the tables; use the role"
                << "tavolaria-setup --server made for the terminals:" << s.config.databaseUrlShown();

        try {
            // A server prepared by an earlier build, opened by its owner.
            Schema::addMissing(s.Database);
        } catch (const DbError&) {
            // A role that may not make tables works with those the setup made.
        }
        prepareOpenDatabase(s);
    } catch (const DbError& e) {
        s.Database.close();
        const bool gone = Database::failureOf(e) == Database::Failure::Unreachable;
        failWith(QStringLiteral("%1:\n%2\n\n%3\n\n%4\n\n%5")
                     .arg(gone ? QStringLiteral("O servidor do Banco de Dados não pode ser alcançado")
                               : QStringLiteral("O Banco de Dados do servidor não pôde ser aberto"),
                          s.config.databaseUrlShown(), configLine(),
                          gone ? QStringLiteral("Verifique a rede e o servidor e abra o programa de novo.")
                               : QStringLiteral("Verifique DatabaseUrl e o banco de dados do servidor."),
                          e.numbered()));
        return Result::Failed;
    }
    Navigator::open(s.PasswordUserCount > 0 ? Screen::Login : Screen::Splash);
    return Result::Running;
}

// The archiver of earlier versions, only where it is set up: installed, and
// its archive there to extract.
bool archiverReady(const Config& c)
{
    const QString program = c.archiverCommand.contains(QLatin1Char('/'))
                                ? c.archiverCommand
                                : QStandardPaths::findExecutable(c.archiverCommand);
    return !program.isEmpty() && QFileInfo(program).isExecutable() && QFileInfo::exists(c.restoreArchive);
}

// No database file: a backup from a drive (the backup screen's restore,
// which goes on with the start), a new empty database, or the archiver
// where there is one. Nothing is made unless the user picks it.
Result offerWhatExists(AppState& s)
{
    const QStringList copies = setAsideCopies(s.DatabasePath);
    QString text =
        QStringLiteral("O Banco de Dados não foi encontrado:\n%1\n\n%2\n").arg(s.DatabasePath, configLine());
    if (!copies.isEmpty())
        text += QStringLiteral("\nArquivos guardados ao lado em restaurações anteriores:\n  ") +
                copies.join(QStringLiteral("\n  ")) + QLatin1Char('\n');
    Platform::dialogs().information(text, OpenTitle);
    if (Platform::dialogs().question(
            QStringLiteral("Deseja restaurar uma cópia de segurança de um pendrive ou de "
                           "outro drive?"),
            OpenTitle, Dialogs::Answer::Yes)) {
        if (Navigator::open(Screen::BackUp))
            return Result::Running;
    }
    if (Platform::dialogs().question(
            QStringLiteral("Deseja começar com um Banco de Dados novo, vazio?\n\n%1").arg(s.DatabasePath),
            OpenTitle, Dialogs::Answer::No)) {
        try {
            s.Database.create(s.DatabasePath, s.config.databasePassword);
            Schema::create(s.Database);
            s.Database.close();
        } catch (const DbError& e) {
            s.Database.close();
            for (const QString& f :
                 {s.DatabasePath, Backup::walOf(s.DatabasePath), Backup::shmOf(s.DatabasePath)})
                QFile::remove(f);
            return failedOn(e);
        }
        return StartDatabase();
    }
    if (archiverReady(s.config)) {
        RestoreFromArchive();
        return Result::Failed;
    }
    EndProgram();
    return Result::Failed;
}

} // namespace

Result StartDatabase()
{
    AppState& s = app();
    s.Random.seed(quint32(Platform::clock().now().msecsSinceStartOfDay() / 1000));
    s.DatabasePath = s.config.databasePath();
    if (s.config.usesServer())
        return startOnServer(s);
    const QString folder = QFileInfo(s.DatabasePath).absolutePath();
    // Said now, not at the first write.
    if (!QFileInfo::exists(s.DatabasePath)) {
        // Made here, the folder would hide a DataFolder that names the wrong place.
        if (!QFileInfo(s.config.dataFolder).isDir()) {
            failWith(
                QStringLiteral("A pasta de dados não existe:\n%1\n\n%2\n\nVerifique DataFolder no arquivo de "
                               "configuração (um disco que não foi montado?) e abra o programa de novo.")
                    .arg(s.config.dataFolder, configLine()));
            return Result::Failed;
        }
        return offerWhatExists(s);
    }
    if (!readable(s.DatabasePath)) {
        failWith(QStringLiteral(
                     "O Banco de Dados não pode ser lido:\n%1\n\n%2\n\nVerifique as permissões do arquivo e "
                     "abra o programa de novo.")
                     .arg(s.DatabasePath, configLine()));
        return Result::Failed;
    }
    if (const QString blocked = notWritable(s.DatabasePath); !blocked.isEmpty()) {
        failWith(notWritableText(blocked));
        return Result::Failed;
    }
    if (diskFull(folder)) {
        failWith(diskFullText(folder));
        return Result::Failed;
    }
    try {
        const QString kept = FileUpgrade::open(s.Database, s.config,
                                               QDateTime(Platform::clock().today(), Platform::clock().now()));
        if (!kept.isEmpty())
            qCInfo(startLog).noquote() << "O banco de dados foi atualizado; o original está em" << kept;
        // A file of an earlier build: rebuilt before anything else is written.
        Schema::removeDeclaredCollation(s.Database);
        Schema::addMissing(s.Database);
        prepareOpenDatabase(s);
    } catch (const DbError& e) {
        s.Database.close();
        return failedOn(e);
    } catch (const ConfigError& e) {
        s.Database.close();
        failWith(e.message());
        return Result::Failed;
    } catch (const std::exception& e) {
        s.Database.close();
        return failedOn(DbError(0, QString::fromLocal8Bit(e.what())));
    }
    // A first start: the owner's sheet before anything else.
    if (RecoverySheet::dueAtStart(s.config) && Navigator::open(Screen::FolhaRecuperacao))
        return Result::Running;
    OpenFirstScreen();
    return Result::Running;
}

void OpenFirstScreen()
{
    Navigator::open(app().PasswordUserCount > 0 ? Screen::Login : Screen::Splash);
}

namespace {

void prepareOpenDatabase(AppState& s)
{
    // A failed start leaves the data as it was.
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
}

} // namespace

void RestoreFromArchive(const QString& setAside)
{
    const Config& c = app().config;
    const QString file = c.databasePath();
    QString text;
    if (setAside.isEmpty()) {
        const QStringList copies = setAsideCopies(file);
        text = QStringLiteral("O Banco de Dados não foi encontrado:\n%1\n\n%2\n").arg(file, configLine());
        if (!copies.isEmpty())
            text += QStringLiteral("\nArquivos guardados ao lado em restaurações anteriores:\n  ") +
                    copies.join(QStringLiteral("\n  ")) + QLatin1Char('\n');
    } else {
        text = QStringLiteral("O arquivo atual foi guardado em:\n%1\n").arg(setAside);
    }
    text += QStringLiteral("\nColoque o disquete com a cópia, clique OK e tente novamente.");
    Platform::dialogs().information(text, OpenTitle);
    // The archive is extracted where the database file lives.
    QDir().mkpath(c.dataFolder);
    if (!Platform::shell().start(c.archiverCommand, {QStringLiteral("e"), c.restoreArchive,
                                                     QStringLiteral("-va"), c.dataFolder})) {
        QString failed =
            QStringLiteral("O programa de restauração não pôde ser iniciado:\n%1\n\n"
                           "Ele não está instalado ou não foi encontrado, e nada foi restaurado. "
                           "Instale-o, ou indique outro em ArchiverCommand no arquivo de "
                           "configuração:\n%2")
                .arg(c.archiverCommand, c.file);
        if (!setAside.isEmpty())
            failed += QStringLiteral("\n\nO arquivo anterior continua guardado em:\n") + setAside;
        Platform::dialogs().error(failed, OpenTitle);
    }
    EndProgram();
}

QString SetDatabaseAside(const QString& path)
{
    const QString target =
        Backup::datedName(path, QDateTime(Platform::clock().today(), Platform::clock().now()));
    if (!QFile::rename(path, target))
        return {};
    // The journal holds committed writes: it goes with its file.
    for (const char* tail : {"-wal", "-shm"}) {
        const QString from = path + QLatin1String(tail);
        if (QFileInfo::exists(from) && !QFile::rename(from, target + QLatin1String(tail))) {
            QFile::rename(target, path);
            if (tail == QLatin1String("-shm"))
                QFile::rename(target + QStringLiteral("-wal"), path + QStringLiteral("-wal"));
            return {};
        }
    }
    return target;
}

bool LockDataFolder(const Config& config, QString* error)
{
    const QString folder = config.dataFolder;
    if (!QFileInfo(folder).isDir())
        return true;
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(QString::fromLatin1(LockFileName)));
    // Held for the whole run: only a dead owner makes it stale, never its age.
    lock->setStaleLockTime(0);
    bool locked = lock->tryLock(0);
    qint64 pid = 0;
    QString host, program;
    // A lock nobody can read (empty, cut short by a crash, garbled) names no
    // living owner: stale, like a dead one's.
    if (!locked && lock->error() == QLockFile::LockFailedError &&
        (!lock->getLockInfo(&pid, &host, &program) || pid <= 0) && lock->removeStaleLockFile())
        locked = lock->tryLock(0);
    if (locked) {
        heldLock() = std::move(lock);
        return true;
    }
    // A full disk takes no lock file either: say what the user can fix.
    if (lock->error() != QLockFile::LockFailedError && diskFull(folder)) {
        *error = diskFullText(folder, config.file);
        return false;
    }
    switch (lock->error()) {
    case QLockFile::LockFailedError: {
        *error =
            QStringLiteral("O Tavolaria já está aberto nesta pasta de dados:\n%1\n\n(processo %2 em %3)\n\n"
                           "Use o programa que já está aberto. Vários terminais num só banco de dados "
                           "pedem um servidor de banco de dados, não dois programas no mesmo arquivo.")
                .arg(folder)
                .arg(pid)
                .arg(host);
        return false;
    }
    case QLockFile::PermissionError:
        *error = QStringLiteral("A pasta de dados não pode ser gravada:\n%1\n\nConfiguração: %2\n\n"
                                "Verifique se a pasta permite gravação e abra o programa de novo.")
                     .arg(folder, config.file);
        return false;
    default:
        *error = QStringLiteral("Não foi possível reservar a pasta de dados:\n%1\n\nConfiguração: %2")
                     .arg(folder, config.file);
        return false;
    }
}

void UnlockDataFolder()
{
    heldLock().reset();
}

void CloseMap()
{
    AppState& s = app();
    QFile::remove(s.config.receiptFile());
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
    try {
        app().Database.closeAndRepair();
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

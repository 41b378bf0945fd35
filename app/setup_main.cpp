// tavolaria-setup [--demo] [FOLDER] | --server URL | --terminal URL [FOLDER]:
// prepares the configuration and the database on first use, the tables of a
// server database that several terminals share and the role they log in
// as, or a terminal's configuration naming that server. Never overwrites a
// file, and never writes a new configuration next to a database it would orphan.
#include "AuditStore.h"
#include "Backup.h"
#include "Config.h"
#include "CopyData.h"
#include "Database.h"
#include "DemoRestaurant.h"
#include "Recovery.h"
#include "RecoverySheet.h"
#include "Schema.h"
#include "Seeding.h"
#include "ServerConnection.h"
#include "Startup.h"
#include "TerminalRoleStore.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTextStream>

#include <cstdio>

namespace {

QString usage()
{
    return QStringLiteral("Uso: tavolaria-setup [--demo] [PASTA]\n"
                          "     tavolaria-setup [--demo] --server URL [--role NOME]\n"
                          "     tavolaria-setup --terminal URL [PASTA]\n"
                          "     tavolaria-setup --copy-to URL [PASTA]\n"
                          "     tavolaria-setup --restore DRIVE-OU-ARQUIVO [PASTA]\n"
                          "     tavolaria-setup --recovery-sheet [PASTA]\n"
                          "     tavolaria-setup --verify-audit [PASTA]\n"
                          "\n"
                          "Prepara, na primeira vez, a configuração e o banco de dados do Tavolaria.\n"
                          "\n"
                          "Sem PASTA, a configuração vai para $XDG_CONFIG_HOME/tavolaria/tavolaria.conf\n"
                          "(normalmente ~/.config/tavolaria/) e os dados para $XDG_DATA_HOME/tavolaria\n"
                          "(normalmente ~/.local/share/tavolaria); havendo já um tavolaria.conf na pasta\n"
                          "do programa, é ele o usado, como o programa faz.\n"
                          "Com PASTA, configuração e dados ficam lado a lado nessa pasta (instalação\n"
                          "portátil); abra o programa então com --config PASTA/tavolaria.conf, ou ponha\n"
                          "o programa na mesma pasta.\n"
                          "\n"
                          "Opções:\n"
                          "  --demo      o banco de dados novo já traz um restaurante de exemplo\n"
                          "  --server URL  cria as tabelas num banco de dados PostgreSQL vazio (URL:\n"
                          "              cadeia de conexão da libpq, como \"host=servidor dbname=tavolaria\n"
                          "              user=tavolaria sslmode=verify-full\") e as preenche como a\n"
                          "              primeira abertura do programa, como dono delas; cria também\n"
                          "              o papel com que os terminais entram (só lê e grava linhas,\n"
                          "              não apaga nem altera tabelas) e mostra a linha DatabaseUrl=\n"
                          "              de cada terminal\n"
                          "  --role NOME  o papel dos terminais (padrão tavolaria_terminal); um papel\n"
                          "              que já existe recebe os direitos e guarda a senha que tem\n"
                          "  --terminal URL  escreve a configuração de um terminal que usa o servidor\n"
                          "              URL (a linha DatabaseUrl= que --server mostrou), sem banco\n"
                          "              de dados local\n"
                          "  --copy-to URL  copia o Dados.mdb desta configuração para um banco de\n"
                          "              dados PostgreSQL vazio, numa só transação, conferindo as\n"
                          "              linhas e as somas de dinheiro de cada tabela antes de gravar\n"
                          "  --restore DRIVE-OU-ARQUIVO  num computador novo, restaura a cópia de\n"
                          "              segurança (dados.mdb e dados.chave) do pendrive ou da pasta\n"
                          "              DRIVE, ou do arquivo dado; pede o código da folha de\n"
                          "              recuperação e grava a configuração e os dados\n"
                          "  --recovery-sheet  gera um código de recuperação novo e mostra a folha;\n"
                          "              as cópias seguintes levam a chave com esse código\n"
                          "  --verify-audit  confere a cadeia do registro de auditoria, linha a\n"
                          "              linha; diz a primeira linha que não confere (saída 1) ou\n"
                          "              \"íntegro\" com o número de linhas (saída 0)\n"
                          "  -h, --help  mostra esta ajuda e sai\n"
                          "  --version   mostra a versão e sai\n"
                          "\n"
                          "Nada que já exista é sobrescrito.\n");
}

void say(const QString& text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
}
void complain(const QString& text)
{
    std::fputs(qPrintable(QStringLiteral("tavolaria-setup: ") + text + QLatin1Char('\n')), stderr);
}

bool makePrivateFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

// The tables of an empty server database, filled as a first start fills a
// new file, in one transaction: a failure leaves the database empty.
// The terminals' role: made when missing, given the rights on the tables
// there are now; the line each terminal's configuration needs.
int giveTerminals(Database& db, const QString& url, const QString& role)
{
    TerminalRoleStore roles(db);
    QString password;
    try {
        Transaction transaction(db);
        if (!roles.exists(role)) {
            static const QString letters =
                QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
            for (int i = 0; i < 24; ++i)
                password += letters.at(int(QRandomGenerator::system()->bounded(letters.size())));
            roles.create(role, password);
        }
        roles.grant(role);
        transaction.commit();
    } catch (const DbError& e) {
        complain(
            QStringLiteral("as tabelas estão prontas, mas o papel dos terminais (%1) não pôde ser criado "
                           "ou receber os direitos: %2\nCrie-o como administrador do servidor (CREATE "
                           "ROLE %1 LOGIN PASSWORD '...';) e rode de novo com --role %1.")
                .arg(role, e.numbered()));
        return 1;
    }
    say(QStringLiteral("Papel dos terminais: %1 (%2 em cada tabela; não apaga nem altera tabelas).")
            .arg(role, QString::fromLatin1(TerminalRoleStore::TableRights::All)));
    // The append-only tables there are, as the server now has them.
    for (const QString& line : roles.granted(role))
        if (TerminalRoleStore::rightsOn(line.section(QLatin1Char(':'), 0, 0)) !=
            QLatin1String(TerminalRoleStore::TableRights::All))
            say(QStringLiteral("  ") + line);
    say(QStringLiteral("Linha do tavolaria.conf de cada terminal (ou: tavolaria-setup --terminal \"URL\"):"));
    say(QStringLiteral("DatabaseUrl=") + ServerConnection::urlFor(url, role, password));
    say(password.isEmpty()
            ? QStringLiteral("A senha do papel %1 não foi mudada: ponha-a em ~/.pgpass de cada terminal "
                             "(servidor:porta:banco:usuário:senha, permissões 0600) ou em password= na linha "
                             "acima.")
                  .arg(role)
            : QStringLiteral("A senha nova do papel está na linha acima (password=); para não deixá-la no "
                             "tavolaria.conf, passe-a para ~/.pgpass de cada terminal "
                             "(servidor:porta:banco:usuário:senha, permissões 0600)."));
    return 0;
}

int prepareServer(const QString& url, bool demo, const QString& role)
{
    Database db;
    db.connect(url);
    const QStringList missing = Schema::missingTables(db);
    if (missing.isEmpty()) {
        if (demo) {
            complain(QStringLiteral(
                "o banco de dados do servidor já tem as tabelas. O exemplo só é gravado num banco "
                "de dados novo. Nada foi alterado."));
            return 1;
        }
        say(QStringLiteral("Já preparado: ") + db.serverVersion());
        // Tables a later version added are the owner's to make, before the terminals need them.
        Schema::addMissing(db);
        return giveTerminals(db, url, role);
    }
    if (missing.size() != int(Schema::tables().size())) {
        complain(QStringLiteral(
                     "o banco de dados do servidor tem só parte das tabelas (falta %1). Nada foi alterado.")
                     .arg(missing.join(QStringLiteral(", "))));
        return 1;
    }
    Transaction transaction(db);
    Schema::create(db);
    Schema::addMissing(db);
    Seeding::seedSlots(db);
    Seeding::seedParameters(db);
    Seeding::seedUsers(db);
    if (demo)
        DemoRestaurant::write(db);
    transaction.commit();
    say(QStringLiteral("Banco de dados preparado%1 no servidor (%2).")
            .arg(demo ? QStringLiteral(" com o exemplo") : QString(), db.serverVersion()));
    return giveTerminals(db, url, role);
}

// A terminal's configuration: the server named, no file of its own.
int writeTerminal(const QString& url, const QString& confFile)
{
    if (QFileInfo::exists(confFile)) {
        complain(
            QStringLiteral("já existe uma configuração em\n  %1\nPonha nela a linha DatabaseUrl=%2. Nada "
                           "foi alterado.")
                .arg(confFile, url));
        return 1;
    }
    Config::writeNewFile(confFile, QString());
    Config::storeValue(confFile, "DatabaseUrl", url);
    say(QStringLiteral("Configuração do terminal criada: %1\nServidor: %2")
            .arg(confFile,
                 Config::loadFile(confFile, QCoreApplication::applicationDirPath()).databaseUrlShown()));
    return 0;
}

// A new code for the configuration at confFile, and its sheet on the terminal.
void printNewSheet(const QString& confFile)
{
    Config config = Config::loadFile(confFile, QCoreApplication::applicationDirPath());
    const QString code = RecoverySheet::renew(config);
    say(QStringLiteral("\n") + RecoverySheet::text(code, config) +
        QStringLiteral("\nImprima ou copie esta folha agora: ela não será mostrada de novo.\n"));
}

// The backup at source (a drive's folder or the file itself) put in place
// of a configuration and data that do not exist yet, opened with the code
// typed on the standard input.
int restoreOnNewMachine(const QString& source, const QString& confFile, const QString& dataFolder)
{
    const QString file = QFileInfo(source).isDir() ? QDir(source).filePath(QStringLiteral("dados.mdb"))
                                                   : QFileInfo(source).absoluteFilePath();
    if (!QFileInfo(file).isFile()) {
        complain(QStringLiteral("a cópia de segurança não foi encontrada: ") + file);
        return 1;
    }
    const QString wrapped = Backup::readKey(file);
    if (wrapped.isEmpty()) {
        complain(QStringLiteral(
                     "a cópia %1 não traz a chave (%2): ela só abre no computador em que foi feita, com a "
                     "configuração de lá. Nada foi alterado.")
                     .arg(file, Backup::keyFileOf(file)));
        return 1;
    }
    if (QFileInfo::exists(confFile)) {
        complain(
            QStringLiteral("já existe uma configuração em\n  %1\nRestaure pela tela de cópia de segurança do "
                           "programa, que guarda os dados atuais antes. Nada foi alterado.")
                .arg(confFile));
        return 1;
    }
    const QString database = QDir(dataFolder).filePath(QStringLiteral("Dados.mdb"));
    if (QFileInfo::exists(database)) {
        complain(QStringLiteral("já existe um banco de dados em\n  %1\nNada foi alterado.").arg(database));
        return 1;
    }
    std::fputs("Código de recuperação (da folha de recuperação): ", stderr);
    std::fflush(stderr);
    const QString typed = QTextStream(stdin).readLine();
    if (Recovery::normalized(typed).isEmpty()) {
        complain(
            QStringLiteral("isto não é um código de recuperação (%1 letras e números). Nada foi alterado.")
                .arg(Recovery::CodeLength));
        return 1;
    }
    const std::optional<Config::Secrets> secrets = RecoverySheet::open(typed, wrapped);
    if (!secrets) {
        complain(QStringLiteral(
            "o código de recuperação não abre esta cópia: confira a folha (a de quando a cópia "
            "foi feita). Nada foi alterado."));
        return 1;
    }
    const QString confFolder = QFileInfo(confFile).absolutePath();
    const bool madeConfFolder = !QFileInfo::exists(confFolder);
    if (!makePrivateFolder(dataFolder) || !makePrivateFolder(confFolder)) {
        complain(QStringLiteral("não foi possível criar a pasta de dados ") + dataFolder);
        return 1;
    }
    try {
        Backup::install(file, database, secrets->databasePassword);
    } catch (const DbError& e) {
        complain(QStringLiteral("a cópia não pôde ser restaurada: ") + e.numbered() +
                 QStringLiteral(" Nada foi alterado."));
        if (madeConfFolder)
            QDir().rmdir(confFolder);
        return 1;
    }
    // The same wrapped key: the owner's sheet stays good for the backups made here.
    try {
        Config::writeRestoredFile(confFile, dataFolder == confFolder ? QString() : dataFolder, *secrets,
                                  wrapped);
    } catch (const ConfigError&) {
        // Data without its configuration would be refused by the next setup.
        for (const char* tail : {"", "-wal", "-shm"})
            QFile::remove(database + QLatin1String(tail));
        throw;
    }
    say(QStringLiteral("Cópia restaurada: %1\nConfiguração: %2\nO código de recuperação continua o mesmo.")
            .arg(database, confFile));
    return 0;
}

// Walks the audit chain of the data this configuration opens.
int verifyAuditTrail(const QString& confFile)
{
    try {
        const Config config = Config::loadFile(confFile, QCoreApplication::applicationDirPath());
        Database db;
        if (config.usesServer())
            db.connect(config.databaseUrl);
        else
            db.open(config.databasePath(), config.databasePassword);
        const AuditCheck check = AuditStore(db).verify();
        if (check.intact)
            say(check.text());
        else
            complain(check.text());
        return check.intact ? 0 : 1;
    } catch (const ConfigError& e) {
        complain(e.message());
    } catch (const DbError& e) {
        complain(QStringLiteral("erro no banco de dados: ") + e.numbered());
    }
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QStringList folders;
    bool demo = false;
    QString server;
    QString role = QString::fromLatin1(TerminalRoleStore::DefaultRole);
    QString terminal;
    QString copyTo;
    QString restoreFrom;
    bool newSheet = false;
    bool verifyAudit = false;
    const QStringList arguments = application.arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // The options that take the next argument, and what it is.
        const struct
        {
            const char* option;
            QString* value;
            const char* what;
        } valued[] = {{"--server", &server, "a cadeia de conexão"},
                      {"--role", &role, "o nome do papel"},
                      {"--terminal", &terminal, "a cadeia de conexão"},
                      {"--copy-to", &copyTo, "a cadeia de conexão"},
                      {"--restore", &restoreFrom, "o drive ou o arquivo"}};
        bool taken = false;
        for (const auto& v : valued) {
            if (a != QLatin1String(v.option))
                continue;
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty()) {
                complain(QStringLiteral("falta %1 depois de %2").arg(QString::fromUtf8(v.what), a));
                return 2;
            }
            *v.value = arguments.at(++i);
            taken = true;
        }
        if (taken)
            continue;
        if (a == QLatin1String("--recovery-sheet")) {
            newSheet = true;
            continue;
        }
        if (a == QLatin1String("--verify-audit")) {
            verifyAudit = true;
            continue;
        }
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(qPrintable(usage()), stdout);
            return 0;
        }
        if (a == QLatin1String("--version")) {
            std::fputs(qPrintable(Startup::versionText()), stdout);
            return 0;
        }
        if (a == QLatin1String("--demo")) {
            demo = true;
        } else if (a.startsWith(QLatin1Char('-')) || !folders.isEmpty()) {
            complain((a.startsWith(QLatin1Char('-')) ? QStringLiteral("opção desconhecida: ")
                                                     : QStringLiteral("argumento a mais: ")) +
                     a + QLatin1Char('\n'));
            std::fputs(qPrintable(usage()), stderr);
            return 2;
        } else {
            folders << a;
        }
    }

    if (!server.isEmpty()) {
        if (!folders.isEmpty()) {
            complain(QStringLiteral("--server não leva PASTA"));
            return 2;
        }
        // Checked before anything is made: the name goes into SQL as it is.
        if (!TerminalRoleStore::validName(role)) {
            complain(QStringLiteral("nome de papel inválido: %1 (letras minúsculas, números e _)").arg(role));
            return 2;
        }
        try {
            return prepareServer(server, demo, role);
        } catch (const DbError& e) {
            complain(QStringLiteral("erro no banco de dados: ") + e.numbered());
            return 1;
        }
    }

    // Where the configuration is, or goes.
    QString confFile;
    QString newDataFolder; // for a new file: empty means beside it
    if (!folders.isEmpty()) {
        confFile = Config::filePath(QDir(folders.first()).absolutePath());
    } else {
        const QString beside = Config::filePath(QCoreApplication::applicationDirPath());
        confFile = QFileInfo(beside).isFile() ? beside : Config::userFile();
        if (confFile != beside)
            newDataFolder = Config::userDataFolder();
    }
    confFile = QDir::cleanPath(confFile);

    if (!terminal.isEmpty()) {
        try {
            return writeTerminal(terminal, confFile);
        } catch (const ConfigError& e) {
            complain(e.message());
            return 1;
        }
    }
    if (!restoreFrom.isEmpty()) {
        try {
            return restoreOnNewMachine(restoreFrom, confFile,
                                       newDataFolder.isEmpty() ? QFileInfo(confFile).absolutePath()
                                                               : newDataFolder);
        } catch (const ConfigError& e) {
            complain(e.message());
            return 1;
        }
    }
    if (newSheet) {
        try {
            printNewSheet(confFile);
            return 0;
        } catch (const ConfigError& e) {
            complain(e.message());
            return 1;
        }
    }

    if (verifyAudit)
        return verifyAuditTrail(confFile);

    if (!copyTo.isEmpty()) {
        try {
            const Config config = Config::loadFile(confFile, QCoreApplication::applicationDirPath());
            Database file;
            file.open(config.databasePath(), config.databasePassword);
            Database target;
            target.connect(copyTo);
            for (const CopyData::Copied& c : CopyData::copy(file, target))
                say(QStringLiteral("%1: %2 linhas").arg(c.table).arg(c.rows));
            say(QStringLiteral(
                    "Cópia conferida e gravada no servidor (%1). Ponha DatabaseUrl= no tavolaria.conf de "
                    "cada terminal.")
                    .arg(target.serverVersion()));
            return 0;
        } catch (const ConfigError& e) {
            complain(e.message());
        } catch (const DbError& e) {
            complain(QStringLiteral("nada foi copiado: ") + e.numbered());
        }
        return 1;
    }

    try {
        if (!QFileInfo::exists(confFile)) {
            const QString data = newDataFolder.isEmpty() ? QFileInfo(confFile).absolutePath() : newDataFolder;
            const QString database = data + QStringLiteral("/Dados.mdb");
            // A new key would make the existing file unreadable for good.
            if (QFileInfo::exists(database)) {
                complain(
                    QStringLiteral("já existe um banco de dados em\n  %1\nmas a configuração dele não foi "
                                   "encontrada:\n  %2\n"
                                   "Uma configuração nova teria outra senha, e esse banco de dados não "
                                   "poderia mais ser aberto.\n"
                                   "Restaure o tavolaria.conf da cópia de segurança (ele é copiado junto "
                                   "com o Dados.mdb) e rode o programa de novo. Nada foi alterado.")
                        .arg(database, confFile));
                return 1;
            }
            if (!folders.isEmpty() && !QDir().mkpath(QFileInfo(confFile).absolutePath())) {
                complain(QStringLiteral("não foi possível criar a pasta ") +
                         QFileInfo(confFile).absolutePath());
                return 1;
            }
            Config::writeNewFile(confFile, newDataFolder);
            say(QStringLiteral("Configuração criada: ") + confFile);
            printNewSheet(confFile);
        }
        const Config config = Config::loadFile(confFile, QCoreApplication::applicationDirPath());
        const QString database = config.databasePath();
        if (QFileInfo::exists(database)) {
            if (demo) {
                complain(
                    QStringLiteral("o banco de dados já existe:\n  %1\nO exemplo só é gravado num banco de "
                                   "dados novo. Nada foi alterado.")
                        .arg(database));
                return 1;
            }
            say(QStringLiteral("Já preparado. Configuração: %1\nBanco de dados: %2").arg(confFile, database));
            return 0;
        }
        if (!makePrivateFolder(config.dataFolder)) {
            complain(QStringLiteral("não foi possível criar a pasta de dados ") + config.dataFolder);
            return 1;
        }
        Database db;
        db.create(database, config.databasePassword);
        try {
            Schema::create(db);
            if (demo)
                DemoRestaurant::write(db);
            db.close();
        } catch (const DbError&) {
            // Half a file would pass for a database at the next start.
            db.close();
            for (const char* tail : {"", "-wal", "-shm"})
                QFile::remove(database + QLatin1String(tail));
            throw;
        }
        say(QStringLiteral("Banco de dados criado%1: %2")
                .arg(demo ? QStringLiteral(" com o exemplo") : QString(), database));
    } catch (const ConfigError& e) {
        complain(e.message());
        return 1;
    } catch (const DbError& e) {
        complain(QStringLiteral("erro no banco de dados: ") + e.numbered());
        return 1;
    }
    return 0;
}

#include "Config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

#include <optional>

namespace {

const QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QFileDevice::Permissions OwnerFolder = OwnerOnly | QFileDevice::ExeOwner;

QString randomText(const QString& alphabet, int length)
{
    // The operating system's cryptographic source.
    auto* random = QRandomGenerator::system();
    QString text;
    for (int i = 0; i < length; ++i)
        text += alphabet.at(int(random->bounded(quint32(alphabet.size()))));
    return text;
}

QString firstCalculator()
{
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "xcalc"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return QStringLiteral("xcalc");
}

QString absoluteIn(const QString& folder, const QString& path)
{
    return QDir::cleanPath(QDir(folder).absoluteFilePath(path));
}

// A command named without a folder is looked up on the PATH when started.
QString commandIn(const QString& folder, const QString& command)
{
    return command.contains(QLatin1Char('/')) ? absoluteIn(folder, command) : command;
}

// The receipt helper sits in the program's private folder, lib/tavolaria
// beside bin, in the build as once installed.
QString receiptHelper(const QString& programFolder)
{
    return QDir::cleanPath(programFolder + QStringLiteral("/../lib/tavolaria/tavolaria-recibo"));
}

// $name when it holds an absolute path, else the home folder's fallback.
QString xdgFolder(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + fallback);
}

// The keys of the file, by lower-case name; nullopt when a line is not one
// of: blank, comment, [section], key=value. Keys of sections other than
// [General] are not ours and are left out.
std::optional<QHash<QString, QString>> parse(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return std::nullopt;
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    QHash<QString, QString> values;
    bool ours = true;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1Char(';')))
            continue;
        if (trimmed.startsWith(QLatin1Char('['))) {
            if (!trimmed.endsWith(QLatin1Char(']')))
                return std::nullopt;
            ours = trimmed.compare(QLatin1String("[General]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            return std::nullopt;
        const QString key = line.left(equals).trimmed();
        if (key.isEmpty())
            return std::nullopt;
        if (ours)
            values.insert(key.toLower(), line.mid(equals + 1).trimmed());
    }
    return values;
}

// A value that would not read back as written cannot go into the file.
void checkWritable(const char* key, const QString& value, const QString& path)
{
    if (value.trimmed() != value || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        throw ConfigError(QStringLiteral("O valor de %1 não pode ser gravado no arquivo de configuração "
                                         "(espaços nas pontas ou quebra de linha):\n%2")
                              .arg(QString::fromLatin1(key), path));
}

// Secrets live in the file: it is never readable by anyone else, not even
// for the moment between writing and renaming.
void writePrivate(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(OwnerOnly) || file.write(bytes) < 0 ||
        !file.commit())
        throw ConfigError(QStringLiteral("Não foi possível gravar o arquivo de configuração:\n%1\n%2")
                              .arg(path, file.errorString()));
    QFile::setPermissions(path, OwnerOnly);
}

} // namespace

QString Config::databasePath() const
{
    return dataFolder + QStringLiteral("/Dados.mdb");
}

QString Config::databaseUrlShown() const
{
    QString shown = databaseUrl;
    shown.replace(QRegularExpression(QStringLiteral("password\\s*=\\s*('(?:[^'\\\\]|\\\\.)*'|\\S*)")),
                  QStringLiteral("password=***"));
    shown.replace(QRegularExpression(QStringLiteral("(://[^:/@]*):[^@/]*@")), QStringLiteral("\\1:***@"));
    return shown;
}

QString Config::receiptFile() const
{
    return dataFolder + QStringLiteral("/file.tmp");
}

QString Config::filePath(const QString& folder)
{
    return QDir(folder).filePath(QString::fromLatin1(FileName));
}

QString Config::userFile()
{
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/tavolaria/") +
           QString::fromLatin1(FileName);
}

QString Config::userDataFolder()
{
    return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/tavolaria");
}

QStringList Config::searchedPlaces(const QString& givenFile, const QString& programFolder)
{
    if (!givenFile.isEmpty())
        return {QFileInfo(givenFile).absoluteFilePath()};
    return {QDir::cleanPath(filePath(programFolder)), userFile()};
}

QString Config::find(const QString& givenFile, const QString& programFolder)
{
    for (const QString& place : searchedPlaces(givenFile, programFolder))
        if (QFileInfo(place).isFile())
            return place;
    return {};
}

Config Config::load(const QString& folder)
{
    return loadFile(filePath(folder), folder);
}

Config Config::loadFile(const QString& file, const QString& programFolder)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    const QFileInfo info(path);
    if (!info.exists())
        throw ConfigError(QStringLiteral("O arquivo de configuração não foi encontrado:\n%1\n\n"
                                         "Execute tavolaria-setup para criá-lo.")
                              .arg(path));
    QFile f(path);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly))
        throw ConfigError(QStringLiteral("O arquivo de configuração não pode ser lido:\n%1").arg(path));
    const std::optional<QHash<QString, QString>> values = parse(f.readAll());
    f.close();
    if (!values)
        throw ConfigError(QStringLiteral("O arquivo de configuração está danificado:\n%1").arg(path));
    // Secrets live here: keep the file private even if someone loosened it.
    if (info.permissions() &
        (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther))
        QFile::setPermissions(path, OwnerOnly);

    auto value = [&](const char* key) { return values->value(QString::fromLatin1(key).toLower()); };
    Config c;
    c.file = path;
    c.programFolder = QDir::cleanPath(QDir(programFolder).absolutePath());
    const QString home = info.absolutePath();
    c.databasePassword = value("DatabasePassword");
    c.supplierAccessCode = value("SupplierAccessCode").toUpper();
    if (c.databasePassword.isEmpty())
        throw ConfigError(QStringLiteral("O arquivo de configuração não tem a senha do banco de dados "
                                         "(DatabasePassword):\n%1")
                              .arg(path));

    const QString data = value("DataFolder");
    c.dataFolder = data.isEmpty() ? QDir::cleanPath(home) : absoluteIn(home, data);
    c.archiverCommand = value("ArchiverCommand");
    if (c.archiverCommand.isEmpty())
        c.archiverCommand = QStringLiteral("arj");
    c.archiverCommand = commandIn(home, c.archiverCommand);
    c.restoreArchive = value("RestoreArchive");
    if (c.restoreArchive.isEmpty())
        c.restoreArchive = QStringLiteral("/media/floppy/Dados.arj");
    c.restoreArchive = absoluteIn(home, c.restoreArchive);
    c.calculatorCommand = value("CalculatorCommand");
    c.calculatorCommand =
        c.calculatorCommand.isEmpty() ? firstCalculator() : commandIn(home, c.calculatorCommand);
    c.receiptPrintCommand = value("ReceiptPrintCommand");
    c.receiptPrintCommand = c.receiptPrintCommand.isEmpty() ? receiptHelper(c.programFolder)
                                                            : commandIn(home, c.receiptPrintCommand);
    c.fallbackDatabase = value("FallbackDatabase");
    c.fallbackDatabase = c.fallbackDatabase.isEmpty() ? c.dataFolder + QStringLiteral("/reserva/Dados.mdb")
                                                      : absoluteIn(home, c.fallbackDatabase);
    c.databaseUrl = value("DatabaseUrl");
    c.recoveryKey = value("RecoveryKey");
    c.recoveryPassword = value("RecoveryPassword");
    c.pdfFolder = value("PdfFolder");
    if (!c.pdfFolder.isEmpty())
        c.pdfFolder = absoluteIn(home, c.pdfFolder);
    c.receiptPrinter = value("ReceiptPrinter");
    c.reportPrinter = value("ReportPrinter");
    c.billPrinter = value("BillPrinter");
    const QString drawer = value("CashDrawer").toLower();
    c.cashDrawer = drawer == u"1" || drawer == u"sim" || drawer == u"true";
    return c;
}

void Config::writeNew(const QString& folder)
{
    writeNewFile(filePath(folder), QString());
}

void Config::writeNewFile(const QString& path, const QString& dataFolder)
{
    writeRestoredFile(path, dataFolder,
                      {newDatabaseKey(), randomText(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 9)},
                      QString());
}

QString Config::newDatabaseKey()
{
    return QStringLiteral("x'") + randomText(QStringLiteral("0123456789ABCDEF"), 64) + QLatin1Char('\'');
}

void Config::writeRestoredFile(const QString& path, const QString& dataFolder, const Secrets& secrets,
                               const QString& recoveryKey)
{
    if (QFileInfo::exists(path))
        throw ConfigError(QStringLiteral("O arquivo de configuração já existe:\n%1").arg(path));
    checkWritable("DataFolder", dataFolder, path);

    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder))
            throw ConfigError(
                QStringLiteral("Não foi possível criar a pasta da configuração:\n%1").arg(folder));
        QFile::setPermissions(folder, OwnerFolder);
    }

    checkWritable("DatabasePassword", secrets.databasePassword, path);
    checkWritable("SupplierAccessCode", secrets.supplierAccessCode, path);
    const QString text =
        QStringLiteral("[General]\n"
                       "DatabasePassword=%1\n"
                       "SupplierAccessCode=%2\n"
                       "DataFolder=%3\n"
                       "ArchiverCommand=arj\n"
                       "RestoreArchive=/media/floppy/Dados.arj\n"
                       "CalculatorCommand=\n"
                       "ReceiptPrintCommand=\n"
                       "FallbackDatabase=\n"
                       "PdfFolder=\n"
                       "RecoveryKey=%4\n")
            .arg(secrets.databasePassword, secrets.supplierAccessCode, dataFolder, recoveryKey);
    writePrivate(path, text.toUtf8());
}

void Config::storeValue(const QString& path, const char* key, const QString& value)
{
    checkWritable(key, value, path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ConfigError(QStringLiteral("O arquivo de configuração não pode ser lido:\n%1").arg(path));
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    f.close();
    const QString name = QString::fromLatin1(key);
    const QString line = name + QLatin1Char('=') + value;
    // Keys before any section header are [General]'s, as parse() reads them.
    bool ours = true;
    qsizetype header = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines.at(i).trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            ours = trimmed.compare(QLatin1String("[General]"), Qt::CaseInsensitive) == 0;
            if (ours)
                header = i;
            continue;
        }
        if (ours &&
            trimmed.section(QLatin1Char('='), 0, 0).trimmed().compare(name, Qt::CaseInsensitive) == 0 &&
            trimmed.contains(QLatin1Char('='))) {
            lines[i] = line;
            writePrivate(path, lines.join(QLatin1Char('\n')).toUtf8());
            return;
        }
    }
    lines.insert(header + 1, line);
    writePrivate(path, lines.join(QLatin1Char('\n')).toUtf8());
}

#include "Config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString randomText(const QString& alphabet, int length)
{
    QString text;
    auto* random = QRandomGenerator::system();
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

} // namespace

QString Config::databasePath() const { return dataFolder + QStringLiteral("/Dados.mdb"); }

QString Config::filePath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QString::fromLatin1(FileName));
}

Config Config::load(const QString& programFolder)
{
    const QString path = filePath(programFolder);
    const QFileInfo info(path);
    if (!info.exists())
        throw ConfigError(QStringLiteral("O arquivo de configuração não foi encontrado:\n%1\n\n"
                                         "Execute tavolaria-setup para criá-lo.")
                              .arg(path));
    if (!info.isReadable())
        throw ConfigError(QStringLiteral("O arquivo de configuração não pode ser lido:\n%1").arg(path));
    // Secrets live here: keep the file private even if someone loosened it.
    if (info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                              QFileDevice::WriteOther))
        QFile::setPermissions(path, OwnerOnly);

    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw ConfigError(QStringLiteral("O arquivo de configuração está danificado:\n%1").arg(path));

    Config c;
    c.programFolder = QDir::cleanPath(QDir(programFolder).absolutePath());
    auto value = [&](const char* key) { return ini.value(QString::fromLatin1(key)).toString().trimmed(); };
    c.databasePassword = ini.value(QStringLiteral("DatabasePassword")).toString();
    c.supplierAccessCode = value("SupplierAccessCode").toUpper();
    if (c.databasePassword.isEmpty())
        throw ConfigError(QStringLiteral("O arquivo de configuração não tem a senha do banco de dados "
                                         "(DatabasePassword):\n%1")
                              .arg(path));

    const QString data = value("DataFolder");
    c.dataFolder = data.isEmpty() ? c.programFolder : absoluteIn(c.programFolder, data);
    c.archiverCommand = value("ArchiverCommand");
    if (c.archiverCommand.isEmpty())
        c.archiverCommand = QStringLiteral("arj");
    c.restoreArchive = value("RestoreArchive");
    if (c.restoreArchive.isEmpty())
        c.restoreArchive = QStringLiteral("/media/floppy/Dados.arj");
    c.calculatorCommand = value("CalculatorCommand");
    if (c.calculatorCommand.isEmpty())
        c.calculatorCommand = firstCalculator();
    c.receiptPrintCommand = value("ReceiptPrintCommand");
    c.receiptPrintCommand = c.receiptPrintCommand.isEmpty() ? c.programFolder + QStringLiteral("/Impress")
                                                            : absoluteIn(c.programFolder, c.receiptPrintCommand);
    c.fallbackDatabase = value("FallbackDatabase");
    c.fallbackDatabase = c.fallbackDatabase.isEmpty() ? c.dataFolder + QStringLiteral("/reserva/Dados.mdb")
                                                      : absoluteIn(c.programFolder, c.fallbackDatabase);
    c.pdfFolder = value("PdfFolder");
    if (!c.pdfFolder.isEmpty())
        c.pdfFolder = absoluteIn(c.programFolder, c.pdfFolder);
    return c;
}

void Config::writeNew(const QString& programFolder)
{
    const QString path = filePath(programFolder);
    if (QFileInfo::exists(path))
        throw ConfigError(QStringLiteral("O arquivo de configuração já existe:\n%1").arg(path));

    const QString password =
        randomText(QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789"), 6);
    const QString supplier = randomText(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 9);
    const QString text = QStringLiteral("[General]\n"
                                        "DatabasePassword=%1\n"
                                        "SupplierAccessCode=%2\n"
                                        "DataFolder=\n"
                                        "ArchiverCommand=arj\n"
                                        "RestoreArchive=/media/floppy/Dados.arj\n"
                                        "CalculatorCommand=\n"
                                        "ReceiptPrintCommand=\n"
                                        "FallbackDatabase=\n"
                                        "PdfFolder=\n")
                             .arg(password, supplier);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(OwnerOnly) || file.write(text.toUtf8()) < 0 ||
        !file.commit())
        throw ConfigError(QStringLiteral("Não foi possível gravar o arquivo de configuração:\n%1\n%2")
                              .arg(path, file.errorString()));
    QFile::setPermissions(path, OwnerOnly);
}

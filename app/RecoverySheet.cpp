#include "RecoverySheet.h"

#include "Recovery.h"

#include <QHash>

#include <stdexcept>

namespace RecoverySheet {

namespace {

const char PasswordKey[] = "DatabasePassword";
const char SupplierKey[] = "SupplierAccessCode";

QByteArray secretsOf(const Config& config)
{
    return (QString::fromLatin1(PasswordKey) + QLatin1Char('=') + config.databasePassword +
            QLatin1Char('\n') + QString::fromLatin1(SupplierKey) + QLatin1Char('=') +
            config.supplierAccessCode + QLatin1Char('\n'))
        .toUtf8();
}

} // namespace

void seal(Config& config, const QString& code)
{
    QString wrapped;
    try {
        wrapped = Recovery::wrap(code, secretsOf(config));
    } catch (const std::runtime_error&) {
        throw ConfigError(
            QStringLiteral("Não foi possível gerar o código de recuperação (biblioteca de criptografia)."));
    }
    Config::storeValue(config.file, "RecoveryKey", wrapped);
    config.recoveryKey = wrapped;
    // The backups are written with the key just wrapped.
    if (!config.recoveryPassword.isEmpty()) {
        Config::storeValue(config.file, "RecoveryPassword", QString());
        config.recoveryPassword.clear();
    }
}

QString renew(Config& config)
{
    const QString code = Recovery::newCode();
    seal(config, code);
    return code;
}

std::optional<Config::Secrets> open(const QString& code, const QString& wrapped)
{
    const std::optional<QByteArray> bytes = Recovery::unwrap(code, wrapped);
    if (!bytes)
        return std::nullopt;
    QHash<QString, QString> values;
    for (const QString& line : QString::fromUtf8(*bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        values.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    Config::Secrets secrets{values.value(QString::fromLatin1(PasswordKey)),
                            values.value(QString::fromLatin1(SupplierKey))};
    if (secrets.databasePassword.isEmpty())
        return std::nullopt;
    return secrets;
}

QString text(const QString& code, const Config& config)
{
    return QStringLiteral("FOLHA DE RECUPERAÇÃO DO TAVOLARIA\n"
                          "\n"
                          "Código de recuperação:\n"
                          "\n"
                          "    %1\n"
                          "\n"
                          "Guarde esta folha longe do computador e do pendrive dos backups.\n"
                          "Com ela, uma cópia de segurança abre em qualquer computador novo:\n"
                          "    tavolaria-setup --restore /media/PENDRIVE\n"
                          "ou, no programa: Ferramentas (F7), Cópia de Segurança, Restaurar.\n"
                          "Sem ela, a cópia só abre neste computador, com a configuração\n"
                          "%2\n"
                          "\n"
                          "O código não fica gravado em lugar nenhum. Uma folha nova traz um\n"
                          "código novo: as cópias feitas antes dela continuam abrindo com o\n"
                          "código da folha antiga.\n")
        .arg(Recovery::grouped(code), config.file);
}

} // namespace RecoverySheet

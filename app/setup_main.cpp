// tavolaria-setup [folder]: prepares the program's folder on first use.
// Writes tavolaria.conf with fresh secrets when it is missing and creates the
// empty encrypted Dados.mdb when it is missing; never touches existing files.
#include "Config.h"
#include "Database.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = application.arguments();
    if (args.size() > 2) {
        err << "Uso: tavolaria-setup [pasta]\n";
        return 2;
    }
    const QString folder = args.size() == 2 ? QDir(args.at(1)).absolutePath() : QCoreApplication::applicationDirPath();
    try {
        if (!QDir().mkpath(folder)) {
            err << "Não foi possível criar a pasta " << folder << "\n";
            return 1;
        }
        if (!QFileInfo::exists(Config::filePath(folder))) {
            Config::writeNew(folder);
            out << "Configuração criada: " << Config::filePath(folder) << "\n";
        }
        const Config config = Config::load(folder);
        if (!QFileInfo::exists(config.databasePath())) {
            if (!QDir().mkpath(config.dataFolder)) {
                err << "Não foi possível criar a pasta de dados " << config.dataFolder << "\n";
                return 1;
            }
            Database db;
            db.create(config.databasePath(), config.databasePassword);
            Schema::create(db);
            db.close();
            out << "Banco de dados criado: " << config.databasePath() << "\n";
        }
    } catch (const ConfigError& e) {
        err << e.message() << "\n";
        return 1;
    } catch (const DbError& e) {
        err << "Erro no banco de dados: " << e.numbered() << "\n";
        return 1;
    }
    return 0;
}

#include "AppState.h"
#include "Screens.h"
#include "Startup.h"
#include "printer/PreparationSender.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace {

// While the toolkit starts, its complaints about a display it cannot reach
// become our one line and exit 1, instead of a page of warnings and an abort.
void startupMessages(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(Startup::noDisplayMessage()));
        std::fflush(stderr);
        _exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const Startup::Options options = Startup::parseArguments(arguments);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "tavolaria: %s\n\n%s", qPrintable(options.error), qPrintable(Startup::usage()));
        return 2;
    }
    if (options.help) {
        std::fputs(qPrintable(Startup::usage()), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(qPrintable(Startup::versionText()), stdout);
        return 0;
    }
    if (!Startup::hasDisplay()) {
        std::fprintf(stderr, "%s\n", qPrintable(Startup::noDisplayMessage()));
        return 1;
    }

    Startup::startAhead(options.configFile);
    const QtMessageHandler usual = qInstallMessageHandler(startupMessages);
    QApplication application(argc, argv);
    qInstallMessageHandler(usual);

    Startup::prepareApplication();
    registerAllScreens();

    // Kitchen and bar tickets go out on a connection of their own, opened as the program's was.
    PreparationSender preparation([](Database& db) {
        const Config& c = app().config;
        if (c.usesServer())
            db.connect(c.databaseUrl);
        else
            db.open(app().DatabasePath.isEmpty() ? c.databasePath() : app().DatabasePath, c.databasePassword);
    });

    switch (Startup::Begin(options.configFile)) {
    case Startup::Result::Failed:
        return 1;
    case Startup::Result::Ended:
        return 0;
    case Startup::Result::Running:
        break;
    }
    // The receipt program, started with no arguments, reads the same file.
    qputenv(Config::FileEnvironment, QFileInfo(app().config.file).absoluteFilePath().toLocal8Bit());
    if (app().ProgramEnded)
        return 0;
    preparation.start();
    return application.exec();
}

#include "AppState.h"
#include "Config.h"
#include "Platform.h"
#include "printer/Printers.h"
#include "Screens.h"
#include "Startup.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Every way out goes through Startup::EndProgram; after a login only the
    // splash, a tool window, is up, and Qt would take that for the last window.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("Tavolaria"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Platform::setDefaultTitle([]() { return app().title(); });

    registerAllScreens();

    try {
        app().config = Config::load(QCoreApplication::applicationDirPath());
    } catch (const ConfigError& e) {
        Platform::dialogs().error(e.message(), QStringLiteral("Tavolaria"));
        return 1;
    }
    // A PDF folder stands in for a printer on a machine without one.
    Printers::setPdfFolder(app().config.pdfFolder);
    if (Startup::StartDatabase() == Startup::Result::Ended || app().ProgramEnded)
        return 0;
    return application.exec();
}

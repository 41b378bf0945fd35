// Impress: prints the commission receipt "file.tmp" of its working folder,
// where the till leaves it, and ends. The PDF folder of tavolaria.conf (the
// one in that folder, else the one the main program would find) stands in
// for a printer as it does for the main program, and its ReceiptPrinter
// names the queue. A receipt that cannot be printed ends it with 1 and why.
#include "Config.h"
#include "ReceiptPrint.h"
#include "printer/Printers.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "Impress: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // It never shows a window, so it needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Impress"));

    const QString folder = QDir::currentPath();
    const QString program = QCoreApplication::applicationDirPath();
    QString conf = Config::filePath(folder);
    if (!QFileInfo(conf).isFile())
        conf = qEnvironmentVariable(Config::FileEnvironment);
    if (!QFileInfo(conf).isFile())
        conf = Config::find({}, program);
    if (!conf.isEmpty()) {
        try {
            const Config config = Config::loadFile(conf, program);
            Printers::setPdfFolder(config.pdfFolder);
            Printers::setQueues(config.receiptPrinter, config.reportPrinter);
        } catch (const ConfigError& e) {
            return fail(e.message());
        }
    }
    QString why;
    if (!ReceiptPrint::printFile(QDir(folder).filePath(QString::fromLatin1(ReceiptPrint::FileName)), &why))
        return fail(why);
    return 0;
}

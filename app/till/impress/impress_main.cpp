// tavolaria-recibo: prints the commission receipt "file.tmp" of its working folder,
// where the till leaves it, and ends. The PDF folder of tavolaria.conf (the
// one in that folder, else the one the main program would find) stands in
// for a printer as it does for the main program, and its ReceiptPrinter
// names the queue. A receipt that cannot be printed ends it with 1 and why.
#include "Config.h"
#include "Licence.h"
#include "ReceiptPrint.h"
#include "printer/Printers.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <string_view>

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "tavolaria-recibo: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Answered before Qt starts: a packager's check needs no display or printer.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a(argv[i]);
        if (a == "-h" || a == "--help") {
            std::fputs("Uso: tavolaria-recibo [--help] [--version]\n"
                       "Imprime o recibo de comissão file.tmp da pasta atual, onde o caixa do\n"
                       "Tavolaria o deixa; o caixa o inicia sozinho.\n",
                       stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("tavolaria-recibo %s\n%s\n", TAVOLARIA_VERSION, LicenceNotice);
            return 0;
        }
        std::fprintf(stderr, "tavolaria-recibo: opção desconhecida: %s\n", argv[i]);
        return 2;
    }
    // It never shows a window, so it needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("tavolaria-recibo"));

    const QString folder = QDir::currentPath();
    // The main program's folder, bin beside lib/tavolaria: its portable
    // tavolaria.conf and its defaults are the ones this helper follows.
    const QString program =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../../bin"));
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

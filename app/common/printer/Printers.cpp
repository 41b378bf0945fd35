#include "Printers.h"

#include "PaintedPrinter.h"

#include <QPrinterInfo>

namespace {

struct Registry
{
    QString pdfFolder;
    QPageLayout pdfLayout{QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                          QPageLayout::Millimeter};
    Printers::Factory factory;
    int factoryCount = 0;
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

int Printers::count()
{
    const auto& r = registry();
    if (r.factory)
        return r.factoryCount;
    return int(QPrinterInfo::availablePrinterNames().size()) + (r.pdfFolder.isEmpty() ? 0 : 1);
}

std::unique_ptr<Printer> Printers::open(const QString& kind, QString* error)
{
    const auto& r = registry();
    QString why;
    std::unique_ptr<Printer> printer;
    if (r.factory)
        printer = r.factory(kind, why);
    else if (!r.pdfFolder.isEmpty())
        printer = PdfPrinter::open(r.pdfFolder, kind, r.pdfLayout, why);
    else
        printer = SystemPrinter::open(kind, why);
    if (!printer && error)
        *error = why;
    return printer;
}

void Printers::setPdfFolder(const QString& folder)
{
    registry().pdfFolder = folder;
}
QString Printers::pdfFolder()
{
    return registry().pdfFolder;
}
void Printers::setPdfPageLayout(const QPageLayout& layout)
{
    registry().pdfLayout = layout;
}
QPageLayout Printers::pdfPageLayout()
{
    return registry().pdfLayout;
}

void Printers::setFactory(Factory factory, int count)
{
    auto& r = registry();
    r.factory = std::move(factory);
    r.factoryCount = count;
}

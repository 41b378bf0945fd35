#include "Printers.h"

#include "PaintedPrinter.h"
#include "PrintQueue.h"

namespace {

struct Registry
{
    QString pdfFolder;
    QPageLayout pdfLayout = PrintQueue::fallbackPaper();
    QString receiptQueue;
    QString reportQueue;
    Printers::Factory factory;
    int factoryCount = 0;
};

Registry& registry()
{
    static Registry r;
    return r;
}

QString queueFor(const QString& kind)
{
    const auto& r = registry();
    return kind == u"Nota" || kind == u"Recibo" ? r.receiptQueue : r.reportQueue;
}

} // namespace

int Printers::count()
{
    const auto& r = registry();
    if (r.factory)
        return r.factoryCount;
    return PrintQueue::count() + (r.pdfFolder.isEmpty() ? 0 : 1);
}

std::unique_ptr<Printer> Printers::open(const QString& kind, QString* error)
{
    return openOn(queueFor(kind), kind, error);
}

std::unique_ptr<Printer> Printers::openOn(const QString& queue, const QString& kind, QString* error)
{
    const auto& r = registry();
    QString why;
    std::unique_ptr<Printer> printer;
    if (r.factory)
        printer = r.factory(kind, why);
    else if (!r.pdfFolder.isEmpty())
        printer = PdfPrinter::open(r.pdfFolder, kind, r.pdfLayout, why);
    else
        printer = SystemPrinter::open(queue, kind, why);
    if (!printer && error)
        *error = why;
    return printer;
}

bool Printers::ready(const QString& kind, QString* error)
{
    const auto& r = registry();
    QString why;
    if (r.factory)
        why = r.factoryCount > 0 ? QString() : QStringLiteral("não há impressora instalada");
    else if (r.pdfFolder.isEmpty())
        PrintQueue::find(queueFor(kind), why);
    if (!why.isEmpty() && error)
        *error = why;
    return why.isEmpty();
}

QString Printers::explained(const QString& message, const QString& why)
{
    return why.isEmpty() ? message : message + QLatin1Char('\n') + why;
}

void Printers::setQueues(const QString& receipts, const QString& reports)
{
    auto& r = registry();
    r.receiptQueue = receipts;
    r.reportQueue = reports;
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

#pragma once

#include "Printer.h"

#include <QPageLayout>

#include <functional>
#include <memory>

// Where documents are printed: PDF files in a folder when one is set, so that a
// machine without a printer can still print, else a queue of the print
// server: the one set for the kind of document, or the default one.
class Printers
{
public:
    // Installed printers; a PDF folder counts as one. 0: printing is impossible.
    static int count();
    // A new document of the given kind ("Nota", "Caixa"...), which names the
    // job or the PDF file. Null, with the error, when the printer cannot be used.
    static std::unique_ptr<Printer> open(const QString& kind, QString* error = nullptr);
    // The same on the queue named (a station's), the default one when empty.
    static std::unique_ptr<Printer> openOn(const QString& queue, const QString& kind,
                                           QString* error = nullptr);
    // Whether a document of the kind would go out now, asked without drawing
    // one: false, with the reason, when its queue is missing, paused or
    // refuses jobs.
    static bool ready(const QString& kind, QString* error = nullptr);

    // A document's failure message with the printer's reason, when there is
    // one, on the line below.
    static QString explained(const QString& message, const QString& why);

    // The queue of the documents on a roll (the bill, "Nota", and the
    // commission receipt, "Recibo") and the one of the others, the sheets;
    // empty for the default queue.
    static void setQueues(const QString& receipts, const QString& reports);

    // The empty folder prints to the system printer again.
    static void setPdfFolder(const QString& folder);
    static QString pdfFolder();
    // The paper of the PDF files; A4 with 5 mm margins unless set.
    static void setPdfPageLayout(const QPageLayout& layout);
    static QPageLayout pdfPageLayout();

    // Tests install their own printers; an empty factory brings back the real ones.
    using Factory = std::function<std::unique_ptr<Printer>(const QString& kind, QString& error)>;
    static void setFactory(Factory factory, int count = 1);
};

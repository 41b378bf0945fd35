#pragma once

#include "DocumentPrinter.h"
#include "PrintQueue.h"

#include <QFont>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTemporaryFile>

#include <memory>

class QPainter;

// The face a font name is drawn in: the metric-compatible Liberation faces
// stand in for the Windows ones, so columns and widths come out the same.
QString printFamily(const QString& name);
// The font at its size in twips: the painter draws in twips.
QFont printQFont(const PrintFont& font);

// Draws one page of the document. The painter's unit must be the pixel of
// its device, with the origin at the top left of the printable area.
void paintPage(QPainter& painter, const PrintedDocument& document, int page);

// A printer on a paged paint device, measuring text on the device itself.
class PaintedPrinter : public DocumentPrinter
{
protected:
    using DocumentPrinter::DocumentPrinter;

    // Call from the subclass constructor once the device is set up.
    void attach(QPagedPaintDevice& device);
    bool paint(const PrintedDocument& document, QString& error);

    double averageCharWidth(const PrintFont& font) const override;
    double measure(const PrintFont& font, const QString& text) const override;
    double lineHeight(const PrintFont& font) const override;

private:
    QPagedPaintDevice* m_device = nullptr;
};

// A document drawn into a PDF file: the pages a queue is sent, or a folder keeps.
class PdfFilePrinter : public PaintedPrinter
{
protected:
    // The file is a hidden temporary one in the folder until the subclass keeps it.
    PdfFilePrinter(const QString& kind, const QString& folder, const QPageLayout& layout);

    bool fileOpen() const { return m_file.isOpen(); }
    // Paints the document into the file, complete on disk; false with the error.
    bool write(const PrintedDocument& document, QString& error);
    void discard() override;

    QTemporaryFile m_file;

private:
    QPdfWriter m_writer;
};

// A queue of the print server: the chosen one, else the default one. It is
// asked, when opened, whether it is there, takes jobs and is not paused, and
// for its paper, on which the document is laid out.
class SystemPrinter final : public PdfFilePrinter
{
public:
    static std::unique_ptr<SystemPrinter> open(const QString& queue, const QString& kind, QString& error);

private:
    SystemPrinter(const PrintQueue::Queue& queue, const QString& kind);
    bool deliver(const PrintedDocument& document, QString& error) override;

    PrintQueue::Queue m_queue;
};

// Each document becomes one PDF file in a folder, named by the date and time
// it was ended and its kind: "2026-12-31_20-15-03_Nota.pdf", then "_2", "_3"
// for more of the same kind within the second. Until then it is a hidden
// temporary file in the same folder, gone if the document is not ended.
class PdfPrinter final : public PdfFilePrinter
{
public:
    // Creates the folder when missing; null with the error when it cannot be written.
    static std::unique_ptr<PdfPrinter> open(const QString& folder, const QString& kind,
                                            const QPageLayout& layout, QString& error);

    // The file written, once ended.
    QString filePath() const { return m_filePath; }

private:
    PdfPrinter(const QString& folder, const QString& kind, const QPageLayout& layout);
    bool deliver(const PrintedDocument& document, QString& error) override;

    QString m_folder;
    QString m_filePath;
};

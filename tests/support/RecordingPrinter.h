#pragma once

#include "printer/DocumentPrinter.h"

#include <QSize>
#include <QString>

#include <initializer_list>
#include <utility>

#include <memory>

struct RecordedPrint;

// One printed line as RecordingPrinter::text gives it: each text at its
// character column, counted from 1.
QString printedAt(std::initializer_list<std::pair<int, QString>> texts);

// A printer that keeps what it is given. Every font is taken as a monospace
// face the size of Courier, in whole twips: a character is 12 twips wide per
// point (0.6 of the size), a line 23 twips high per point.
class RecordingPrinter final : public DocumentPrinter
{
public:
    // Printable areas, in twips.
    static constexpr QSize A4Paper{11339, 16271};     // A4 less 5 mm margins
    static constexpr QSize ReceiptPaper{4082, 11339}; // 80 mm roll: 72 mm by 200 mm

    explicit RecordingPrinter(const QString& kind = QStringLiteral("Teste"), QSize paper = A4Paper,
                              std::shared_ptr<RecordedPrint> record = {});
    ~RecordingPrinter() override;

    bool endDocument() override;
    void killDocument() override;

    // End document fails with this error, as on a printer gone offline.
    void failEnd(const QString& error) { m_endError = error; }

    bool ended() const { return state() == State::Ended; }
    bool killed() const { return state() == State::Killed; }

    // The printout as text: one row per line printed, in the order printed
    // (not by Y), each text placed at its character column of the line's own
    // font, a later one overwriting an earlier where they meet; every row ends
    // with "\n" and pages are joined with "\f". Boxes are left out.
    QString text() const { return text(document()); }
    static QString text(const PrintedDocument& document);

    static int charWidth(double points) { return qRound(points * 12); }
    static int lineHeightOf(double points) { return qRound(points * 23); }

protected:
    double averageCharWidth(const PrintFont& font) const override { return charWidth(font.size); }
    double measure(const PrintFont& font, const QString& text) const override
    {
        return double(text.size()) * charWidth(font.size);
    }
    double lineHeight(const PrintFont& font) const override { return lineHeightOf(font.size); }
    bool deliver(const PrintedDocument& document, QString& error) override;

private:
    void keepRecord();

    QString m_endError;
    std::shared_ptr<RecordedPrint> m_record;
};

// One document as a test gets it back: kept when it ends, is killed or is
// destroyed (which kills it).
struct RecordedPrint
{
    QString kind;
    DocumentPrinter::State state = DocumentPrinter::State::Open;
    PrintedDocument document;

    bool ended() const { return state == DocumentPrinter::State::Ended; }
    bool killed() const { return state == DocumentPrinter::State::Killed; }
    QString text() const { return RecordingPrinter::text(document); }
};

// While it lives, Printers::open() hands out recording printers and every
// document opened is kept here, in the order opened.
class PrinterRecorder
{
public:
    explicit PrinterRecorder(QSize paper = RecordingPrinter::A4Paper);
    ~PrinterRecorder();
    PrinterRecorder(const PrinterRecorder&) = delete;
    PrinterRecorder& operator=(const PrinterRecorder&) = delete;

    // Installed printers; with 0 opening fails, as on a machine without one.
    void setCount(int count);
    // Opening fails with this error; the empty error lets it work again.
    void failOpen(const QString& error) { m_openError = error; }
    // End document fails with this error on documents opened from now on.
    void failEnd(const QString& error) { m_endError = error; }

    int size() const { return int(m_prints.size()); }
    const RecordedPrint& at(int i) const { return *m_prints.at(i); }
    // The last document opened; there must be one.
    const RecordedPrint& last() const { return *m_prints.constLast(); }
    void clear() { m_prints.clear(); }

private:
    void install();
    std::unique_ptr<Printer> open(const QString& kind, QString& error);

    QSize m_paper;
    int m_count = 1;
    QString m_openError;
    QString m_endError;
    QList<std::shared_ptr<RecordedPrint>> m_prints;
};

/*
 * Carries a receipt from its file to the printer. printFile() reads the bytes, parse() splits them
 * into copies, margin and lines, and paperLine() prepares each line before the whole is printed
 * once per copy. Failures return false with a Portuguese reason in why, and the printer is opened
 * only after the file has parsed.
 */
#include "ReceiptPrint.h"

#include "KeyFilters.h"
#include "printer/Printers.h"

#include <QFile>
#include <QList>

namespace ReceiptPrint {

namespace {

QString fromWindows1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes) {
        // One byte gives one character, and a byte without one becomes "?", so the columns the
        // till laid out keep their places.
        const QChar c = fromLatin1Code(static_cast<unsigned char>(b));
        text.append(c.isNull() ? QChar(u'?') : c);
    }
    return text;
}

} // namespace

bool parse(const QByteArray& bytes, ReceiptDocument* document, QString* why)
{
    // A final line feed leaves an empty last piece, which would print as an extra line. One such
    // piece is dropped; blank lines before it stay.
    QList<QByteArray> raw = bytes.split('\n');
    if (!raw.isEmpty() && raw.constLast().isEmpty())
        raw.removeLast();
    QStringList lines;
    for (QByteArray line : std::as_const(raw)) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(fromWindows1252(line));
    }
    bool copiesRead = false;
    bool marginRead = false;
    // A missing line leaves its flag false, so an empty or one-line file fails in the same test as
    // text that is no number. document is written only after that test.
    const int copies = lines.size() > 0 ? lines[0].trimmed().toInt(&copiesRead) : 0;
    const int margin = lines.size() > 1 ? lines[1].trimmed().toInt(&marginRead) : 0;
    if (!copiesRead || !marginRead || copies < 1 || copies > 99) {
        *why = QStringLiteral("o arquivo não começa pelo número de cópias (1 a 99) e pela margem");
        return false;
    }
    document->copies = copies;
    document->margin = margin;
    document->lines = lines.mid(2);
    return true;
}

QString paperLine(const QString& line)
{
    QString paper = line;
    // Replaced one for one, so the line keeps its length.
    paper.replace(QLatin1Char('#'), QLatin1Char(' ')).replace(QLatin1Char('@'), QLatin1Char(' '));
    return paper;
}

bool printFile(const QString& path, QString* why)
{
    QFile file(path);
    if (!file.exists()) {
        *why = QStringLiteral("o arquivo %1 não foi encontrado").arg(path);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("o arquivo %1 não pode ser lido").arg(path);
        return false;
    }
    ReceiptDocument document;
    QString problem;
    if (!parse(file.readAll(), &document, &problem)) {
        *why = path + QStringLiteral(": ") + problem;
        return false;
    }
    QString error;
    std::unique_ptr<Printer> printer = Printers::open(QStringLiteral("Recibo"), &error);
    if (!printer) {
        *why = QStringLiteral("a impressora não pode ser usada: ") + error;
        return false;
    }
    QStringList paper;
    // Starts at 1 so that a receipt of blank lines does not ask for zero columns.
    int widest = 1;
    for (const QString& line : std::as_const(document.lines)) {
        QString p = paperLine(line);
        // Padding must not count towards the width: 30 characters padded to 48 count as 30, which
        // leaves fitColumns() fewer columns to fit.
        while (p.endsWith(QLatin1Char(' ')))
            p.chop(1);
        widest = qMax(widest, int(p.size()));
        paper.append(p);
    }
    printer->fitColumns(widest, FontSize);
    printer->setFontName(QStringLiteral("Courier new"));
    printer->setFontSize(FontSize);
    for (int copy = 0; copy < document.copies; ++copy) {
        // Called between copies: 3 copies make 2 page breaks and no empty page at either end.
        if (copy > 0)
            printer->newPage();
        for (const QString& line : std::as_const(paper)) {
            if (line.isEmpty())
                printer->print({});
            else
                printer->print({line});
        }
    }
    // The reason is read before killDocument() discards the job.
    if (!printer->endDocument()) {
        *why = QStringLiteral("a impressão falhou: ") + printer->errorString();
        printer->killDocument();
        return false;
    }
    return true;
}

} // namespace ReceiptPrint

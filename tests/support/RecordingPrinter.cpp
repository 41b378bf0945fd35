#include "RecordingPrinter.h"

#include "printer/Printers.h"

RecordingPrinter::RecordingPrinter(const QString& kind, QSize paper, std::shared_ptr<RecordedPrint> record)
    : DocumentPrinter(kind), m_record(std::move(record))
{
    setPaper(QSizeF(paper));
    keepRecord();
}

RecordingPrinter::~RecordingPrinter()
{
    killDocument();
}

bool RecordingPrinter::endDocument()
{
    const bool sent = DocumentPrinter::endDocument();
    keepRecord();
    return sent;
}

void RecordingPrinter::killDocument()
{
    DocumentPrinter::killDocument();
    keepRecord();
}

bool RecordingPrinter::deliver(const PrintedDocument&, QString& error)
{
    error = m_endError;
    return m_endError.isEmpty();
}

void RecordingPrinter::keepRecord()
{
    if (!m_record)
        return;
    m_record->kind = document().kind;
    m_record->state = state();
    m_record->document = document();
}

QString RecordingPrinter::text(const PrintedDocument& document)
{
    QStringList pages(document.pageCount());
    for (const auto& line : document.lines) {
        const int width = charWidth(line.font.size);
        QString row;
        for (const auto& text : line.texts) {
            const int column = qRound(text.x / width);
            if (row.size() < column)
                row += QString(column - row.size(), u' ');
            row.replace(column, text.text.size(), text.text);
        }
        pages[line.page] += row + u'\n';
    }
    return pages.join(u'\f');
}

PrinterRecorder::PrinterRecorder(QSize paper) : m_paper(paper)
{
    install();
}

PrinterRecorder::~PrinterRecorder()
{
    Printers::setFactory({});
}

void PrinterRecorder::setCount(int count)
{
    m_count = count;
    install();
}

void PrinterRecorder::install()
{
    Printers::setFactory([this](const QString& kind, QString& error) { return open(kind, error); }, m_count);
}

std::unique_ptr<Printer> PrinterRecorder::open(const QString& kind, QString& error)
{
    if (m_count == 0) {
        error = QStringLiteral("não há impressora instalada");
        return nullptr;
    }
    if (!m_openError.isEmpty()) {
        error = m_openError;
        return nullptr;
    }
    auto record = std::make_shared<RecordedPrint>();
    m_prints.append(record);
    auto printer = std::make_unique<RecordingPrinter>(kind, m_paper, record);
    printer->failEnd(m_endError);
    return printer;
}

QString printedAt(std::initializer_list<std::pair<int, QString>> texts)
{
    QString row;
    for (const auto& [column, text] : texts) {
        if (row.size() < column - 1)
            row += QString(column - 1 - row.size(), QLatin1Char(' '));
        row.replace(column - 1, text.size(), text);
    }
    return row;
}

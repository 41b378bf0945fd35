#include "DocumentPrinter.h"

#include <algorithm>
#include <cmath>

int PrintedDocument::pageCount() const
{
    int last = -1;
    for (const auto& line : lines)
        last = std::max(last, line.page);
    for (const auto& box : boxes)
        last = std::max(last, box.page);
    return last + 1;
}

DocumentPrinter::DocumentPrinter(const QString& kind)
{
    m_document.kind = kind;
}

void DocumentPrinter::setPaper(QSizeF printable)
{
    const PrintFont receiptFont{QStringLiteral("Courier new"), 9, false};
    const double receipt = ReceiptColumns * averageCharWidth(receiptFont);
    m_document.width = std::max(printable.width(), receipt);
    m_document.scale = printable.width() > 0 ? printable.width() / m_document.width : 1;
    m_document.height = printable.height() / m_document.scale;
}

void DocumentPrinter::setFontName(const QString& name)
{
    m_font.name = name;
}
QString DocumentPrinter::fontName() const
{
    return m_font.name;
}

void DocumentPrinter::setFontSize(double points)
{
    if (points > 0)
        m_font.size = points;
}

double DocumentPrinter::fontSize() const
{
    return m_font.size;
}
void DocumentPrinter::setBold(bool bold)
{
    m_font.bold = bold;
}
bool DocumentPrinter::bold() const
{
    return m_font.bold;
}

int DocumentPrinter::currentX() const
{
    return m_x;
}
void DocumentPrinter::setCurrentX(int twips)
{
    m_x = twips;
}
int DocumentPrinter::currentY() const
{
    return m_y;
}
void DocumentPrinter::setCurrentY(int twips)
{
    m_y = twips;
}

void DocumentPrinter::fitColumns(int columns, double points)
{
    if (!isOpen() || !m_document.isEmpty())
        return;
    const double needed = columns * averageCharWidth(PrintFont{QStringLiteral("Courier new"), points, false});
    if (needed <= m_document.width)
        return;
    const double paperWidth = m_document.width * m_document.scale;
    const double paperHeight = m_document.height * m_document.scale;
    m_document.width = needed;
    m_document.scale = paperWidth / needed;
    m_document.height = paperHeight / m_document.scale;
}

// Floored, so that whatever is placed from them stays inside.
int DocumentPrinter::scaleWidth() const
{
    return int(std::floor(m_document.width));
}
int DocumentPrinter::pageHeight() const
{
    return int(std::floor(m_document.height));
}

int DocumentPrinter::textWidth(const QString& text) const
{
    return qRound(measure(m_font, text));
}

void DocumentPrinter::print(const QList<PrintItem>& items)
{
    if (!isOpen())
        return;
    const int height = qRound(lineHeight(m_font));
    // A line taller than the page still goes on it rather than on page after page.
    if (m_y > 0 && m_y + height > m_document.height)
        newPage();

    PrintedLine line{m_page, m_x, m_y, m_font, {}};
    const double column = averageCharWidth(m_font);
    double x = m_x;
    for (const auto& item : items) {
        if (item.tab)
            x = (std::max(*item.tab, 1) - 1) * column;
        line.texts.append({item.tab, item.text, x});
        x += measure(m_font, item.text);
    }
    m_document.lines.append(line);
    m_x = 0;
    m_y += height;
}

void DocumentPrinter::box(QPoint from, QPoint to, BoxStyle style)
{
    if (isOpen())
        m_document.boxes.append({m_page, from, to, style});
}

void DocumentPrinter::newPage()
{
    if (!isOpen())
        return;
    ++m_page;
    m_x = 0;
    m_y = 0;
}

bool DocumentPrinter::endDocument()
{
    if (!isOpen()) {
        m_error = QStringLiteral("O documento já foi encerrado.");
        return false;
    }
    QString error;
    if (!m_document.isEmpty() && !deliver(m_document, error)) {
        m_error = error;
        m_state = State::Killed;
        discard();
        return false;
    }
    m_state = State::Ended;
    return true;
}

void DocumentPrinter::killDocument()
{
    if (!isOpen())
        return;
    m_state = State::Killed;
    discard();
}

QString DocumentPrinter::errorString() const
{
    return m_error;
}

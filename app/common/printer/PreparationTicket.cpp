#include "PreparationTicket.h"

#include "EscPos.h"
#include "Printer.h"

namespace PreparationTicket {

namespace {
constexpr QChar LargeMark = u'G';
constexpr QChar PlainMark = u'N';
} // namespace

QString encode(const QList<TicketLine>& lines)
{
    QStringList out;
    for (const TicketLine& l : lines)
        out << (l.style == TicketLine::Style::Large ? LargeMark : PlainMark) + l.text;
    return out.join(QLatin1Char('\n'));
}

QList<TicketLine> decode(const QString& content)
{
    QList<TicketLine> lines;
    for (const QString& l : content.split(QLatin1Char('\n'))) {
        if (l.isEmpty())
            continue;
        lines.append({l.at(0) == LargeMark ? TicketLine::Style::Large : TicketLine::Style::Plain, l.mid(1)});
    }
    return lines;
}

QString marked(const QString& content, const QString& mark)
{
    QList<TicketLine> lines = decode(content);
    lines.insert(qMin<qsizetype>(1, lines.size()), {TicketLine::Style::Plain, mark});
    return encode(lines);
}

QByteArray escPos(const QString& content)
{
    EscPos out;
    out.initialise();
    for (const TicketLine& l : decode(content)) {
        if (l.style == TicketLine::Style::Large)
            out.bold(true).doubleSize(true).line(l.text).doubleSize(false).bold(false);
        else
            out.line(l.text);
    }
    // The cutter sits a few lines above the head.
    out.feed(4).cut();
    return out.bytes();
}

void draw(Printer& printer, const QString& content)
{
    printer.fitColumns(48, 9);
    printer.setFontName(QStringLiteral("Courier new"));
    for (const TicketLine& l : decode(content)) {
        const bool large = l.style == TicketLine::Style::Large;
        printer.setFontSize(large ? 18 : 9);
        printer.setBold(large);
        printer.print({l.text});
    }
}

} // namespace PreparationTicket

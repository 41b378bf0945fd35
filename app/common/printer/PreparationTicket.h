#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class Printer;

// One line of a preparation ticket and how large it prints.
struct TicketLine
{
    enum class Style
    {
        Large, // double size and bold: read at arm's length
        Plain
    };
    Style style = Style::Plain;
    QString text;

    friend bool operator==(const TicketLine&, const TicketLine&) = default;
};

// A ticket as the queue keeps it (one text, a style mark per line) and as
// each kind of printer takes it.
namespace PreparationTicket {

QString encode(const QList<TicketLine>& lines);
QList<TicketLine> decode(const QString& content);

// The ticket in the printer's language: initialised, code page 860, the
// large lines bold and double size, fed and cut.
QByteArray escPos(const QString& content);
// The ticket drawn on a document printer (a queue, a PDF file); not ended.
void draw(Printer& printer, const QString& content);

// Said under the station on a ticket printed again by hand.
inline const QString AgainMark = QStringLiteral("*** REIMPRESSÃO ***");
// Said on a ticket whose earlier sending was cut off after its printer may
// have had it: the kitchen checks before preparing it twice.
inline const QString RepeatMark = QStringLiteral("*** CONFIRA: PODE SER REPETIÇÃO ***");
// The ticket with the mark under its first line.
QString marked(const QString& content, const QString& mark);

} // namespace PreparationTicket

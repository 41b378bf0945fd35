#pragma once

#include <QList>
#include <QPoint>
#include <QString>

#include <optional>

// One text of a printed line, optionally at a column stop.
struct PrintItem
{
    PrintItem(const QString& text) : text(text) {}
    PrintItem(const char* text) : text(QString::fromUtf8(text)) {}
    PrintItem(int column, const QString& text) : tab(column), text(text) {}

    friend bool operator==(const PrintItem&, const PrintItem&) = default;

    // Character column counted from 1 (the left edge of the printable area),
    // in the average character width of the line's font. Without a stop the
    // text follows the one before it, or starts at current X when first.
    std::optional<int> tab;
    QString text;
};

// The text starting at character column `column`; 1 is the left edge.
inline PrintItem Tab(int column, const QString& text)
{
    return PrintItem(column, text);
}

enum class BoxStyle
{
    Outlined,
    Filled
};

// One document under way on a printer. Printers::open() hands them out.
//
// Positions and sizes are whole twips (1/1440 inch), x to the right and y
// downwards from the top left of the printable area; the position is where
// the top left of the next text goes. The frame is never narrower than 48
// columns of 9-point Courier, the receipt's widest lines: on narrower paper
// (an 80 mm roll) everything is drawn smaller so that the frame fits, and
// scaleWidth() and pageHeight() are the frame's, so centring and boxes
// computed from them stay right.
//
// A new document draws in "Courier new", 10 points, not bold, at (0, 0).
// Nothing reaches the printer before endDocument(); killing the document or
// destroying it unfinished discards it. Once ended or killed, drawing is
// ignored.
class Printer
{
public:
    virtual ~Printer() = default;

    virtual void setFontName(const QString& name) = 0;
    virtual QString fontName() const = 0;
    virtual void setFontSize(double points) = 0;
    virtual double fontSize() const = 0;
    virtual void setBold(bool bold) = 0;
    virtual bool bold() const = 0;

    virtual int currentX() const = 0;
    virtual void setCurrentX(int twips) = 0;
    virtual int currentY() const = 0;
    virtual void setCurrentY(int twips) = 0;

    // Widens the frame, when narrower, to hold this many columns of Courier
    // at this size (a receipt whose lines are pushed right by a margin);
    // everything is then drawn smaller so that the frame still fits the
    // paper. Has no effect once something was drawn.
    virtual void fitColumns(int columns, double points) = 0;

    // Width of the printable area.
    virtual int scaleWidth() const = 0;
    // Height of the printable area of one page.
    virtual int pageHeight() const = 0;
    // Width of the text in the current font.
    virtual int textWidth(const QString& text) const = 0;

    // Draws the items on one line at current Y (print({}) for an empty line),
    // then moves to the start of the next line: x = 0, y one line of the
    // current font lower. A stop behind the text before it overwrites that
    // text, as on paper. A line that would pass the bottom of the page goes
    // to the top of a new page first.
    virtual void print(const QList<PrintItem>& items) = 0;
    // A rectangle between two opposite corners, in black.
    virtual void box(QPoint from, QPoint to, BoxStyle style) = 0;
    // Later drawing goes to a new page, starting at (0, 0).
    virtual void newPage() = 0;

    // Sends the pages drawn as one job; false, with errorString(), when the
    // printer refused it, and then nothing was sent, or dropped it at once.
    // A document with nothing drawn sends nothing.
    virtual bool endDocument() = 0;
    virtual void killDocument() = 0;
    virtual QString errorString() const = 0;
};

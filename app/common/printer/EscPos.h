#pragma once

#include <QByteArray>
#include <QString>

// The bytes a receipt printer takes in its own command language: what is
// built here goes out as it is, with no page layout in between.
class EscPos
{
public:
    // ESC t n selects the Portuguese page on these printers.
    static constexpr int CodePage860 = 3;
    // The status query (DLE EOT 1) a printer answers with one byte once
    // everything before it is taken.
    static constexpr char StatusQuery[] = {0x10, 0x04, 0x01};

    // Text in code page 860: accented letters kept; one the page lacks
    // goes as its base letter, anything else as "?".
    static QByteArray cp860(const QString& text);
    static QString fromCp860(const QByteArray& bytes);

    // Resets the printer and selects code page 860.
    EscPos& initialise();
    EscPos& bold(bool on);
    // Double width and height.
    EscPos& doubleSize(bool on);
    // The text and a line feed.
    EscPos& line(const QString& text);
    EscPos& feed(int lines);
    // A full cut.
    EscPos& cut();
    // Opens the cash drawer wired to the printer.
    EscPos& drawer();

    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

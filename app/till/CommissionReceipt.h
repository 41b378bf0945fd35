#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

// What a commission receipt states.
struct ReceiptFacts
{
    QString waiterName; // empty: nobody named on lines 3 and 12
    QString businessName;
    QString amount; // as the till shows it, "1.234,50"
    QDate from;
    QDate to;
    QDate today;
    int leftMargin = 0;
    int blankLines = 0;
};

namespace Receipt {

inline constexpr int Columns = 43;
// How many copies the print program is asked for.
inline constexpr int Copies = 2;

// The file the print program reads: the copies and the margin as numbers
// (" 2 "), the twelve lines each after the margin marks, then the blank
// lines as "#" alone; CR LF after every line, Windows-1252 text.
QByteArray file(const ReceiptFacts& facts);

// text written over line from column on (1-based), never past its end.
QString overwrite(QString line, int column, const QString& text);
// Where a name of this length starts so as to sit centred on line 12:
// 22 - length / 2, halves to the even number, never before column 1.
int centredColumn(int length);

} // namespace Receipt

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A receipt file as the till writes it: the number of copies, the left
// margin (already in the lines), then the lines to print.
struct ReceiptDocument
{
    int copies = 0;
    int margin = 0;
    QStringList lines;
};

namespace ReceiptPrint {

inline constexpr const char* FileName = "file.tmp";
inline constexpr double FontSize = 9;

// Reads the bytes (Windows-1252, CR LF or LF lines); false, with why, when
// the first two lines are not numbers or the copies are not 1 to 99.
bool parse(const QByteArray& bytes, ReceiptDocument* document, QString* why);
// A line as it goes on paper: "#" and "@" are blanks.
QString paperLine(const QString& line);

// Prints the file through the printer layer, each copy on a page of its
// own in Courier; false, with why, when the file is missing or unreadable
// or the printer fails.
bool printFile(const QString& path, QString* why);

} // namespace ReceiptPrint

#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <utility>

// Everything one printed bill says, gathered from the order, the bill block
// and the settings at the moment of printing.
struct BillFacts
{
    QString businessName;
    QString address1;
    QString address2;
    QString phrase1;
    QString phrase2;
    QString supplier;
    QString supplierPhone;
    int leftMargin = 0;   // "#" marks before the margin lines, 0 to 5
    int blankLines = 0;   // empty lines fed at the end, 0 to 20
    int coverPercent = 0; // the whole-number cover figure before "%"

    QString orderNumber; // six digits
    QString tableCode;   // three digits
    QString waiterCode;  // two digits, "00" for the house
    QString waiterLabel; // the name as the screen shows it, after a blank
    int items = 0;
    QString responsible;
    QDate date;
    QTime time;

    // Line texts 1 and 2 of each product, in the order they print.
    QList<std::pair<QString, QString>> products;

    // The bill block's texts as shown ("###,##0.00").
    QString subTotal;
    QString deduction;
    QString service;
    QString cover;
    QString discount;
    QString total;

    // The Pix code of the total; empty: the bill carries none.
    QString pixPayload;
};

// One printed line: its font size in points and its text; an empty text is
// an empty line.
struct BillLine
{
    double points = 8;
    QString text;
    // Set, the line is this payload's QR code instead of a text.
    QString qr;

    friend bool operator==(const BillLine&, const BillLine&) = default;
};

// The bill as text, 48 columns after the margin in a fixed-pitch font, so
// its layout is tested without a printer.
namespace BillLayout {

inline constexpr int Columns = 48;

QList<BillLine> lines(const BillFacts& facts);

// The pieces, each a line without its margin.
QString orderLine(const QString& orderNumber, QDate date, QTime time);
QString tableLine(const QString& tableCode, const QString& waiterCode, const QString& waiterLabel, int items);
// A 38-column caption and the value right-aligned in columns 39-48. A value
// wider than ten columns takes blanks from the caption's widest gap, so that
// it prints whole and the line keeps 48 columns.
QString amountLine(const QString& caption, const QString& value);
QString coverCaption(int coverPercent);
QString centred(const QString& phrase);
QString supplierLine(const QString& name, const QString& phone);
inline const QString PixCaption = QStringLiteral("Pix copia e cola");

inline const QString SubTotalCaption = QStringLiteral("(=)                      SUB-TOTAL R$ ");
inline const QString DeductionCaption = QStringLiteral("(-)            ABATIMENTO DA CONTA R$ ");
inline const QString ServiceCaption = QStringLiteral("(+)                      SERVIÇOS  R$ ");
inline const QString CoverCaption = QStringLiteral("(+)           % DE COVER ARTISTICO R$ ");
inline const QString DiscountCaption = QStringLiteral("(-)                      DESCONTO  R$ ");
inline const QString TotalCaption = QStringLiteral("(=)           --->   TOTAL A PAGAR R$ ");

} // namespace BillLayout

#include "BillLayout.h"

#include "Format.h"
#include "TextFunctions.h"

namespace {

const QString OrderTemplate = QStringLiteral("Pedido:          Data/Hora:   /  /        :  :  ");
const QString TableTemplate = QStringLiteral("Mesa:       Garcom:                   Itens:     ");
const QString ColumnsHeader = QStringLiteral("Cod. Descricao        Qtde.  Vl. Unit.     Total");
const QString Zero = QStringLiteral("0,00");
constexpr int ValueColumns = 10;
constexpr int MaxMargin = 5;
constexpr int MaxBlankLines = 20;

// Writes text over the line from a column (1-based), as far as the line
// goes: the line never grows, so the columns after it stay where they are.
void overwrite(QString& line, int column, const QString& text)
{
    const int from = qMax(1, column) - 1;
    const int n = qMin(int(text.size()), int(line.size()) - from);
    if (n > 0)
        line.replace(from, n, text.left(n));
}

// 25 - length / 2, halves to the even number.
int centredColumn(int length)
{
    const int twice = 50 - length;
    if (twice % 2 == 0)
        return twice / 2;
    const int below = (twice - 1) / 2;
    return below % 2 == 0 ? below : below + 1;
}

} // namespace

namespace BillLayout {

QString orderLine(const QString& orderNumber, QDate date, QTime time)
{
    QString line = OrderTemplate;
    overwrite(line, 9, orderNumber);
    overwrite(line, 29, Format::date(date));
    // Four digits of year whatever the date form gives.
    overwrite(line, 35, Format::code(date.year(), 4));
    overwrite(line, 41, Format::time(time));
    return line;
}

QString tableLine(const QString& tableCode, const QString& waiterCode, const QString& waiterLabel, int items)
{
    QString line = TableTemplate;
    overwrite(line, 7, tableCode);
    overwrite(line, 21, waiterCode);
    if (waiterCode.toInt() != 0)
        overwrite(line, 23, waiterLabel.left(12));
    overwrite(line, 45, QString::number(items).rightJustified(4, QLatin1Char(' ')).right(4));
    return line;
}

QString amountLine(const QString& caption, const QString& value)
{
    const QString shown = StripAccents(value);
    if (shown.size() <= ValueColumns)
        return caption + shown.rightJustified(ValueColumns, QLatin1Char(' '));
    // The widest run of blanks gives up what the value needs, keeping one.
    int start = -1;
    int length = 0;
    for (int i = 0; i < caption.size();) {
        if (caption.at(i) != QLatin1Char(' ')) {
            ++i;
            continue;
        }
        int j = i;
        while (j < caption.size() && caption.at(j) == QLatin1Char(' '))
            ++j;
        if (j - i > length) {
            start = i;
            length = j - i;
        }
        i = j;
    }
    QString c = caption;
    const int take = qMin(int(shown.size()) - ValueColumns, length - 1);
    if (take > 0)
        c.remove(start, take);
    return c + shown;
}

QString coverCaption(int coverPercent)
{
    QString c = CoverCaption;
    const QString figure = QString::number(coverPercent);
    overwrite(c, 15 - int(figure.size()), figure);
    return c;
}

QString centred(const QString& phrase)
{
    QString line(Columns - 1, QLatin1Char(' '));
    overwrite(line, centredColumn(int(phrase.size())), phrase);
    return line;
}

QString supplierLine(const QString& name, const QString& phone)
{
    QString line(Columns, QLatin1Char(' '));
    overwrite(line, 1, name);
    if (!phone.isEmpty())
        overwrite(line, Columns + 1 - int(phone.size()), phone);
    return line;
}

QList<BillLine> lines(const BillFacts& f)
{
    const QString margin(qBound(0, f.leftMargin, MaxMargin), QLatin1Char('#'));
    const QString rule(Columns, QLatin1Char('-'));
    QList<BillLine> out;
    auto plain = [&](double points, const QString& text) { out.append({points, text, {}}); };
    auto marked = [&](double points, const QString& text) { out.append({points, margin + text, {}}); };

    plain(10, f.businessName);
    if (!f.address1.isEmpty())
        plain(10, f.address1.left(38));
    if (!f.address2.isEmpty())
        plain(10, f.address2.left(38));
    marked(8, rule);
    plain(8, {});
    marked(8, orderLine(f.orderNumber, f.date, f.time));
    // A long name stops at the paper's 48 columns.
    marked(8, (QStringLiteral("Cliente: ") + f.responsible).left(Columns));
    marked(8, StripAccents(tableLine(f.tableCode, f.waiterCode, f.waiterLabel, f.items)));
    plain(8, {});
    marked(8, ColumnsHeader);
    marked(8, rule);
    for (const auto& [text1, text2] : f.products) {
        marked(8, StripAccents(text1));
        marked(8, StripAccents(QString(23, QLatin1Char(' ')) + text2));
    }
    marked(8, rule);
    if (f.deduction != Zero || f.cover != Zero || f.service != Zero)
        marked(8, amountLine(SubTotalCaption, f.subTotal));
    if (f.deduction != Zero)
        marked(8, amountLine(DeductionCaption, f.deduction));
    if (f.service != Zero)
        marked(8, amountLine(ServiceCaption, f.service));
    if (f.cover != Zero)
        marked(8, amountLine(coverCaption(f.coverPercent), f.cover));
    if (f.discount != Zero)
        marked(8, amountLine(DiscountCaption, f.discount));
    plain(8, {});
    marked(8, amountLine(TotalCaption, f.total));
    plain(8, {});
    if (!f.phrase1.isEmpty())
        marked(9, centred(f.phrase1));
    if (!f.phrase2.isEmpty())
        marked(9, centred(f.phrase2));
    if (!f.supplier.isEmpty() || !f.supplierPhone.isEmpty())
        marked(8.5, rule);
    marked(9, StripAccents(supplierLine(f.supplier, f.supplierPhone)));
    if (!f.pixPayload.isEmpty()) {
        plain(8, {});
        out.append({8, {}, f.pixPayload});
        marked(8, PixCaption + QStringLiteral(":"));
        for (qsizetype at = 0; at < f.pixPayload.size(); at += Columns)
            marked(8, f.pixPayload.mid(at, Columns));
    }
    for (int i = 0; i < qBound(0, f.blankLines, MaxBlankLines); ++i)
        plain(9, {});
    return out;
}

} // namespace BillLayout

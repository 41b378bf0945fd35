#include "TillReports.h"

#include "DbError.h"
#include "Format.h"
#include "printer/Printers.h"

#include <memory>

namespace {

using Items = QList<PrintItem>;

// The headings band of a page that continues the list.
constexpr int ContinuedTop = 200;
constexpr int RowGap = 100;

Notice printFailure(int number, const QString& description)
{
    // The printer's reasons are phrases for a second line; here one stands as a sentence.
    return {Notice::Kind::Information,
            QStringLiteral("Ocorreram erros, confira os dados solicitados\r\n\r\n") +
                QString::number(number) + QStringLiteral(" - ") + description.left(1).toUpper() +
                description.mid(1),
            {}};
}

void centred(Printer& p, const QString& sample, const QString& text)
{
    p.setCurrentX(qMax(0, (p.scaleWidth() - p.textWidth(sample)) / 2));
    p.print({text});
}

// The boxed band with the column headings in bold; the rows follow below it in 9 points.
void headingsBand(Printer& p, int top, int textY, const Items& headings)
{
    p.box({10, top}, {p.scaleWidth() - 20, top + 300}, BoxStyle::Outlined);
    p.setBold(true);
    p.setFontSize(10);
    p.setCurrentY(textY);
    p.print(headings);
    p.setBold(false);
    p.setFontSize(9);
    p.setCurrentY(top + 350);
}

void pageHead(Printer& p, const QString& business, const QString& title, const Items& headings)
{
    const int w = p.scaleWidth();
    p.setFontName(QStringLiteral("Courier new"));
    // A frame with its shadow 10 twips to the right and below.
    p.box({10, 500}, {w - 20, 1500}, BoxStyle::Outlined);
    p.box({20, 510}, {w - 10, 1510}, BoxStyle::Outlined);
    p.setCurrentY(550);
    p.setBold(true);
    p.setFontSize(14);
    centred(p, business, business);
    p.print({});
    p.setFontSize(12);
    p.setCurrentX(qMax(0, (w - p.textWidth(title)) / 2));
    p.setCurrentY(1100);
    p.print({title});
    headingsBand(p, 1600, 1635, headings);
}

// Rows one under the other; one that would pass the bottom of the page
// starts the next page under the same headings.
class RowWriter
{
public:
    RowWriter(Printer& p, Items headings) : m_p(p), m_headings(std::move(headings)) {}

    void row(const Items& items)
    {
        if (m_step > 0 && m_p.currentY() + m_step > m_p.pageHeight()) {
            m_p.newPage();
            headingsBand(m_p, ContinuedTop, ContinuedTop + 35, m_headings);
        }
        const int before = m_p.currentY();
        m_p.print(items);
        if (m_step == 0)
            m_step = m_p.currentY() - before;
        m_p.setCurrentY(m_p.currentY() + RowGap);
    }
    // One line of 10 points, as far as the rows tell.
    int line10() const { return m_step > 0 ? (m_step * 10 + 8) / 9 : 240; }

private:
    Printer& m_p;
    Items m_headings;
    int m_step = 0;
};

struct FootLine
{
    QString sample; // centres the line, whatever its own length
    QString text;
    int gapAfter = 0;
};

void pageFoot(Printer& p, const RowWriter& rows, const QList<FootLine>& lines)
{
    p.box({10, p.currentY()}, {p.scaleWidth() - 20, p.currentY() + 20}, BoxStyle::Filled);
    p.setCurrentY(p.currentY() + 300);
    p.setFontSize(10);
    int needed = 0;
    for (const FootLine& l : lines)
        needed += rows.line10() + l.gapAfter;
    // The summary stays together, on a page of its own when this one is full.
    if (p.currentY() + needed > p.pageHeight()) {
        p.newPage();
        p.setCurrentY(ContinuedTop);
    }
    for (const FootLine& l : lines) {
        centred(p, l.sample, l.text);
        p.setCurrentY(p.currentY() + l.gapAfter);
    }
}

QString period(const QString& head, QDate from, const QString& startHour, QDate to, const QString& endHour)
{
    return head + Format::date(from) + QStringLiteral(" - ") + startHour + QStringLiteral("   Á   ") +
           Format::date(to) + QStringLiteral(" - ") + endHour;
}

template <class Draw> TillModel::Notices printed(TillModel::Notices notices, const QString& kind, Draw draw)
{
    QString why;
    std::unique_ptr<Printer> printer = Printers::open(kind, &why);
    if (!printer) {
        notices.push_back(printFailure(TillReports::NoPrinter, why));
        return notices;
    }
    try {
        draw(*printer);
        if (!printer->endDocument()) {
            notices.push_back(printFailure(TillReports::PrinterRefused, printer->errorString()));
            printer->killDocument();
            return notices;
        }
    } catch (const DbError& e) {
        notices.push_back(printFailure(e.number(), e.description()));
        printer->killDocument();
        return notices;
    }
    notices.push_back({Notice::Kind::Information, QStringLiteral("Impressão realizada com sucesso"), {}});
    return notices;
}

} // namespace

TillModel::Notices PrintCashMovementReport(TillModel& model, const HouseSettings& house)
{
    return printed(model.refreshCashMovement(), QStringLiteral("Caixa"), [&model, &house](Printer& p) {
        const Items headings = {Tab(2, QStringLiteral("PEDIDO")),    Tab(15, QStringLiteral("MESA")),
                                Tab(25, QStringLiteral("GARÇOM")),   Tab(42, QStringLiteral("CONSUMO")),
                                Tab(55, QStringLiteral("ABERTURA")), Tab(80, QStringLiteral("ENCERRAMENTO"))};
        pageHead(p, house.businessTitle(), QStringLiteral("MOVIMENTAÇÃO DO CAIXA"), headings);
        RowWriter rows(p, headings);
        Money total;
        for (int i = 0; i < model.cashRowCount(); ++i) {
            using C = TillCashRow;
            const TillCashRow& r = model.cashRow(i);
            rows.row({Tab(2, r.text(C::Order)), Tab(16, r.text(C::Table)),
                      Tab(27, r.text(C::Waiter) + QStringLiteral(" - ") +
                                  Format::currency(r.money(C::Commission))),
                      Tab(45, Format::currency(r.money(C::Consumption))),
                      Tab(59, Format::date(r.date(C::OpenedOn)) + QStringLiteral(" - ") +
                                  r.text(C::OpenedAt).left(5)),
                      Tab(86, Format::date(r.date(C::ClosedOn)) + QStringLiteral(" - ") +
                                  r.text(C::ClosedAt).left(5))});
            total += r.money(C::Consumption);
        }
        const TillModel::CashInputs& in = model.cashInputs();
        QList<FootLine> foot = {
            {QStringLiteral("SALDO DO MOVIMENTO : R$ 9.999,99"),
             QStringLiteral("SALDO DO MOVIMENTO : ") + Format::currency(total), 200},
            {QStringLiteral("TOTAL DE COMISSÃO GARCOM: R$ 9.999,99"),
             QStringLiteral("TOTAL DE COMISSÃO GARCOM: ") + Format::currency(model.totals().commission),
             300}};
        // The payment lines share one sample, so their captions start in one column.
        const std::vector<TillModel::PaymentLine> paid = model.paymentLines();
        for (size_t i = 0; i < paid.size(); ++i)
            foot.append({QStringLiteral("DINHEIRO ESPERADO NO CAIXA: R$ 9.999,99"),
                         paid[i].caption.toUpper() + QStringLiteral(": ") + Format::currency(paid[i].amount),
                         i + 1 == paid.size() ? 300 : 0});
        foot.append(
            {QStringLiteral("PERÍODO DA MOVIMENTAÇÃO: 99/99/9999 - 11:11  a   99/99/9999 - 11:11"),
             period(QStringLiteral("PERÍODO DA MOVIMENTAÇÃO: "), in.from, in.startHour, in.to, in.endHour),
             0});
        pageFoot(p, rows, foot);
    });
}

TillModel::Notices PrintProductSalesReport(TillModel& model, const HouseSettings& house)
{
    return printed(model.buildProductSales(), QStringLiteral("Vendas"), [&model, &house](Printer& p) {
        const Items headings = {Tab(2, QStringLiteral("CÓD")),
                                Tab(15, QStringLiteral("DESCRIÇÃO DO PRODUTO")),
                                Tab(75, QStringLiteral("QTD"))};
        pageHead(p, house.businessTitle(), QStringLiteral("VENDAS DE PRODUTOS"), headings);
        RowWriter rows(p, headings);
        for (int i = 0; i < model.productRowCount(); ++i)
            rows.row({Tab(2, model.productText(i, 0)), Tab(16, model.productText(i, 1)),
                      Tab(80, model.productText(i, 2))});
        const TillModel::ProductInputs& in = model.productInputs();
        pageFoot(
            p, rows,
            {{QStringLiteral("PERÍODO DA VENDA: 99/99/9999 - 11:11  a   99/99/9999 - 11:11"),
              period(QStringLiteral("PERÍODO DA VENDA: "), in.from, in.startHour, in.to, in.endHour), 0}});
    });
}

TillModel::Notices PrintAuditReport(AuditModel& model, const HouseSettings& house)
{
    TillModel::Notices notices;
    if (std::optional<Notice> failed = model.refresh())
        notices.push_back(*failed);
    return printed(notices, QStringLiteral("Auditoria"), [&model, &house](Printer& p) {
        using M = AuditModel;
        // The headings are in 10 points, the rows in 9: the same places take fewer columns.
        const Items headings = {Tab(1, QStringLiteral("SEQ")),      Tab(6, QStringLiteral("DATA E HORA")),
                                Tab(20, QStringLiteral("USUÁRIO")), Tab(31, QStringLiteral("AÇÃO")),
                                Tab(49, QStringLiteral("MESA")),    Tab(54, QStringLiteral("PEDIDO")),
                                Tab(61, QStringLiteral("PROD")),    Tab(66, QStringLiteral("QTD")),
                                Tab(70, QStringLiteral("ANTES")),   Tab(81, QStringLiteral("DEPOIS"))};
        pageHead(p, house.businessTitle(), QStringLiteral("REGISTRO DE AUDITORIA"), headings);
        RowWriter rows(p, headings);
        for (int i = 0; i < model.rowCount(); ++i) {
            const AuditRow& a = model.row(i);
            rows.row({Tab(1, model.text(i, M::Sequence)),
                      Tab(7, Format::dateShortYear(a.date) + QLatin1Char(' ') + Format::hourMinute(a.time)),
                      Tab(22, model.text(i, M::User).left(12)), Tab(35, a.action.left(18)), Tab(54, a.table),
                      Tab(60, a.order), Tab(68, a.product), Tab(73, model.text(i, M::Quantity)),
                      Tab(78, model.text(i, M::Before)), Tab(90, model.text(i, M::After))});
            if (!a.text.isEmpty())
                rows.row({Tab(7, a.text.left(90))});
        }
        QList<FootLine> foot;
        for (const AuditModel::UserTotals& t : model.totals()) {
            const QString line =
                QStringLiteral("%1 %2: ESTORNADO %3   DESCONTADO %4")
                    .arg(t.code, t.name, Format::currency(t.takenBack), Format::currency(t.discounted));
            foot.push_back({line, line, 100});
        }
        foot.push_back({model.caption(), model.caption(), 0});
        pageFoot(p, rows, foot);
    });
}

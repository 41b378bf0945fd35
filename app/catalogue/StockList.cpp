#include "StockList.h"

#include "AppState.h"
#include "DbError.h"
#include "Format.h"
#include "ProductsStore.h"
#include "printer/Printers.h"

#include <cmath>

namespace {

// Numbers print with their sign place: a blank before one that is not negative.
QString withSign(double value)
{
    QString text;
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        text = QString::number(qint64(value));
    else
        text = QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    return value < 0 ? text : QLatin1Char(' ') + text;
}

// A count of units taken as an amount, to four decimals.
Money asAmount(double units)
{
    return Money::fromRaw(std::llround(units * Money::Scale));
}

} // namespace

Notice PrintStockList(Database& db, const HouseSettings& house)
{
    const auto failed = [](const QString& why = {}) {
        return Notice{
            Notice::Kind::Information,
            Printers::explained(
                QStringLiteral("Ocorreram erros durante a impressão, a impressão será cancelada"), why),
            QStringLiteral("Impossível Imprimir Nota")};
    };
    QString why;
    std::unique_ptr<Printer> printer = Printers::open(QStringLiteral("Estoque"), &why);
    if (!printer)
        return failed(why);
    try {
        const Parameters& settings = house.print();
        const QString dashes =
            QString(qBound(0, settings.leftMargin, 5), QLatin1Char('#')) + QString(48, QLatin1Char('-'));

        printer->setFontName(QStringLiteral("Courier new"));
        printer->setFontSize(10);
        printer->print({settings.businessName});
        for (const QString& address : {settings.address1, settings.address2})
            if (!address.isEmpty())
                printer->print({address.left(38)});
        printer->setFontSize(8);
        printer->print({dashes});
        printer->print({});
        printer->print({Tab(1, QStringLiteral("Cod.")), Tab(6, QStringLiteral("Descricao")),
                        Tab(32, QStringLiteral("Est.")), Tab(42, QStringLiteral("Vendas"))});
        printer->print({dashes});

        Money stock;
        Money sold;
        for (const ProductSlotRow& p : ProductsStore(db).stockList()) {
            printer->print({Tab(1, p.code), Tab(6, p.description.left(25)), Tab(32, withSign(p.stock)),
                            Tab(42, withSign(p.sales))});
            stock += asAmount(p.stock);
            sold += asAmount(p.sales);
        }
        printer->print({});
        printer->print({Tab(32, QStringLiteral("Total")), Tab(42, QStringLiteral("Total"))});
        printer->print(
            {Tab(32, Format::pattern(stock, "#,##0.00")), Tab(42, Format::pattern(sold, "#,##0.00"))});
        if (!printer->endDocument()) {
            why = printer->errorString();
            printer->killDocument();
            return failed(why);
        }
    } catch (const DbError&) {
        printer->killDocument();
        return failed();
    }
    return {Notice::Kind::Information, QStringLiteral("Impressao realizada com sucesso"), {}};
}

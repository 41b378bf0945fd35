#include "MenuPrint.h"

#include "AppState.h"
#include "DbError.h"
#include "Format.h"
#include "ProductsStore.h"
#include "WordOrder.h"
#include "printer/Printers.h"

#include <algorithm>

namespace {

constexpr int Columns = 48;

struct Section
{
    QString name;
    std::vector<ProductRow> products;
};

std::vector<Section> sections(Database& db, const QList<MenuGroup>& groups)
{
    const std::vector<ProductRow> named = ProductsStore(db).named();
    std::vector<Section> list;
    for (const MenuGroup& g : groups) {
        std::vector<std::pair<QString, ProductRow>> keyed;
        for (const ProductRow& p : named)
            if (p.digit == g.digit && !p.description.isEmpty())
                keyed.emplace_back(wordSortKey(p.description), p);
        if (keyed.empty())
            continue;
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        Section s{g.name, {}};
        for (auto& [key, p] : keyed)
            s.products.push_back(std::move(p));
        list.push_back(std::move(s));
    }
    return list;
}

// Centred over the menu's columns, which begin after the margin.
void centred(Printer& printer, const QString& text, int left, int width)
{
    printer.setCurrentX(qMax(0, left + (width - printer.textWidth(text)) / 2));
    printer.print({text});
}

} // namespace

Notice PrintMenu(Database& db, const HouseSettings& house, const QList<MenuGroup>& groups, bool withPrices)
{
    const auto failed = [](const QString& why = {}) {
        return Notice{
            Notice::Kind::Information,
            Printers::explained(
                QStringLiteral("Ocorreram erros durante a impressão, a impressão será cancelada"), why),
            QStringLiteral("Impossível Imprimir Cardápio")};
    };
    std::vector<Section> menu;
    try {
        menu = sections(db, groups);
    } catch (const DbError&) {
        return failed();
    }
    if (menu.empty())
        return {Notice::Kind::Information, QStringLiteral("Não há produtos cadastrados nos grupos marcados."),
                QStringLiteral("Imprimir Cardápio")};
    QString why;
    std::unique_ptr<Printer> printer = Printers::open(QStringLiteral("Cardapio"), &why);
    if (!printer)
        return failed(why);

    const int margin = qBound(0, house.print().leftMargin, 5);
    const int left = 1 + margin;
    printer->setFontName(QStringLiteral("Courier new"));
    printer->setFontSize(10);
    const int marginWidth = printer->textWidth(QString(margin, QLatin1Char(' ')));
    const int menuWidth = printer->textWidth(QString(Columns, QLatin1Char('=')));
    printer->setFontSize(14);
    printer->setBold(true);
    centred(*printer, house.businessTitle(), marginWidth, menuWidth);
    printer->setFontSize(10);
    printer->setBold(false);
    centred(*printer, QStringLiteral("CARDÁPIO"), marginWidth, menuWidth);
    for (const Section& s : menu) {
        printer->print({});
        printer->setBold(true);
        printer->print({Tab(left, s.name)});
        printer->setBold(false);
        printer->print({Tab(left, QString(Columns, QLatin1Char('=')))});
        for (const ProductRow& p : s.products) {
            if (!withPrices) {
                printer->print({Tab(left, p.description)});
                continue;
            }
            // The price closes the line, joined to the name by dots.
            const QString price = Format::money(p.price);
            const QString leader = (p.description + QLatin1Char(' '))
                                       .leftJustified(Columns - int(price.size()) - 1, QLatin1Char('.'));
            printer->print({Tab(left, leader + QLatin1Char(' ') + price)});
        }
    }
    if (!printer->endDocument()) {
        why = printer->errorString();
        printer->killDocument();
        return failed(why);
    }
    return {Notice::Kind::Information, QStringLiteral("Impressao realizada com sucesso"), {}};
}

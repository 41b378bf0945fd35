#include "Catalogue.h"

#include "Database.h"
#include "Recordset.h"

void Catalogue::load(Database& db)
{
    for (int d = 0; d < Groups; ++d) {
        Group& group = m_groups[size_t(d)];
        group = Group();
        Recordset rs = db.openRecordset(
            Sql(QStringLiteral("SELECT IdProduto, Descricao, Preco FROM T_Produtos WHERE Digito= ? AND Descricao <> 'z' "
                               "ORDER BY Descricao;"),
                {qint64(d)}));
        int named = 0;
        for (; !rs.eof() && group.entries.size() < MaxEntries; rs.moveNext()) {
            CatalogueEntry e;
            e.code = rs.text(QStringLiteral("IdProduto"));
            e.description = rs.text(QStringLiteral("Descricao"));
            if (e.description == QLatin1String("z"))
                e.description.clear();
            e.price = rs.money(QStringLiteral("Preco"));
            named += e.description.isEmpty() ? 0 : 1;
            group.entries.append(e);
        }
        group.pages = pagesFor(named);
    }
}

int Catalogue::pagesFor(int named)
{
    if (named >= 76)
        return 4;
    if (named >= 51)
        return 3;
    if (named >= 26)
        return 2;
    return 1;
}

const QList<CatalogueEntry>& Catalogue::entries(int digit) const { return m_groups[size_t(qBound(0, digit, Groups - 1))].entries; }

int Catalogue::pageCount(int digit) const { return m_groups[size_t(qBound(0, digit, Groups - 1))].pages; }

const CatalogueEntry* Catalogue::find(int digit, const QString& code) const
{
    for (const CatalogueEntry& e : entries(digit))
        if (e.code == code)
            return e.description.isEmpty() ? nullptr : &e;
    return nullptr;
}

QList<CatalogueEntry> Catalogue::page(int digit, int page) const
{
    const QList<CatalogueEntry>& all = entries(digit);
    QList<CatalogueEntry> shown;
    const int offset = (qBound(1, page, 4) - 1) * PageSize;
    for (int i = 0; i < PageSize; ++i)
        shown.append(offset + i < all.size() ? all[offset + i] : CatalogueEntry());
    return shown;
}

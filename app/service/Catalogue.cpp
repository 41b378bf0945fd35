#include "Catalogue.h"

#include "ProductsStore.h"
#include "WordOrder.h"

#include <QHash>

#include <algorithm>

namespace {

// Each description's key, kept from one opening of the table screen to the
// next: the catalogue rarely changes, and folding 1000 texts is most of a load.
QString sortKey(const QString& description)
{
    static QHash<QString, QString> keys;
    // Edited descriptions must not pile up for good.
    if (keys.size() > 4 * 1000)
        keys.clear();
    auto it = keys.constFind(description);
    if (it == keys.constEnd())
        it = keys.insert(description, wordSortKey(description));
    return *it;
}

} // namespace

void Catalogue::load(const std::vector<ProductRow>& products)
{
    std::array<std::vector<std::pair<QString, const ProductRow*>>, Groups> sorted;
    for (const ProductRow& p : products)
        if (p.digit >= 0 && p.digit < Groups)
            sorted[size_t(p.digit)].emplace_back(sortKey(p.description), &p);
    for (int d = 0; d < Groups; ++d) {
        auto& rows = sorted[size_t(d)];
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        Group& group = m_groups[size_t(d)];
        group = Group();
        int named = 0;
        for (const auto& [key, row] : rows) {
            if (group.entries.size() >= MaxEntries)
                break;
            CatalogueEntry e{row->code, row->description, row->price, row->digit};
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

const QList<CatalogueEntry>& Catalogue::entries(int digit) const
{
    return m_groups[size_t(qBound(0, digit, Groups - 1))].entries;
}

int Catalogue::pageCount(int digit) const
{
    return m_groups[size_t(qBound(0, digit, Groups - 1))].pages;
}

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

#pragma once

#include "Money.h"

#include <QList>
#include <QString>
#include <array>
#include <vector>

struct ProductRow;

// A product as the table screen lists and records it.
struct CatalogueEntry
{
    QString code;
    QString description;
    Money price;
    int digit = 0; // the group, as read
};

// The products of the ten groups, read once per opening of the table
// screen so that typing codes and paging never touches the database. Each
// group holds its named products in description order, 25 to a page.
class Catalogue
{
public:
    static constexpr int Groups = 10;
    static constexpr int PageSize = 25;
    static constexpr int MaxEntries = 100;

    // Sorts the named slots into their groups once; descriptions compare by
    // a key computed once per text.
    void load(const std::vector<ProductRow>& products);

    const QList<CatalogueEntry>& entries(int digit) const;
    // 1 to 4, from the products with a description.
    int pageCount(int digit) const;
    // The group's product with that code; null when it has none (or the
    // slot has no description, so is no product).
    const CatalogueEntry* find(int digit, const QString& code) const;
    // The 25 places of a page (1-based); places past the last entry are empty.
    QList<CatalogueEntry> page(int digit, int page) const;

    // Pages needed for that many named products.
    static int pagesFor(int named);

private:
    struct Group
    {
        QList<CatalogueEntry> entries;
        int pages = 1;
    };
    std::array<Group, Groups> m_groups;
};

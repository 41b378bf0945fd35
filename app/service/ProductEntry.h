#pragma once

#include <QString>

class Catalogue;

// What typing in the table screen's product box decides, without widgets.
// A box holding less than a code has no product chosen. The first digit
// typed after the box got the focus picks the group and lists its first
// page (page mode); the arrow pad then turns the group's pages, the last
// followed by the first. Emptying the box goes back to the order's lines.
class ProductEntry
{
public:
    // What the screen's list is to show after a change of the box.
    enum class List
    {
        Unchanged,
        Lines,
        Page
    };
    struct Typed
    {
        bool dropsProduct = false;
        List list = List::Unchanged;
    };

    explicit ProductEntry(const Catalogue& catalogue) : m_catalogue(catalogue) {}

    // The box got the focus: the next first digit picks a group.
    void awaitDigit() { m_awaitingDigit = true; }
    // The box holds text now.
    Typed typed(const QString& text);
    // Page mode only; next is the pad's Up.
    void turn(bool next);
    // The group of the product recorded last.
    void setGroup(int group) { m_group = group; }

    bool pageMode() const { return m_pageMode; }
    int group() const { return m_group; }
    int page() const { return m_page; }
    // "Pág. 1 de 3" in page mode; empty otherwise.
    QString pageCaption() const;

private:
    const Catalogue& m_catalogue;
    int m_group = 0;
    int m_page = 1;
    bool m_awaitingDigit = true;
    bool m_pageMode = false;
};

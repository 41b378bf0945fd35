#include "ProductEntry.h"

#include "Catalogue.h"

ProductEntry::Typed ProductEntry::typed(const QString& text)
{
    Typed t;
    t.dropsProduct = text.size() < 3;
    if (text.isEmpty() && !m_awaitingDigit) {
        m_awaitingDigit = true;
        m_pageMode = false;
        t.list = List::Lines;
    } else if (text.size() == 1 && m_awaitingDigit) {
        m_group = text.at(0).digitValue();
        m_page = 1;
        m_awaitingDigit = false;
        m_pageMode = true;
        t.list = List::Page;
    }
    return t;
}

void ProductEntry::turn(bool next)
{
    const int pages = m_catalogue.pageCount(m_group);
    if (next)
        m_page = m_page >= pages ? 1 : m_page + 1;
    else
        m_page = m_page <= 1 ? pages : m_page - 1;
}

QString ProductEntry::pageCaption() const
{
    if (!m_pageMode)
        return {};
    return QStringLiteral("Pág. ") + QString::number(m_page) + QStringLiteral(" de ") +
           QString::number(m_catalogue.pageCount(m_group));
}

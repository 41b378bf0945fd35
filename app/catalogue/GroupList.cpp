#include "GroupList.h"

#include "GroupsStore.h"

#include <utility>

namespace {

// The whole number a position box holds: its leading digits; 0 when it
// does not start with one.
int wholeValue(const QString& text)
{
    const QString t = text.trimmed();
    int value = 0;
    for (int i = 0; i < t.size() && t.at(i).isDigit() && value < 1000; ++i)
        value = value * 10 + t.at(i).digitValue();
    return value;
}

} // namespace

void GroupList::load()
{
    const std::vector<GroupSlot> stored = GroupsStore(m_db).all();
    // Rows the file lacks take the digits no stored row has, so each digit is still shown once.
    std::array<bool, Rows> taken{};
    for (const GroupSlot& g : stored)
        if (g.digit >= 0 && g.digit < Rows)
            taken[size_t(g.digit)] = true;
    int spare = 0;
    for (int r = 0; r < Rows; ++r) {
        Row& row = m_rows[size_t(r)];
        row = Row();
        row.position = QString::number(r + 1);
        if (size_t(r) < stored.size()) {
            row.digit = QString::number(stored[size_t(r)].digit);
            row.name = stored[size_t(r)].name;
        } else {
            while (spare < Rows && taken[size_t(spare)])
                ++spare;
            row.digit = QString::number(spare < Rows ? spare++ : r);
        }
    }
    m_currentRow = 0;
    m_focusValue.clear();
    m_focused.reset();
    m_dirty = false;
    m_deleteAsked = false;
}

void GroupList::type(int r, Field field, const QString& text)
{
    Row& row = m_rows[size_t(r)];
    (field == Position ? row.position : row.name) = text;
}

void GroupList::enter(int r, Field field)
{
    m_currentRow = r;
    m_focused = field;
    // The name's value on entering stays with its row: a position box
    // entered later compares its row with that row's name.
    m_focusValue = m_rows[size_t(r)].name;
    if (field == Position)
        m_oldPosition = wholeValue(m_rows[size_t(r)].position);
}

Reply GroupList::leave(int r, Field field)
{
    m_focused.reset();
    m_currentRow = r;
    if (field == Position) {
        leavePosition(r);
        return {};
    }
    return leaveName(r);
}

Reply GroupList::settle()
{
    if (!m_focused)
        return {};
    const Field field = *m_focused;
    Reply reply = leave(m_currentRow, field);
    m_focused = field;
    return reply;
}

void GroupList::leavePosition(int r)
{
    Row& row = m_rows[size_t(r)];
    const int typed = wholeValue(row.position);
    if (typed == m_oldPosition) {
        // "03" or "3 " is the same place, shown as the others are.
        row.position = QString::number(typed);
        return;
    }
    if (typed < 1 || typed > Rows) {
        row.position = QString::number(m_oldPosition);
        sortRows();
        return;
    }
    for (int j = 0; j < Rows; ++j) {
        if (j != r && wholeValue(m_rows[size_t(j)].position) == typed) {
            row.position = QString::number(typed);
            m_rows[size_t(j)].position = QString::number(m_oldPosition);
            sortRows();
            m_dirty = true;
            return;
        }
    }
}

void GroupList::sortRows()
{
    for (int i = 0; i < Rows - 1; ++i)
        for (int j = i + 1; j < Rows; ++j)
            if (wholeValue(m_rows[size_t(j)].position) < wholeValue(m_rows[size_t(i)].position))
                std::swap(m_rows[size_t(i)], m_rows[size_t(j)]);
}

Reply GroupList::leaveName(int r)
{
    Row& row = m_rows[size_t(r)];
    if (!m_focusValue.isEmpty() && row.name.isEmpty()) {
        row.name = m_focusValue;
        return {};
    }
    if (row.name.isEmpty())
        return {};
    return compact();
}

Reply GroupList::compact()
{
    const int current = m_currentRow;
    const QString& name = m_rows[size_t(current)].name;
    if (name != m_focusValue)
        m_dirty = true;
    // An empty row has no group to move up (the current row may be a
    // position's when the screen closes).
    if (name.isEmpty())
        return {};
    for (int j = 0; j < current; ++j) {
        if (!m_rows[size_t(j)].name.isEmpty())
            continue;
        // The group moves up with its digit; the positions stay with the rows.
        swapGroups(j, current);
        m_currentRow = j;
        m_focusValue = m_rows[size_t(j)].name;
        Reply reply;
        reply.focus = BoxRef{j, Name};
        return reply;
    }
    return {};
}

void GroupList::swapGroups(int a, int b)
{
    Row& x = m_rows[size_t(a)];
    Row& y = m_rows[size_t(b)];
    std::swap(x.digit, y.digit);
    std::swap(x.name, y.name);
    std::swap(x.print, y.print);
}

bool GroupList::anyNamed() const
{
    for (const Row& row : m_rows)
        if (!row.name.isEmpty())
            return true;
    return false;
}

Reply GroupList::deleteGroup()
{
    m_deleteAsked = false;
    if (!anyNamed())
        return Reply::refused(QStringLiteral("Não há grupos cadastrados."),
                              QStringLiteral("Impossível Excluir Grupo"));
    const QString& name = m_rows[size_t(m_currentRow)].name;
    // A row without a group has nothing to delete.
    if (name.isEmpty())
        return {};
    m_deleteAsked = true;
    return Reply::ask(QStringLiteral("Deseja realmente excluir o Grupo ") + name + QStringLiteral("?"),
                      QStringLiteral("Excluir Grupo"));
}

Reply GroupList::answer(bool yes)
{
    if (!std::exchange(m_deleteAsked, false) || !yes)
        return {};
    m_rows[size_t(m_currentRow)].name.clear();
    // Else leaving the box would bring the deleted name back.
    m_focusValue.clear();
    m_dirty = true;
    if (!anyNamed())
        for (int r = 0; r < Rows; ++r)
            m_rows[size_t(r)].digit = QString::number(r);
    return {};
}

void GroupList::close()
{
    compact();
    if (m_dirty)
        save();
}

void GroupList::save()
{
    std::vector<GroupSlot> rows;
    for (int r = 0; r < Rows; ++r)
        rows.push_back({qint64(r + 1), m_rows[size_t(r)].digit.toInt(), m_rows[size_t(r)].name});
    GroupsStore(m_db).write(rows);
    m_dirty = false;
}

QList<MenuGroup> GroupList::menuGroups() const
{
    QList<MenuGroup> groups;
    for (const Row& row : m_rows)
        if (row.print && !row.name.isEmpty())
            groups.append({row.digit.toInt(), row.name});
    return groups;
}

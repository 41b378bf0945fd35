#include "WaiterList.h"

#include "Code.h"
#include "Cpf.h"
#include "Format.h"
#include "WaitersStore.h"

#include <utility>

namespace {
constexpr int CpfLength = 14;
const QString Title = QStringLiteral("Excluir Garçom");
} // namespace

void WaiterList::load(QDate today)
{
    m_loading = true;
    for (int r = 0; r < Rows; ++r) {
        m_rows[size_t(r)] = Row{zeroPadded(r, 2), {}, {}, {}, {}, {}};
        m_loaded[size_t(r)] = Stored();
    }
    WaitersStore store(m_db);
    for (const WaiterRow& w : store.all()) {
        if (w.number < 0 || w.number >= Rows)
            continue;
        Row& row = m_rows[size_t(w.number)];
        row.name = w.name == QLatin1String("0") ? QStringLiteral("CASA") : w.name;
        row.cpf = w.cpf;
        row.phone = w.phone;
        m_loaded[size_t(w.number)] = {row.name, row.cpf, row.phone};
    }
    const std::map<QString, int> tables = store.openTablesByWaiter();
    for (int r = 0; r < Rows; ++r) {
        // T_Abertas holds the waiter as the number without a leading zero.
        const auto it = tables.find(QString::number(r));
        if (it != tables.end() && it->second != 0)
            m_rows[size_t(r)].tables = QString::number(it->second);
    }
    m_currentRow = 0;
    m_focusValue.clear();
    m_focused.reset();
    m_erasing = false;
    m_deleteAsked = false;
    m_loading = false;
    m_from = m_to = today;
    showCommissions();
}

void WaiterList::setPeriod(QDate from, QDate to)
{
    m_from = from;
    m_to = to;
    showCommissions();
}

void WaiterList::showCommissions()
{
    const std::map<QString, Money> sums = WaitersStore(m_db).commissions(m_from, m_to);
    for (int r = 1; r < Rows; ++r) {
        Row& row = m_rows[size_t(r)];
        if (row.name.isEmpty())
            continue;
        const auto it = sums.find(row.code);
        row.commission = it == sums.end() ? QString() : Format::pattern(it->second, "#,##0.00");
    }
}

QString& WaiterList::box(int r, Field field)
{
    Row& row = m_rows[size_t(r)];
    switch (field) {
    case Name:
        return row.name;
    case Cpf:
        return row.cpf;
    case Phone:
        break;
    }
    return row.phone;
}

void WaiterList::type(int r, Field field, const QString& text)
{
    if (!locked(r))
        box(r, field) = text;
}

Reply WaiterList::typeCpf(int r, const QString& text)
{
    if (locked(r))
        return {};
    m_currentRow = r;
    QString& cpf = m_rows[size_t(r)].cpf;
    // Pasted or dropped text keeps only what a CPF is written with.
    cpf.clear();
    for (QChar c : text)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
            c == QLatin1Char('-'))
            cpf += c;
    if (m_erasing)
        return {};
    cpf = PunctuateCpf(cpf);
    if (cpf.size() != CpfLength || m_loading)
        return {};
    m_cpfValid = CheckCpf(cpf);
    for (int j = 0; j < Rows; ++j) {
        if (j != r && m_rows[size_t(j)].cpf == cpf) {
            m_cpfValid = false;
            return Reply::tell({Notice::Kind::Information,
                                QStringLiteral("o CPF n.º ") + cpf + QStringLiteral(" já foi cadastrado."),
                                QStringLiteral("Aviso")});
        }
    }
    if (m_cpfValid)
        return {};
    Reply reply = Reply::tell(
        {Notice::Kind::Error, QStringLiteral("CPF Inválido."), QStringLiteral("Validação do CPF")});
    reply.focus = BoxRef{r, Cpf};
    return reply;
}

void WaiterList::enter(int r, Field field)
{
    m_currentRow = r;
    m_focused = field;
    m_focusValue = box(r, field);
    if (field == Cpf && m_focusValue.size() == CpfLength)
        m_cpfValid = true;
}

Reply WaiterList::leave(int r, Field field)
{
    m_focused.reset();
    m_currentRow = r;
    if (locked(r))
        return {};
    QString& text = box(r, field);
    if (field == Cpf) {
        // A wrong, taken or unfinished CPF never stays behind.
        if ((!text.isEmpty() && text.size() != CpfLength) || !m_cpfValid)
            text.clear();
        return {};
    }
    if (!m_focusValue.isEmpty() && text.isEmpty()) {
        text = m_focusValue;
        return {};
    }
    if (field == Name && !text.isEmpty())
        showCommissions();
    return {};
}

Reply WaiterList::settle()
{
    if (!m_focused)
        return {};
    const Field field = *m_focused;
    Reply reply = leave(m_currentRow, field);
    m_focused = field;
    return reply;
}

Reply WaiterList::deleteWaiter()
{
    m_deleteAsked = false;
    const int r = m_currentRow;
    const Row& row = m_rows[size_t(r)];
    if (locked(r))
        return Reply::refused(QStringLiteral("O Garçom n.º 00 (CASA), não pode ser excluído."), Title);
    // A free row has nobody to delete.
    if (row.name.isEmpty())
        return {};
    const int tables = WaitersStore(m_db).openTables(r);
    const QString prefix = QStringLiteral("Impossível excluir o Garçom n.º ") + row.code;
    if (tables == 1)
        return Reply::refused(prefix + QStringLiteral(", ele está servindo a 1 mesa,\n"
                                                      "aguarde o fechamento da mesa e tente novamente."),
                              Title);
    if (tables > 1)
        return Reply::refused(
            prefix + QStringLiteral(", ele está servindo a ") + QString::number(tables) +
                QStringLiteral(" mesas,\naguarde o fechamento das mesas e tente novamente."),
            Title);
    m_deleteAsked = true;
    return Reply::ask(QStringLiteral("Deseja realmente excluir o Garçom ") + row.name + QStringLiteral("?"),
                      Title);
}

Reply WaiterList::answer(bool yes)
{
    if (!std::exchange(m_deleteAsked, false) || !yes)
        return {};
    Row& row = m_rows[size_t(m_currentRow)];
    row.name.clear();
    row.cpf.clear();
    row.phone.clear();
    row.commission.clear();
    row.tables.clear();
    // Else leaving the box would bring the deleted name back.
    m_focusValue.clear();
    return {};
}

void WaiterList::save()
{
    std::vector<WaiterRow> changed;
    std::vector<int> rows;
    for (int r = 0; r < Rows; ++r) {
        const Row& row = m_rows[size_t(r)];
        if (row.name.isEmpty() && (!row.cpf.isEmpty() || !row.phone.isEmpty()))
            continue;
        const Stored& loaded = m_loaded[size_t(r)];
        if (row.name == loaded.name && row.cpf == loaded.cpf && row.phone == loaded.phone)
            continue;
        changed.push_back({qint64(r), row.name, row.cpf, row.phone});
        rows.push_back(r);
    }
    if (changed.empty())
        return;
    WaitersStore(m_db).write(changed);
    for (int r : rows)
        m_loaded[size_t(r)] = {m_rows[size_t(r)].name, m_rows[size_t(r)].cpf, m_rows[size_t(r)].phone};
}

#include "SecurityBoard.h"

#include "Audit.h"
#include "Navigator.h"
#include "Platform.h"
#include "Transaction.h"
#include "UsersStore.h"

namespace {

bool isAdministrator(int row)
{
    return row == Users::Administrator;
}

} // namespace

void SecurityBoard::refresh()
{
    const AppState& s = m_state;
    for (int row = 0; row < Rows; ++row) {
        const QString& now = s.Users[size_t(row)].name;
        const bool arrived = !m_read || now != m_names[size_t(row)];
        m_names[size_t(row)] = now;
        if (arrived)
            takeRights(row);
    }
    m_read = true;
}

void SecurityBoard::takeRights(int row)
{
    const QString& rights = m_state.Users[size_t(row)].rights;
    for (int p = 1; p <= Right::Count; ++p)
        m_ticks[size_t(row)][size_t(p - 1)] = p <= rights.size() && rights.at(p - 1) == QLatin1Char('1');
}

bool SecurityBoard::ticked(int row, int p) const
{
    if (row < 0 || row >= Rows || p < 1 || p > Right::Count)
        return false;
    return fixed(row) || m_ticks[size_t(row)][size_t(p - 1)];
}

void SecurityBoard::setTicked(int row, int p, bool on)
{
    if (row < 0 || row >= Rows || fixed(row) || p < 1 || p > Right::Count)
        return;
    m_ticks[size_t(row)][size_t(p - 1)] = on;
}

void SecurityBoard::select(int row)
{
    if (row >= 0 && row < Rows)
        m_selected = row;
}

QString SecurityBoard::addTip() const
{
    return m_state.PasswordUserCount == 0 ? QStringLiteral("CADASTRAR ADMINISTRADOR")
                                          : QStringLiteral("CADASTRAR USUÁRIO");
}

QString SecurityBoard::deleteTip() const
{
    return m_state.PasswordUserCount > 1 ? QStringLiteral("EXCLUIR USUÁRIO")
                                         : QStringLiteral("EXCLUIR ADMINISTRADOR");
}

SecurityReply SecurityBoard::add()
{
    if (!m_state.administrator())
        return SecurityReply::refused(QStringLiteral("Somente o Administrador Cadastrar Novos Usuários."),
                                      QStringLiteral("Cadastrar Usuário"));
    for (int row = 0; row < Rows; ++row)
        if (m_names[size_t(row)].isEmpty()) {
            m_state.NewUserSlot = row;
            return SecurityReply::ok();
        }
    return SecurityReply::refused(QStringLiteral("Não há registro vazio para cadastrar Novo Usuário."),
                                  QStringLiteral("Impossível Cadastrar Usuário"));
}

SecurityReply SecurityBoard::changePassword() const
{
    if (m_state.PasswordUserCount == 0)
        return SecurityReply::refused(QStringLiteral("Não há usuários cadastrados."),
                                      QStringLiteral("Impossível Alterar Senha"));
    return SecurityReply::ok();
}

SecurityReply SecurityBoard::remove() const
{
    const int row = m_selected;
    const bool first = isAdministrator(row);
    const QString title = first ? QStringLiteral("Excluir Administrador") : QStringLiteral("Excluir Usuário");
    if (!m_state.administrator())
        return SecurityReply::refused(QStringLiteral("Somente o Administrador pode Excluir Usuários."),
                                      QStringLiteral("Excluir Usuário"));
    const QString& name = m_names[size_t(row)];
    if (name.isEmpty())
        return SecurityReply::refused(first
                                          ? QStringLiteral("Não há Administrador selecionado a ser excluído.")
                                          : QStringLiteral("Não há usuário selecionado a ser excluído."),
                                      title);
    if (first && m_state.PasswordUserCount != 1)
        return SecurityReply::refused(
            QStringLiteral("Não é permitido excluir o Administrador antes dos outros "
                           "usuários.\nExclua antes os outros usuários."),
            title);
    return SecurityReply::ask((first ? QStringLiteral("Deseja realmente excluir o Administrador ")
                                     : QStringLiteral("Deseja realmente excluir o Usuário ")) +
                                  name + QLatin1Char('?'),
                              title);
}

void SecurityBoard::confirmRemove()
{
    AppState& s = m_state;
    const int row = m_selected;
    const bool last = s.PasswordUserCount == 1;
    Transaction transaction(m_db);
    // The last slot goes back to the all-granted string of a file without users.
    UsersStore(m_db).storeUser(
        Users::idText(row),
        {QString(), QString(), QString::fromLatin1(last ? Right::AllGranted : Right::NoneGranted)});
    Audit(m_db, Platform::clock(), s)
        .record({AuditAction::UserDeleted,
                 {},
                 {},
                 {},
                 0,
                 {},
                 {},
                 Users::idText(row) + QStringLiteral(" ") + s.Users[size_t(row)].name});
    transaction.commit();
    s.Users[size_t(row)] = {QString(), QString(), QString::fromLatin1(Right::NoneGranted)};
    s.PasswordUserCount = Users::withPassword(s);
    if (s.PasswordUserCount == 0) {
        // Security is off: nobody is logged in any more.
        s.CurrentUser = AppState::NobodyLoggedIn;
        if (TableMap* map = TableMap::current())
            map->ShowUserName(QString(), false);
    }
    m_names[size_t(row)].clear();
    if (!fixed(row))
        m_ticks[size_t(row)].fill(false);
}

void SecurityBoard::save()
{
    AppState& s = m_state;
    std::array<QString, Rows> rights;
    for (int row = 1; row < Rows; ++row) {
        QString& r = rights[size_t(row)];
        r = QString::fromLatin1(Right::NoneGranted);
        if (m_names[size_t(row)].isEmpty())
            continue;
        for (int p = 1; p <= Right::Count; ++p)
            if (m_ticks[size_t(row)][size_t(p - 1)])
                r[p - 1] = QLatin1Char('1');
    }
    {
        UsersStore store(m_db);
        Transaction transaction(m_db);
        const Audit audit(m_db, Platform::clock(), s);
        for (int row = 1; row < Rows; ++row) {
            if (m_names[size_t(row)].isEmpty())
                continue;
            store.storeRights(Users::idText(row), rights[size_t(row)]);
            const QString& before = s.Users[size_t(row)].rights;
            if (before != rights[size_t(row)])
                audit.record({AuditAction::Rights,
                              {},
                              {},
                              {},
                              0,
                              {},
                              {},
                              Users::idText(row) + QStringLiteral(" ") + m_names[size_t(row)] +
                                  QStringLiteral(": ") + before + QStringLiteral(" → ") +
                                  rights[size_t(row)]});
        }
        transaction.commit();
    }
    for (int row = 1; row < Rows; ++row)
        s.Users[size_t(row)].rights = rights[size_t(row)];
}

#include "UserEntry.h"

#include "AppState.h"
#include "Audit.h"
#include "Navigator.h"
#include "PasswordHash.h"
#include "Platform.h"
#include "Rights.h"
#include "Transaction.h"
#include "Users.h"
#include "UsersStore.h"

namespace {

constexpr int PasswordLength = 6;

bool isSlot(int n)
{
    return n >= 0 && n < AppState::UserSlots;
}

} // namespace

NewUserEntry::NewUserEntry(Database& db, AppState& state)
    : m_db(db), m_state(state), m_slot(state.NewUserSlot)
{
}

bool NewUserEntry::forAdministrator() const
{
    return m_slot == Users::Administrator;
}

QString NewUserEntry::caption() const
{
    return forAdministrator() ? QStringLiteral("Cadastrar Administrador")
                              : QStringLiteral("Cadastrar Usuário");
}

SecurityReply NewUserEntry::save(const QString& name, const QString& password, const QString& confirmation)
{
    const QString title = QStringLiteral("Impossível Cadastrar");
    AppState& s = m_state;
    if (name.isEmpty())
        return SecurityReply::refused(QStringLiteral("Digite um nome válido."), title);
    for (int n = 0; n < AppState::UserSlots; ++n)
        if (n != m_slot && s.Users[size_t(n)].name == name)
            return SecurityReply::refused(QStringLiteral("O Usuário ") + name +
                                              QStringLiteral(" já foi cadastrado."),
                                          title, {Name}, Name);
    if (password.size() != PasswordLength)
        return SecurityReply::refused(QStringLiteral("A Senha deve ter 6 (Seis) dígitos númericos."), title);
    if (confirmation != password)
        return SecurityReply::refused(QStringLiteral("As Senhas não conferem."), title,
                                      {Password, Confirmation}, Password);
    if (!isSlot(m_slot))
        return SecurityReply::refused(QStringLiteral("Não há registro vazio para cadastrar Novo Usuário."),
                                      title);

    const UserSlot user{name, PasswordHash::hash(password),
                        QString::fromLatin1(forAdministrator() ? Right::AllGranted : Right::NewUser)};
    Transaction transaction(m_db);
    if (!UsersStore(m_db).storeUser(Users::idText(m_slot), user))
        return SecurityReply::refused(QStringLiteral("Não há registro vazio para cadastrar Novo Usuário."),
                                      title);
    Audit(m_db, Platform::clock(), s)
        .record({AuditAction::UserCreated,
                 {},
                 {},
                 {},
                 0,
                 {},
                 {},
                 Users::idText(m_slot) + QStringLiteral(" ") + name + QStringLiteral(", direitos ") +
                     user.rights});
    transaction.commit();
    s.Users[size_t(m_slot)] = user;
    s.PasswordUserCount = Users::withPassword(s);
    if (forAdministrator()) {
        // From here on security is on, for this run and every later start.
        s.CurrentUser = Users::Administrator;
        if (TableMap* map = TableMap::current())
            map->ShowUserName(name, true);
    }
    return SecurityReply::ok();
}

PasswordChange::PasswordChange(Database& db, AppState& state)
    : m_db(db), m_state(state), m_user(state.CurrentUser)
{
}

bool PasswordChange::forAdministrator() const
{
    return m_user == Users::Administrator;
}

QString PasswordChange::userName() const
{
    return isSlot(m_user) ? m_state.Users[size_t(m_user)].name : QString();
}

SecurityReply PasswordChange::save(const QString& current, const QString& password,
                                   const QString& confirmation)
{
    const QString title = QStringLiteral("Impossível Alterar Senha");
    if (current.size() != PasswordLength)
        return SecurityReply::refused(QStringLiteral("A Senha Atual deve ter 6 (Seis) dígitos númericos."),
                                      title);
    const QString stored = isSlot(m_user) ? m_state.Users[size_t(m_user)].password : QString();
    if (!PasswordHash::verify(current, stored))
        return SecurityReply::refused(QStringLiteral("A Senha Atual não confere."), title);
    if (password.size() != PasswordLength)
        return SecurityReply::refused(QStringLiteral("A Nova Senha deve ter 6 (Seis) dígitos númericos."),
                                      title);
    if (confirmation != password)
        return SecurityReply::refused(QStringLiteral("As Senhas não conferem."),
                                      QStringLiteral("Impossível Cadastrar"), {New, Confirmation}, New);
    Transaction transaction(m_db);
    Users::storePassword(m_state, m_user, PasswordHash::hash(password));
    Audit(m_db, Platform::clock(), m_state)
        .record({AuditAction::Password, {}, {}, {}, 0, {}, {}, userName()});
    transaction.commit();
    return SecurityReply::ok(QStringLiteral("Alteração de Senha realizada com sucesso."),
                             QStringLiteral("Alterar Senha"));
}

#include "LoginModel.h"

#include "AppState.h"
#include "Audit.h"
#include "DbError.h"
#include "LoginThrottle.h"
#include "PasswordHash.h"
#include "Transaction.h"
#include "Users.h"

#include <stdexcept>

namespace {

const QString DeniedTitle = QStringLiteral("Acesso Negado");

Notice denied(const QString& text)
{
    return {Notice::Kind::Error, text, DeniedTitle};
}

// Nobody is logged in yet: a refused login names whom it was typed as.
class TypedName : public UserContext
{
public:
    explicit TypedName(const QString& name) : m_name(name) {}
    bool allows(int) const override { return false; }
    bool administrator() const override { return false; }
    QString userCode() const override { return QStringLiteral("--"); }
    QString userName() const override { return m_name; }

private:
    QString m_name;
};

} // namespace

void LoginModel::readUsers()
{
    try {
        Users::reload(m_state);
    } catch (const std::exception&) {
        // Those read at start-up stay.
    }
}

LoginModel::Attempt LoginModel::attempt(const QString& name, const QString& password)
{
    LoginThrottle throttle(m_db, m_clock);
    if (const int wait = throttle.secondsToWait(); wait > 0)
        return {Attempt::Step::Refused, std::nullopt, denied(LoginThrottle::waitMessage(wait))};

    const Users::Match match = Users::match(m_state, name, password);
    if (match.user == AppState::NobodyLoggedIn) {
        const bool ends = m_failures >= FailuresBeforeEnd;
        try {
            Transaction transaction(m_db);
            throttle.failed();
            const TypedName typed(name);
            const Audit audit(m_db, m_clock, typed);
            audit.record({AuditAction::LoginRefused, {}, {}, {}, 0, {}, {}, {}});
            if (const int wait = throttle.secondsToWait(); wait > 0 || ends)
                audit.record({AuditAction::Lockout,
                              {},
                              {},
                              {},
                              0,
                              {},
                              {},
                              ends ? QStringLiteral("programa encerrado")
                                   : QStringLiteral("aguardar %1 s").arg(wait)});
            transaction.commit();
        } catch (const DbError&) {
            // The refusal stands without its row.
        }
        if (ends)
            return {Attempt::Step::Ended, std::nullopt,
                    denied(QStringLiteral("Você não está autorizado a utilizar este programa."))};
        ++m_failures;
        return {Attempt::Step::Refused, std::nullopt,
                denied(QStringLiteral("Nome do Usuário ou Senha incorreto(s).\nDigite-o(s) novamente."))};
    }

    throttle.succeeded();
    if (match.plain) {
        try {
            Users::storePassword(m_state, match.user, PasswordHash::hash(password));
        } catch (const std::exception&) {
            // Still the right password: the plain form stays until next time.
        }
    }
    return {Attempt::Step::LoggedIn, match.user, std::nullopt};
}

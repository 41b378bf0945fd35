#include "LoginModel.h"

#include "AppState.h"
#include "LoginThrottle.h"
#include "PasswordHash.h"
#include "Users.h"

#include <stdexcept>

namespace {

const QString DeniedTitle = QStringLiteral("Acesso Negado");

Notice denied(const QString& text)
{
    return {Notice::Kind::Error, text, DeniedTitle};
}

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
        throttle.failed();
        if (m_failures >= FailuresBeforeEnd)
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

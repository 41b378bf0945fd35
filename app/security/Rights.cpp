#include "Rights.h"

#include "AppState.h"
#include "Navigator.h"

#include <QWidget>

#include <array>

namespace Right {

QString label(int n)
{
    static const std::array<const char*, Count> labels = {
        "AJUDA",
        "CADASTRAR GARÇONS",
        "CADASTRAR GRUPOS",
        "CADASTRAR PRODUTOS",
        "ABRIR MESA",
        "ENCERRAR MESA",
        "IMPRIMIR NOTA",
        "ABATER CONTA",
        "TRANSFERIR MESA",
        "CONTROLE DO CAIXA",
        "ESTATÍSTICAS",
        "FERRAMENTAS",
        "ALTERAR SENHA",
        "CÓPIA SEGURANÇA",
        "PARAMETROS",
    };
    if (n < 1 || n > Count)
        return {};
    return QString::fromUtf8(labels[size_t(n - 1)]);
}

} // namespace Right

bool RightAllowed(int n)
{
    const AppState& s = app();
    if (s.PasswordUserCount == 0 || s.CurrentUser == 0)
        return true;
    if (s.CurrentUser < 1 || s.CurrentUser >= AppState::UserSlots)
        return false;
    // A "0" refuses; so does a missing character, so that a damaged or
    // empty rights string never grants what it does not hold.
    const QString& rights = s.Users[size_t(s.CurrentUser)].rights;
    return n >= 1 && n <= rights.size() && rights.at(n - 1) != QLatin1Char('0');
}

bool AdministratorAllowed()
{
    const AppState& s = app();
    return s.PasswordUserCount == 0 || s.CurrentUser == 0;
}

void ShowAccessDenied(DeniedReturn to, QWidget* tableScreen)
{
    app().DeniedReturnWindow = to;
    QWidget* window = to == DeniedReturn::TableMap ? dynamic_cast<QWidget*>(TableMap::current()) : tableScreen;
    if (window)
        window->setEnabled(false);
    Navigator::open(Screen::AccessDenied, window);
}

bool CheckRight(int n, DeniedReturn to, QWidget* tableScreen)
{
    if (RightAllowed(n))
        return true;
    ShowAccessDenied(to, tableScreen);
    return false;
}

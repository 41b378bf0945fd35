#include "Rights.h"

#include "AppState.h"
#include "Navigator.h"

#include <QWidget>

#include <array>

namespace Right {

QString label(int n)
{
    static const std::array<const char*, Count> labels = {
        "AJUDA",         "CADASTRAR GARÇONS", "CADASTRAR GRUPOS", "CADASTRAR PRODUTOS", "ABRIR MESA",
        "ENCERRAR MESA", "IMPRIMIR NOTA",     "ABATER CONTA",     "TRANSFERIR MESA",    "CONTROLE DO CAIXA",
        "ESTATÍSTICAS",  "FERRAMENTAS",       "ALTERAR SENHA",    "CÓPIA SEGURANÇA",    "PARAMETROS",
    };
    if (n < 1 || n > Count)
        return {};
    return QString::fromUtf8(labels[size_t(n - 1)]);
}

} // namespace Right

bool RightAllowed(int n)
{
    return app().allows(n);
}

bool AdministratorAllowed()
{
    return app().administrator();
}

void ShowAccessDenied(DeniedReturn to, QWidget* tableScreen)
{
    app().DeniedReturnWindow = to;
    QWidget* window =
        to == DeniedReturn::TableMap ? dynamic_cast<QWidget*>(TableMap::current()) : tableScreen;
    if (window)
        holdBehind(window);
    Navigator::open(Screen::AccessDenied, window);
}

bool CheckRight(int n, DeniedReturn to, QWidget* tableScreen)
{
    if (RightAllowed(n))
        return true;
    ShowAccessDenied(to, tableScreen);
    return false;
}

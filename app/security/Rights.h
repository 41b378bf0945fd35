#pragma once

#include "Context.h"

#include <QString>

class QWidget;

// The fifteen rights of a user: right n is the n-th character of the user's
// rights string ("0" refuses it). User 0, the administrator, has them all,
// and while no user has a password every action is allowed.
namespace Right {
enum : int
{
    Ajuda = 1,
    CadastrarGarcons = 2,
    CadastrarGrupos = 3,
    CadastrarProdutos = 4,
    AbrirMesa = 5,
    EncerrarMesa = 6,
    ImprimirNota = 7,
    AbaterConta = 8,
    TransferirMesa = 9,
    ControleDoCaixa = 10,
    Estatisticas = 11,
    Ferramentas = 12,
    AlterarSenha = 13,
    CopiaSeguranca = 14,
    Parametros = 15,
};
inline constexpr int Count = 15;
inline constexpr const char* AllGranted = "111111111111111";
inline constexpr const char* NoneGranted = "000000000000000";
inline constexpr const char* NewUser = "100010100001110";

// The label the security screen shows for right n (1-15); empty otherwise.
QString label(int n);
} // namespace Right

// True when security is off, the administrator is logged in, or the current
// user's right n is present and not "0". With security on and nobody logged in, false.
bool RightAllowed(int n);

// An action reserved to the administrator: refused when security is on and
// the current user is not user 0.
bool AdministratorAllowed();

// The whole refusal of a right: DeniedReturnWindow is set, the window it
// names is disabled and the notice shown; the notice enables it again.
// The table map is found by itself; the table screen passes itself.
void ShowAccessDenied(DeniedReturn to, QWidget* tableScreen = nullptr);

// RightAllowed(n), or the refusal above and false.
bool CheckRight(int n, DeniedReturn to, QWidget* tableScreen = nullptr);

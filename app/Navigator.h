#pragma once

#include "Form.h"
#include "Guarded.h"

#include <QWidget>
#include <concepts>
#include <functional>
#include <type_traits>

// The screens one screen may open without knowing another's library.
enum class Screen
{
    Login,
    Splash,
    Map,
    AccessDenied,
    Help,
    Mesa,
    Garcons,
    Grupos,
    Produtos,
    Caixa,
    Estatisticas,
    Ferramentas,
    AlterarSenha,
    Seguranca,
    NovoUsuario,
    BackUp,
    Parametros,
    TransferirMesa,
    Zentrim,
    DarBaixa,
    FolhaRecuperacao,
};

// Each subsystem registers how to build its screens; a screen opens another
// by name. A screen not yet registered opens nothing.
class Navigator
{
public:
    using Factory = std::function<QWidget*(QWidget* opener)>;

    static void registerScreen(Screen screen, Factory factory);
    static bool has(Screen screen);
    // Builds and shows the screen; nullptr when it is not registered.
    static QWidget* open(Screen screen, QWidget* opener = nullptr);
    static void clear();
};

// Registers window class W for a screen: builds it (make, else W(opener),
// else W()), runs its load() if it has one, then shows it (a Form as a screen
// over its opener). When loading raises DbError the failure is shown, the
// window is thrown away and nullptr returned, the opener left as it was.
template <class W> void registerForm(Screen screen, std::function<W*(QWidget* opener)> make = {})
{
    Navigator::registerScreen(screen, [make](QWidget* opener) -> QWidget* {
        W* window = nullptr;
        if (make)
            window = make(opener);
        else if constexpr (std::is_constructible_v<W, QWidget*>)
            window = new W(opener);
        else if constexpr (std::is_default_constructible_v<W>)
            window = new W;
        if (!window)
            return nullptr;
        if constexpr (requires { window->load(); }) {
            if (!guarded([window]() { window->load(); })) {
                delete window;
                return nullptr;
            }
        }
        if constexpr (std::derived_from<W, Form>)
            window->showScreen();
        else
            window->show();
        return window;
    });
}

// What other screens ask of the table map while it waits behind them.
class TableMap
{
public:
    virtual ~TableMap() = default;
    virtual void ShowTableOpen(int table) = 0;
    virtual void ShowTableFree(int table) = 0;
    virtual void ShowUserName(const QString& name, bool administrator) = 0;

    // The map on screen now, if any.
    static TableMap* current();
    static void setCurrent(TableMap* map);
};

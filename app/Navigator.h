#pragma once

#include <QWidget>
#include <functional>

// The screens one screen may open without knowing another's library.
enum class Screen {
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

#include "frmPrincipal.h"

#include "AppState.h"
#include "Screens.h"
#include "Startup.h"

#include <QCloseEvent>

frmPrincipal::frmPrincipal() : Form(nullptr)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    TableMap::setCurrent(this);
    resize(1024, 700);
}

frmPrincipal::~frmPrincipal()
{
    if (TableMap::current() == this)
        TableMap::setCurrent(nullptr);
}

void frmPrincipal::ShowTableOpen(int) {}
void frmPrincipal::ShowTableFree(int) {}
void frmPrincipal::ShowUserName(const QString&, bool) {}

void frmPrincipal::activated()
{
    setWindowTitle(app().title() + QStringLiteral(" - Versão ") + AppState::versionText() +
                   QStringLiteral(" - Olvaris"));
}

void frmPrincipal::closeEvent(QCloseEvent* event)
{
    Form::closeEvent(event);
    if (TableMap::current() == this)
        TableMap::setCurrent(nullptr);
    Startup::CloseMap();
}

void registerMapScreens()
{
    Navigator::registerScreen(Screen::Map, [](QWidget*) {
        auto* map = new frmPrincipal;
        map->showMaximized();
        map->activateWindow();
        return map;
    });
}

#include "frmFerramentas.h"

#include "BackupModel.h"
#include "PictureButton.h"
#include "Platform.h"
#include "Rights.h"
#include "SettingsPictures.h"

#include <QHBoxLayout>
#include <QKeyEvent>

namespace {

using SettingsPictures::Picture;

struct Choice
{
    ToolsChoice choice;
    int right;
};

// Button 3 closes; the others are what the map opens next.
std::optional<Choice> choiceOf(int button)
{
    switch (button) {
    case 0:
    case 4:
        return Choice{ToolsChoice::Security, Right::AlterarSenha};
    case 1:
        return Choice{ToolsChoice::Backup, Right::CopiaSeguranca};
    case 2:
        return Choice{ToolsChoice::Parameters, Right::Parametros};
    case 5:
        return Choice{ToolsChoice::RecoverySheet, Right::CopiaSeguranca};
    default:
        return std::nullopt;
    }
}

// An ordinary user changes his own password; the administrator, or anyone
// while nobody is logged in, gets the security screen.
bool ordinaryUser()
{
    const int user = app().CurrentUser;
    return user >= 1 && user < AppState::UserSlots;
}

} // namespace

frmFerramentas::frmFerramentas(QWidget* opener) : Form(opener)
{
    setObjectName(QStringLiteral("frmFerramentas"));
    buildWidgets();
}

void frmFerramentas::buildWidgets()
{
    struct Button
    {
        Picture picture;
        const char* tip;
    };
    static const Button buttons[6] = {
        {Picture::Security, "SEGURANÇA"},           {Picture::Backup, "CÓPIA DE SEGURANÇA"},
        {Picture::Parameters, "PARÂMETROS"},        {Picture::Close, "FECHAR TELA"},
        {Picture::ChangePassword, "ALTERAR SENHA"}, {Picture::Sheet, "FOLHA DE RECUPERAÇÃO (F4)"}};
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    for (int i = 0; i < 6; ++i) {
        auto* b =
            SettingsPictures::pictureButton(this, i, buttons[i].picture, QString::fromUtf8(buttons[i].tip));
        connect(b, &PictureButton::clicked, this, [this, i]() { choose(i); });
        imgBotao[size_t(i)] = b;
    }
    // Button 4 stands where button 0 does; one of the two is shown.
    for (int i : {0, 4, 1, 5, 2, 3})
        row->addWidget(imgBotao[size_t(i)]);
}

void frmFerramentas::load()
{
    WaitCursor wait;
    if (opener())
        setWindowIcon(opener()->window()->windowIcon());
    setCaptionSuffix(QStringLiteral(" - Ferramentas"));
    app().Requests.toolsChoice = ToolsChoice::None;
    const bool ordinary = ordinaryUser();
    imgBotao[0]->setVisible(!ordinary);
    imgBotao[4]->setVisible(ordinary);
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

void frmFerramentas::choose(int button)
{
    const std::optional<Choice> c = choiceOf(button);
    if (!c) {
        close();
        return;
    }
    if (!RightAllowed(c->right)) {
        app().Requests.toolsChoice = ToolsChoice::None;
        // The notice gives the keyboard back to this window, not to the map
        // behind it: the map must wait until this one has closed.
        ShowAccessDenied(DeniedReturn::TableScreen, this);
        return;
    }
    if ((c->choice == ToolsChoice::Backup || c->choice == ToolsChoice::RecoverySheet) &&
        !BackupModel::offered(app().Database)) {
        // Said here, where another tool can still be chosen.
        Platform::dialogs().information(BackupModel::serverText());
        return;
    }
    app().Requests.toolsChoice = c->choice;
    close();
}

bool frmFerramentas::handleKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        choose(0);
        return true;
    case Qt::Key_F2:
        choose(1);
        return true;
    case Qt::Key_F3:
        choose(2);
        return true;
    case Qt::Key_F4:
        choose(5);
        return true;
    default:
        return Form::handleKey(event);
    }
}

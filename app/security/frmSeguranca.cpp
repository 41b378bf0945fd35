/*
 * Shows the users and their rights as a grid of names and tick boxes, while SecurityBoard holds
 * the data and the rules. draw() copies names, ticks and tips from m_board to the widgets; the
 * handlers set in the constructor send ticks and the selected row back. load() and activated()
 * refresh the board before drawing. Function keys and picture buttons lead to the same three
 * actions, which ask the board first and then open a window or remove a user. The board is saved
 * when the screen closes.
 */
#include "frmSeguranca.h"

#include "AppState.h"
#include "Guarded.h"
#include "KeyFilters.h"
#include "Navigator.h"
#include "PictureButton.h"
#include "SecurityLook.h"
#include "Users.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

using namespace SecurityLook;

namespace {
constexpr int Left = 12;
constexpr int NameLeft = 46;
constexpr int NameWidth = 112;
constexpr int TicksLeft = 166;
constexpr int TickPitch = 24;
constexpr int RowTop = 34;
constexpr int RowHeight = 25;
// With the fifteen rights of the legend: 166 + 24 * 15 + 12 = 538 pixels.
constexpr int Width = TicksLeft + TickPitch * Right::Count + Left;
} // namespace

// Numbers the ticks row by row from 0, though rights count from 1: with fifteen rights, row 2 and
// right 3 give 2 * 15 + 3 - 1 = 32.
QString frmSeguranca::tickName(int row, int p)
{
    return indexed("chkAutorizacao", row * Right::Count + p - 1);
}

frmSeguranca::frmSeguranca(QWidget* opener) : Form(opener), m_board(app().Database, app())
{
    setObjectName(QStringLiteral("frmSeguranca"));
    setWindowFilter(KeyUpper);
    buildWidgets();
    // Connected only after buildWidgets(), so the ticks it sets in fixed rows do not reach the
    // board as if the user had made them.
    for (int row = 0; row < Rows; ++row) {
        onEnter(txtUsuario[size_t(row)], [this, row]() { m_board.select(row); });
        for (int p = 1; p <= Right::Count; ++p)
            connect(chkAutorizacao[size_t(row)][size_t(p - 1)], &QCheckBox::toggled, this,
                    [this, row, p](bool on) { m_board.setTicked(row, p, on); });
    }
}

void frmSeguranca::buildWidgets()
{
    setBackground(this, Background);
    heading(this, QRect(Left, 8, NameLeft - Left - 4, 20), QStringLiteral("N.º"));
    heading(this, QRect(NameLeft, 8, NameWidth, 20), QStringLiteral("USUÁRIO"));
    for (int p = 1; p <= Right::Count; ++p)
        heading(this, QRect(TicksLeft + TickPitch * (p - 1), 8, TickPitch - 2, 20), Users::idText(p))
            ->setToolTip(Right::label(p));

    QWidget* previous = nullptr;
    // Links each widget to the one before it, so the tab order runs along a row and then to the
    // next name.
    auto chain = [&previous, this](QWidget* w) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    };
    for (int row = 0; row < Rows; ++row) {
        const int y = RowTop + RowHeight * row;
        QLabel* number = label(this, indexed("lblIdUsuario", row), QRect(Left, y, NameLeft - Left - 4, 22),
                               Users::idText(row), true, Qt::AlignCenter);
        QPalette colours = number->palette();
        colours.setColor(QPalette::WindowText, row == Users::Administrator ? Red : Blue);
        number->setPalette(colours);
        lblIdUsuario[size_t(row)] = number;

        QLineEdit* name = box(this, indexed("txtUsuario", row), QRect(NameLeft, y, NameWidth, 22), 10);
        name->setReadOnly(true);
        if (row == Users::Administrator)
            name->setStyleSheet(QStringLiteral("color: #d00000; font-weight: bold;"));
        txtUsuario[size_t(row)] = name;
        chain(name);
        for (int p = 1; p <= Right::Count; ++p) {
            auto* tick = new QCheckBox(this);
            tick->setObjectName(tickName(row, p));
            tick->setGeometry(TicksLeft + TickPitch * (p - 1) + 3, y + 2, 18, 18);
            tick->setToolTip(Right::label(p));
            // Fixed rows show their ticks but cannot be changed, and stay out of the tab order.
            if (SecurityBoard::fixed(row)) {
                tick->setChecked(true);
                tick->setEnabled(false);
            } else {
                chain(tick);
            }
            chkAutorizacao[size_t(row)][size_t(p - 1)] = tick;
        }
    }

    const int legendTop = RowTop + RowHeight * Rows + 8;
    heading(this, QRect(Left, legendTop, Width - 2 * Left, 20), QStringLiteral("AUTORIZAÇÃO DE ACESSO"));
    // Three columns of five, each as wide as its longest label.
    constexpr int PerColumn = 5;
    QFont small = font();
    small.setPointSize(8);
    const QFontMetrics metrics(small);
    int x = Left + 4;
    // The division keeps whole columns only, so Right::Count must stay a multiple of PerColumn or
    // the last rights get no legend.
    for (int column = 0; column < Right::Count / PerColumn; ++column) {
        std::array<QLabel*, PerColumn> lines{};
        int widest = 0;
        for (int line = 0; line < PerColumn; ++line) {
            const int p = column * PerColumn + line + 1;
            const QString text = Users::idText(p) + QStringLiteral(" - ") + Right::label(p);
            // Placed without a size at first: the column's width is known only after its five
            // texts are measured.
            lines[size_t(line)] = label(this, indexed("lblAutorizacao", p - 1), QRect(), text);
            lines[size_t(line)]->setFont(small);
            widest = std::max(widest, metrics.horizontalAdvance(text) + 6);
        }
        for (int line = 0; line < PerColumn; ++line)
            lines[size_t(line)]->setGeometry(x, legendTop + 24 + 18 * line, widest, 18);
        x += widest + 12;
    }

    const int buttonsTop = legendTop + 24 + 18 * PerColumn + 10;
    // Pictures and tips follow the case numbers in button(). Tips 0 and 2 depend on the board and
    // are set by draw().
    const QPixmap pictures[4] = {Pictures::addUser(), Pictures::changePassword(), Pictures::removeUser(),
                                 Pictures::closeScreen()};
    const QString tips[4] = {QString(), QStringLiteral("ALTERAR SENHA"), QString(),
                             QStringLiteral("FECHAR TELA")};
    for (int i = 0; i < 4; ++i) {
        // Aligned to the right: the fourth button ends at Width - Left, and the gaps are 8 pixels.
        const QPoint at(Width - Left - 4 * (ButtonSize.width() + 8) + 8 + (ButtonSize.width() + 8) * i,
                        buttonsTop);
        imgBotao[size_t(i)] = SecurityLook::button(this, i, pictures[i], tips[i], at);
        connect(imgBotao[size_t(i)], &PictureButton::clicked, this, [this, i]() { button(i); });
    }
    setFixedSize(Width, buttonsTop + ButtonSize.height() + 10);
}

void frmSeguranca::load()
{
    WaitCursor wait;
    if (opener())
        setWindowIcon(opener()->window()->windowIcon());
    setCaptionSuffix(QStringLiteral(" - Segurança"));
    m_board.refresh();
    draw();
    txtUsuario[0]->setFocus();
}

void frmSeguranca::showScreen()
{
    // Shown first, so that the new-user window opens from a visible screen when no user has a
    // password yet.
    Form::showScreen();
    if (app().PasswordUserCount == 0)
        AddUser();
}

// Reads the users again, so that changes made in a window opened from here appear on return.
void frmSeguranca::activated()
{
    m_board.refresh();
    draw();
}

void frmSeguranca::draw()
{
    for (int row = 0; row < Rows; ++row) {
        QLineEdit* name = txtUsuario[size_t(row)];
        // Setting the same text again would still move the cursor and drop the selection.
        if (name->text() != m_board.name(row))
            name->setText(m_board.name(row));
        for (int p = 1; p <= Right::Count; ++p) {
            QCheckBox* tick = chkAutorizacao[size_t(row)][size_t(p - 1)];
            // Without the blocker, setChecked() would emit toggled and the handler would write to
            // the board while it is being drawn.
            const QSignalBlocker quiet(tick);
            tick->setChecked(m_board.ticked(row, p));
        }
    }
    imgBotao[0]->setToolTip(m_board.addTip());
    imgBotao[2]->setToolTip(m_board.deleteTip());
}

bool frmSeguranca::handleKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        AddUser();
        return true;
    case Qt::Key_F2:
        ChangePassword();
        return true;
    case Qt::Key_F7:
        DeleteUser();
        return true;
    default:
        return Form::handleKey(event);
    }
}

void frmSeguranca::button(int i)
{
    // Entering a name box selects its row, so the selected row's own box is used and the selection
    // stays the same for the action below.
    refocus(txtUsuario[size_t(m_board.selected())]);
    switch (i) {
    case 0:
        AddUser();
        break;
    case 1:
        ChangePassword();
        break;
    case 2:
        DeleteUser();
        break;
    default:
        close();
        break;
    }
}

void frmSeguranca::open(Screen screen)
{
    // Disabled before the other window opens, and enabled again here only when it does not open.
    // After a successful opening this screen is still disabled when the method returns.
    setEnabled(false);
    if (!Navigator::open(screen, this))
        setEnabled(true);
}

// The board's notice is told before anything opens, and only a done reply leads to the new-user
// window.
void frmSeguranca::AddUser()
{
    const SecurityReply reply = m_board.add();
    tell(reply.notice);
    if (reply.done())
        open(Screen::NovoUsuario);
}

void frmSeguranca::ChangePassword()
{
    const SecurityReply reply = m_board.changePassword();
    tell(reply.notice);
    if (reply.done())
        open(Screen::AlterarSenha);
}

void frmSeguranca::DeleteUser()
{
    const SecurityReply reply = m_board.remove();
    // tell() comes first, so a plain refusal is shown as well; the removal needs both its true
    // result and a reply that asks.
    if (!tell(reply.notice) || !reply.asks())
        return;
    guarded([this]() { m_board.confirmRemove(); });
    // The result of the removal is not looked at; the rows show whatever the board now holds.
    draw();
}

void frmSeguranca::closeEvent(QCloseEvent* event)
{
    // Set before saving, so a close event that arrives during the save, or later, does not save
    // again. The base class still gets each event.
    if (!m_closing) {
        m_closing = true;
        guarded([this]() { m_board.save(); });
    }
    Form::closeEvent(event);
}

#include "frmGrupos.h"

#include "AppState.h"
#include "CatalogueLook.h"
#include "CataloguePictures.h"
#include "Guarded.h"
#include "KeyFilters.h"
#include "MenuPrint.h"
#include "PictureButton.h"
#include "Replies.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>

using namespace CatalogueLook;

namespace {
constexpr int RowTop = 40;
constexpr int RowHeight = 26;
} // namespace

frmGrupos::frmGrupos(QWidget* opener) : Form(opener), m_list(app().Database)
{
    setObjectName(QStringLiteral("frmGrupos"));
    setWindowFilter(KeyUpper);
    buildWidgets();
    for (int r = 0; r < GroupList::Rows; ++r) {
        const std::pair<QLineEdit*, GroupList::Field> boxes[] = {{txtIdGrupo[size_t(r)], GroupList::Position},
                                                                 {txtDescricao[size_t(r)], GroupList::Name}};
        for (const auto& [b, field] : boxes) {
            connect(b, &QLineEdit::textEdited, this,
                    [this, b, r, field]() { m_list.type(r, field, b->text()); });
            onEnter(b, [this, r, field]() { m_list.enter(r, field); });
            onLeave(b, [this, r, field]() { follow(m_list.leave(r, field)); });
        }
        connect(chkImprimir[size_t(r)], &QCheckBox::toggled, this,
                [this, r](bool on) { m_list.setPrint(r, on); });
    }
    connect(chkComPreco, &QCheckBox::toggled, this, [this](bool on) { m_list.setWithPrices(on); });
}

void frmGrupos::buildWidgets()
{
    setFixedSize(470, 400);
    setBackground(this, Background);
    heading(this, QRect(12, 12, 44, 22), QStringLiteral("POS."));
    heading(this, QRect(60, 12, 40, 22), QStringLiteral("DÍG."));
    heading(this, QRect(104, 12, 262, 22), QStringLiteral(" DESCRIÇÃO DO GRUPO"), Qt::AlignLeft);
    heading(this, QRect(370, 12, 88, 22), QStringLiteral("IMPRIMIR"));
    for (int r = 0; r < GroupList::Rows; ++r) {
        const int y = RowTop + RowHeight * r;
        txtIdGrupo[size_t(r)] =
            box(this, indexed("txtIdGrupo", r), QRect(12, y, 44, 24), 2, Qt::AlignHCenter);
        txtDigito[size_t(r)] = lockedBox(this, indexed("txtDigito", r), QRect(60, y, 40, 24), 1);
        txtDescricao[size_t(r)] = box(this, indexed("txtDescricao", r), QRect(104, y, 262, 24), 25);
        auto* tick = new QCheckBox(this);
        tick->setObjectName(indexed("chkImprimir", r));
        tick->setGeometry(404, y + 3, 20, 18);
        tick->setChecked(true);
        tick->setFocusPolicy(Qt::ClickFocus);
        tick->setToolTip(QStringLiteral("IMPRIMIR NO CARDÁPIO"));
        chkImprimir[size_t(r)] = tick;
    }
    chkComPreco = new QCheckBox(QStringLiteral("COM PREÇO"), this);
    chkComPreco->setObjectName(QStringLiteral("chkComPreco"));
    chkComPreco->setGeometry(12, 322, 150, 24);
    chkComPreco->setFont(typeface(9, true));
    chkComPreco->setChecked(true);
    chkComPreco->setFocusPolicy(Qt::ClickFocus);

    static const char* const tips[3] = {"IMPRIMIR CARDÁPIO", "EXCLUIR GRUPO", "FECHAR TELA"};
    const QPixmap pictures[3] = {CataloguePictures::printMenu(), CataloguePictures::remove(),
                                 CataloguePictures::closeScreen()};
    for (int i = 0; i < 3; ++i) {
        auto* b = new PictureButton(this);
        b->setObjectName(indexed("imgBotao", i));
        b->setPixmap(pictures[i]);
        b->setToolTip(QString::fromUtf8(tips[i]));
        b->setGeometry(310 + 52 * i, 346, CataloguePictures::ButtonSize.width(),
                       CataloguePictures::ButtonSize.height());
        connect(b, &PictureButton::clicked, this, [this, i]() { button(i); });
        imgBotao[size_t(i)] = b;
    }

    // The names first, top to bottom, then the positions; after the last position comes the first name.
    QWidget* previous = nullptr;
    for (const auto& column : {txtDescricao, txtIdGrupo})
        for (QLineEdit* b : column) {
            if (previous)
                setTabOrder(previous, b);
            previous = b;
        }
}

void frmGrupos::load()
{
    WaitCursor wait;
    if (opener())
        setWindowIcon(opener()->window()->windowIcon());
    setCaptionSuffix(QStringLiteral(" - Cadastro de Grupos de Produtos"));
    m_list.load();
    draw();
}

void frmGrupos::draw()
{
    for (int r = 0; r < GroupList::Rows; ++r) {
        const GroupList::Row& row = m_list.row(r);
        putText(txtIdGrupo[size_t(r)], row.position);
        putText(txtDigito[size_t(r)], row.digit);
        putText(txtDescricao[size_t(r)], row.name);
        const QSignalBlocker quiet(chkImprimir[size_t(r)]);
        chkImprimir[size_t(r)]->setChecked(row.print);
    }
    const QSignalBlocker quiet(chkComPreco);
    chkComPreco->setChecked(m_list.withPrices());
}

QLineEdit* frmGrupos::boxAt(const BoxRef& ref) const
{
    if (ref.row < 0 || ref.row >= GroupList::Rows)
        return nullptr;
    return ref.field == GroupList::Position ? txtIdGrupo[size_t(ref.row)] : txtDescricao[size_t(ref.row)];
}

void frmGrupos::follow(const Reply& reply)
{
    const Reply last = converse(reply, [this](bool yes) { return m_list.answer(yes); });
    draw();
    if (last.focus)
        refocus(boxAt(*last.focus));
}

bool frmGrupos::handleKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        PrintMenu();
        return true;
    case Qt::Key_F7:
        DeleteGroup();
        return true;
    default:
        return Form::handleKey(event);
    }
}

void frmGrupos::button(int i)
{
    switch (i) {
    case 0:
        PrintMenu();
        break;
    case 1:
        DeleteGroup();
        break;
    default:
        close();
        break;
    }
}

void frmGrupos::PrintMenu()
{
    tell(::PrintMenu(app().Database, app(), m_list.menuGroups(), m_list.withPrices()));
}

void frmGrupos::DeleteGroup()
{
    follow(m_list.deleteGroup());
}

void frmGrupos::closeEvent(QCloseEvent* event)
{
    if (!m_closing) {
        m_closing = true;
        follow(m_list.settle());
        guarded([this]() { m_list.close(); });
    }
    Form::closeEvent(event);
}

#include "frmGarcons.h"

#include "AppState.h"
#include "CatalogueLook.h"
#include "CataloguePictures.h"
#include "Guarded.h"
#include "KeyFilters.h"
#include "PictureButton.h"
#include "Platform.h"
#include "Replies.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

using namespace CatalogueLook;

namespace {

constexpr int RowTop = 104;
constexpr int RowHeight = 22;

// Names take no digits; the rest as every name box: capitals, no apostrophe.
int KeyName(int code)
{
    if (code >= '0' && code <= '9')
        return KeyCode::Dropped;
    return KeyUpper(code);
}

} // namespace

frmGarcons::frmGarcons(QWidget* opener) : Form(opener), m_list(app().Database)
{
    setObjectName(QStringLiteral("frmGarcons"));
    buildWidgets();
    for (int r = 0; r < Rows; ++r) {
        const std::pair<QLineEdit*, WaiterList::Field> boxes[] = {
            {txtNome[size_t(r)], WaiterList::Name},
            {txtCPF[size_t(r)], WaiterList::Cpf},
            {txtTelefone[size_t(r)], WaiterList::Phone}};
        for (const auto& [b, field] : boxes) {
            if (field == WaiterList::Cpf)
                connect(b, &QLineEdit::textEdited, this, [this, r]() { cpfChanged(r); });
            else
                connect(b, &QLineEdit::textEdited, this,
                        [this, b, r, field]() { m_list.type(r, field, b->text()); });
            onEnter(b, [this, r, field]() { m_list.enter(r, field); });
            onLeave(b, [this, r, field]() {
                Reply reply;
                if (guarded([&]() { reply = m_list.leave(r, field); }))
                    follow(reply);
                else
                    draw();
            });
        }
    }
    for (QDateEdit* d : cboData)
        connect(d, &QDateEdit::dateChanged, this, [this]() { periodChanged(); });
}

void frmGarcons::buildWidgets()
{
    setFixedSize(760, RowTop + RowHeight * Rows + 14);
    setBackground(this, Background);

    auto* period = new QGroupBox(QStringLiteral("Comissão do Garçom"), this);
    period->setObjectName(QStringLiteral("fraComissao"));
    period->setGeometry(12, 8, 470, 62);
    period->setFont(typeface(9, true));
    static const char* const captions[2] = {"Data Inicial:", "Data Final:"};
    static const char* const tips[2] = {"SELECIONAR DATA INICIAL P/MOVIMENTAÇÃO DE CAIXA",
                                        "SELECIONAR DATA FINAL P/MOVIMENTAÇÃO DE CAIXA"};
    for (int i = 0; i < 2; ++i) {
        label(period, indexed("lblData", i), QRect(12 + 228 * i, 26, 80, 24), QString::fromUtf8(captions[i]));
        auto* d = new QDateEdit(period);
        d->setObjectName(indexed("cboData", i));
        d->setGeometry(94 + 228 * i, 24, 120, 26);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setFont(typeface(9));
        d->setToolTip(QString::fromUtf8(tips[i]));
        cboData[size_t(i)] = d;
    }

    struct Column
    {
        int x;
        int width;
        const char* title;
    };
    static const Column columns[6] = {{12, 36, "CÓD."},      {50, 292, " NOME DO GARÇOM"},
                                      {344, 120, "CPF"},     {466, 120, "TELEFONE"},
                                      {588, 96, "COMISSÃO"}, {686, 60, "MESAS"}};
    for (int c = 0; c < 6; ++c)
        heading(this, QRect(columns[c].x, RowTop - 24, columns[c].width, 22),
                QString::fromUtf8(columns[c].title), c == 1 ? Qt::AlignLeft : Qt::AlignCenter);
    for (int r = 0; r < Rows; ++r) {
        const int y = RowTop + RowHeight * r;
        auto at = [&](int c) { return QRect(columns[c].x, y, columns[c].width, RowHeight - 1); };
        txtIdGarcom[size_t(r)] = lockedBox(this, indexed("txtIdGarcom", r), at(0), 2);
        txtNome[size_t(r)] = box(this, indexed("txtNome", r), at(1), 35);
        setBoxFilter(txtNome[size_t(r)], KeyName);
        // Digits only as typed (handleKey); not a box filter, which would
        // strip the punctuation the box adds itself from its whole text.
        txtCPF[size_t(r)] = box(this, indexed("txtCPF", r), at(2), 14, Qt::AlignHCenter);
        txtTelefone[size_t(r)] = box(this, indexed("txtTelefone", r), at(3), 14, Qt::AlignHCenter);
        setBoxFilter(txtTelefone[size_t(r)], KeyPhone);
        txtComissao[size_t(r)] =
            lockedBox(this, indexed("txtComissao", r), at(4), 8, Qt::AlignRight, false, Black);
        txtMesas[size_t(r)] =
            lockedBox(this, indexed("txtMesas", r), at(5), 3, Qt::AlignHCenter, true, Black);
        if (WaiterList::locked(r))
            for (QLineEdit* b : {txtNome[size_t(r)], txtCPF[size_t(r)], txtTelefone[size_t(r)]}) {
                b->setReadOnly(true);
                b->setFont(typeface(9, true));
                setColours(b, Red, Locked);
            }
    }

    static const char* const buttonTips[2] = {"EXCLUIR GARÇOM", "FECHAR TELA"};
    const QPixmap pictures[2] = {CataloguePictures::remove(), CataloguePictures::closeScreen()};
    for (int i = 0; i < 2; ++i) {
        auto* b = new PictureButton(this);
        b->setObjectName(indexed("imgBotao", i));
        b->setPixmap(pictures[i]);
        b->setToolTip(QString::fromUtf8(buttonTips[i]));
        b->setGeometry(width() - 12 - 52 * (2 - i), 18, CataloguePictures::ButtonSize.width(),
                       CataloguePictures::ButtonSize.height());
        connect(b, &PictureButton::clicked, this, [this, i]() { button(i); });
        imgBotao[size_t(i)] = b;
    }

    // The dates first; after the final date comes the first name, row by row.
    QWidget* previous = cboData[1];
    setTabOrder(cboData[0], cboData[1]);
    for (int r = 0; r < Rows; ++r)
        for (QLineEdit* b : {txtNome[size_t(r)], txtCPF[size_t(r)], txtTelefone[size_t(r)]}) {
            setTabOrder(previous, b);
            previous = b;
        }
}

void frmGarcons::load()
{
    WaitCursor wait;
    if (opener())
        setWindowIcon(opener()->window()->windowIcon());
    setCaptionSuffix(QStringLiteral(" - Cadastro de Garçons"));
    m_list.load(Platform::clock().today());
    m_loading = true;
    for (QDateEdit* d : cboData)
        d->setDate(Platform::clock().today());
    m_loading = false;
    draw();
}

void frmGarcons::draw()
{
    for (int r = 0; r < Rows; ++r) {
        const WaiterList::Row& row = m_list.row(r);
        putText(txtIdGarcom[size_t(r)], row.code);
        putText(txtNome[size_t(r)], row.name);
        putText(txtCPF[size_t(r)], row.cpf);
        putText(txtTelefone[size_t(r)], row.phone);
        putText(txtComissao[size_t(r)], row.commission);
        putText(txtMesas[size_t(r)], row.tables);
    }
}

QLineEdit* frmGarcons::boxAt(const BoxRef& ref) const
{
    if (ref.row < 0 || ref.row >= Rows)
        return nullptr;
    switch (ref.field) {
    case WaiterList::Name:
        return txtNome[size_t(ref.row)];
    case WaiterList::Cpf:
        return txtCPF[size_t(ref.row)];
    default:
        return txtTelefone[size_t(ref.row)];
    }
}

void frmGarcons::follow(const Reply& reply)
{
    const Reply last = converse(reply, [this](bool yes) { return m_list.answer(yes); });
    draw();
    if (last.focus)
        refocus(boxAt(*last.focus));
}

void frmGarcons::cpfChanged(int row)
{
    // The punctuation lands before the message, so the box shows what was checked.
    const Reply reply = m_list.typeCpf(row, txtCPF[size_t(row)]->text());
    putText(txtCPF[size_t(row)], m_list.row(row).cpf);
    follow(reply);
}

void frmGarcons::periodChanged()
{
    if (m_loading)
        return;
    guarded([this]() { m_list.setPeriod(cboData[0]->date(), cboData[1]->date()); });
    draw();
}

void frmGarcons::activated()
{
    guarded([this]() { m_list.showCommissions(); });
    draw();
}

bool frmGarcons::handleKey(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F7) {
        DeleteWaiter();
        return true;
    }
    if (!event->text().isEmpty() || event->key() == Qt::Key_Delete)
        m_list.keyTyped(event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete);
    const QString text = event->text();
    if (text.size() == 1 && text.at(0).isPrint() && applyKeyFilter(KeyDigits, text.at(0)).isNull() &&
        std::find(txtCPF.begin(), txtCPF.end(), focusWidget()) != txtCPF.end())
        return true;
    return Form::handleKey(event);
}

void frmGarcons::button(int i)
{
    if (i == 0)
        DeleteWaiter();
    else
        close();
}

void frmGarcons::DeleteWaiter()
{
    Reply reply;
    if (guarded([&]() { reply = m_list.deleteWaiter(); }))
        follow(reply);
}

void frmGarcons::closeEvent(QCloseEvent* event)
{
    if (!m_closing) {
        m_closing = true;
        follow(m_list.settle());
        guarded([this]() { m_list.save(); });
    }
    Form::closeEvent(event);
}

#include "frmPagamento.h"

#include "Format.h"
#include "KeyFilters.h"
#include "Platform.h"
#include "WidgetLook.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString Chosen = QStringLiteral("background: #0030c0; color: white; font-weight: bold; padding: 2px;");
const QString NotChosen = QStringLiteral("color: #404040; padding: 2px;");

QFont sized(QFont f, int points, bool bold = true)
{
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

} // namespace

frmPagamento::frmPagamento(const QString& tableCode, Money total, Paid paid, QWidget* opener)
    : Form(opener), m_model(total), m_paid(std::move(paid))
{
    setObjectName(QStringLiteral("frmPagamento"));
    setCaptionSuffix(QStringLiteral(" - Pagamento da Mesa ") + tableCode);
    buildWidgets(tableCode);
    draw();
}

void frmPagamento::buildWidgets(const QString& tableCode)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(14, 12, 14, 12);
    auto caption = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setFont(sized(font(), 10));
        return l;
    };
    auto amount = [this](const QString& name, int points) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setFont(sized(font(), points));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(160);
        return l;
    };

    grid->addWidget(caption(QStringLiteral("Mesa ") + tableCode + QStringLiteral(" - Total a pagar")), 0, 0);
    lblTotal = amount(QStringLiteral("lblTotal"), 18);
    grid->addWidget(lblTotal, 0, 1);
    grid->addWidget(caption(QStringLiteral("Pago")), 1, 0);
    lblPago = amount(QStringLiteral("lblPago"), 12);
    grid->addWidget(lblPago, 1, 1);
    grid->addWidget(caption(QStringLiteral("Falta")), 2, 0);
    lblFalta = amount(QStringLiteral("lblFalta"), 12);
    grid->addWidget(lblFalta, 2, 1);

    auto* types = new QHBoxLayout;
    for (int i = 0; i < PaymentTypes::Count; ++i) {
        auto* l = new QLabel(
            QStringLiteral("F%1 %2").arg(i + 1).arg(PaymentTypes::label(PaymentTypes::All[size_t(i)])), this);
        l->setObjectName(indexed("lblTipo", i));
        types->addWidget(l);
        lblTipo[size_t(i)] = l;
    }
    grid->addLayout(types, 3, 0, 1, 2);

    lblParte = caption(QString());
    lblParte->setObjectName(QStringLiteral("lblParte"));
    grid->addWidget(lblParte, 4, 0, 1, 2);
    lblValor = caption(QString());
    lblValor->setObjectName(QStringLiteral("lblValor"));
    grid->addWidget(lblValor, 5, 0);
    txtValor = new QLineEdit(this);
    txtValor->setObjectName(QStringLiteral("txtValor"));
    txtValor->setMaxLength(12);
    txtValor->setAlignment(Qt::AlignRight);
    txtValor->setFont(sized(font(), 16));
    setBoxFilter(txtValor, KeyDecimal);
    grid->addWidget(txtValor, 5, 1);
    grid->addWidget(caption(QStringLiteral("Troco")), 6, 0);
    lblTroco = amount(QStringLiteral("lblTroco"), 22);
    lblTroco->setStyleSheet(QStringLiteral("color: #d00000;"));
    grid->addWidget(lblTroco, 6, 1);

    for (int i = 0; i < ListedPayments; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(indexed("lblPagamento", i));
        l->setFont(QFont(QStringLiteral("Liberation Mono"), 10));
        grid->addWidget(l, 7 + i, 0, 1, 2);
        lblPagamento[size_t(i)] = l;
    }
    auto* keys = new QLabel(QStringLiteral("Enter confirma o valor · F1 a F5 escolhem a forma\n"
                                           "F6 divide em partes iguais · F7 põe o que falta\n"
                                           "Delete desfaz o último · Esc volta à mesa"),
                            this);
    keys->setObjectName(QStringLiteral("lblTeclas"));
    grid->addWidget(keys, 7 + ListedPayments, 0, 1, 2);
}

void frmPagamento::draw()
{
    lblTotal->setText(Format::money(m_model.total()));
    lblPago->setText(Format::money(m_model.settled()));
    lblFalta->setText(Format::money(m_model.remaining()));
    for (int i = 0; i < PaymentTypes::Count; ++i)
        lblTipo[size_t(i)]->setStyleSheet(PaymentTypes::All[size_t(i)] == m_model.type() ? Chosen
                                                                                         : NotChosen);
    lblParte->setText(m_model.parts() > 0
                          ? QStringLiteral("Parte %1 de %2").arg(m_model.part()).arg(m_model.parts())
                          : QString());
    lblValor->setText(m_model.type() == PaymentType::Cash
                          ? QStringLiteral("Valor recebido em dinheiro")
                          : QStringLiteral("Valor em ") + PaymentTypes::label(m_model.type()));
    if (m_model.complete()) {
        lblValor->setText(QStringLiteral("Pago. Enter encerra a mesa"));
        txtValor->clear();
        txtValor->setReadOnly(true);
    } else {
        txtValor->setReadOnly(false);
        txtValor->setText(Format::money(m_model.proposed()));
        txtValor->selectAll();
    }
    lblTroco->setText(Format::money(m_model.change()));
    const std::vector<Payment>& payments = m_model.payments();
    // The latest payments when more were taken than the list shows.
    const size_t first = payments.size() > size_t(ListedPayments) ? payments.size() - ListedPayments : 0;
    for (size_t row = 0; row < size_t(ListedPayments); ++row) {
        const size_t n = first + row;
        QString text;
        if (n < payments.size()) {
            const Payment& p = payments[n];
            text = QStringLiteral("%1 %2 %3")
                       .arg(n + 1, 2)
                       .arg(PaymentTypes::label(p.type), -18)
                       .arg(Format::money(p.value), 12);
            if (!p.change.isZero())
                text += QStringLiteral("  troco ") + Format::money(p.change);
        }
        lblPagamento[row]->setText(text);
    }
}

void frmPagamento::settle(const PaymentStep& step)
{
    tell(step.notice);
    draw();
    // With change to give back the screen waits for Enter: the cashier reads it first.
    if (step.complete && m_model.change().isZero())
        handOver();
}

void frmPagamento::handOver()
{
    m_handedOver = true;
    close();
}

void frmPagamento::accept()
{
    if (m_model.complete()) {
        handOver();
        return;
    }
    settle(m_model.pay(txtValor->text()));
}

void frmPagamento::split()
{
    const Notice prompt = m_model.splitPrompt();
    settle(m_model.split(Platform::dialogs().inputBox(prompt.text, prompt.title)));
}

bool frmPagamento::handleKey(QKeyEvent* event)
{
    const int key = event->key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F5) {
        m_model.choose(PaymentTypes::All[size_t(key - Qt::Key_F1)]);
        // The amount typed stays: the type may be chosen after it.
        const QString typed = txtValor->text();
        draw();
        if (!m_model.complete()) {
            txtValor->setText(typed);
            txtValor->selectAll();
        }
        return true;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return true;
    case Qt::Key_F6:
        split();
        return true;
    case Qt::Key_F7:
        draw();
        return true;
    case Qt::Key_Delete:
        if (m_model.undo())
            draw();
        return true;
    default:
        return Form::handleKey(event);
    }
}

void frmPagamento::closeEvent(QCloseEvent* event)
{
    Form::closeEvent(event);
    // The table screen closes the table once this one is out of its way.
    if (event->isAccepted() && m_handedOver && m_paid) {
        const Paid paid = std::move(m_paid);
        m_paid = nullptr;
        paid(m_model.payments());
    }
}

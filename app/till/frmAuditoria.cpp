#include "frmAuditoria.h"

#include "AppState.h"
#include "Format.h"
#include "KeyFilters.h"
#include "Platform.h"
#include "TillReports.h"
#include "WidgetLook.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Digits and the colon of "HH:MM".
int hourKey(int code)
{
    return code == ':' ? code : KeyDigits(code);
}

QTableWidget* table(QWidget* parent, const QString& name, const QStringList& headings)
{
    auto* t = new QTableWidget(0, int(headings.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(headings);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

void put(QTableWidget* t, int row, int column, const QString& text, bool right = false)
{
    auto* item = new QTableWidgetItem(text);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setItem(row, column, item);
}

} // namespace

frmAuditoria::frmAuditoria(QWidget* till) : Form(till), m_model(app().Database, Platform::clock(), app())
{
    setObjectName(QStringLiteral("frmAuditoria"));
    setCaptionSuffix(QStringLiteral(" - Registro de Auditoria"));
    buildWidgets();
    tell(m_model.open());
    // Both ends shown before either may ask for the list.
    const QSignalBlocker start(dtpInicio);
    const QSignalBlocker end(dtpFim);
    dtpInicio->setDate(m_model.from());
    dtpFim->setDate(m_model.to());
    draw();
}

void frmAuditoria::buildWidgets()
{
    auto* column = new QVBoxLayout(this);
    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    column->addWidget(lblTitulo);

    auto* filters = new QGridLayout;
    auto caption = [this, filters](const QString& text, int c) {
        filters->addWidget(new QLabel(text, this), 0, c);
    };
    auto date = [this](const char* name) {
        auto* d = new QDateEdit(this);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        connect(d, &QDateEdit::dateChanged, this, [this]() { refresh(); });
        return d;
    };
    auto box = [this](const char* name, int length, CharFilter filter) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QLatin1String(name));
        b->setMaxLength(length);
        b->setFixedWidth(70);
        setBoxFilter(b, filter);
        onLeave(b, [this]() { refresh(); });
        return b;
    };
    caption(QStringLiteral("De"), 0);
    caption(QStringLiteral("Até"), 1);
    caption(QStringLiteral("Das"), 2);
    caption(QStringLiteral("Às"), 3);
    caption(QStringLiteral("Usuário"), 4);
    caption(QStringLiteral("Mesa"), 5);
    caption(QStringLiteral("Ação"), 6);
    dtpInicio = date("dtpInicio");
    dtpFim = date("dtpFim");
    txtHoraInicio = box("txtHoraInicio", 5, hourKey);
    txtHoraFim = box("txtHoraFim", 5, hourKey);
    txtIdUsuario = box("txtIdUsuario", 2, KeyDigits);
    txtIdMesa = box("txtIdMesa", 3, KeyDigits);
    cboAcao = new QComboBox(this);
    cboAcao->setObjectName(QStringLiteral("cboAcao"));
    cboAcao->addItem(QStringLiteral("(todas)"));
    cboAcao->addItems(AuditModel::actions());
    connect(cboAcao, &QComboBox::currentIndexChanged, this, [this]() { refresh(); });
    int c = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{dtpInicio, dtpFim, txtHoraInicio, txtHoraFim,
                                                      txtIdUsuario, txtIdMesa, cboAcao})
        filters->addWidget(w, 1, c++);
    filters->setColumnStretch(7, 1);
    column->addLayout(filters);

    QStringList headings;
    for (int i = 0; i < AuditModel::Columns; ++i)
        headings << AuditModel::heading(i);
    grdAuditoria = table(this, QStringLiteral("grdAuditoria"), headings);
    column->addWidget(grdAuditoria, 3);
    grdTotais = table(this, QStringLiteral("grdTotais"),
                      {QStringLiteral("Usuário"), QStringLiteral("Estornado"), QStringLiteral("Descontado")});
    column->addWidget(grdTotais, 1);

    auto* buttons = new QHBoxLayout;
    auto* imprimir = new QPushButton(QStringLiteral("F1 Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("cmdImprimir"));
    connect(imprimir, &QPushButton::clicked, this, &frmAuditoria::print);
    auto* fechar = new QPushButton(QStringLiteral("F8 Fechar"), this);
    fechar->setObjectName(QStringLiteral("cmdFechar"));
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
    buttons->addStretch();
    buttons->addWidget(imprimir);
    buttons->addWidget(fechar);
    column->addLayout(buttons);
    setMinimumSize(1100, 640);
}

void frmAuditoria::refresh()
{
    m_model.setPeriod(dtpInicio->date(), dtpFim->date());
    m_model.setHours(txtHoraInicio->text(), txtHoraFim->text());
    m_model.setUser(txtIdUsuario->text().isEmpty() ? QString()
                                                   : Format::code(txtIdUsuario->text().toLongLong(), 2));
    m_model.setTable(txtIdMesa->text().isEmpty() ? QString()
                                                 : Format::code(txtIdMesa->text().toLongLong(), 3));
    m_model.setAction(cboAcao->currentIndex() > 0 ? cboAcao->currentText() : QString());
    tell(m_model.refresh());
    draw();
}

void frmAuditoria::draw()
{
    lblTitulo->setText(m_model.caption());
    grdAuditoria->setRowCount(m_model.rowCount());
    for (int r = 0; r < m_model.rowCount(); ++r)
        for (int c = 0; c < AuditModel::Columns; ++c)
            put(grdAuditoria, r, c, m_model.text(r, c),
                c == AuditModel::Quantity || c == AuditModel::Before || c == AuditModel::After);
    grdAuditoria->resizeColumnsToContents();
    const auto& totals = m_model.totals();
    grdTotais->setRowCount(int(totals.size()));
    for (int r = 0; r < int(totals.size()); ++r) {
        put(grdTotais, r, 0, totals[size_t(r)].code + QLatin1Char(' ') + totals[size_t(r)].name);
        put(grdTotais, r, 1, Format::money(totals[size_t(r)].takenBack), true);
        put(grdTotais, r, 2, Format::money(totals[size_t(r)].discounted), true);
    }
}

void frmAuditoria::print()
{
    refresh();
    tell(PrintAuditReport(m_model, app()));
}

bool frmAuditoria::handleKey(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        print();
        return true;
    }
    return Form::handleKey(event);
}

void OpenAuditTrail(QWidget* till)
{
    if (const std::optional<Notice> refused = AuditModel::refusal(app())) {
        Form::tell(*refused);
        return;
    }
    auto* screen = new frmAuditoria(till);
    screen->showScreen();
}

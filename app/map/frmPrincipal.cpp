#include "frmPrincipal.h"
#include "AuditWatcher.h"

#include "PreparationWarning.h"
#include "WidgetLook.h"

#include "AppState.h"
#include "ChangeWatcher.h"
#include "Format.h"
#include "Guarded.h"
#include "KeyFilters.h"
#include "MapPictures.h"
#include "ParametersStore.h"
#include "PictureButton.h"
#include "Platform.h"
#include "Rights.h"
#include "Screens.h"
#include "Startup.h"
#include "TypeAhead.h"
#include "frmAjuda.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

const char* const ButtonTips[8] = {"AJUDA",
                                   "CADASTRO DE GARÇONS",
                                   "CADASTRO DE GRUPOS DE PRODUTOS",
                                   "CADASTRO DE PRODUTOS",
                                   "CONTROLE DO CAIXA / VENDAS DE PRODUTOS",
                                   "ESTATÍSTICAS",
                                   "FERRAMENTAS",
                                   "SAIR DO SISTEMA"};

QLabel* label(const QString& text, QWidget* parent, int pointSize, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPointSize(pointSize);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

} // namespace

frmPrincipal::frmPrincipal() : Form(nullptr)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowFilter(KeyUpper);
    buildWidgets();
    takePictures();
    TableMap::setCurrent(this);
}

frmPrincipal::~frmPrincipal()
{
    if (TableMap::current() == this)
        TableMap::setCurrent(nullptr);
}

namespace {

// Painted, not set by a style sheet: one on the window would have every one
// of its 250 controls styled through it, some 20 ms of the map's start.
const QColor Background(0xf4, 0xef, 0xe6);
const QColor ResponsibleText(0x3a, 0x2a, 0x1a);

} // namespace

void frmPrincipal::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Background);
}

void frmPrincipal::buildWidgets()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(10, 6, 10, 6);
    root->setSpacing(4);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(6);
    for (int i = 0; i < 8; ++i) {
        auto* b = new PictureButton(this);
        b->setObjectName(indexed("imgBotao", i));
        b->setPixmap(MapPictures::button(i));
        b->setToolTip(QString::fromUtf8(ButtonTips[i]));
        b->setFixedSize(MapPictures::ButtonSize + QSize(4, 4));
        connect(b, &PictureButton::clicked, this, [this, i]() { toolbarButton(i); });
        bar->addWidget(b);
        m_buttons[size_t(i)] = b;
    }
    bar->addSpacing(30);
    m_lblUsuario = label(QString(), this, 14, true);
    m_lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    bar->addWidget(m_lblUsuario);
    bar->addSpacing(16);
    m_lblAuditoria = label(QString(), this, 11, true);
    m_lblAuditoria->setObjectName(QStringLiteral("lblAuditoria"));
    m_lblAuditoria->setStyleSheet(QStringLiteral("color: #ffffff; background: #c62828; padding: 4px;"));
    m_lblAuditoria->hide();
    bar->addWidget(m_lblAuditoria);
    bar->addSpacing(20);
    bar->addWidget(new PreparationWarning(this));
    bar->addStretch();
    // Small and out of the way: the map stays usable while the feed tries again.
    m_lblConexao = label(QStringLiteral("sem conexão com o servidor — tentando novamente"), this, 10, true);
    m_lblConexao->setObjectName(QStringLiteral("lblConexao"));
    m_lblConexao->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_lblConexao->hide();
    bar->addWidget(m_lblConexao);
    bar->addSpacing(12);

    auto* freeCaption = label(QStringLiteral("Disponiveís"), this, 12);
    freeCaption->setObjectName(QStringLiteral("lblCaptionDisponiveis"));
    m_lblDisponiveis = label(QStringLiteral("80"), this, 20, true);
    m_lblDisponiveis->setObjectName(QStringLiteral("lblDisponiveis"));
    m_lblDisponiveis->setStyleSheet(QStringLiteral("color: #1b8a2e;"));
    m_lblDisponiveis->setToolTip(QStringLiteral("MESAS DISPONÍVEIS"));
    auto* openCaption = label(QStringLiteral("Abertas"), this, 12);
    openCaption->setObjectName(QStringLiteral("lblCaptionAbertas"));
    m_lblAbertas = label(QStringLiteral("0"), this, 20, true);
    m_lblAbertas->setObjectName(QStringLiteral("lblAbertas"));
    m_lblAbertas->setStyleSheet(QStringLiteral("color: #c62828;"));
    m_lblAbertas->setToolTip(QStringLiteral("MESAS ABERTAS"));
    for (QLabel* l : {m_lblDisponiveis, m_lblAbertas})
        l->setMinimumWidth(48);
    bar->addWidget(freeCaption);
    bar->addWidget(m_lblDisponiveis);
    bar->addSpacing(16);
    bar->addWidget(openCaption);
    bar->addWidget(m_lblAbertas);
    root->addLayout(bar);

    // The current picture pair, and the two sets it is copied from.
    for (int i = 0; i < 2; ++i) {
        m_status[size_t(i)] = new QLabel(this);
        m_status[size_t(i)]->setObjectName(indexed("imgMesaStatus", i));
        m_status[size_t(i)]->hide();
    }

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    const QPixmap free = MapPictures::table(m_pictureSet, false);
    for (int n = 1; n <= Tables; ++n) {
        auto* cell = new QWidget(this);
        auto* cellLayout = new QGridLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->setHorizontalSpacing(4);
        cellLayout->setVerticalSpacing(0);
        auto* picture = new PictureButton(cell);
        picture->setObjectName(indexed("imgMesa", n));
        picture->setPixmap(free);
        picture->setFixedSize(MapPictures::TableSize);
        connect(picture, &PictureButton::clicked, this, [this, n]() {
            selectTable(n);
            openCurrentTable();
        });
        auto* number = label(Format::code(n, 3), cell, 11, true);
        number->setObjectName(indexed("lblNumeroMesa", n));
        auto* responsible = label(QString(), cell, 8);
        responsible->setObjectName(indexed("l1", n));
        QPalette text = responsible->palette();
        text.setColor(QPalette::WindowText, ResponsibleText);
        responsible->setPalette(text);
        responsible->setFixedWidth(MapPictures::TableSize.width() + 50);
        cellLayout->addWidget(picture, 0, 0);
        cellLayout->addWidget(number, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
        cellLayout->addWidget(responsible, 1, 0, 1, 2);
        grid->addWidget(cell, (n - 1) / 8, (n - 1) % 8);
        m_tables[size_t(n)] = picture;
        m_responsible[size_t(n)] = responsible;
    }
    root->addLayout(grid, 1);
}

void frmPrincipal::load()
{
    WaitCursor wait;
    AppState& s = app();
    s.CoverAmount = ParametersStore(s.Database).coverAmount();
    takeStates(TablesStore(s.Database).all());
    if (!findChild<ChangeWatcher*>()) {
        auto* watcher = new ChangeWatcher(s.Database, QString::fromLatin1(TablesStore::Channel), this);
        connect(watcher, &ChangeWatcher::changed, this, &frmPrincipal::otherTerminalChanged);
        connect(watcher, &ChangeWatcher::connectionChanged, m_lblConexao,
                [this](bool connected) { m_lblConexao->setVisible(!connected); });
    }
    if (!findChild<AuditWatcher*>()) {
        auto* audit = new AuditWatcher(s.config, this);
        connect(audit, &AuditWatcher::finished, this, &frmPrincipal::auditChecked);
        audit->start();
    }
    s.Requests.refresh = true;
    s.Requests.transfer.reset();
    s.CurrentTable = 1;
    m_typed.clear();
    if (s.CurrentUser >= 0 && s.CurrentUser < AppState::UserSlots)
        ShowUserName(s.Users[size_t(s.CurrentUser)].name, s.CurrentUser == 0);
}

// When a change from another terminal shows, for timing a trial of several
// terminals (QT_LOGGING_RULES="tavolaria.map.debug=true").
Q_LOGGING_CATEGORY(mapLog, "tavolaria.map", QtInfoMsg)

void frmPrincipal::auditChecked(const AuditCheck& check)
{
    // Short on the bar, so the map keeps its width; the whole of it on the tip.
    m_lblAuditoria->setVisible(!check.intact);
    m_lblAuditoria->setText(
        check.intact ? QString()
                     : QStringLiteral("ATENÇÃO: auditoria violada na linha %1").arg(check.failedAt));
    m_lblAuditoria->setToolTip(
        check.intact ? QString()
                     : check.text() + QStringLiteral("\nConfira com tavolaria-setup --verify-audit."));
}

void frmPrincipal::otherTerminalChanged()
{
    guardedIdle([&]() {
        const std::vector<TableRow> rows = TablesStore(app().Database).all();
        readPictures(rows);
        showTips(rows);
        qCDebug(mapLog) << "read again, open:" << m_lblAbertas->text();
    });
}

void frmPrincipal::showScreen()
{
    // Fill the screen even where no window manager maximises windows.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
    TypeAhead::instance().activate(this);
    // Showing ends by becoming active: pictures, tips and names.
    activated();
}

void frmPrincipal::takeStates(const std::vector<TableRow>& rows)
{
    for (int n = 1; n <= Tables; ++n)
        m_open[size_t(n)] = size_t(n) <= rows.size() && rows[size_t(n - 1)].open;
    updateCounters();
}

void frmPrincipal::updateCounters()
{
    const auto open = std::count(m_open.begin() + 1, m_open.end(), true);
    m_lblAbertas->setText(QString::number(open));
    m_lblDisponiveis->setText(QString::number(Tables - open));
}

void frmPrincipal::activated()
{
    AppState& s = app();
    MapRequests& requests = s.Requests;
    setWindowTitle(s.title() + QStringLiteral(" - Versão ") + AppState::versionText() +
                   QStringLiteral(" - Olvaris"));

    if (requests.toolsChoice != ToolsChoice::None) {
        switch (std::exchange(requests.toolsChoice, ToolsChoice::None)) {
        case ToolsChoice::Security:
            openScreen(s.CurrentUser >= 1 && s.CurrentUser < AppState::UserSlots ? Screen::AlterarSenha
                                                                                 : Screen::Seguranca);
            break;
        case ToolsChoice::Backup:
            openScreen(Screen::BackUp);
            break;
        case ToolsChoice::Parameters:
            openScreen(Screen::Parametros);
            break;
        case ToolsChoice::RecoverySheet:
            openScreen(Screen::FolhaRecuperacao);
            break;
        case ToolsChoice::None:
            break;
        }
        return;
    }
    if (requests.transfer && Navigator::has(Screen::TransferirMesa)) {
        openScreen(Screen::TransferirMesa);
        return;
    }
    guarded([&]() {
        // As stored, whatever this terminal believes: another may have changed any table meanwhile.
        const std::vector<TableRow> rows = TablesStore(s.Database).all();
        if (std::exchange(requests.refresh, false))
            readPictures(rows);
        else
            showStates(rows);
        if (const auto table = std::exchange(requests.tableToSelect, std::nullopt))
            selectTable(*table);
        showTips(rows);
    });
}

void frmPrincipal::readPictures(const std::vector<TableRow>& rows)
{
    m_pictureSet = ParametersStore(app().Database).pictureSet();
    takePictures();
    showStates(rows);
}

void frmPrincipal::showStates(const std::vector<TableRow>& rows)
{
    takeStates(rows);
    for (int n = 1; n <= Tables; ++n)
        m_tables[size_t(n)]->setPixmap(m_open[size_t(n)] ? m_openPicture : m_freePicture);
}

void frmPrincipal::takePictures()
{
    m_freePicture = MapPictures::table(m_pictureSet, false);
    m_openPicture = MapPictures::table(m_pictureSet, true);
    m_status[0]->setPixmap(m_freePicture);
    m_status[1]->setPixmap(m_openPicture);
}

void frmPrincipal::showTips(const std::vector<TableRow>& rows)
{
    for (int n = 1; n <= Tables && size_t(n) <= rows.size(); ++n) {
        const TableRow& row = rows[size_t(n - 1)];
        m_tables[size_t(n)]->setToolTip(QStringLiteral("CONSUMO R$ ") + Format::money(row.total));
        m_responsible[size_t(n)]->setText(row.responsible.value_or(QString()).left(14));
    }
}

void frmPrincipal::ShowTableOpen(int table)
{
    showState(table, true);
}

void frmPrincipal::ShowTableFree(int table)
{
    showState(table, false);
}

void frmPrincipal::showState(int table, bool open)
{
    if (table < 1 || table > Tables)
        return;
    // The counters follow the tables' states, so showing a state twice counts once.
    m_open[size_t(table)] = open;
    m_tables[size_t(table)]->setPixmap(open ? m_openPicture : m_freePicture);
    updateCounters();
}

void frmPrincipal::ShowUserName(const QString& name, bool administrator)
{
    m_lblUsuario->setText(name);
    m_lblUsuario->setStyleSheet(administrator ? QStringLiteral("color: #d00000;")
                                              : QStringLiteral("color: #0030c0;"));
}

bool frmPrincipal::isShownOpen(int table) const
{
    return table >= 1 && table <= Tables && m_open[size_t(table)];
}

void frmPrincipal::selectTable(int table)
{
    app().CurrentTable = table;
    m_typed.clear();
}

void frmPrincipal::openCurrentTable()
{
    // Tab and the arrows can reach 81-200, which name no table.
    if (app().CurrentTable < 1 || app().CurrentTable > Tables) {
        Platform::dialogs().beep();
        return;
    }
    if (!Navigator::has(Screen::Mesa))
        return;
    if (!CheckRight(Right::AbrirMesa, DeniedReturn::TableMap))
        return;
    openScreen(Screen::Mesa);
}

void frmPrincipal::openScreen(Screen screen)
{
    if (!Navigator::has(screen))
        return;
    holdBehind(this);
    if (!Navigator::open(screen, this))
        releaseHeld(this);
}

void frmPrincipal::toolbarButton(int i)
{
    struct Button
    {
        Screen screen;
        int right;
    };
    static constexpr Button buttons[7] = {
        {Screen::Help, Right::Ajuda},
        {Screen::Garcons, Right::CadastrarGarcons},
        {Screen::Grupos, Right::CadastrarGrupos},
        {Screen::Produtos, Right::CadastrarProdutos},
        {Screen::Caixa, Right::ControleDoCaixa},
        {Screen::Estatisticas, Right::Estatisticas},
        {Screen::Ferramentas, Right::Ferramentas},
    };
    if (i == 7) {
        close();
        return;
    }
    if (i < 0 || i > 6)
        return;
    // The right first: a refusal is the same whether or not the screen could open.
    if (!CheckRight(buttons[i].right, DeniedReturn::TableMap))
        return;
    openScreen(buttons[i].screen);
}

bool frmPrincipal::handleKey(QKeyEvent* event)
{
    using M = MapKeys::Move;
    static const QHash<int, M> moves = {{Qt::Key_Tab, M::Tab},
                                        {Qt::Key_Left, M::Left},
                                        {Qt::Key_Right, M::Right},
                                        {Qt::Key_Up, M::Up},
                                        {Qt::Key_Down, M::Down}};
    const int key = event->key();
    if (const auto move = moves.constFind(key); move != moves.constEnd()) {
        selectTable(MapKeys::moved(app().CurrentTable, move.value()));
        return true;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F8) {
        toolbarButton(key - Qt::Key_F1);
        return true;
    }
    switch (key) {
    case Qt::Key_Delete:
        m_typed.clear();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        openCurrentTable();
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        break;
    }
    const QString text = event->text();
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
        if (const auto table = m_typed.digit(c)) {
            selectTable(*table);
            openCurrentTable();
        }
        return true;
    }
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
        if (m_typed.letter(c, app().config.supplierAccessCode))
            openScreen(Screen::Zentrim);
        return true;
    }
    return false;
}

void frmPrincipal::closeEvent(QCloseEvent* event)
{
    Form::closeEvent(event);
    if (!event->isAccepted() || m_closing)
        return;
    m_closing = true;
    if (TableMap::current() == this)
        TableMap::setCurrent(nullptr);
    Startup::CloseMap();
}

void registerMapScreens()
{
    registerForm<frmPrincipal>(Screen::Map);
    registerForm<frmAjuda>(Screen::Help);
}

#include "frmPrincipal.h"

#include "AppState.h"
#include "Format.h"
#include "KeyFilters.h"
#include "MapPictures.h"
#include "PictureButton.h"
#include "Platform.h"
#include "Recordset.h"
#include "Rights.h"
#include "Screens.h"
#include "Startup.h"
#include "frmAjuda.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHash>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const char* const ButtonTips[8] = {"AJUDA",
                                   "CADASTRO DE GARÇONS",
                                   "CADASTRO DE GRUPOS DE PRODUTOS",
                                   "CADASTRO DE PRODUTOS",
                                   "CONTROLE DO CAIXA / VENDAS DE PRODUTOS",
                                   "ESTATÍSTICAS",
                                   "FERRAMENTAS",
                                   "SAIR DO SISTEMA"};

QString indexed(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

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
    TableMap::setCurrent(this);
}

frmPrincipal::~frmPrincipal()
{
    if (TableMap::current() == this)
        TableMap::setCurrent(nullptr);
}

void frmPrincipal::buildWidgets()
{
    setStyleSheet(QStringLiteral("frmPrincipal { background: #f4efe6; }"));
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
    bar->addStretch();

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
    const QPixmap free = MapPictures::table(1, false);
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
        responsible->setStyleSheet(QStringLiteral("color: #3a2a1a;"));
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
    {
        Recordset rs = s.Database.openRecordset(Sql("SELECT * FROM T_Parametros;"));
        s.CoverAmount = rs.eof() ? Money() : rs.money(QStringLiteral("PercCover"));
    }
    int open = 0;
    {
        Recordset rs = s.Database.openRecordset(Sql("SELECT IdMesa, IdGarcom FROM T_Abertas ORDER BY IdMesa;"));
        for (; !rs.eof(); rs.moveNext())
            open += rs.text(QStringLiteral("IdGarcom")).isEmpty() ? 0 : 1;
    }
    setCounters(open);
    s.MapRefreshPending = true;
    s.TransferPending = false;
    s.CurrentTable = 1;
    m_typed.clear();
    if (s.CurrentUser != AppState::NobodyLoggedIn)
        ShowUserName(s.UserNames[size_t(s.CurrentUser)], s.CurrentUser == 0);
    // Fill the screen even where no window manager maximises windows.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
    activateWindow();
    // Loading ends by becoming active: pictures, tips and names.
    activated();
}

void frmPrincipal::setCounters(int open)
{
    m_lblAbertas->setText(QString::number(open));
    m_lblDisponiveis->setText(QString::number(Tables - open));
}

void frmPrincipal::activated()
{
    AppState& s = app();
    setWindowTitle(s.title() + QStringLiteral(" - Versão ") + AppState::versionText() + QStringLiteral(" - Olvaris"));

    if (s.PendingToolsChoice != 0) {
        const int choice = s.PendingToolsChoice;
        s.PendingToolsChoice = 0;
        if (choice == 1)
            openScreen(s.CurrentUser >= 1 && s.CurrentUser <= 10 ? Screen::AlterarSenha : Screen::Seguranca);
        else if (choice == 2)
            openScreen(Screen::BackUp);
        else if (choice == 3)
            openScreen(Screen::Parametros);
        return;
    }
    if (s.TransferPending && Navigator::has(Screen::TransferirMesa)) {
        openScreen(Screen::TransferirMesa);
        return;
    }
    if (s.MapRefreshPending) {
        s.MapRefreshPending = false;
        readPictures();
    }
    if (s.TableToSelect != 0) {
        selectTable(s.TableToSelect);
        s.TableToSelect = 0;
    }
    readTips();
}

void frmPrincipal::readPictures()
{
    {
        Recordset rs = app().Database.openRecordset(Sql("SELECT MesaStatus FROM T_Parametros;"));
        m_pictureSet = (rs.eof() || rs.integer(QStringLiteral("MesaStatus")) == 0) ? 1 : 2;
    }
    m_freePicture = MapPictures::table(m_pictureSet, false);
    m_openPicture = MapPictures::table(m_pictureSet, true);
    m_status[0]->setPixmap(m_freePicture);
    m_status[1]->setPixmap(m_openPicture);
    Recordset rs = app().Database.openRecordset(Sql("SELECT IdMesa, IdGarcom FROM T_Abertas ORDER BY IdMesa;"));
    for (int n = 1; n <= Tables && !rs.eof(); ++n, rs.moveNext()) {
        const bool open = !rs.text(QStringLiteral("IdGarcom")).isEmpty();
        m_open[size_t(n)] = open;
        m_tables[size_t(n)]->setPixmap(open ? m_openPicture : m_freePicture);
    }
}

void frmPrincipal::readTips()
{
    Recordset rs = app().Database.openRecordset(Sql("SELECT Total, resp FROM T_Abertas ORDER BY IdMesa;"));
    for (int n = 1; n <= Tables && !rs.eof(); ++n, rs.moveNext()) {
        m_tables[size_t(n)]->setToolTip(QStringLiteral("CONSUMO R$ ") + Format::money(rs.money(QStringLiteral("Total"))));
        m_responsible[size_t(n)]->setText(rs.text(QStringLiteral("resp")).left(14));
    }
}

void frmPrincipal::ShowTableOpen(int table)
{
    if (table < 1 || table > Tables)
        return;
    m_open[size_t(table)] = true;
    m_tables[size_t(table)]->setPixmap(m_openPicture.isNull() ? MapPictures::table(m_pictureSet, true) : m_openPicture);
    setCounters(m_lblAbertas->text().toInt() + 1);
}

void frmPrincipal::ShowTableFree(int table)
{
    if (table < 1 || table > Tables)
        return;
    m_open[size_t(table)] = false;
    m_tables[size_t(table)]->setPixmap(m_freePicture.isNull() ? MapPictures::table(m_pictureSet, false) : m_freePicture);
    setCounters(m_lblAbertas->text().toInt() - 1);
}

void frmPrincipal::ShowUserName(const QString& name, bool administrator)
{
    m_lblUsuario->setText(name);
    m_lblUsuario->setStyleSheet(administrator ? QStringLiteral("color: #d00000;") : QStringLiteral("color: #0030c0;"));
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
    setEnabled(false);
    if (!Navigator::open(screen, this))
        setEnabled(true);
}

void frmPrincipal::toolbarButton(int i)
{
    static const Screen screens[7] = {Screen::Help,     Screen::Garcons,      Screen::Grupos,     Screen::Produtos,
                                      Screen::Caixa,    Screen::Estatisticas, Screen::Ferramentas};
    static const int rights[7] = {Right::Ajuda,           Right::CadastrarGarcons, Right::CadastrarGrupos,
                                  Right::CadastrarProdutos, Right::ControleDoCaixa,  Right::Estatisticas,
                                  Right::Ferramentas};
    if (i == 7) {
        close();
        return;
    }
    if (i < 0 || i > 6 || !Navigator::has(screens[i]))
        return;
    if (!CheckRight(rights[i], DeniedReturn::TableMap))
        return;
    openScreen(screens[i]);
}

bool frmPrincipal::handleKey(QKeyEvent* event)
{
    using M = MapKeys::Move;
    static const QHash<int, M> moves = {{Qt::Key_Tab, M::Tab},   {Qt::Key_Left, M::Left}, {Qt::Key_Right, M::Right},
                                        {Qt::Key_Up, M::Up},     {Qt::Key_Down, M::Down}};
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
    Navigator::registerScreen(Screen::Map, [](QWidget*) {
        auto* map = new frmPrincipal;
        map->load();
        return map;
    });
    Navigator::registerScreen(Screen::Help, [](QWidget* opener) {
        auto* help = new frmAjuda(opener);
        help->showScreen();
        return help;
    });
}

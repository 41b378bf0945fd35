// The road of one order through the real windows, driven by keys typed into
// whichever window has them: a new data file started, the splash, the map,
// table 012 opened by its waiter, two products, the bill on the screen and
// on paper, the table closed, the till listing and totalling the order and
// its product sales, and the waiter's commission paid with its receipt.
// Each stage goes on from where the one before left the program and checks
// the windows and the rows that stage wrote.
#include "AppState.h"
#include "Format.h"
#include "Navigator.h"
#include "Platform.h"
#include "Query.h"
#include "Screens.h"
#include "Snapshot.h"
#include "Startup.h"
#include "TestEnvironment.h"
#include "Windows.h"
#include "frmCaixa.h"
#include "frmDarBaixa.h"
#include "frmMesa.h"
#include "frmPrincipal.h"
#include "frmSplash.h"
#include "printer/Printers.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

const QString Table = QStringLiteral("012");
const QString Order = QStringLiteral("000001");
const QString WaiterName = QStringLiteral("JOÃO CARLOS");
const QDate Today(2026, 12, 31);
const QTime Opened(20, 15, 0);
const QTime Ordered(20, 32, 0);
const QTime Closed(21, 40, 0);

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Keys go to the window that has the keyboard, as the system hands them on.
QWindow* keyboardWindow()
{
    QWindow* w = QGuiApplication::focusWindow();
    if (!w)
        qWarning("no window has the keyboard");
    return w;
}

void press(Qt::Key key)
{
    if (QWindow* w = keyboardWindow())
        QTest::keyClick(w, key);
    settle();
}

void type(const QString& keys)
{
    for (QChar c : keys) {
        if (QWindow* w = keyboardWindow())
            QTest::keyClick(w, c.toLatin1());
        settle();
    }
}

QString textOf(QWidget* window, const QString& name)
{
    if (!window)
        return QStringLiteral("<no window>");
    if (auto* box = window->findChild<QLineEdit*>(name))
        return box->text();
    if (auto* label = window->findChild<QLabel*>(name))
        return label->text();
    return QStringLiteral("<no %1>").arg(name);
}

// The grid's rows, each its cells' texts joined by "|".
QStringList rowsOf(QTableView* grid)
{
    QStringList rows;
    if (!grid)
        return {QStringLiteral("<no grid>")};
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString().trimmed();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

Query rows(const QString& select, std::initializer_list<SqlValue> values = {})
{
    return app().Database.query(Sql(select, values));
}

int count(const QString& table)
{
    return int(
        app().Database.scalar(Sql(QStringLiteral("SELECT COUNT(*) FROM %1;").arg(table))).toLongLong());
}

// Start-up made the table's row; it is never deleted.
QueryRow tableRow()
{
    return rows(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = ?;"), {Table})[0];
}

} // namespace

class TestRoad : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    QPointer<frmPrincipal> map;
    QPointer<frmMesa> mesa;
    QPointer<frmCaixa> till;
    QPointer<frmDarBaixa> writeOff;
    QString pdfFolder;

    // Types the table's number on the map and waits for its screen.
    bool openTable()
    {
        if (!map || !QTest::qWaitForWindowActive(map))
            return false;
        type(Table);
        mesa = shownWindow<frmMesa>();
        return mesa && QTest::qWaitForWindowActive(mesa);
    }

    // The waiter and the products the registers would have left: written
    // while the splash is up, after start-up has filled the empty slots.
    static void stockTheCatalogue()
    {
        Database& db = app().Database;
        db.execute(Sql(QStringLiteral("UPDATE T_Garcons SET Nome = ? WHERE IdGarcom = 5;"), {WaiterName}));
        db.execute(Sql(QStringLiteral("UPDATE T_Grupos SET Descricao = ? WHERE Digito = ?;"),
                       {QStringLiteral("BEBIDAS"), qint64(1)}));
        db.execute(Sql(QStringLiteral("UPDATE T_Grupos SET Descricao = ? WHERE Digito = ?;"),
                       {QStringLiteral("PRATOS"), qint64(2)}));
        const auto product = [&db](const QString& code, const QString& name, Money price) {
            db.execute(
                Sql(QStringLiteral("UPDATE T_Produtos SET Descricao = ?, Preco = ?, Estoque = 48, Vendas = 0 "
                                   "WHERE IdProduto = ?;"),
                    {name, price, code}));
        };
        product(QStringLiteral("101"), QStringLiteral("CERVEJA"), Money::fromCents(650));
        product(QStringLiteral("205"), QStringLiteral("PICANHA"), Money::fromCents(4290));
        db.execute(Sql(QStringLiteral("UPDATE T_Parametros SET PercCover = ?;"), {Money::fromCents(400)}));
    }

private slots:
    void initTestCase()
    {
        // As the program sets itself up before it starts.
        QApplication::setQuitOnLastWindowClosed(false);
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        Platform::keepKeyboardFocus();
        env = std::make_unique<TestEnvironment>();
        env->clock.date = Today;
        env->clock.time = Opened;
        registerAllScreens();
        pdfFolder = env->folder() + QStringLiteral("/pdf");
        QVERIFY(QDir().mkpath(pdfFolder));
        Printers::setPdfFolder(pdfFolder);
    }
    void cleanupTestCase()
    {
        // What a failed stage left open.
        deleteLeftScreens();
        Printers::setPdfFolder({});
        env.reset();
    }

    void startOnANewFile()
    {
        // The environment's file has the tables and no rows.
        QCOMPARE(Startup::StartDatabase(), Startup::Result::Running);
        QVERIFY(env->dialogs.messages().isEmpty());
        QCOMPARE(count(QStringLiteral("T_Abertas")), 80);
        QCOMPARE(count(QStringLiteral("T_Garcons")), 25);
        QCOMPARE(count(QStringLiteral("T_Produtos")), 1000);
        QCOMPARE(count(QStringLiteral("T_Caixa")), 0);
        QVERIFY(shownWindow<frmSplash>());
        QVERIFY(!shownWindow<frmPrincipal>());
        stockTheCatalogue();
    }

    void aKeyOnTheSplashOpensTheMap()
    {
        QPointer<frmSplash> splash = shownWindow<frmSplash>();
        QVERIFY(splash);
        QVERIFY(QTest::qWaitForWindowActive(splash));
        snapshot(splash, QStringLiteral("road-1-splash"));
        press(Qt::Key_Space);
        QTRY_VERIFY(splash.isNull());
        map = shownWindow<frmPrincipal>();
        QVERIFY(map);
        QVERIFY(QTest::qWaitForWindowActive(map));
        QCOMPARE(map->windowTitle(), QStringLiteral("TAVOLARIA - Versão 2014 - Olvaris"));
        QCOMPARE(textOf(map, QStringLiteral("lblAbertas")), QStringLiteral("0"));
        QCOMPARE(textOf(map, QStringLiteral("lblDisponiveis")), QStringLiteral("80"));
        QVERIFY(!map->isShownOpen(12));
        snapshot(map, QStringLiteral("road-2-map"));
    }

    void typing012OpensTheTableScreen()
    {
        QVERIFY(openTable());
        QVERIFY(!map->isEnabled());
        QCOMPARE(mesa->windowTitle(), QStringLiteral("TAVOLARIA - Controle da Mesa n.º 012"));
        QCOMPARE(textOf(mesa, QStringLiteral("lblidMesa")), Table);
        QCOMPARE(textOf(mesa, QStringLiteral("lblStatus")), QStringLiteral("DISPONÍVEL"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtIdGarcom"));
        // The waiters to choose from, the house first.
        QCOMPARE(textOf(mesa, QStringLiteral("lblItem(0)")), QStringLiteral("CASA"));
        QCOMPARE(textOf(mesa, QStringLiteral("lblIdItem(1)")), QStringLiteral("05"));
        QCOMPARE(textOf(mesa, QStringLiteral("lblItem(1)")), WaiterName);
    }

    void theWaiterOpensTheOrder()
    {
        QVERIFY(mesa);
        type(QStringLiteral("5"));
        press(Qt::Key_Return);
        QCOMPARE(textOf(mesa, QStringLiteral("lblStatus")), QStringLiteral("ABERTA"));
        QCOMPARE(textOf(mesa, QStringLiteral("lblIdGarcom")), QStringLiteral(" 05"));
        QCOMPARE(textOf(mesa, QStringLiteral("lblGarcom")), QStringLiteral(" ") + WaiterName);
        QCOMPARE(textOf(mesa, QStringLiteral("lblIdPedido")), Order);
        QVERIFY(!mesa->findChild<QLineEdit*>(QStringLiteral("txtIdGarcom"))->isVisible());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtIdProduto"));
        // The map behind shows the table open at once.
        QVERIFY(map->isShownOpen(12));
        QCOMPARE(textOf(map, QStringLiteral("lblAbertas")), QStringLiteral("1"));
        QCOMPARE(textOf(map, QStringLiteral("lblDisponiveis")), QStringLiteral("79"));

        const QueryRow t = tableRow();
        QCOMPARE(t.text(QStringLiteral("IdPedido")), Order);
        QCOMPARE(t.text(QStringLiteral("IdGarcom")), QStringLiteral("5"));
        QCOMPARE(t.date(QStringLiteral("DataAbertura")), Today);
        QCOMPARE(t.time(QStringLiteral("HoraAbertura")), Opened);
        QCOMPARE(app().Database.scalar(Sql("SELECT IdMaxPedido FROM T_Parametros;")).toLongLong(), 1);
    }

    // Each item lowers the stock and counts the day's sales as it is typed.
    void productsAndQuantities()
    {
        QVERIFY(mesa);
        env->clock.time = Ordered;
        type(QStringLiteral("1013"));
        press(Qt::Key_Return);
        type(QStringLiteral("2051"));
        press(Qt::Key_Return);
        QCOMPARE(textOf(mesa, QStringLiteral("lblItens")), QStringLiteral("2"));
        QStringList shownLines;
        for (int i = 0; i < 3; ++i)
            shownLines << (textOf(mesa, QStringLiteral("lblLinha1(%1)").arg(i)) + QLatin1Char(' ') +
                           textOf(mesa, QStringLiteral("lblLinha2(%1)").arg(i)))
                              .simplified();
        QCOMPARE(shownLines, (QStringList{QStringLiteral("101 CERVEJA 3 x 6,50 = 19,50"),
                                          QStringLiteral("205 PICANHA 1 x 42,90 = 42,90"), QString()}));

        QStringList sales;
        for (const QueryRow& r : rows(QStringLiteral("SELECT * FROM T_Vendas1 ORDER BY IdProduto;")))
            sales << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(r.date(QStringLiteral("DataVenda")).toString(Qt::ISODate),
                              r.text(QStringLiteral("IdProduto")))
                         .arg(r.integer(QStringLiteral("Digito")))
                         .arg(r.number(QStringLiteral("Qtde")))
                         .arg(r.time(QStringLiteral("Horavenda")).toString());
        QCOMPARE(sales, (QStringList{QStringLiteral("2026-12-31 101 1 3 20:32:00"),
                                     QStringLiteral("2026-12-31 205 2 1 20:32:00")}));
        QStringList stock;
        for (const QueryRow& r :
             rows(QStringLiteral("SELECT * FROM T_Produtos WHERE IdProduto IN ('101', '205') "
                                 "ORDER BY IdProduto;")))
            stock << QStringLiteral("%1 %2 %3")
                         .arg(r.text(QStringLiteral("IdProduto")))
                         .arg(r.number(QStringLiteral("Estoque")))
                         .arg(r.number(QStringLiteral("Vendas")));
        QCOMPARE(stock, (QStringList{QStringLiteral("101 45 3"), QStringLiteral("205 47 1")}));
        snapshot(mesa, QStringLiteral("road-3-mesa"));
    }

    // Leaving the screen keeps the order; typing the number again brings it
    // back with its bill.
    void theOrderIsKeptAndItsBillShown()
    {
        QVERIFY(mesa);
        press(Qt::Key_F8);
        QTRY_VERIFY(mesa.isNull());
        QVERIFY(map->isEnabled());
        QStringList lines;
        for (const QueryRow& r :
             rows(QStringLiteral("SELECT * FROM T_Pedidos WHERE IdPedido = ? ORDER BY IdOrdem;"), {Order}))
            lines << QStringLiteral("%1 %2 %3")
                         .arg(r.text(QStringLiteral("IdProduto")))
                         .arg(r.number(QStringLiteral("Qtde")))
                         .arg(Format::money(r.money(QStringLiteral("VlUnitario"))));
        QCOMPARE(lines, (QStringList{QStringLiteral("101 3 6,50"), QStringLiteral("205 1 42,90")}));
        QCOMPARE(count(QStringLiteral("T_Pedidos")), 2);
        const QueryRow t = tableRow();
        QCOMPARE(t.money(QStringLiteral("Total")), Money::fromCents(6240));
        QCOMPARE(t.time(QStringLiteral("HoraUltimoPedido")), Ordered);
        QVERIFY(!t.yesNo(QStringLiteral("Impressao")));
        QCOMPARE(map->findChild<QLabel*>(QStringLiteral("imgMesa(12)"))->toolTip(),
                 QStringLiteral("CONSUMO R$ 62,40"));

        QVERIFY(openTable());
        QCOMPARE(textOf(mesa, QStringLiteral("lblStatus")), QStringLiteral("ABERTA"));
        QCOMPARE(textOf(mesa, QStringLiteral("lblIdPedido")), Order);
        QCOMPARE(textOf(mesa, QStringLiteral("lblGarcom")), QStringLiteral(" ") + WaiterName);
        QCOMPARE(textOf(mesa, QStringLiteral("lblItens")), QStringLiteral("2"));
        QCOMPARE(textOf(mesa, QStringLiteral("lblSubTotal")), QStringLiteral("62,40"));
        QCOMPARE(textOf(mesa, QStringLiteral("lbl(14)")), QStringLiteral("Garçom 10%"));
        QCOMPARE(textOf(mesa, QStringLiteral("lblValorGarcom")), QStringLiteral("6,24"));
        QCOMPARE(textOf(mesa, QStringLiteral("lblValorCover")), QStringLiteral("4,00"));
        QCOMPARE(textOf(mesa, QStringLiteral("txtDesconto")), QStringLiteral("0,00"));
        QCOMPARE(textOf(mesa, QStringLiteral("lblTotalaPagar")), QStringLiteral("72,64"));
        snapshot(mesa, QStringLiteral("road-4-bill"));
    }

    void theBillIsPrinted()
    {
        QVERIFY(mesa);
        env->dialogs.clear();
        env->dialogs.answers = {true};
        press(Qt::Key_F2);
        QCOMPARE(env->dialogs.messages().size(), 1);
        QCOMPARE(env->dialogs.lastText(), QStringLiteral("Deseja realmente Imprimir a Nota?"));
        const QStringList pdfs = QDir(pdfFolder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        QCOMPARE(pdfs, QStringList{QStringLiteral("2026-12-31_20-32-00_Nota.pdf")});
        const QString pdf = QDir(pdfFolder).filePath(pdfs.first());
        QVERIFY(QFileInfo(pdf).size() > 0);
        QVERIFY(tableRow().yesNo(QStringLiteral("Impressao")));
        QCOMPARE(count(QStringLiteral("T_Nota")), 0);
        if (const QString folder = qEnvironmentVariable("TAVOLARIA_SNAPSHOTS"); !folder.isEmpty())
            QFile::copy(pdf, QDir(folder).filePath(QStringLiteral("road-5-nota.pdf")));

        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext is not installed: the bill's text is not read back");
        QProcess reader;
        reader.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(reader.waitForFinished(30000));
        QCOMPARE(reader.exitCode(), 0);
        // Each printed line with its runs of blanks made one.
        QStringList printed;
        for (const QString& line : QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n')))
            printed << line.simplified();
        const QString bill = printed.join(QLatin1Char('\n'));
        for (const QString& expected :
             {QStringLiteral("TAVOLARIA\n"),
              QStringLiteral("\nPedido: 000001 Data/Hora: 31/12/2026 20:32:00\n"),
              QStringLiteral("\nMesa: 012 Garcom: 05 JOAO CARLOS Itens: 2\n"),
              QStringLiteral("\n101 CERVEJA\n3 x 6,50 = 19,50\n205 PICANHA\n1 x 42,90 = 42,90\n"),
              QStringLiteral("\n(=) SUB-TOTAL R$ 62,40\n(+) SERVIÇOS R$ 6,24\n"),
              QStringLiteral("\n(+) 4% DE COVER ARTISTICO R$ 4,00\n"),
              QStringLiteral("\n(=) ---> TOTAL A PAGAR R$ 72,64\n")})
            QVERIFY2(bill.contains(expected),
                     qPrintable(QStringLiteral("\"%1\" not printed in:\n%2").arg(expected, bill)));
    }

    void closingTheTable()
    {
        QVERIFY(mesa);
        env->clock.time = Closed;
        env->dialogs.clear();
        env->dialogs.answers = {true};
        press(Qt::Key_F1);
        QCOMPARE(env->dialogs.lastText(), QStringLiteral("Deseja realmente Encerrar a Mesa 012?"));
        // Paid in cash, the whole total, by Enter.
        QVERIFY(!mesa.isNull());
        press(Qt::Key_Return);
        QTRY_VERIFY(mesa.isNull());
        QVERIFY(map->isEnabled());
        QVERIFY(!map->isShownOpen(12));
        QCOMPARE(textOf(map, QStringLiteral("lblAbertas")), QStringLiteral("0"));
        QCOMPARE(textOf(map, QStringLiteral("lblDisponiveis")), QStringLiteral("80"));

        const Query cash = rows(QStringLiteral("SELECT * FROM T_Caixa;"));
        QCOMPARE(cash.size(), 1);
        const QueryRow& c = cash[0];
        QCOMPARE(c.text(QStringLiteral("IdPedido")), Order);
        QCOMPARE(c.text(QStringLiteral("IdMesa")), Table);
        QCOMPARE(c.text(QStringLiteral("IdGarcom")), QStringLiteral("05"));
        QCOMPARE(c.text(QStringLiteral("IdUsuario")), QStringLiteral("--"));
        QCOMPARE(c.money(QStringLiteral("Consumo")), Money::fromCents(6240));
        QCOMPARE(c.money(QStringLiteral("ValorGarcom")), Money::fromCents(624));
        QCOMPARE(c.money(QStringLiteral("ValorCover")), Money::fromCents(400));
        QCOMPARE(c.text(QStringLiteral("StatusGarcom")), QStringLiteral("-"));
        QCOMPARE(c.text(QStringLiteral("StatusCover")), QStringLiteral("-"));
        QCOMPARE(c.date(QStringLiteral("DataAbertura")), Today);
        QCOMPARE(c.time(QStringLiteral("HoraAbertura")), Opened);
        QCOMPARE(c.date(QStringLiteral("DataEncerramento")), Today);
        QCOMPARE(c.time(QStringLiteral("HoraEncerramento")), Closed);

        QCOMPARE(count(QStringLiteral("T_Pedidos")), 0);
        const QueryRow t = tableRow();
        QCOMPARE(t.text(QStringLiteral("IdPedido")), QString());
        QCOMPARE(t.text(QStringLiteral("IdGarcom")), QString());
        QCOMPARE(t.money(QStringLiteral("Total")), Money());
        // The day's sales stay counted.
        QCOMPARE(count(QStringLiteral("T_Vendas1")), 2);
    }

    void theTillShowsTheOrder()
    {
        QVERIFY(map);
        QVERIFY(QTest::qWaitForWindowActive(map));
        press(Qt::Key_F5);
        till = shownWindow<frmCaixa>();
        QVERIFY(till);
        QVERIFY(QTest::qWaitForWindowActive(till));
        QVERIFY(!map->isEnabled());
        auto* cashGrid = till->findChild<QTableView*>(QStringLiteral("dbgCaixa"));
        auto* salesGrid = till->findChild<QTableView*>(QStringLiteral("dbgProdutos"));
        QVERIFY(cashGrid && salesGrid);
        QVERIFY(cashGrid->isVisible());
        const QStringList listed = rowsOf(cashGrid);
        QCOMPARE(listed.size(), 1);
        QVERIFY2(listed.first().startsWith(QStringLiteral("000001|012|05|--|62,40|6,24|")),
                 qPrintable(listed.first()));
        QCOMPARE(textOf(till, QStringLiteral("lblTotal(0)")), QStringLiteral("62,40"));
        QCOMPARE(textOf(till, QStringLiteral("lblTotal(1)")), QStringLiteral("6,24"));
        QCOMPARE(textOf(till, QStringLiteral("lblTotal(2)")), QStringLiteral("4,00"));
        QCOMPARE(textOf(till, QStringLiteral("lblTotal(3)")), QStringLiteral("1"));
        snapshot(till, QStringLiteral("road-6-till"));

        press(Qt::Key_F5);
        QVERIFY(salesGrid->isVisible());
        QVERIFY(!cashGrid->isVisible());
        QCOMPARE(rowsOf(salesGrid),
                 (QStringList{QStringLiteral("101|CERVEJA|3"), QStringLiteral("205|PICANHA|1")}));
        QCOMPARE(textOf(till, QStringLiteral("lblTotal(4)")), QStringLiteral("2"));
        snapshot(till, QStringLiteral("road-7-sales"));

        // Back to the cash, narrowed to the waiter the receipt will name.
        press(Qt::Key_F4);
        QVERIFY(cashGrid->isVisible());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtIdPedido"));
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtIdGarcom"));
        type(QStringLiteral("05"));
        QCOMPARE(textOf(till, QStringLiteral("txtIdGarcom")), QStringLiteral("05"));
        QCOMPARE(rowsOf(cashGrid).size(), 1);
        QCOMPARE(textOf(till, QStringLiteral("lblTotal(1)")), QStringLiteral("6,24"));
        QCOMPARE(textOf(till, QStringLiteral("lblTotal(3)")), QStringLiteral("1"));
    }

    void theCommissionIsWrittenOffWithItsReceipt()
    {
        QVERIFY(till);
        press(Qt::Key_F3);
        writeOff = shownWindow<frmDarBaixa>();
        QVERIFY(writeOff);
        QVERIFY(QTest::qWaitForWindowActive(writeOff));
        QVERIFY(!till->isEnabled());
        snapshot(writeOff, QStringLiteral("road-8-darbaixa"));

        env->dialogs.clear();
        env->dialogs.answers = {true};
        press(Qt::Key_F1);
        QCOMPARE(env->dialogs.messages().size(), 1);
        QCOMPARE(env->dialogs.lastText(),
                 QStringLiteral("Deseja realmente Dar Baixa nas comissões selecionadas?"));
        const QueryRow c = rows(QStringLiteral("SELECT * FROM T_Caixa WHERE IdPedido = ?;"), {Order})[0];
        QCOMPARE(c.text(QStringLiteral("StatusGarcom")), QStringLiteral("X"));
        QCOMPARE(c.text(QStringLiteral("StatusCover")), QStringLiteral("-"));
        // The till's list, under the screen, shows the waiter's commission paid.
        const QStringList listed = rowsOf(till->findChild<QTableView*>(QStringLiteral("dbgCaixa")));
        QCOMPARE(listed.size(), 1);
        QVERIFY2(listed.first().startsWith(QStringLiteral("000001|012|05|--|62,40|6,24|X|4,00|-|")),
                 qPrintable(listed.first()));

        const QString receipt = env->folder() + QStringLiteral("/file.tmp");
        QCOMPARE(app().config.receiptFile(), receipt);
        QVERIFY(!QFile::exists(receipt));
        env->shell.started.clear();
        env->dialogs.clear();
        press(Qt::Key_F5);
        QVERIFY2(env->dialogs.messages().isEmpty(), qPrintable(env->dialogs.lastText()));
        QFile file(receipt);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(file.readAll());
        QVERIFY2(text.contains(QStringLiteral("Eu@ JOAO CARLOS")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("a quantia de R$ 6,24")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("recebi de TAVOLARIA")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("prestados entre 31/12/26 e 31/12/26")), qPrintable(text));
        QCOMPARE(env->shell.started.size(), 1);
        QCOMPARE(env->shell.started.first().program, app().config.receiptPrintCommand);
        QCOMPARE(env->shell.started.first().workingFolder, env->folder());
    }

    void leavingTheTillAndTheMap()
    {
        QVERIFY(writeOff && till);
        press(Qt::Key_Escape);
        QTRY_VERIFY(writeOff.isNull());
        QVERIFY(till->isEnabled());
        QVERIFY(QTest::qWaitForWindowActive(till));
        press(Qt::Key_Escape);
        QTRY_VERIFY(till.isNull());
        QCOMPARE(count(QStringLiteral("T_Vendas2")), 0);
        QVERIFY(map->isEnabled());
        QVERIFY(QTest::qWaitForWindowActive(map));
        // Security is off: leaving the map ends the program, the receipt gone.
        press(Qt::Key_Escape);
        QTRY_VERIFY(app().ProgramEnded);
        QVERIFY(!QFile::exists(app().config.receiptFile()));
        QCOMPARE(count(QStringLiteral("T_Caixa")), 1);
    }
};

QTEST_MAIN(TestRoad)
#include "tst_road.moc"

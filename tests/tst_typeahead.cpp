// Whole roads typed as staff type them: every key of a road posted to the
// window that has the keyboard when typing starts, back to back, before the
// program has drawn anything, as a fast waiter or a scanner does on a real
// display. What the program stores, prints and shows at the end must be what
// the same keys typed slowly (each one to the window in front, once the
// program is idle) give. The real message boxes answer the questions.
#include "AppState.h"
#include "Navigator.h"
#include "Platform.h"
#include "QtDialogs.h"
#include "Query.h"
#include "RecordingPrinter.h"
#include "Screens.h"
#include "Startup.h"
#include "TestEnvironment.h"
#include "TypeAhead.h"
#include "Windows.h"
#include "frmSplash.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace {

struct Key
{
    Qt::Key key;
    QString text;
};

// "{F2}", "{Enter}", "{Esc}", "{Space}", "{Tab}" or a plain character.
QList<Key> keysOf(const QString& road)
{
    static const QHash<QString, Key> named = {
        {QStringLiteral("Enter"), {Qt::Key_Return, QStringLiteral("\r")}},
        {QStringLiteral("Esc"), {Qt::Key_Escape, QStringLiteral("\x1b")}},
        {QStringLiteral("Space"), {Qt::Key_Space, QStringLiteral(" ")}},
        {QStringLiteral("Tab"), {Qt::Key_Tab, QStringLiteral("\t")}},
    };
    QList<Key> keys;
    for (qsizetype i = 0; i < road.size(); ++i) {
        const QChar c = road.at(i);
        if (c == QLatin1Char('{')) {
            const qsizetype end = road.indexOf(QLatin1Char('}'), i);
            const QString name = road.mid(i + 1, end - i - 1);
            i = end;
            if (name.startsWith(QLatin1Char('F')) && name.size() > 1)
                keys.append({Qt::Key(Qt::Key_F1 + name.mid(1).toInt() - 1), QString()});
            else
                keys.append(named.value(name));
            continue;
        }
        const Qt::Key key =
            c.isLetter() ? Qt::Key(Qt::Key_A + (c.toLower().unicode() - 'a')) : Qt::Key(c.unicode());
        keys.append({key, QString(c)});
    }
    return keys;
}

void post(QWindow* to, const Key& k)
{
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, k.key, Qt::NoModifier, k.text));
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, k.key, Qt::NoModifier, k.text));
}

QWindow* keyboardWindow()
{
    if (QWidget* front = TypeAhead::instance().front())
        return front->windowHandle();
    return QGuiApplication::focusWindow();
}

void rejectShownBoxes()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QDialog*>(w); box && box->isVisible())
            box->reject();
}

bool idleNow()
{
    return TypeAhead::instance().held() == 0 && !TypeAhead::instance().holding();
}

// Types from the event loop, as a person does, so that a box a key opens
// runs its own loop and still gets the keys after it: slowly, each key once
// the program has been idle a while, to the window in front then; or all at
// once to the window that has the keyboard now.
class Typist final : public QObject
{
public:
    Typist(const QList<Key>& keys, bool burst) : m_keys(keys), m_burst(burst)
    {
        connect(&m_tick, &QTimer::timeout, this, [this]() { tick(); });
        m_quiet.start();
        m_all.start();
        m_tick.start(5);
    }
    bool done() const { return m_done; }
    bool gaveUp() const { return m_gaveUp; }

private:
    void tick()
    {
        if (m_all.elapsed() > 20000) {
            // A road that went wrong may leave a box waiting: it is closed so the test can tell.
            m_gaveUp = true;
            rejectShownBoxes();
        }
        if (!idleNow()) {
            m_quiet.restart();
            return;
        }
        if (m_next < m_keys.size()) {
            if (m_quiet.elapsed() < 100)
                return;
            if (m_burst) {
                QWindow* to = keyboardWindow();
                while (m_next < m_keys.size())
                    post(to, m_keys.at(m_next++));
            } else {
                post(keyboardWindow(), m_keys.at(m_next++));
            }
            m_quiet.restart();
            return;
        }
        if (m_quiet.elapsed() >= 300) {
            m_done = true;
            m_tick.stop();
        }
    }

    QList<Key> m_keys;
    bool m_burst;
    qsizetype m_next = 0;
    QTimer m_tick;
    QElapsedTimer m_quiet;
    QElapsedTimer m_all;
    bool m_done = false;
    bool m_gaveUp = false;
};

// Types the keys and waits until the program has dealt with them.
bool typeAndWait(const QString& keys, bool burst)
{
    Typist typist(keysOf(keys), burst);
    QElapsedTimer all;
    all.start();
    while (!typist.done() && all.elapsed() < 30000) {
        QTest::qWait(10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return typist.done() && !typist.gaveUp();
}

QString rowsText(const QString& select)
{
    QStringList out;
    for (const QueryRow& r : app().Database.query(Sql(select))) {
        QStringList cells;
        for (int c = 0; c < r.columnCount(); ++c)
            cells << r.value(c).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace

class TestTypeAhead : public QObject
{
    Q_OBJECT

    // What a road leaves: the rows it wrote, what it printed and started,
    // the windows it went through and the one in front at the end.
    struct Outcome
    {
        QString tables, lines, cash, sales, stock, printed, started, windows, front;
        bool operator==(const Outcome&) const = default;
    };

    QStringList m_windows;
    bool m_finished = false;

    static void stockTheCatalogue()
    {
        Database& db = app().Database;
        db.execute(Sql(QStringLiteral("UPDATE T_Garcons SET Nome = 'ANA' WHERE IdGarcom = 1;")));
        db.execute(Sql(QStringLiteral("UPDATE T_Garcons SET Nome = 'BETO' WHERE IdGarcom = 2;")));
        db.execute(Sql(QStringLiteral("UPDATE T_Grupos SET Descricao = 'BEBIDAS' WHERE Digito = 1;")));
        db.execute(Sql(QStringLiteral("UPDATE T_Grupos SET Descricao = 'PRATOS' WHERE Digito = 2;")));
        db.execute(Sql(QStringLiteral("UPDATE T_Grupos SET Descricao = 'SOBREMESAS' WHERE Digito = 3;")));
        const auto product = [&db](const char* code, const char* name, qint64 cents) {
            db.execute(
                Sql(QStringLiteral("UPDATE T_Produtos SET Descricao = ?, Preco = ?, Estoque = 50, Vendas = 0 "
                                   "WHERE IdProduto = ?;"),
                    {QString::fromLatin1(name), Money::fromCents(cents), QString::fromLatin1(code)}));
        };
        product("101", "CERVEJA", 650);
        product("205", "PICANHA", 4290);
        product("302", "PUDIM", 1200);
        db.execute(Sql(QStringLiteral("UPDATE T_Parametros SET PercCover = ?;"), {Money::fromCents(400)}));
    }

    Outcome outcome(const PrinterRecorder& printers, const TestEnvironment& env) const
    {
        Outcome o;
        o.tables = rowsText(
            QStringLiteral("SELECT IdMesa, IdPedido, IdGarcom, Total, Abatimento, Impressao FROM T_Abertas "
                           "WHERE IdPedido IS NOT NULL AND IdPedido <> '' ORDER BY IdMesa;"));
        o.lines = rowsText(QStringLiteral("SELECT IdPedido, IdProduto, Qtde, VlUnitario FROM T_Pedidos "
                                          "ORDER BY IdPedido, IdOrdem;"));
        o.cash =
            rowsText(QStringLiteral("SELECT IdPedido, IdMesa, IdGarcom, Consumo, ValorGarcom, ValorCover, "
                                    "StatusGarcom, StatusCover FROM T_Caixa ORDER BY IdPedido;"));
        o.sales = rowsText(QStringLiteral("SELECT IdProduto, Qtde FROM T_Vendas1 ORDER BY IdProduto;"));
        o.stock = rowsText(QStringLiteral("SELECT IdProduto, Estoque, Vendas FROM T_Produtos "
                                          "WHERE IdProduto IN ('101', '205', '302') ORDER BY IdProduto;"));
        QStringList printed;
        for (int i = 0; i < printers.size(); ++i)
            printed << printers.at(i).kind + QLatin1Char(':') +
                           (printers.at(i).ended() ? QString() : "not ended ") + printers.at(i).text();
        o.printed = printed.join(QStringLiteral("\n----\n"));
        QStringList started;
        for (const auto& s : env.shell.started)
            started << QFileInfo(s.program).fileName();
        o.started = started.join(QLatin1Char(','));
        o.windows = m_windows.join(QLatin1Char(','));
        QWidget* f = TypeAhead::instance().front();
        o.front = f ? f->objectName() : QStringLiteral("<none>");
        if (QWidget* box = shownBox())
            o.front += QStringLiteral(" under a box: ") +
                       box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
        return o;
    }

    // Runs the road on a new file: the splash up, the keys typed slowly or
    // all at once into the window that has the keyboard.
    Outcome run(const QString& before, const QString& road, bool burst)
    {
        TestEnvironment env;
        env.clock.date = QDate(2026, 12, 31);
        env.clock.time = QTime(21, 5, 0);
        Platform::setDialogs(std::make_unique<QtDialogs>());
        PrinterRecorder printers(RecordingPrinter::A4Paper);
        registerAllScreens();
        m_windows.clear();
        if (Startup::StartDatabase() != Startup::Result::Running)
            qFatal("start-up failed");
        stockTheCatalogue();
        QPointer<QWidget> splash = shownWindow<frmSplash>();
        if (!splash || !QTest::qWaitForWindowActive(splash))
            qFatal("no splash");
        // The windows shown from the first key on.
        auto watcher = std::make_unique<QObject>();
        struct Shows : QObject
        {
            QStringList* log;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) {
                    auto* w = static_cast<QWidget*>(o);
                    QString name = w->objectName();
                    if (auto* box = qobject_cast<QMessageBox*>(w))
                        name = QStringLiteral("box \"") + box->text() + QLatin1Char('"');
                    log->append(name);
                }
                return false;
            }
        };
        auto* shows = new Shows;
        shows->log = &m_windows;
        shows->setParent(watcher.get());
        qApp->installEventFilter(shows);

        // What comes before the road, typed slowly either way.
        if (!typeAndWait(before, false))
            qWarning("the keys before the road left the program busy");
        m_windows.clear();
        m_finished = typeAndWait(road, burst);
        qApp->removeEventFilter(shows);
        Outcome o = outcome(printers, env);
        // What a failed road left open.
        rejectShownBoxes();
        QTest::qWait(50);
        deleteLeftScreens();
        return o;
    }

private slots:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        Platform::keepKeyboardFocus();
    }

    void aRoadTypedAtOnceDoesWhatItDoesTypedSlowly_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("lastWindow");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("tables");

        // The splash's key is consumed; the table, its waiter, three items,
        // the bill printed and the table closed, each question answered and
        // the whole total paid in cash.
        QTest::newRow("a table from the splash to its close")
            << QString()
            << QStringLiteral("{Space}02001{Enter}1013{Enter}2051{Enter}3022{Enter}{F2}s{F1}s{Enter}")
            << QStringLiteral("frmPrincipal") << QStringLiteral("000001|020|01|864000|86400|40000|-|-")
            << QString();
        // Waiter 03 does not exist: its message takes the Enter after it,
        // and the house (00) is typed again.
        QTest::newRow("a wrong waiter, its message, then the house")
            << QStringLiteral("{Space}") << QStringLiteral("01003{Enter}{Enter}00{Enter}1012{Enter}{Esc}")
            << QStringLiteral("frmPrincipal") << QString() << QStringLiteral("010|000001|0|130000|0|0");
        // Table 030 opened, moved to 040 through the transfer screen.
        QTest::newRow("the transfer road")
            << QStringLiteral("{Space}") << QStringLiteral("03002{Enter}1012{Enter}{F4}s040{Enter}s")
            << QStringLiteral("frmPrincipal") << QString() << QStringLiteral("040|000001|2|130000|0|0");
        // A closed table, then the till: the write-off screen, the
        // commissions written off and their receipt, back to the map.
        QTest::newRow("the till's write-off and receipt")
            << QStringLiteral("{Space}05001{Enter}2051{Enter}{F1}s{Enter}")
            << QStringLiteral("{F5}{F3}{F1}s{F5}{Esc}{Esc}") << QStringLiteral("frmPrincipal")
            << QStringLiteral("000001|050|01|429000|42900|40000|X|-") << QString();
        // The till's delete key and its question, answered by Enter.
        QTest::newRow("the till's delete answered by Enter")
            << QStringLiteral("{Space}05001{Enter}2051{Enter}{F1}s{Enter}")
            << QStringLiteral("{F5}{F7}{Enter}{Esc}") << QStringLiteral("frmPrincipal") << QString()
            << QString();
        // An hour typed into the till's period, Enter after it, and Esc
        // leaving the till.
        QTest::newRow("an hour typed into the till")
            << QStringLiteral("{Space}") << QStringLiteral("{F5}{Tab}25:99{Enter}{Enter}{Esc}")
            << QStringLiteral("frmPrincipal") << QString() << QString();
        // The tools window and its third button, then back.
        QTest::newRow("the tools window's F3") << QStringLiteral("{Space}") << QStringLiteral("{F7}{F3}{Esc}")
                                               << QStringLiteral("frmPrincipal") << QString() << QString();
    }
    void aRoadTypedAtOnceDoesWhatItDoesTypedSlowly()
    {
        QFETCH(QString, before);
        QFETCH(QString, road);
        const Outcome slow = run(before, road, false);
        QVERIFY2(m_finished, "typed slowly, the road left a box open");
        const Outcome burst = run(before, road, true);
        QVERIFY2(m_finished, "typed at once, the road left a box open");
        QTEST(slow.front, "lastWindow");
        QTEST(slow.cash, "cash");
        QTEST(slow.tables, "tables");
        QCOMPARE(burst.windows, slow.windows);
        QCOMPARE(burst.tables, slow.tables);
        QCOMPARE(burst.lines, slow.lines);
        QCOMPARE(burst.cash, slow.cash);
        QCOMPARE(burst.sales, slow.sales);
        QCOMPARE(burst.stock, slow.stock);
        QCOMPARE(burst.printed, slow.printed);
        QCOMPARE(burst.started, slow.started);
        QCOMPARE(burst.front, slow.front);
    }
};

QTEST_MAIN(TestTypeAhead)
#include "tst_typeahead.moc"

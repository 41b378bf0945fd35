#pragma once

#include "AppState.h"
#include "Format.h"
#include "Navigator.h"
#include "Recordset.h"
#include "Screens.h"
#include "TestEnvironment.h"
#include "frmMesa.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

// Stands in for the table map behind the table screen.
class FakeMap : public QWidget, public TableMap
{
public:
    QList<int> opened;
    QList<int> freed;
    void ShowTableOpen(int table) override { opened << table; }
    void ShowTableFree(int table) override { freed << table; }
    void ShowUserName(const QString&, bool) override {}
};

// A started program with a small catalogue and three waiters, and the
// table screen driven through the keyboard as a user would.
class MesaFixture
{
public:
    MesaFixture();
    ~MesaFixture();

    // Opens the table screen the way the map does; null when it did not come up active.
    frmMesa* open(int table);
    // Destroys the screen without its closing path, as a killed program would.
    void kill();
    // True once the screen has closed and gone.
    bool closed();

    // Keys go to whichever widget has the focus; queued work runs after each.
    void type(const QString& keys);
    void press(Qt::Key key);
    // The event loop turned until the screen has drawn what the keys did.
    void settle();
    // A left click on the named picture, then settle().
    void click(const QString& name);
    QWidget* focused() const { return QApplication::focusWidget(); }

    QLabel* label(const QString& name) const;
    QLineEdit* box(const QString& name) const;
    QString text(const QString& name) const;
    // lblLinha1(i) + " | " + lblLinha2(i) for the seven screen lines.
    QStringList screenLines() const;

    // Data set-up and reading.
    void setWaiter(int n, const QString& name);
    void setGroup(int digit, const QString& name);
    void setProduct(const QString& code, const QString& description, Money price, double stock = 100);
    void setMaxOrder(double value);
    void addFreedNumber(qint64 n);
    Recordset row(const QString& select, std::initializer_list<SqlValue> values = {});
    double productField(const QString& code, const QString& field);
    // Today's T_Vendas1 quantity of the product; -1 when there is no row.
    double todaysSales(const QString& code);
    int storedLines(const QString& order);

    // Types a product code and a quantity, then Enter.
    void record(const QString& code, const QString& quantity);
    // Opens table 12 with waiter 05 and records these (code, quantity) pairs.
    void openAndRecord(const QList<std::pair<QString, QString>>& items);

    std::unique_ptr<TestEnvironment> env;
    FakeMap map;
    QPointer<frmMesa> mesa;
};

inline MesaFixture::MesaFixture() : env(std::make_unique<TestEnvironment>())
{
    env->start();
    registerServiceScreens();
    TableMap::setCurrent(&map);
    app().CoverAmount = Money::fromCents(500);
    setWaiter(5, QStringLiteral("JOÃO"));
    setWaiter(3, QStringLiteral("ANA"));
    setWaiter(7, QStringLiteral("BETO"));
    setGroup(1, QStringLiteral("BEBIDAS"));
    setGroup(2, QStringLiteral("PRATOS"));
    setGroup(3, QStringLiteral("PORÇÕES"));
    setProduct(QStringLiteral("101"), QStringLiteral("CERVEJA"), Money::fromCents(500));
    setProduct(QStringLiteral("102"), QStringLiteral("REFRIGERANTE"), Money::fromCents(450));
    setProduct(QStringLiteral("103"), QStringLiteral("ÁGUA"), Money::fromCents(300));
    for (int i = 1; i <= 15; ++i)
        setProduct(QStringLiteral("2%1").arg(i, 2, 10, QLatin1Char('0')),
                   QStringLiteral("PRATO %1").arg(i, 2, 10, QLatin1Char('0')), Money::fromCents(1000 + i));
    // A slot whose name was rubbed out is no product.
    setProduct(QStringLiteral("401"), QStringLiteral(""), Money::fromCents(100));
    // Thirty portions whose names sort the other way round from their codes.
    for (int i = 1; i <= 30; ++i)
        setProduct(QStringLiteral("3%1").arg(i, 2, 10, QLatin1Char('0')),
                   QStringLiteral("PORÇÃO %1").arg(31 - i, 2, 10, QLatin1Char('0')), Money::fromCents(2000));
}

inline MesaFixture::~MesaFixture()
{
    kill();
    TableMap::setCurrent(nullptr);
    env.reset();
}

inline frmMesa* MesaFixture::open(int table)
{
    app().CurrentTable = table;
    mesa = qobject_cast<frmMesa*>(Navigator::open(Screen::Mesa, &map));
    if (!mesa || !QTest::qWaitForWindowActive(mesa))
        return nullptr;
    QCoreApplication::processEvents();
    return mesa;
}

inline void MesaFixture::kill()
{
    if (mesa) {
        mesa->setAttribute(Qt::WA_DeleteOnClose, false);
        delete mesa;
    }
    map.setEnabled(true);
}

inline bool MesaFixture::closed()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return mesa.isNull();
}

inline void MesaFixture::type(const QString& keys)
{
    for (QChar c : keys) {
        QWidget* w = focused();
        if (!w)
            QFAIL("nothing has the focus");
        QTest::keyClick(w, c.toLatin1());
        settle();
    }
}

inline void MesaFixture::click(const QString& name)
{
    QTest::mouseClick(label(name), Qt::LeftButton);
    settle();
}

inline void MesaFixture::settle()
{
    // The focus handlers, then the frame they asked for.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

inline void MesaFixture::press(Qt::Key key)
{
    QWidget* w = focused();
    if (!w)
        QFAIL("nothing has the focus");
    QTest::keyClick(w, key);
    settle();
}

inline QLabel* MesaFixture::label(const QString& name) const
{
    auto* l = mesa ? mesa->findChild<QLabel*>(name) : nullptr;
    if (!l)
        qWarning("no label %s", qPrintable(name));
    return l;
}

inline QLineEdit* MesaFixture::box(const QString& name) const
{
    auto* b = mesa ? mesa->findChild<QLineEdit*>(name) : nullptr;
    if (!b)
        qWarning("no box %s", qPrintable(name));
    return b;
}

inline QString MesaFixture::text(const QString& name) const
{
    if (auto* b = mesa ? mesa->findChild<QLineEdit*>(name) : nullptr)
        return b->text();
    QLabel* l = label(name);
    return l ? l->text() : QStringLiteral("<missing>");
}

inline QStringList MesaFixture::screenLines() const
{
    QStringList lines;
    for (int i = 0; i < 7; ++i)
        lines << text(QStringLiteral("lblLinha1(%1)").arg(i)) + QStringLiteral(" | ") +
                     text(QStringLiteral("lblLinha2(%1)").arg(i));
    return lines;
}

inline Recordset MesaFixture::row(const QString& select, std::initializer_list<SqlValue> values)
{
    return app().Database.openRecordset(Sql(select, values));
}

inline void MesaFixture::setWaiter(int n, const QString& name)
{
    Recordset rs = row(QStringLiteral("SELECT * FROM T_Garcons WHERE IdGarcom = ?;"), {qint64(n)});
    rs.edit();
    rs.set(QStringLiteral("Nome"), name);
    rs.update();
}

inline void MesaFixture::setGroup(int digit, const QString& name)
{
    Recordset rs = row(QStringLiteral("SELECT * FROM T_Grupos WHERE Digito = ?;"), {qint64(digit)});
    rs.edit();
    rs.set(QStringLiteral("Descricao"), name);
    rs.update();
}

inline void MesaFixture::setProduct(const QString& code, const QString& description, Money price,
                                    double stock)
{
    Recordset rs = row(QStringLiteral("SELECT * FROM T_Produtos WHERE IdProduto = ?;"), {code});
    rs.edit();
    rs.set(QStringLiteral("Descricao"), description);
    rs.set(QStringLiteral("Preco"), price);
    rs.set(QStringLiteral("Estoque"), stock);
    rs.update();
}

inline void MesaFixture::setMaxOrder(double value)
{
    Recordset rs = row(QStringLiteral("SELECT * FROM T_Parametros;"));
    rs.edit();
    rs.set(QStringLiteral("IdMaxPedido"), value);
    rs.update();
}

inline void MesaFixture::addFreedNumber(qint64 n)
{
    Recordset rs = row(QStringLiteral("SELECT * FROM T_IdPedidosExcluidos;"));
    rs.addNew();
    rs.set(QStringLiteral("IdPedidoExcluido"), n);
    rs.update();
}

inline double MesaFixture::productField(const QString& code, const QString& field)
{
    Recordset rs = row(QStringLiteral("SELECT * FROM T_Produtos WHERE IdProduto = ?;"), {code});
    return rs.number(field);
}

inline double MesaFixture::todaysSales(const QString& code)
{
    Recordset rs = row(QStringLiteral("SELECT * FROM T_Vendas1 WHERE DataVenda = ? AND IdProduto = ?;"),
                       {env->clock.date, code});
    if (rs.eof())
        return -1;
    if (rs.recordCount() != 1)
        return -2;
    return rs.number(QStringLiteral("Qtde"));
}

inline int MesaFixture::storedLines(const QString& order)
{
    return row(QStringLiteral("SELECT * FROM T_Pedidos WHERE IdPedido = ?;"), {order}).recordCount();
}

inline void MesaFixture::openAndRecord(const QList<std::pair<QString, QString>>& items)
{
    if (!open(12))
        QFAIL("the table screen did not come up");
    type(QStringLiteral("5"));
    press(Qt::Key_Return);
    for (const auto& [code, quantity] : items)
        record(code, quantity);
}

inline void MesaFixture::record(const QString& code, const QString& quantity)
{
    type(code);
    type(quantity);
    press(Qt::Key_Return);
}

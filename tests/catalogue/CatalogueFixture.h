/*
 * Starts the program in a test environment, writes rows straight into its database and drives one
 * screen at a time with key events. A test builds the fixture, fills in data, calls open() and
 * then types; keys go to whatever widget has the focus, not to a named box. The data helpers
 * mostly change rows that already exist, and only order lines and cash records are added. The
 * window pointer ties the screen helpers together: open() sets it, the lookups search below it,
 * and it turns null by itself once the screen is destroyed.
 */
#pragma once

#include "AppState.h"
#include "Code.h"
#include "Form.h"
#include "Navigator.h"
#include "Recordset.h"
#include "Screens.h"
#include "TestEnvironment.h"
#include "Typing.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

// A started program (seeded slots) with helpers to fill the catalogue,
// the waiters, open tables and cash records, and to drive a register
// screen through the keyboard as a user would.
class CatalogueFixture
{
public:
    CatalogueFixture() : env(std::make_unique<TestEnvironment>())
    {
        env->start();
        registerCatalogueScreens();
        opener.show();
    }
    // The screen goes first, while the program and its database are still there for its
    // destructor; only then is the environment taken down.
    ~CatalogueFixture()
    {
        kill();
        env.reset();
    }

    Database& db() { return app().Database; }

    // ---- Data --------------------------------------------------------------
    Recordset row(const QString& select, std::initializer_list<SqlValue> values = {})
    {
        // Needs one value for each question mark in the statement, in the same order.
        return db().openRecordset(Sql(select, values));
    }
    void setGroup(int digit, const QString& name)
    {
        // Finds the row by its digit, so after setGroupPlace() has moved digits around it changes
        // whichever place now holds that digit.
        Recordset rs = row(QStringLiteral("SELECT * FROM T_Grupos WHERE Digito = ?;"), {qint64(digit)});
        rs.edit();
        rs.set(QStringLiteral("Descricao"), name);
        rs.update();
    }
    // The row of place p (1-10) holds that digit and name.
    void setGroupPlace(int place, int digit, const QString& name)
    {
        Recordset rs = row(QStringLiteral("SELECT * FROM T_Grupos WHERE IdGrupo = ?;"), {qint64(place)});
        rs.edit();
        rs.set(QStringLiteral("Digito"), qint64(digit));
        rs.set(QStringLiteral("Descricao"), name);
        rs.update();
    }
    // Writes all four fields: a call without stock and sales sets both back to 0. It edits and
    // never adds, so after dropProduct() the same code has no row left to set.
    void setProduct(const QString& code, const QString& description, Money price, double stock = 0,
                    double sales = 0)
    {
        Recordset rs = row(QStringLiteral("SELECT * FROM T_Produtos WHERE IdProduto = ?;"), {code});
        rs.edit();
        rs.set(QStringLiteral("Descricao"), description);
        rs.set(QStringLiteral("Preco"), price);
        rs.set(QStringLiteral("Estoque"), stock);
        rs.set(QStringLiteral("Vendas"), sales);
        rs.update();
    }
    void dropProduct(const QString& code)
    {
        db().execute(Sql(QStringLiteral("DELETE FROM T_Produtos WHERE IdProduto = ?;"), {code}));
    }
    Recordset product(const QString& code)
    {
        return row(QStringLiteral("SELECT * FROM T_Produtos WHERE IdProduto = ?;"), {code});
    }
    // CPF and phone are written even when left out, which clears earlier values.
    void setWaiter(int n, const QString& name, const QString& cpf = {}, const QString& phone = {})
    {
        Recordset rs = row(QStringLiteral("SELECT * FROM T_Garcons WHERE IdGarcom = ?;"), {qint64(n)});
        rs.edit();
        rs.set(QStringLiteral("Nome"), name);
        rs.set(QStringLiteral("CPF"), cpf);
        rs.set(QStringLiteral("Telefone"), phone);
        rs.update();
    }
    Recordset waiter(int n)
    {
        return row(QStringLiteral("SELECT * FROM T_Garcons WHERE IdGarcom = ?;"), {qint64(n)});
    }
    // Table t is open for the waiter, as the table service writes it ("5" for 05).
    void openTable(int table, int waiterNumber, const QString& order)
    {
        // The table key is text of three digits, so table 7 is looked up as "007", while the
        // waiter number below is stored without padding.
        Recordset rs =
            row(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = ?;"), {zeroPadded(table, 3)});
        rs.edit();
        rs.set(QStringLiteral("IdGarcom"), QString::number(waiterNumber));
        rs.set(QStringLiteral("IdPedido"), order);
        rs.update();
    }
    // The line number is not counted up: a caller adding several lines to one order passes each
    // number itself. The quantity is always 1.
    void addOrderLine(const QString& order, const QString& code, int line = 1)
    {
        Recordset rs = row(QStringLiteral("SELECT * FROM T_Pedidos;"));
        rs.addNew();
        rs.set(QStringLiteral("IdPedido"), order);
        rs.set(QStringLiteral("IdOrdem"), qint64(line));
        rs.set(QStringLiteral("IdProduto"), code);
        rs.set(QStringLiteral("Qtde"), 1.0);
        rs.update();
    }
    void addCashRecord(const QString& waiterCode, QDate closed, Money commission)
    {
        Recordset rs = row(QStringLiteral("SELECT * FROM T_Caixa;"));
        rs.addNew();
        // Order and table are the same in each cash record; records differ only in waiter,
        // commission and closing date.
        rs.set(QStringLiteral("IdPedido"), QStringLiteral("000001"));
        rs.set(QStringLiteral("IdMesa"), QStringLiteral("001"));
        rs.set(QStringLiteral("IdGarcom"), waiterCode);
        rs.set(QStringLiteral("ValorGarcom"), commission);
        rs.set(QStringLiteral("DataEncerramento"), closed);
        rs.update();
    }
    // User 1 logged in with security on: not the administrator.
    void logInUser()
    {
        env->setUser(0, QStringLiteral("CHEFE"), QStringLiteral("111111"), QStringLiteral("111111111111111"));
        env->setUser(1, QStringLiteral("ANA"), QStringLiteral("222222"), QStringLiteral("111111111111111"));
        // The count covers the two users set above, and CurrentUser is an index into them, so 1
        // means the second.
        app().PasswordUserCount = 2;
        app().CurrentUser = 1;
    }

    // ---- The screen ----------------------------------------------------------
    // Opens the screen as the map does; null when it did not come up active.
    template <class W> W* open(Screen screen)
    {
        // The opener stays disabled while the screen is up; kill() enables it again.
        opener.setEnabled(false);
        W* w = qobject_cast<W*>(Navigator::open(screen, &opener));
        // Stored before the wait, so a screen that never became active can still be removed by
        // kill().
        window = w;
        if (!w || !QTest::qWaitForWindowActive(w))
            return nullptr;
        // Lets work queued during opening finish before the first key arrives.
        QCoreApplication::processEvents();
        return w;
    }
    // Destroys the screen without its closing path.
    void kill()
    {
        if (window) {
            // Without this, a close during destruction could queue a second delete for an object
            // that is already going away.
            window->setAttribute(Qt::WA_DeleteOnClose, false);
            // The QPointer turns null here, so calling kill() again, as the destructor does, finds
            // nothing to delete.
            delete window;
        }
        opener.setEnabled(true);
    }
    bool closed()
    {
        // A screen that deletes itself on closing only queues the deletion, and processEvents()
        // may leave that waiting. It is delivered here, so true means the object is gone and not
        // merely hidden.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
    // Typed one character at a time into whatever has the focus; queued work runs after each.
    void type(const QString& text)
    {
        for (QChar c : text) {
            // The focus is read again for each character, since a full box may pass it on: in "12"
            // the 2 can land in the next box. If the focus is lost, the rest of the text is
            // dropped with a warning.
            QWidget* w = focused();
            if (!w) {
                qWarning("nothing has the focus");
                return;
            }
            typeText(w, QString(c));
            QCoreApplication::processEvents();
        }
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // With no focus the key goes to the screen itself, so its own key handling still gets it;
        // with no screen either, nothing happens.
        QWidget* w = focused() ? focused() : window.data();
        if (!w)
            return;
        QTest::keyClick(w, key, modifiers);
        QCoreApplication::processEvents();
    }
    // Replaces the text of the box that has the focus, as selecting it all
    // with the mouse and typing would.
    void retype(const QString& text)
    {
        if (auto* b = qobject_cast<QLineEdit*>(focused()))
            b->selectAll();
        // Typing an empty text would leave the old one in place, so Backspace removes the
        // selection instead.
        if (text.isEmpty())
            press(Qt::Key_Backspace);
        else
            type(text);
    }
    // Clicks into a box, as the mouse would put the focus there.
    void focusBox(const QString& name)
    {
        if (QLineEdit* b = box(name)) {
            // The reason matters: QLineEdit selects its text when reached by Tab but not by mouse,
            // so typing afterwards inserts at the cursor. retype() is the way to replace the text.
            b->setFocus(Qt::MouseFocusReason);
            QCoreApplication::processEvents();
        }
    }
    QLineEdit* box(const QString& name) const
    {
        // findChild() searches all levels below the screen by object name; a missing box gives a
        // warning and null, which callers must check.
        auto* b = window ? window->findChild<QLineEdit*>(name) : nullptr;
        if (!b)
            qWarning("no box %s", qPrintable(name));
        return b;
    }
    QString text(const QString& name) const
    {
        // An edit box wins over a label of the same name. If neither exists the result is
        // "<missing>", so a comparison fails with a readable value instead of a crash.
        if (auto* b = window ? window->findChild<QLineEdit*>(name) : nullptr)
            return b->text();
        auto* l = window ? window->findChild<QLabel*>(name) : nullptr;
        return l ? l->text() : QStringLiteral("<missing>");
    }
    QString focusedName() const { return focused() ? focused()->objectName() : QString(); }

    // Held by pointer so that the destructor can end it early, before the opener is destroyed.
    std::unique_ptr<TestEnvironment> env;
    QWidget opener;
    QPointer<Form> window;
};

// Builds the object name of one member of a numbered group: "Box" and 3 give "Box(3)".
inline QString indexedName(const char* name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

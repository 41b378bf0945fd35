/*
 * Works the table screen as a user would, with key presses, typed text and mouse clicks sent
 * through a MesaFixture, and compares the texts on the screen, the rows in the database and the
 * dialogs that came up. Each test, and each row of a data test, runs on its own fixture, so
 * nothing recorded in one reaches the next. Many tests leave table 12 and open it again, so that
 * what the screen then shows has come from the database. Answers to questions and input boxes are
 * queued before the action that raises them.
 */
#include "MesaFixture.h"
#include "Rights.h"
#include "Transaction.h"
#include "frmAreaRestrita.h"

Q_DECLARE_METATYPE(Money)

namespace {
const QString Beer = QStringLiteral("101");
const QString Soda = QStringLiteral("102");

// Every column of every row, in order, to see that nothing was written.
QStringList dump(const QString& select)
{
    QStringList rows;
    Recordset rs = app().Database.openRecordset(Sql(select));
    for (; !rs.eof(); rs.moveNext()) {
        QStringList values;
        // The columns are taken from the schema: a table takes part when its name occurs in the
        // select text, so a select must spell the name as the schema does. The <null> mark keeps a
        // Null apart from an empty text, and a visit that turned one into the other would make two
        // dumps differ.
        for (const Schema::Table& t : Schema::tables())
            if (select.contains(t.name))
                for (const Schema::Field& field : t.fields)
                    values << rs.value(field.name).toString() +
                                  (rs.isNull(field.name) ? QStringLiteral("<null>") : QString());
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}
} // namespace

// What the table screen stores, when, and what survives a crash.
class TestMesaStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<MesaFixture> f;

    void record(const QString& code, const QString& quantity) { f->record(code, quantity); }
    // Leaves the screen with Escape, which is the closing path that stores pending changes, and
    // opens table 12 again whatever table was shown before. A test that uses another table cannot
    // use this helper.
    void reopen()
    {
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        QVERIFY(f->open(12));
    }

private slots:
    // Qt Test calls this before each test function and again before each row of a data test, so
    // the stock figures in the expectations start from 100 units each time.
    void init() { f = std::make_unique<MesaFixture>(); }
    void cleanup() { f.reset(); }

    // Dumps the tables, the order lines and the products, visits two tables without entering
    // anything, and expects the same dumps afterwards. Comparing whole rows rather than chosen
    // fields also catches a write to a column that no other test looks at.
    void aVisitWithoutChangesStoresNothing()
    {
        f->openAndRecord({{Beer, QStringLiteral("2")}, {Soda, QStringLiteral("1")}});
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        {
            // The bill was printed since: a visit without changes must leave that as it is.
            Recordset rs = f->row(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = '012';"));
            rs.edit();
            rs.set("Impressao", true);
            rs.update();
        }
        const QStringList tables = dump(QStringLiteral("SELECT * FROM T_Abertas ORDER BY IdMesa;"));
        const QStringList lines = dump(QStringLiteral("SELECT * FROM T_Pedidos ORDER BY IdOrdem;"));
        const QStringList products = dump(QStringLiteral("SELECT * FROM T_Produtos ORDER BY IdOrdem;"));
        // The clock moves on before the visits. If it stood still, a time written again could
        // equal the stored one and the dumps would not show the write.
        f->env->clock.time = QTime(22, 0, 0);
        // Table 12 holds the order recorded above, while nothing was recorded on table 13. The two
        // visits cover leaving an occupied table and leaving one without an order.
        for (int table : {12, 13}) {
            QVERIFY(f->open(table));
            f->press(Qt::Key_Up);
            f->press(Qt::Key_Escape);
            QVERIFY(f->closed());
        }
        QCOMPARE(dump(QStringLiteral("SELECT * FROM T_Abertas ORDER BY IdMesa;")), tables);
        QCOMPARE(dump(QStringLiteral("SELECT * FROM T_Pedidos ORDER BY IdOrdem;")), lines);
        QCOMPARE(dump(QStringLiteral("SELECT * FROM T_Produtos ORDER BY IdOrdem;")), products);
        QVERIFY(f->env->dialogs.messages().isEmpty());
    }

    // Recordings are stored one by one, so the order must come back whole without the screen ever
    // closing. The texts shown before the kill serve as the expected values afterwards, which
    // proves that the reading gives what the recording showed.
    void theOrderSurvivesAKill()
    {
        f->openAndRecord({{Beer, QStringLiteral("2")},
                          {QStringLiteral("205"), QStringLiteral("3")},
                          {Beer, QStringLiteral("1")},
                          {Soda, QStringLiteral("4")},
                          {Soda, QStringLiteral("-4")}});
        const QStringList shown = f->screenLines();
        const QString total = f->text("lblTotalaPagar");
        const QString order = f->text("lblIdPedido");
        // Killed: no closing path, and the connection goes without a word.
        f->kill();
        app().Database.close();
        f->env->open();

        QVERIFY(f->open(12));
        QCOMPARE(f->screenLines(), shown);
        QCOMPARE(f->text("lblIdPedido"), order);
        QCOMPARE(f->text("lblTotalaPagar"), total);
        QCOMPARE(f->text("lblItens"), QStringLiteral("2"));
        QVERIFY(f->env->dialogs.messages().isEmpty());
        // Beer was recorded as 2 + 1, so 100 - 3 = 97 are left and 3 count as sold. The 4 sodas
        // were taken back: their stock is 100 again, and the day's sales give -1, the figure
        // expected here when nothing of a product is left sold today. That also leaves two lines,
        // not three.
        QCOMPARE(f->productField(Beer, "Estoque"), 97.0);
        QCOMPARE(f->productField(Beer, "Vendas"), 3.0);
        QCOMPARE(f->todaysSales(Beer), 3.0);
        QCOMPARE(f->productField(QStringLiteral("205"), "Estoque"), 97.0);
        QCOMPARE(f->todaysSales(QStringLiteral("205")), 3.0);
        QCOMPARE(f->productField(Soda, "Estoque"), 100.0);
        QCOMPARE(f->productField(Soda, "Vendas"), 0.0);
        QCOMPARE(f->todaysSales(Soda), -1.0);
        Recordset table = f->row(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = '012';"));
        // The stored total is consumption alone: 3 x 5,00 + 3 x 10,05 = 45,15, with neither
        // service nor cover in it.
        QCOMPARE(table.money("Total"), Money::fromCents(3 * 500 + 3 * 1005));
        QCOMPARE(f->storedLines(order), 2);
        // And the screen goes on from there.
        record(Beer, QStringLiteral("1"));
        // The unit is added to the beer line read back from the database: 3 + 1 = 4, and 4 x 5,00
        // = 20,00.
        QCOMPARE(f->screenLines().first(), QStringLiteral("101  CERVEJA |   4 x   5,00 =      20,00"));
    }

    // Makes one insert fail in the middle of a recording, checks that stock, day's sales and lines
    // are as before, then lifts the fault and repeats the entry with a single key.
    void aFailedRecordingShowsTheErrorAndTheScreenGoesOn()
    {
        f->openAndRecord({{Beer, QStringLiteral("2")}});
        const QString order = f->text("lblIdPedido");
        // A full disk at the line's write.
        failWrites(app().Database, QStringLiteral("full_disk"), QStringLiteral("INSERT ON T_Pedidos"), {},
                   QStringLiteral("database or disk is full"));
        // Cleared so that the count of one below covers only what the failed recording shows.
        f->env->dialogs.clear();
        record(Soda, QStringLiteral("3"));
        QCOMPARE(f->env->dialogs.messages().size(), 1);
        QVERIFY(f->env->dialogs.lastText().startsWith(
            QStringLiteral("Ocorreram erros, confira os dados solicitados\n\n")));
        QVERIFY(f->mesa);
        // Nothing of the failed recording landed, and the entry waits to be tried again.
        QCOMPARE(f->productField(Soda, "Estoque"), 100.0);
        QCOMPARE(f->todaysSales(Soda), -1.0);
        QCOMPARE(f->storedLines(order), 1);
        QCOMPARE(f->focused(), f->box("txtQtde"));
        QCOMPARE(f->text("txtQtde"), QStringLiteral("3"));
        // The fault is lifted under the name and event it was set with. The quantity 3 is still in
        // its box and the soda still chosen, so Return alone records it: 100 - 3 = 97.
        allowWrites(app().Database, QStringLiteral("full_disk"), QStringLiteral("INSERT ON T_Pedidos"));
        f->press(Qt::Key_Return);
        QCOMPARE(f->storedLines(order), 2);
        QCOMPARE(f->productField(Soda, "Estoque"), 97.0);
        QCOMPARE(f->focused(), f->box("txtIdProduto"));
        QCOMPARE(f->text("lblItens"), QStringLiteral("2"));
    }

    // Follows the name through its two places, the table's row and the order's lines. Before an
    // item is recorded only the row can hold it; a line takes the name when it is recorded, and a
    // later change to the name must reach the lines already stored.
    void theResponsiblePerson()
    {
        QVERIFY(f->open(12));
        // Waiter 5 opens the order. Without an open order the name would not be kept, as
        // aFreeTableStoresNoName shows.
        f->type(QStringLiteral("5"));
        f->press(Qt::Key_Return);
        f->box("Text1")->setFocus();
        // Typed keys go to the box that has the focus, so the focus change is processed before the
        // typing starts.
        QCoreApplication::processEvents();
        f->type(QStringLiteral("maria"));
        QCOMPARE(f->text("Text1"), QStringLiteral("MARIA"));
        QVERIFY(f->mesa->orderChanged());
        // A name given before any item is kept to the next visit.
        reopen();
        QCOMPARE(f->text("Text1"), QStringLiteral("MARIA"));
        QVERIFY(!f->mesa->orderChanged());
        record(Beer, QStringLiteral("1"));
        QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_Pedidos;")).text("resp"), QStringLiteral("MARIA"));
        f->box("Text1")->setFocus();
        QCoreApplication::processEvents();
        // Moves the cursor to the end without selecting, so the typed text is added to MARIA and
        // does not replace it.
        f->box("Text1")->end(false);
        f->type(QStringLiteral(" jose"));
        reopen();
        QCOMPARE(f->text("Text1"), QStringLiteral("MARIA JOSE"));
        QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = '012';")).text("resp"),
                 QStringLiteral("MARIA JOSE"));
        QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_Pedidos;")).text("resp"),
                 QStringLiteral("MARIA JOSE"));
        QVERIFY(f->env->dialogs.messages().isEmpty());
    }

    void anOrderWithoutANameAsksForOne_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("stored");
        QTest::newRow("answered") << QStringLiteral("josé") << QStringLiteral("JOSÉ") << true;
        // The null string plays the cancelled input box. The field must then stay Null, which is
        // different from a name stored as empty text.
        QTest::newRow("cancelled") << QString() << QString() << false;
    }
    void anOrderWithoutANameAsksForOne()
    {
        QFETCH(QString, answer);
        QFETCH(QString, shown);
        QFETCH(bool, stored);
        f->openAndRecord({{Beer, QStringLiteral("2")}});
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        {
            // As a transfer to a free table leaves it: lines, and a name never asked.
            Recordset rs = f->row(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = '012';"));
            rs.edit();
            rs.set("resp", SqlValue());
            rs.update();
        }
        // Queued before the table is opened, because the question comes up during the opening
        // itself.
        f->env->dialogs.inputs << answer;
        QVERIFY(f->open(12));
        QCOMPARE(f->env->dialogs.messages().size(), 1);
        QCOMPARE(f->env->dialogs.messages().first().kind, ScriptedDialogs::Kind::Input);
        QCOMPARE(f->env->dialogs.messages().first().text,
                 QStringLiteral("Digite o nome do responsável pela mesa ?"));
        QCOMPARE(f->env->dialogs.messages().first().title, QStringLiteral("Responsavel"));
        QCOMPARE(f->text("Text1"), shown);
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        Recordset rs = f->row(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = '012';"));
        // The Null check tells the cancelled row from a stored empty name. The text alone could
        // not, since a null QString and an empty one compare as equal.
        QCOMPARE(rs.isNull("resp"), !stored);
        QCOMPARE(rs.text("resp"), shown);
    }

    // No waiter is given here, so table 12 has no order and the typed name has nothing to belong
    // to. The dump takes in each table's row, so it would also show table 40's empty texts being
    // turned into Null.
    void aFreeTableStoresNoName()
    {
        {
            // Table 40 was closed once: freeing leaves empty texts, not Null.
            Recordset rs = f->row(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = '040';"));
            rs.edit();
            rs.set("IdPedido", QStringLiteral(""));
            rs.set("IdGarcom", QStringLiteral(""));
            rs.set("resp", QStringLiteral(""));
            rs.update();
        }
        QVERIFY(f->open(12));
        f->box("Text1")->setFocus();
        QCoreApplication::processEvents();
        f->type(QStringLiteral("ANA"));
        const QStringList tables = dump(QStringLiteral("SELECT * FROM T_Abertas ORDER BY IdMesa;"));
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        QCOMPARE(dump(QStringLiteral("SELECT * FROM T_Abertas ORDER BY IdMesa;")), tables);
    }

    void removalByDoubleClick_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("screenLine");
        QTest::addColumn<QString>("question");
        // A screen line is the line's two texts with " | " between them, so an unused line reads
        // as the bare separator.
        QTest::addColumn<QStringList>("linesAfter");
        QTest::newRow("yes") << true << 0 << QStringLiteral("Deseja excluir o Item: 101")
                             << QStringList{QStringLiteral("102  REFRIGERANTE |   1 x   4,50 =       4,50"),
                                            QStringLiteral(" | ")};
        QTest::newRow("no") << false << 0 << QStringLiteral("Deseja excluir o Item: 101")
                            << QStringList{QStringLiteral("101  CERVEJA |   2 x   5,00 =      10,00"),
                                           QStringLiteral("102  REFRIGERANTE |   1 x   4,50 =       4,50")};
    }
    // Runs the same double click with both answers. Yes must undo the recording in each place it
    // touched and move the remaining line up; no must leave the figures alone. The screen is
    // reloaded in between, which is why the name, the groups and the first visible line are
    // checked too.
    void removalByDoubleClick()
    {
        QFETCH(bool, yes);
        QFETCH(int, screenLine);
        QFETCH(QString, question);
        QFETCH(QStringList, linesAfter);
        f->openAndRecord({{Beer, QStringLiteral("2")}, {Soda, QStringLiteral("1")}});
        // A name typed just before must outlive the reload.
        f->box("Text1")->setText(QStringLiteral("ANA"));
        f->env->dialogs.answers << yes;
        QTest::mouseDClick(f->label(QStringLiteral("lblLinha1(%1)").arg(screenLine)), Qt::LeftButton);
        QCOMPARE(f->env->dialogs.messages().size(), 1);
        QCOMPARE(f->env->dialogs.messages().first().kind, ScriptedDialogs::Kind::Question);
        QCOMPARE(f->env->dialogs.messages().first().text, question);
        QCOMPARE(f->env->dialogs.messages().first().title, QStringLiteral("TAVOLARIA"));
        QCOMPARE(f->screenLines().mid(0, 2), linesAfter);
        QCOMPARE(f->text("Text1"), QStringLiteral("ANA"));
        QVERIFY(!f->mesa->orderChanged());
        // Two beers and a soda make 14,50. With yes the 2 beers go back, 98 + 2 = 100 in stock and
        // 2 - 2 = 0 sold, and 14,50 - 10,00 = 4,50 remains. With no the stock stays at 98.
        QCOMPARE(f->productField(Beer, "Estoque"), yes ? 100.0 : 98.0);
        QCOMPARE(f->productField(Beer, "Vendas"), yes ? 0.0 : 2.0);
        QCOMPARE(f->todaysSales(Beer), yes ? -1.0 : 2.0);
        QCOMPARE(f->storedLines(f->text("lblIdPedido")), yes ? 1 : 2);
        QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = '012';")).money("Total"),
                 Money::fromCents(yes ? 450 : 1450));
        QCOMPARE(f->text("lblSubTotal"), yes ? QStringLiteral("4,50") : QStringLiteral("14,50"));
        // Reloaded as at the start: the table, the groups and the watermark are back.
        QCOMPARE(f->text("lblStatus"), QStringLiteral("ABERTA"));
        QCOMPARE(f->text("lblGrupo(1)"), QStringLiteral("BEBIDAS"));
        QCOMPARE(f->text("lblIdMesaG(3)"), QStringLiteral("2"));
        QCOMPARE(f->mesa->firstVisibleLine(), 1);
    }

    void aRemovalStartsTheEntryAgain()
    {
        f->openAndRecord({{Beer, QStringLiteral("2")}, {Soda, QStringLiteral("1")}});
        f->type(Soda); // checked: its line 2 comes to the top
        QCOMPARE(f->focused(), f->box("txtQtde"));
        QVERIFY(f->screenLines().first().startsWith(Soda));
        f->env->dialogs.answers << true;
        QTest::mouseDClick(f->label("lblLinha1(0)"), Qt::LeftButton);
        QCOMPARE(f->text("txtIdProduto"), QString());
        QCOMPARE(f->text("lblDescricao"), QString());
        // The checked product is gone: a quantity now has no product to go to.
        f->type(QStringLiteral("1"));
        f->press(Qt::Key_Return);
        QCOMPARE(f->env->dialogs.lastText(), QStringLiteral("Nenhum produto informado, Confira"));
        QCOMPARE(
            f->screenLines().mid(0, 2),
            (QStringList{QStringLiteral("101  CERVEJA |   2 x   5,00 =      10,00"), QStringLiteral(" | ")}));
        QCOMPARE(f->productField(Soda, "Estoque"), 100.0);
        QCOMPARE(f->storedLines(f->text("lblIdPedido")), 1);
    }

    // The question is asked even for an unused line, with no code after the colon. Only after the
    // yes does the removal find nothing to take out and say so, hence two messages.
    void removingAnEmptyLine()
    {
        f->openAndRecord({{Beer, QStringLiteral("2")}});
        f->env->dialogs.answers << true;
        QTest::mouseDClick(f->label("lblLinha1(3)"), Qt::LeftButton);
        QCOMPARE(f->env->dialogs.messages().size(), 2);
        QCOMPARE(f->env->dialogs.messages().at(0).text, QStringLiteral("Deseja excluir o Item: "));
        QCOMPARE(f->env->dialogs.messages().at(1).kind, ScriptedDialogs::Kind::Plain);
        QCOMPARE(f->env->dialogs.messages().at(1).text, QStringLiteral("Não foi possível excluir"));
        QCOMPARE(f->env->dialogs.messages().at(1).title, QStringLiteral("TAVOLARIA"));
        QCOMPARE(f->storedLines(f->text("lblIdPedido")), 1);
        QCOMPARE(f->productField(Beer, "Estoque"), 98.0);
    }

    void transfer_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("byButton");
        // An answer is queued here although the screen refuses before asking; the single message
        // expected below is the refusal.
        QTest::newRow("available table") << false << true << false;
        QTest::newRow("answer no") << true << false << false;
        QTest::newRow("answer yes") << true << true << false;
        QTest::newRow("the button") << true << true << true;
    }
    // A transfer is handed on through app().Requests.transfer: the request is filled, the screen
    // closes and the map is enabled again, all three together or none. F4 and the button must lead
    // to the same result.
    void transfer()
    {
        QFETCH(bool, open);
        QFETCH(bool, yes);
        QFETCH(bool, byButton);
        if (open)
            f->openAndRecord({{Beer, QStringLiteral("10")}});
        else
            QVERIFY(f->open(12));
        f->env->dialogs.answers << yes;
        if (byButton)
            f->click(QStringLiteral("imgBotao(4)"));
        else
            f->press(Qt::Key_F4);
        const auto shown = f->env->dialogs.messages();
        QCOMPARE(shown.size(), 1);
        if (!open) {
            QCOMPARE(shown.first().text, QStringLiteral("Uma mesa Disponível não pode ser Transferida."));
            QCOMPARE(shown.first().title, QStringLiteral("Impossível Transferir Mesa"));
            QCOMPARE(shown.first().kind, ScriptedDialogs::Kind::Information);
        } else {
            QCOMPARE(shown.first().text, QStringLiteral("Deseja realmente Transferir a Mesa 012?"));
            QCOMPARE(shown.first().title, QStringLiteral("Transferir Mesa"));
            QCOMPARE(shown.first().kind, ScriptedDialogs::Kind::Question);
        }
        const bool handed = open && yes;
        QCOMPARE(app().Requests.transfer.has_value(), handed);
        QCOMPARE(f->closed(), handed);
        QCOMPARE(f->map.isEnabled(), handed);
        if (handed) {
            QCOMPARE(app().Requests.transfer->sourceTable, QStringLiteral("012"));
            QCOMPARE(app().Requests.transfer->sourceWaiter, QStringLiteral(" 05"));
            // 10 beers x 5,00 = 50,00, and 10 % service on that is 5,00. The waiter's code above
            // is expected with a space in front.
            QCOMPARE(app().Requests.transfer->sourceCommission, Money::fromCents(500));
        }
    }

    void transferNeedsItsRight()
    {
        f->openAndRecord({{Beer, QStringLiteral("1")}});
        registerSecurityScreens();
        // The ninth place of the rights text is 0 and the others are 1, so only the right to
        // transfer is lacking. The user count and the current user set next bring the rights check
        // into play.
        f->env->setUser(2, QStringLiteral("ANA"), QStringLiteral("x"), QStringLiteral("111111110111111"));
        app().PasswordUserCount = 1;
        app().CurrentUser = 2;
        f->press(Qt::Key_F4);
        QVERIFY(f->env->dialogs.messages().isEmpty());
        QVERIFY(!f->mesa->isEnabled());
        QCOMPARE(app().DeniedReturnWindow, DeniedReturn::TableScreen);
        QVERIFY(!app().Requests.transfer);
        // The notice gives the screen back when it goes.
        auto* notice = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* n = qobject_cast<frmAreaRestrita*>(w); n && n->isVisible())
                    return n;
            return static_cast<frmAreaRestrita*>(nullptr);
        }();
        QVERIFY(notice);
        notice->close();
        QVERIFY(f->mesa->isEnabled());
    }

    // While the deduction box is open the clicked buttons are ignored but the keys still work. F4
    // therefore asks its question in the middle of the entry, and the entry can be finished
    // afterwards.
    void buttonsWaitWhileADeductionIsTyped()
    {
        f->openAndRecord({{Beer, QStringLiteral("4")}});
        f->press(Qt::Key_F3);
        QVERIFY(f->mesa->deductionEntry());
        QCOMPARE(f->focused(), f->box("txtAbatimento"));
        QVERIFY(f->label("lblAbatimento")->isHidden());
        QCOMPARE(f->label("lbl(16)")->palette().color(QPalette::WindowText), QColor(0, 0, 192));
        for (int i : {0, 1, 3, 4})
            QTest::mouseClick(f->label(QStringLiteral("imgBotao(%1)").arg(i)), Qt::LeftButton);
        QVERIFY(f->env->dialogs.messages().isEmpty());
        QVERIFY(f->mesa->deductionEntry());
        // The keys are not blocked.
        f->press(Qt::Key_F4);
        QCOMPARE(f->env->dialogs.messages().size(), 1);
        QCOMPARE(f->env->dialogs.lastText(), QStringLiteral("Deseja realmente Transferir a Mesa 012?"));
        f->type(QStringLiteral("2.5"));
        f->press(Qt::Key_Return);
        QVERIFY(!f->mesa->deductionEntry());
        QCOMPARE(f->text("lblAbatimento"), QStringLiteral("2,50"));
        // 4 x 5,00 = 20,00, plus 2,00 service and 5,00 cover, less the 2,50 deducted: 24,50. The
        // typed point was read as a decimal comma.
        QCOMPARE(f->text("lblTotalaPagar"), QStringLiteral("24,50"));
        QCOMPARE(f->focused(), f->box("txtIdProduto"));
        f->click(QStringLiteral("imgBotao(4)"));
        // The second message comes from the button, which answers again now that the entry is
        // over.
        QCOMPARE(f->env->dialogs.messages().size(), 2);
        // Stored with the order on closing.
        reopen();
        QCOMPARE(f->text("lblAbatimento"), QStringLiteral("2,50"));
        QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = '012';")).money("Abatimento"),
                 Money::fromCents(250));
    }

    void deductionEntries_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("deduction");
        QTest::addColumn<QString>("message");
        QTest::newRow("12.5") << QStringLiteral("12.5") << QStringLiteral("12,50") << QString();
        QTest::newRow("over the total")
            << QStringLiteral("30") << QStringLiteral("0,00")
            << QStringLiteral("O Valor a abater não pode ser superior ao valor Total da Conta.");
    }
    // Tab ends the entry just as Return does. The total to pay is 27,00, so 12.5 is taken as 12,50
    // and 30 is refused. The box closes in both cases, and after the refusal the deduction is
    // 0,00.
    void deductionEntries()
    {
        QFETCH(QString, typed);
        QFETCH(QString, deduction);
        QFETCH(QString, message);
        f->openAndRecord({{Beer, QStringLiteral("4")}}); // 20,00 + 2,00 + 5,00
        f->press(Qt::Key_F3);
        f->type(typed);
        f->press(Qt::Key_Tab);
        QCOMPARE(f->text("lblAbatimento"), deduction);
        QCOMPARE(f->env->dialogs.lastText(), message);
        QVERIFY(!f->mesa->deductionEntry());
    }

    // An empty box is neither accepted nor refused: it is filled with 0,00 and waits for an
    // amount.
    void anEmptyDeductionKeepsTheEntryOpen()
    {
        f->openAndRecord({{Beer, QStringLiteral("4")}});
        f->press(Qt::Key_F3);
        f->press(Qt::Key_Tab);
        QCOMPARE(f->text("txtAbatimento"), QStringLiteral("0,00"));
        QVERIFY(f->mesa->deductionEntry());
        QVERIFY(f->box("txtAbatimento")->isVisible());
    }

    void nothingToDeduct()
    {
        // With the cover in force, an order without lines would still have 5,00 to pay and a
        // deduction would be possible. Without it the total is zero.
        app().CoverAmount = Money();
        f->openAndRecord({});
        f->press(Qt::Key_F3);
        QCOMPARE(f->env->dialogs.lastText(),
                 QStringLiteral("Não há o que Abater, o Total a Pagar é igual a 0,00."));
        QCOMPARE(f->env->dialogs.messages().last().title, QStringLiteral("Abater Conta"));
        QVERIFY(!f->mesa->deductionEntry());
    }

    // Unlike the deduction, the discount has no place in the stored order: 27,00 - 1,50 = 25,50 on
    // the screen, and 27,00 again after the table is reopened.
    void theDiscountCountsOnlyOnScreen()
    {
        f->openAndRecord({{Beer, QStringLiteral("4")}});
        f->box("txtDesconto")->setFocus();
        QCoreApplication::processEvents();
        f->box("txtDesconto")->clear();
        f->type(QStringLiteral("1,5"));
        f->press(Qt::Key_Tab);
        QCOMPARE(f->text("txtDesconto"), QStringLiteral("1,50"));
        QCOMPARE(f->text("lblTotalaPagar"), QStringLiteral("25,50"));
        reopen();
        QCOMPARE(f->text("txtDesconto"), QStringLiteral("0,00"));
        QCOMPARE(f->text("lblTotalaPagar"), QStringLiteral("27,00"));
    }
};

// The class with Q_OBJECT is defined in this .cpp and not in a header, so its moc output is
// included here at the end, after the class is known.
QTEST_MAIN(TestMesaStore)
#include "tst_mesa_store.moc"

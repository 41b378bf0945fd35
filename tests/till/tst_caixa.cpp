#include "CaixaFixture.h"
#include "Fields.h"
#include "FittingDelegate.h"
#include "PictureButton.h"
#include "RecordingPrinter.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

// The till screen driven through its widgets, as a user would.
class TestCaixa : public QObject
{
    Q_OBJECT

    std::unique_ptr<CaixaFixture> f;

    QLineEdit* box(const char* name) { return f->find<QLineEdit>(QString::fromLatin1(name)); }
    QLabel* total(int i) { return f->find<QLabel>(QStringLiteral("lblTotal(%1)").arg(i)); }
    QTableView* grid(const char* name) { return f->find<QTableView>(QString::fromLatin1(name)); }
    QString cell(QTableView* g, int row, int column)
    {
        return g->model()->data(g->model()->index(row, column)).toString();
    }
    void key(Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f->screen.data(), k);
        QCoreApplication::processEvents();
    }
    void click(const QString& name)
    {
        auto* w = f->find<QWidget>(name);
        QVERIFY2(w, qPrintable(name));
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QCoreApplication::processEvents();
    }
    QWidget* focused() { return QApplication::focusWidget(); }
    // Types into a box as the user does: the box takes the focus, then the keys.
    void typeInto(QLineEdit* b, const QString& text)
    {
        b->setFocus();
        QCoreApplication::processEvents();
        typeText(b, text);
        QCoreApplication::processEvents();
    }

private slots:
    void init() { f = std::make_unique<CaixaFixture>(); }
    void cleanup() { f.reset(); }

    void opening()
    {
        f->cash({"000001", CaixaFixture::Today, QTime(19, 0), "03", "-", "X", 123450, 1250, 300});
        f->cash({"000002", CaixaFixture::Today, QTime(19, 30), "05", "X", "-", 2000, 200, 0});
        f->cash({"000003", QDate(2024, 3, 4), QTime(19, 30)});
        QVERIFY(f->open());
        QVERIFY(!f->map.isEnabled());
        QCOMPARE(f->screen->windowTitle(),
                 QStringLiteral("TAVOLARIA - Controle do Caixa / Vendas de Produtos"));
        QCOMPARE(f->find<QDateEdit>("cboData(0)")->date(), CaixaFixture::Today);
        QCOMPARE(f->find<QDateEdit>("cboDataProdutos(1)")->date(), CaixaFixture::Today);
        for (const char* hour : {"Text1", "Text2", "Text3", "Text4"})
            QCOMPARE(box(hour)->text(), QStringLiteral("20:15"));
        QCOMPARE(f->find<QLabel>("lblTituloCaixa")->text(),
                 QStringLiteral("Movimento do Caixa de 05/03/2024"));
        QTableView* g = grid("dbgCaixa");
        QVERIFY(g->isVisible());
        QVERIFY(!grid("dbgProdutos")->isVisible());
        QCOMPARE(g->model()->rowCount(), 2);
        QCOMPARE(g->model()->columnCount(), 13);
        QStringList captions;
        for (int c = 0; c < 13; ++c)
            captions << g->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(captions,
                 QStringList({"Pedido", "Mesa", "Garçom", "Usuário", "Consumo R$", "Garçom R$", "Pg",
                              "Cover R$", "Pg", "Data Aber", "Hora Abert", "Data Encer", "Hora Encer"}));
        QCOMPARE(cell(g, 0, 4), QStringLiteral("1234,50"));
        QCOMPARE(cell(g, 0, 6), QStringLiteral("-"));
        QCOMPARE(cell(g, 0, 8), QStringLiteral("X"));
        QCOMPARE(cell(g, 1, 6), QStringLiteral("X"));
        QVERIFY(!(g->model()->flags(g->model()->index(0, 0)) & Qt::ItemIsEditable));
        QCOMPARE(total(0)->text(), QStringLiteral("1.254,50"));
        QCOMPARE(total(1)->text(), QStringLiteral("14,50"));
        QCOMPARE(total(2)->text(), QStringLiteral("3,00"));
        QCOMPARE(total(3)->text(), QStringLiteral("2"));
        QCOMPARE(focused(), box("txtIdPedido"));
        QCOMPARE(f->find<PictureButton>("imgBotao(3)")->toolTip(),
                 QStringLiteral("IMPRIMIR RELATÓRIO CONTROLE DO CAIXA"));
        QVERIFY(f->env->dialogs.messages().isEmpty());
    }

    void normalisedAsTyped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("next");
        QTest::newRow("order 000000") << "txtIdPedido"
                                      << "000000"
                                      << "000001"
                                      << "txtIdMesa";
        QTest::newRow("table 000") << "txtIdMesa"
                                   << "000"
                                   << "001"
                                   << "txtIdGarcom";
        QTest::newRow("table 250") << "txtIdMesa"
                                   << "250"
                                   << "200"
                                   << "txtIdGarcom";
        QTest::newRow("waiter 30") << "txtIdGarcom"
                                   << "30"
                                   << "24"
                                   << "txtIdUsuario";
        QTest::newRow("user 15") << "txtIdUsuario"
                                 << "15"
                                 << "10"
                                 << "optGarcom(0)";
        QTest::newRow("letters are dropped") << "txtIdMesa"
                                             << "0a1b2"
                                             << "012"
                                             << "txtIdGarcom";
    }
    void normalisedAsTyped()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, next);
        f->cash({"000001", CaixaFixture::Today, QTime(19, 0), "24", "-", "-", 100, 10, 0, "200", "10"});
        QVERIFY(f->open());
        QLineEdit* b = box(qPrintable(name));
        typeInto(b, typed);
        QCOMPARE(b->text(), shown);
        QCOMPARE(focused()->objectName(), next);
        // Applied at once: the list is refreshed with the box as it now reads.
        const bool matches = shown == "200" || shown == "24" || shown == "10" || shown == "000001";
        QCOMPARE(total(3)->text(), matches ? QStringLiteral("1") : QStringLiteral("0"));
    }

    void aPartlyTypedBoxAppliesAsTyped()
    {
        f->cash({"000012", CaixaFixture::Today, QTime(19, 0)});
        QVERIFY(f->open());
        typeInto(box("txtIdPedido"), QStringLiteral("12"));
        QCOMPARE(total(3)->text(), QStringLiteral("0"));
        QCOMPARE(focused(), box("txtIdPedido"));
        typeInto(box("txtIdPedido"), QStringLiteral("0000"));
        QCOMPARE(box("txtIdPedido")->text(), QStringLiteral("120000"));
        box("txtIdPedido")->clear();
        typeInto(box("txtIdPedido"), QStringLiteral("000012"));
        QCOMPARE(total(3)->text(), QStringLiteral("1"));
    }

    void anHourThatIsNotATime()
    {
        QVERIFY(f->open());
        QLineEdit* start = box("Text1");
        start->selectAll();
        typeInto(start, QStringLiteral("25:99"));
        const auto shown = f->env->dialogs.messages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, ScriptedDialogs::Kind::Information);
        QCOMPARE(shown[0].title, QStringLiteral("Aviso"));
        QVERIFY(
            shown[0].text.startsWith(QStringLiteral("Ocorreram erros confira os dados digitados\r\n\r\n")));
    }

    void aDateChangeRefreshes()
    {
        f->cash({"000001", QDate(2024, 3, 1), QTime(19, 0)});
        QVERIFY(f->open());
        QCOMPARE(total(3)->text(), QStringLiteral("0"));
        f->find<QDateEdit>("cboData(0)")->setDate(QDate(2024, 3, 1));
        QCOMPARE(total(3)->text(), QStringLiteral("1"));
        QCOMPARE(f->find<QLabel>("lblTituloCaixa")->text(),
                 QStringLiteral("Movimento do Caixa de 01/03/2024 até 05/03/2024"));
        // The day view brings back today alone; the month view the whole month.
        key(Qt::Key_F1);
        QCOMPARE(f->find<QDateEdit>("cboData(0)")->date(), CaixaFixture::Today);
        QCOMPARE(total(3)->text(), QStringLiteral("0"));
        click(QStringLiteral("imgBotao(1)"));
        QCOMPARE(f->find<QDateEdit>("cboData(0)")->date(), QDate(2024, 3, 1));
        QCOMPARE(total(3)->text(), QStringLiteral("1"));
    }

    void totalsOfYearsShowEveryDigit()
    {
        // Three orders at the most an order holds, and their service.
        for (const char* order : {"000001", "000002", "000003"})
            f->cash({QString::fromLatin1(order), CaixaFixture::Today, QTime(19, 0), "03", "-", "-",
                     49949500500, 4994950050});
        QVERIFY(f->open());
        QCOMPARE(total(0)->text(), QStringLiteral("1.498.485.015,00"));
        QCOMPARE(total(1)->text(), QStringLiteral("149.848.501,50"));
        for (int i : {0, 1, 2, 3})
            QVERIFY2(total(i)->fontMetrics().horizontalAdvance(total(i)->text()) <=
                         total(i)->contentsRect().width(),
                     qPrintable(total(i)->text()));
        // A total that fits keeps its font.
        QCOMPARE(total(3)->font().pointSizeF(), 10.0);
        // So does a cell of the list.
        QTableView* g = grid("dbgCaixa");
        auto* delegate = dynamic_cast<FittingDelegate*>(g->itemDelegate());
        QVERIFY(delegate);
        for (int column = 0; column < g->model()->columnCount(); ++column) {
            const QModelIndex cell = g->model()->index(0, column);
            QStyleOptionViewItem option;
            option.initFrom(g);
            option.rect = g->visualRect(cell);
            const QStyleOptionViewItem drawn = delegate->drawnWith(option, cell);
            QVERIFY2(QFontMetricsF(drawn.font).horizontalAdvance(drawn.text) <= option.rect.width() - 2,
                     qPrintable(drawn.text));
        }
    }

    void theStatusOptions()
    {
        f->cash({"000001", CaixaFixture::Today, QTime(19, 0), "03", "-", "X"});
        QVERIFY(f->open());
        click(QStringLiteral("optGarcom(1)"));
        QCOMPARE(total(3)->text(), QStringLiteral("0"));
        click(QStringLiteral("optGarcom(2)"));
        QCOMPARE(total(3)->text(), QStringLiteral("1"));
    }

    void tabLeavesEitherList_data()
    {
        QTest::addColumn<int>("modeKey");
        QTest::addColumn<QString>("list");
        QTest::newRow("the cash") << int(Qt::Key_F4) << QStringLiteral("dbgCaixa");
        QTest::newRow("the product sales") << int(Qt::Key_F5) << QStringLiteral("dbgProdutos");
    }
    void tabLeavesEitherList()
    {
        QFETCH(int, modeKey);
        QFETCH(QString, list);
        f->product(QStringLiteral("010"), QStringLiteral("CERVEJA"), 2);
        f->sale(QStringLiteral("010"), CaixaFixture::Today, QTime(19, 0), 12, 2);
        QVERIFY(f->open());
        key(Qt::Key(modeKey));
        QTableView* g = grid(list.toLatin1().constData());
        QVERIFY(g->isVisible());
        g->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), g);
        key(Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != g);
        QVERIFY(QApplication::focusWidget()->window() == f->screen.data());
    }

    void theModes()
    {
        f->product(QStringLiteral("010"), QStringLiteral("CERVEJA"), 2);
        f->product(QStringLiteral("020"), QStringLiteral("SUCO"), 1);
        f->sale(QStringLiteral("010"), CaixaFixture::Today, QTime(19, 0), 12, 2);
        f->sale(QStringLiteral("020"), CaixaFixture::Today, QTime(19, 0), 3, 1);
        QVERIFY(f->open());
        key(Qt::Key_F5);
        QVERIFY(grid("dbgProdutos")->isVisible());
        QVERIFY(!grid("dbgCaixa")->isVisible());
        QVERIFY(!f->find<QWidget>("imgBotao(0)")->isVisible());
        QVERIFY(f->find<QWidget>("fraPesquisaProdutos")->isVisible());
        QVERIFY(!f->find<QWidget>("fraPesquisa")->isVisible());
        QVERIFY(!f->find<QLabel>("lblAba(0)")->isEnabled());
        QVERIFY(f->find<QLabel>("lblAba(1)")->isEnabled());
        QCOMPARE(f->find<PictureButton>("imgBotao(4)")->toolTip(),
                 QStringLiteral("EXCLUIR VENDA(S) DE PRODUTO(S)"));
        QCOMPARE(total(4)->text(), QStringLiteral("2"));
        QTableView* g = grid("dbgProdutos");
        QCOMPARE(g->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Descrição do Produto"));
        QCOMPARE(cell(g, 0, 0), QStringLiteral("020"));
        click(QStringLiteral("chkOrdenar"));
        QCOMPARE(cell(g, 0, 0), QStringLiteral("010"));
        QCOMPARE(cell(g, 0, 2), QStringLiteral("12"));
        // F1 does nothing here.
        f->find<QDateEdit>("cboData(0)")->blockSignals(true);
        f->find<QDateEdit>("cboData(0)")->setDate(QDate(2024, 3, 1));
        f->find<QDateEdit>("cboData(0)")->blockSignals(false);
        key(Qt::Key_F1);
        QCOMPARE(f->find<QDateEdit>("cboData(0)")->date(), QDate(2024, 3, 1));
        click(QStringLiteral("imgAba(0)"));
        QVERIFY(grid("dbgCaixa")->isVisible());
        QCOMPARE(f->find<PictureButton>("imgBotao(4)")->toolTip(),
                 QStringLiteral("EXCLUIR MOVIMENTO(S) DO CAIXA"));
        key(Qt::Key_F5);
        // Enabled again (as after the write-off screen): the till's own mode.
        f->screen->setEnabled(false);
        f->screen->setEnabled(true);
        QVERIFY(grid("dbgCaixa")->isVisible());
    }

    // F3 hands the list to the write-off screen, in the till's own mode only;
    // the till waits behind it and comes back in its own mode.
    void theWriteOffSeam()
    {
        f->cash({"000001", CaixaFixture::Today, QTime(19, 0)});
        QVERIFY(f->open());
        auto writeOffs = []() {
            int n = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                n += w->objectName() == QLatin1String("frmDarBaixa") && w->isVisible();
            return n;
        };
        key(Qt::Key_F5);
        key(Qt::Key_F3);
        QCOMPARE(writeOffs(), 0);
        QVERIFY(f->env->dialogs.messages().isEmpty());
        key(Qt::Key_F4);
        key(Qt::Key_F3);
        QCOMPARE(writeOffs(), 1);
        QVERIFY(!f->screen->isEnabled());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmDarBaixa"))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(writeOffs(), 0);
        QVERIFY(f->screen->isEnabled());
        QVERIFY(grid("dbgCaixa")->isVisible());
        QCOMPARE(app().TillFilterClause.text, f->screen->model().cashCondition().text);
    }

    void deletingAsANonAdministrator()
    {
        f->logIn(1);
        QVERIFY(f->open());
        key(Qt::Key_F7);
        const auto shown = f->env->dialogs.messages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text,
                 QStringLiteral("Só o Administrador pode excluir registros do Controle do Caixa."));
        QCOMPARE(shown[0].title, QStringLiteral("Impossível Excluir Registro(s)"));
    }

    void deletingWithYes()
    {
        f->cash({"000001", CaixaFixture::Today, QTime(19, 0)});
        f->cash({"000002", CaixaFixture::Today, QTime(19, 1)});
        f->cash({"000003", QDate(2024, 3, 4), QTime(19, 1)});
        QVERIFY(f->open());
        f->env->dialogs.answers = {true};
        click(QStringLiteral("imgBotao(4)"));
        const auto shown = f->env->dialogs.messages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, ScriptedDialogs::Kind::Question);
        QCOMPARE(shown[0].text,
                 QStringLiteral("Deseja realmente excluir os 2 Movimentos do Caixa selecionados?"));
        QCOMPARE(f->cashCount(), 1);
        QCOMPARE(total(3)->text(), QStringLiteral("0"));
        QCOMPARE(grid("dbgCaixa")->model()->rowCount(), 0);
    }

    void printingFromTheScreen()
    {
        PrinterRecorder printer;
        f->cash({"000001", CaixaFixture::Today, QTime(19, 0)});
        QVERIFY(f->open());
        key(Qt::Key_F6);
        QCOMPARE(printer.size(), 1);
        QCOMPARE(printer.last().kind, QStringLiteral("Caixa"));
        QCOMPARE(f->env->dialogs.lastText(), QStringLiteral("Impressão realizada com sucesso"));
        key(Qt::Key_F5);
        click(QStringLiteral("imgBotao(3)"));
        QCOMPARE(printer.size(), 2);
        QCOMPARE(printer.last().kind, QStringLiteral("Vendas"));
    }

    void enterMovesOnAndTheEndDateLeadsToTheOrder()
    {
        QVERIFY(f->open());
        f->find<QDateEdit>("cboData(1)")->setFocus();
        QCoreApplication::processEvents();
        key(Qt::Key_Return);
        QCOMPARE(focused(), box("txtIdPedido"));
        key(Qt::Key_Return);
        QCOMPARE(focused(), box("txtIdMesa"));
    }

    // Closing empties the scratch table and gives the map back.
    void closing_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("F8") << int(Qt::Key_F8);
        QTest::newRow("the close button") << 0;
    }
    void closing()
    {
        QFETCH(int, how);
        f->product(QStringLiteral("010"), QStringLiteral("CERVEJA"));
        f->sale(QStringLiteral("010"), CaixaFixture::Today, QTime(19, 0), 2);
        QVERIFY(f->open());
        QCOMPARE(grid("dbgProdutos")->model()->rowCount(), 1);
        if (how)
            key(Qt::Key(how));
        else
            click(QStringLiteral("imgBotao(5)"));
        QTRY_VERIFY(!f->screen);
        QCOMPARE(f->count(Tbl::T_Vendas2), 0);
        QVERIFY(f->map.isEnabled());
    }
};

QTEST_MAIN(TestCaixa)
#include "tst_caixa.moc"

#include "AuditStore.h"
#include "CatalogueFixture.h"
#include "PictureButton.h"
#include "RecordingPrinter.h"
#include "Snapshot.h"
#include "frmProdutos.h"

#include <QPushButton>

namespace {
QString row(const char* name, int r)
{
    return indexedName(name, r);
}
} // namespace

// The product screen driven by keys, found by its controls' names.
class TestProdutos : public QObject
{
    Q_OBJECT

    std::unique_ptr<CatalogueFixture> f;

    frmProdutos* open()
    {
        auto* w = f->open<frmProdutos>(Screen::Produtos);
        if (!w)
            qWarning("the product screen did not come up");
        return w;
    }
    double stored(const QString& code, const char* field)
    {
        return f->product(code).number(QString::fromLatin1(field));
    }

private slots:
    void init()
    {
        f = std::make_unique<CatalogueFixture>();
        f->setGroup(0, QStringLiteral("BEBIDAS"));
        f->setProduct(QStringLiteral("000"), QStringLiteral("CERVEJA"), Money::fromCents(500), 10, 3);
        f->setProduct(QStringLiteral("001"), QStringLiteral("REFRIGERANTE"), Money::fromCents(450), 20, 8);
    }
    void cleanup() { f.reset(); }

    void opensOnGroupZeroWithItsControls()
    {
        app().Settings.businessName = QStringLiteral("BAR DO ZÉ");
        frmProdutos* w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("BAR DO ZÉ - Cadastro de Produtos"));
        QCOMPARE(f->text("lblDigito"), QStringLiteral("0"));
        QCOMPARE(f->text("lblGrupo"), QStringLiteral("BEBIDAS"));
        QCOMPARE(f->text("lblPagina"), QStringLiteral("PÁG.: 1/1"));
        QCOMPARE(f->text("lblOrdem"), QStringLiteral("CÓDIGO"));
        QCOMPARE(f->text("lblCadastrados"), QStringLiteral("ITENS: 2"));
        QCOMPARE(f->text(row("txtIdProduto", 0)), QStringLiteral("000"));
        QCOMPARE(f->text(row("txtIdProduto", 49)), QStringLiteral("049"));
        QCOMPARE(f->text(row("txtDescricao", 0)), QStringLiteral("CERVEJA"));
        QCOMPARE(f->text(row("txtPreco", 1)), QStringLiteral("4,50"));
        QCOMPARE(f->box(row("txtDescricao", 0))->maxLength(), 35);
        QCOMPARE(f->box(row("txtPreco", 0))->maxLength(), 6);
        QCOMPARE(f->box(row("txtEstoque", 0))->maxLength(), 5);
        QCOMPARE(f->box(row("txtVendas", 0))->maxLength(), 6);
        QVERIFY(f->box(row("txtIdProduto", 0))->isReadOnly());
        QCOMPARE(w->findChild<QPushButton*>(QStringLiteral("Command1"))->text(),
                 QStringLiteral("Imprimir Estoque"));
        const QStringList tips = {
            "ORDENAR POR CÓDIGO", "ORDENAR POR DESCRIÇÃO", "ORDENAR POR PREÇO", "ORDENAR POR ESTOQUE",
            "ORDENAR POR VENDAS", "ABRIR CALCULADORA",     "EXCLUIR PRODUTO",   "FECHAR TELA"};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(w->findChild<PictureButton*>(row("imgBotao", i))->toolTip(), tips[i]);
        QCOMPARE(f->focusedName(), QStringLiteral("txtDescricao(0)"));
    }

    void enterWalksTheRowAndAfterTheLastComesTheFirst_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QStringList>("walk");
        QTest::addColumn<QString>("last");
        QTest::newRow("security off")
            << false << QStringList{"txtPreco(0)", "txtEstoque(0)", "txtVendas(0)", "txtDescricao(1)"}
            << "txtVendas(49)";
        // Locked, the sales counter is no stop.
        QTest::newRow("a user") << true
                                << QStringList{"txtPreco(0)", "txtEstoque(0)", "txtDescricao(1)",
                                               "txtPreco(1)"}
                                << "txtEstoque(49)";
    }
    void enterWalksTheRowAndAfterTheLastComesTheFirst()
    {
        QFETCH(bool, loggedIn);
        QFETCH(QStringList, walk);
        QFETCH(QString, last);
        if (loggedIn)
            f->logInUser();
        QVERIFY(open());
        QStringList walked;
        for (int i = 0; i < walk.size(); ++i) {
            f->press(Qt::Key_Return);
            walked << f->focusedName();
        }
        QCOMPARE(walked, walk);
        f->focusBox(last);
        f->press(Qt::Key_Return);
        QCOMPARE(f->focusedName(), QStringLiteral("txtDescricao(0)"));
    }

    void theSalesCounterTakesTypingOnlyForTheAdministrator_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("security off") << false << false;
        QTest::newRow("a user") << true << true;
    }
    void theSalesCounterTakesTypingOnlyForTheAdministrator()
    {
        QFETCH(bool, loggedIn);
        QFETCH(bool, readOnly);
        if (loggedIn)
            f->logInUser();
        QVERIFY(open());
        QCOMPARE(f->box(row("txtVendas", 0))->isReadOnly(), readOnly);
        f->focusBox(row("txtVendas", 0));
        f->retype(QStringLiteral("44"));
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        QCOMPARE(stored(QStringLiteral("000"), "Vendas"), readOnly ? 3.0 : 44.0);
    }

    void aStoredFigureWiderThanItsBoxIsShownWholeAndTypingStaysLimited()
    {
        f->setProduct(QStringLiteral("002"), QStringLiteral("GELO"), Money::fromCents(100), -12345, 1234567);
        QVERIFY(open());
        QCOMPARE(f->text(row("txtEstoque", 2)), QStringLiteral("-12345"));
        QCOMPARE(f->text(row("txtVendas", 2)), QStringLiteral("1234567"));
        // The next half-page shows short figures again in the same boxes, limited as designed.
        f->press(Qt::Key_Up);
        QCOMPARE(f->box(row("txtEstoque", 2))->maxLength(), 5);
        f->focusBox(row("txtEstoque", 2));
        f->retype(QStringLiteral("1234567"));
        QCOMPARE(f->text(row("txtEstoque", 2)), QStringLiteral("12345"));
    }

    void theArrowsTurnTheHalfPagesRoundTheRing()
    {
        QVERIFY(open());
        f->press(Qt::Key_Up);
        QCOMPARE(f->text("lblPagina"), QStringLiteral("PÁG.: 1/2"));
        QCOMPARE(f->text(row("txtIdProduto", 0)), QStringLiteral("050"));
        f->press(Qt::Key_Down);
        f->press(Qt::Key_Down);
        QCOMPARE(f->text("lblPagina"), QStringLiteral("PÁG.: 10/2"));
        QCOMPARE(f->text("lblDigito"), QStringLiteral("9"));
        QCOMPARE(f->text("lblGrupo"), QStringLiteral("GRUPO 9 NÃO CADASTRADO"));
        QCOMPARE(f->text(row("txtIdProduto", 0)), QStringLiteral("950"));
        f->press(Qt::Key_Up);
        QCOMPARE(f->text("lblPagina"), QStringLiteral("PÁG.: 1/1"));
        QCOMPARE(f->text(row("txtDescricao", 0)), QStringLiteral("CERVEJA"));
    }

    void aPriceTypedWithAPointShowsTwoDecimals()
    {
        QVERIFY(open());
        f->focusBox(row("txtPreco", 0));
        f->retype(QStringLiteral("12.5x"));
        QCOMPARE(f->text(row("txtPreco", 0)), QStringLiteral("12.5"));
        f->press(Qt::Key_Return);
        QCOMPARE(f->text(row("txtPreco", 0)), QStringLiteral("12,50"));
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        QCOMPARE(f->product(QStringLiteral("000")).money("Preco"), Money::fromCents(1250));
    }

    // A box entered by Enter or Tab has its whole text selected, so what is
    // typed replaces the "0,00" or "0" shown; a click keeps the caret.
    void aBoxEnteredByKeyTakesTheTypedFigureWhole_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("5") << QStringLiteral("5") << qint64(500);
        QTest::newRow("25") << QStringLiteral("25") << qint64(2500);
        QTest::newRow("125") << QStringLiteral("125") << qint64(12500);
        QTest::newRow("8,50") << QStringLiteral("8,50") << qint64(850);
        QTest::newRow("12.5") << QStringLiteral("12.5") << qint64(1250);
    }
    void aBoxEnteredByKeyTakesTheTypedFigureWhole()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, cents);
        QVERIFY(open());
        // Row 2 is empty: its price shows 0,00 and its stock 0.
        f->focusBox(row("txtDescricao", 2));
        f->type(QStringLiteral("GELO"));
        f->press(Qt::Key_Return);
        QCOMPARE(f->focusedName(), row("txtPreco", 2));
        f->type(typed);
        f->press(Qt::Key_Tab);
        QCOMPARE(f->focusedName(), row("txtEstoque", 2));
        f->type(QStringLiteral("100"));
        QCOMPARE(f->text(row("txtEstoque", 2)), QStringLiteral("100"));
        f->env->dialogs.answers << true;
        f->press(Qt::Key_Tab);
        QCOMPARE(f->env->dialogs.lastText(), QStringLiteral("Confirma o estoque de GELO de 100 unidades?"));
        QCOMPARE(f->product(QStringLiteral("002")).number("Estoque"), 100.0);
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        QCOMPARE(f->product(QStringLiteral("002")).money("Preco"), Money::fromCents(cents));
    }

    void plusAsksForTheQuantityAndConfirms()
    {
        QVERIFY(open());
        f->focusBox(row("txtEstoque", 0));
        f->env->dialogs.inputs << QStringLiteral("5");
        f->env->dialogs.answers << true;
        f->type(QStringLiteral("+"));
        const auto shown = f->env->dialogs.messages();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].kind, ScriptedDialogs::Kind::Input);
        QCOMPARE(shown[0].text,
                 QStringLiteral("Digite a quantidade a ser adicionada ou removida do estoque"));
        QCOMPARE(shown[0].title, QStringLiteral("Controle de estoque"));
        QCOMPARE(shown[1].text, QStringLiteral("Confirma o estoque de CERVEJA de 15 unidades?"));
        QCOMPARE(f->text(row("txtEstoque", 0)), QStringLiteral("15"));
        QCOMPARE(f->focusedName(), QStringLiteral("txtDescricao(0)"));
        // Confirmed: written at once.
        QCOMPARE(stored(QStringLiteral("000"), "Estoque"), 15.0);
    }

    void minusIsRefusedToAUser()
    {
        f->logInUser();
        QVERIFY(open());
        f->focusBox(row("txtEstoque", 0));
        f->env->dialogs.inputs << QStringLiteral("3");
        f->type(QStringLiteral("-"));
        QCOMPARE(f->env->dialogs.lastText(),
                 QStringLiteral("O Estoque só pode ser diminuido através de vendas."));
        QCOMPARE(f->env->dialogs.messages().last().title, QStringLiteral("Aviso"));
        QCOMPARE(f->text(row("txtEstoque", 0)), QStringLiteral("10"));
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        QCOMPARE(stored(QStringLiteral("000"), "Estoque"), 10.0);
    }

    void aSignAnsweredWithNothingAddsNoCharacter_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("zero") << "0";
        QTest::newRow("cancelled") << "";
    }
    void aSignAnsweredWithNothingAddsNoCharacter()
    {
        QFETCH(QString, answer);
        QVERIFY(open());
        f->focusBox(row("txtEstoque", 0));
        f->env->dialogs.inputs << answer;
        f->type(QStringLiteral("+"));
        QCOMPARE(f->text(row("txtEstoque", 0)), QStringLiteral("10"));
        QCOMPARE(f->focusedName(), QStringLiteral("txtEstoque(0)"));
        QCOMPARE(f->env->dialogs.messages().size(), 1);
    }

    void aStockLoweredByHandAndPagedAwayIsStillRefused()
    {
        f->logInUser();
        QVERIFY(open());
        f->focusBox(row("txtEstoque", 0));
        f->retype(QStringLiteral("2"));
        f->press(Qt::Key_Up);
        QCOMPARE(f->env->dialogs.lastText(),
                 QStringLiteral("O Estoque só pode ser diminuido através de vendas."));
        QCOMPARE(f->text("lblPagina"), QStringLiteral("PÁG.: 1/2"));
        QCOMPARE(stored(QStringLiteral("000"), "Estoque"), 10.0);
    }

    void deletingAProductOnOpenTablesIsRefused()
    {
        f->addOrderLine(QStringLiteral("000001"), QStringLiteral("000"));
        f->addOrderLine(QStringLiteral("000002"), QStringLiteral("000"));
        QVERIFY(open());
        f->press(Qt::Key_F7);
        QCOMPARE(f->env->dialogs.lastText(),
                 QStringLiteral("Impossível excluir o Produto n.º 000, ele está sendo servido em 2 mesas,\n"
                                "aguarde o fechamento das mesas e tente novamente."));
        QCOMPARE(f->text(row("txtDescricao", 0)), QStringLiteral("CERVEJA"));
        QCOMPARE(f->text("lblCadastrados"), QStringLiteral("ITENS: 2"));
    }

    void deletingAFreeProductEmptiesItsRow()
    {
        frmProdutos* w = open();
        QVERIFY(w);
        f->env->dialogs.answers << true;
        QTest::mouseClick(w->findChild<PictureButton*>(QStringLiteral("imgBotao(6)")), Qt::LeftButton);
        QCOMPARE(f->env->dialogs.lastText(), QStringLiteral("Deseja realmente excluir o Produto CERVEJA?"));
        QCOMPARE(f->text(row("txtDescricao", 0)), QString());
        QCOMPARE(f->text(row("txtPreco", 0)), QStringLiteral("0,00"));
        QCOMPARE(f->text(row("txtEstoque", 0)), QStringLiteral("0"));
        QCOMPARE(f->text(row("txtVendas", 0)), QStringLiteral("0"));
        QCOMPARE(f->text("lblCadastrados"), QStringLiteral("ITENS: 1"));
        QCOMPARE(f->focusedName(), QStringLiteral("txtDescricao(0)"));
        f->press(Qt::Key_Tab);
        QCOMPARE(f->text(row("txtDescricao", 0)), QString());
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        QCOMPARE(f->product(QStringLiteral("000")).text("Descricao"), QStringLiteral("z"));
    }

    void f2DropsADescriptionNotYetWritten()
    {
        QVERIFY(open());
        f->focusBox(row("txtDescricao", 2));
        f->type(QStringLiteral("vinho"));
        f->press(Qt::Key_F2);
        QCOMPARE(f->text("lblOrdem"), QStringLiteral("DESCRIÇÃO"));
        for (int r = 0; r < 50; ++r)
            QVERIFY(f->text(row("txtDescricao", r)) != QLatin1String("VINHO"));
        QCOMPARE(f->text(row("txtDescricao", 0)), QStringLiteral("CERVEJA"));
        QCOMPARE(f->text(row("txtDescricao", 1)), QStringLiteral("REFRIGERANTE"));
    }

    void anErasedDescriptionComesBackOrStaysOnClosing_data()
    {
        QTest::addColumn<bool>("leave");
        QTest::newRow("left") << true;
        QTest::newRow("closed at once") << false;
    }
    void anErasedDescriptionComesBackOrStaysOnClosing()
    {
        QFETCH(bool, leave);
        QVERIFY(open());
        f->retype(QString());
        if (leave) {
            f->press(Qt::Key_Tab);
            QCOMPARE(f->text(row("txtDescricao", 0)), QStringLiteral("CERVEJA"));
        }
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        QCOMPARE(f->product(QStringLiteral("000")).text("Descricao"), QStringLiteral("CERVEJA"));
    }

    void theStockListPrintsFromTheButton_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("a click") << QStringLiteral("click");
        QTest::newRow("F9 from a box") << QStringLiteral("F9");
        QTest::newRow("Tab from the last box, then Enter") << QStringLiteral("Enter");
        QTest::newRow("Tab from the last box, then Space") << QStringLiteral("Space");
    }
    void theStockListPrintsFromTheButton()
    {
        QFETCH(QString, way);
        PrinterRecorder printer;
        frmProdutos* w = open();
        QVERIFY(w);
        auto* button = w->findChild<QPushButton*>(QStringLiteral("Command1"));
        if (way == QLatin1String("click")) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (way == QLatin1String("F9")) {
            f->focusBox(row("txtDescricao", 3));
            f->press(Qt::Key_F9);
        } else {
            // The last box of the Tab order: the stock, or the sales where they are typed into.
            f->focusBox(row("txtEstoque", 49));
            if (f->focusedName() != QStringLiteral("Command1"))
                f->press(Qt::Key_Tab);
            if (f->focusedName() == row("txtVendas", 49))
                f->press(Qt::Key_Tab);
            QCOMPARE(f->focusedName(), QStringLiteral("Command1"));
            QCOMPARE(printer.size(), 0);
            f->press(way == QLatin1String("Enter") ? Qt::Key_Return : Qt::Key_Space);
        }
        QCOMPARE(printer.size(), 1);
        QVERIFY(printer.last().ended());
        QVERIFY(printer.last().text().contains(QStringLiteral("CERVEJA")));
        QCOMPARE(f->env->dialogs.lastText(), QStringLiteral("Impressao realizada com sucesso"));
    }

    void f6StartsTheCalculator()
    {
        app().config.calculatorCommand = QStringLiteral("calculadora");
        QVERIFY(open());
        f->press(Qt::Key_F6);
        QCOMPARE(f->env->shell.started.size(), 1);
        QCOMPARE(f->env->shell.started[0].program, QStringLiteral("calculadora"));
        QVERIFY(f->env->dialogs.messages().isEmpty());
    }

    void snapshotWithProducts()
    {
        const QStringList names = {"CERVEJA PILSEN 600ML", "CERVEJA LONG NECK", "CHOPP CLARO 300ML",
                                   "CHOPP ESCURO 300ML",   "REFRIGERANTE LATA", "ÁGUA MINERAL",
                                   "ÁGUA COM GÁS",         "SUCO DE LARANJA",   "SUCO DE ABACAXI",
                                   "CAIPIRINHA",           "CAIPIROSKA",        "VINHO TINTO TAÇA",
                                   "DOSE DE CACHAÇA",      "DOSE DE WHISKY",    "ENERGÉTICO"};
        for (int i = 0; i < names.size(); ++i)
            f->setProduct(zeroPadded(i, 3), names[i], Money::fromCents(350 + 175 * i), 48 - 3 * i, 2 * i + 1);
        for (int i = 0; i < 6; ++i)
            f->setProduct(zeroPadded(27 + i, 3), QStringLiteral("PORÇÃO %1").arg(i + 1),
                          Money::fromCents(2990 + 500 * i), 12, i);
        frmProdutos* w = open();
        QVERIFY(w);
        snapshot(w, QStringLiteral("frmProdutos"));
    }

    // A price or stock changed by hand leaves its row; the row names the user and both figures.
    void handChangesAreAudited_data()
    {
        QTest::addColumn<bool>("price");
        QTest::addColumn<QString>("action");
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<Money>("before");
        QTest::addColumn<Money>("after");
        QTest::newRow("price") << true << "Preço alterado" << qint64(0) << Money::fromCents(500)
                               << Money::fromCents(650);
        QTest::newRow("stock") << false << "Estoque alterado" << qint64(5) << Money::fromUnits(10)
                               << Money::fromUnits(15);
    }
    void handChangesAreAudited()
    {
        QFETCH(bool, price);
        QFETCH(QString, action);
        QFETCH(qint64, quantity);
        QFETCH(Money, before);
        QFETCH(Money, after);
        f->logInUser();
        QVERIFY(open());
        if (price) {
            f->focusBox(row("txtPreco", 0));
            f->retype(QStringLiteral("6,50"));
            f->press(Qt::Key_Tab);
        } else {
            f->focusBox(row("txtEstoque", 0));
            f->env->dialogs.inputs << QStringLiteral("5");
            f->env->dialogs.answers << true;
            f->type(QStringLiteral("+"));
        }
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        std::vector<AuditRow> rows;
        AuditStore(app().Database).each([&](const AuditRow& r) { rows.push_back(r); });
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].action, action);
        QCOMPARE(rows[0].userCode, QStringLiteral("01"));
        QCOMPARE(rows[0].userName, QStringLiteral("ANA"));
        QCOMPARE(rows[0].product, QStringLiteral("000"));
        QCOMPARE(rows[0].quantity, quantity);
        QCOMPARE(rows[0].before, before);
        QCOMPARE(rows[0].after, after);
        QCOMPARE(rows[0].text, QStringLiteral("CERVEJA"));
    }
};

QTEST_MAIN(TestProdutos)
#include "tst_produtos.moc"

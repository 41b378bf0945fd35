#include "CatalogueFixture.h"
#include "ProductRegister.h"

Q_DECLARE_METATYPE(Reply::Kind)
Q_DECLARE_METATYPE(ProductRegister::Order)

namespace {
using Field = ProductRegister::Field;
const QString Beer = QStringLiteral("000");
} // namespace

// The product screen's rules without a window, against a real database.
class TestProductRegister : public QObject
{
    Q_OBJECT

    std::unique_ptr<CatalogueFixture> f;
    std::unique_ptr<ProductRegister> reg;

    ProductRegister& opened()
    {
        reg = std::make_unique<ProductRegister>(f->db(), app(), app());
        reg->open();
        return *reg;
    }
    static Reply typeInto(ProductRegister& p, int row, Field field, const QString& text)
    {
        p.enter(row, field);
        p.type(row, field, text);
        return p.leave(row, field);
    }
    static QStringList codes(const ProductRegister& p, int n)
    {
        QStringList list;
        for (int r = 0; r < n; ++r)
            list << p.row(r).code;
        return list;
    }
    double stored(const QString& code, const char* field)
    {
        return f->product(code).number(QString::fromLatin1(field));
    }

private slots:
    void init()
    {
        f = std::make_unique<CatalogueFixture>();
        f->setProduct(QStringLiteral("000"), QStringLiteral("CERVEJA"), Money::fromCents(500), 10, 3);
        f->setProduct(QStringLiteral("001"), QStringLiteral("REFRIGERANTE"), Money::fromCents(450), 20, 8);
        f->setProduct(QStringLiteral("002"), QStringLiteral("ÁGUA"), Money::fromCents(300), 5, 12);
        f->setProduct(QStringLiteral("003"), QStringLiteral("BATIDA"), Money::fromCents(700), 0, 0);
    }
    void cleanup()
    {
        reg.reset();
        f.reset();
    }

    void openingShowsTheFirstHalfOfGroupZeroByCode()
    {
        ProductRegister& p = opened();
        QCOMPARE(p.digit(), 0);
        QCOMPARE(p.pageCaption(), QStringLiteral("PÁG.: 1/1"));
        QCOMPARE(p.orderCaption(), QStringLiteral("CÓDIGO"));
        QCOMPARE(p.row(0).code, QStringLiteral("000"));
        QCOMPARE(p.row(49).code, QStringLiteral("049"));
        QCOMPARE(p.itemsCaption(), QStringLiteral("ITENS: 4"));
        QCOMPARE(p.row(0).description, QStringLiteral("CERVEJA"));
        QCOMPARE(p.row(0).price, QStringLiteral("5,00"));
        QCOMPARE(p.row(0).stock, QStringLiteral("10"));
        QCOMPARE(p.row(0).sales, QStringLiteral("3"));
        // A free slot shows no description and its zeros.
        QCOMPARE(p.row(4).description, QString());
        QCOMPARE(p.row(4).price, QStringLiteral("0,00"));
        QCOMPARE(p.row(4).stock, QStringLiteral("0"));
    }

    void theGroupNameOrItsAbsence_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("named") << "BEBIDAS"
                               << "BEBIDAS";
        QTest::newRow("not named") << ""
                                   << "GRUPO 0 NÃO CADASTRADO";
    }
    void theGroupNameOrItsAbsence()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        f->setGroup(0, name);
        QCOMPARE(opened().groupCaption(), caption);
    }

    void theHalfPagesFormARing_data()
    {
        QTest::addColumn<int>("steps"); // positive: Up (next), negative: Down (previous)
        QTest::addColumn<int>("digit");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("first");
        QTest::newRow("up once") << 1 << 0 << "PÁG.: 1/2"
                                 << "050";
        QTest::newRow("up twice: the next group") << 2 << 1 << "PÁG.: 2/1"
                                                  << "100";
        QTest::newRow("up 19 times: the last half") << 19 << 9 << "PÁG.: 10/2"
                                                    << "950";
        QTest::newRow("up 20 times: round to the first") << 20 << 0 << "PÁG.: 1/1"
                                                         << "000";
        QTest::newRow("down from the first: the last half") << -1 << 9 << "PÁG.: 10/2"
                                                            << "950";
        QTest::newRow("down twice") << -2 << 9 << "PÁG.: 10/1"
                                    << "900";
        QTest::newRow("down 20 times: round again") << -20 << 0 << "PÁG.: 1/1"
                                                    << "000";
    }
    void theHalfPagesFormARing()
    {
        QFETCH(int, steps);
        QFETCH(int, digit);
        QFETCH(QString, page);
        QFETCH(QString, first);
        ProductRegister& p = opened();
        for (int i = 0; i < qAbs(steps); ++i)
            steps > 0 ? p.nextPage() : p.previousPage();
        QCOMPARE(p.digit(), digit);
        QCOMPARE(p.groupPage(), digit + 1);
        QCOMPARE(p.pageCaption(), page);
        QCOMPARE(p.row(0).code, first);
        QCOMPARE(p.row(49).code, zeroPadded(first.toInt() + 49, 3));
    }

    void theFiveOrders_data()
    {
        QTest::addColumn<ProductRegister::Order>("order");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("first");
        using O = ProductRegister::Order;
        QTest::newRow("code") << O::Code << "CÓDIGO" << QStringList{"000", "001", "002", "003", "004"};
        // Word order: the accent does not put ÁGUA after the plain letters; free slots ("z") last.
        QTest::newRow("description") << O::Description << "DESCRIÇÃO"
                                     << QStringList{"002", "003", "000", "001", "004"};
        QTest::newRow("price") << O::Price << "PREÇO" << QStringList{"003", "000", "001", "002", "004"};
        // BATIDA's stock of 0 sorts with the free slots' zeros, by description before "z".
        QTest::newRow("stock") << O::Stock << "ESTOQUE" << QStringList{"001", "000", "002", "003", "004"};
        QTest::newRow("sales") << O::Sales << "VENDAS" << QStringList{"002", "001", "000", "003", "004"};
    }
    void theFiveOrders()
    {
        QFETCH(ProductRegister::Order, order);
        QFETCH(QString, caption);
        QFETCH(QStringList, first);
        ProductRegister& p = opened();
        p.sortBy(order);
        QCOMPARE(p.orderCaption(), caption);
        QCOMPARE(codes(p, 5), first);
        QCOMPARE(p.row(49).code, QStringLiteral("049"));
    }

    void anOrderDropsWhatWasNotWritten()
    {
        ProductRegister& p = opened();
        typeInto(p, 10, Field::Description, QStringLiteral("VINHO"));
        QCOMPARE(p.itemsCaption(), QStringLiteral("ITENS: 5"));
        p.sortBy(ProductRegister::Order::Description);
        for (int r = 0; r < ProductRegister::Rows; ++r)
            QVERIFY(p.row(r).description != QLatin1String("VINHO"));
        QCOMPARE(p.itemsCaption(), QStringLiteral("ITENS: 4"));
        QCOMPARE(f->product(QStringLiteral("010")).text("Descricao"), QStringLiteral("z"));
    }

    void aPriceIsNormalisedOnLeaving_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("stored"); // after closing
        QTest::newRow("point as decimal") << 0 << "12.5"
                                          << "12,50" << 12.5;
        QTest::newRow("comma as decimal") << 0 << "12,5"
                                          << "12,50" << 12.5;
        QTest::newRow("six nines") << 0 << "999999"
                                   << "999,99" << 999.99;
        QTest::newRow("above the largest price") << 0 << "1000"
                                                 << "999,99" << 999.99;
        QTest::newRow("whole") << 0 << "7"
                               << "7,00" << 7.0;
        QTest::newRow("more decimals") << 0 << "1,2345"
                                       << "1,23" << 1.23;
        QTest::newRow("no number") << 0 << "1,2,3"
                                   << "0,00" << 0.0;
        QTest::newRow("erased") << 0 << ""
                                << "0,00" << 0.0;
        // A row without a description keeps its slot as it was.
        QTest::newRow("no description") << 7 << "12.5"
                                        << "0,00" << 0.0;
    }
    void aPriceIsNormalisedOnLeaving()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, stored);
        ProductRegister& p = opened();
        QVERIFY(typeInto(p, row, Field::Price, typed).done());
        QCOMPARE(p.row(row).price, shown);
        p.close();
        QCOMPARE(f->product(zeroPadded(row, 3)).money("Preco"), Money::fromCents(qRound64(stored * 100)));
    }

    void anErasedDescriptionComesBack()
    {
        ProductRegister& p = opened();
        QVERIFY(typeInto(p, 0, Field::Description, QString()).done());
        QCOMPARE(p.row(0).description, QStringLiteral("CERVEJA"));
        QCOMPARE(p.itemsCaption(), QStringLiteral("ITENS: 4"));
    }

    void anErasedDescriptionSurvivesAPageChangeAndClosing_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("page change") << false;
        QTest::newRow("closing") << true;
    }
    void anErasedDescriptionSurvivesAPageChangeAndClosing()
    {
        QFETCH(bool, close);
        ProductRegister& p = opened();
        // Erased and never left: the box counts as left before anything is written.
        p.enter(0, Field::Description);
        p.type(0, Field::Description, QString());
        QVERIFY(p.settle().done());
        close ? p.close() : p.nextPage();
        QCOMPARE(f->product(Beer).text("Descricao"), QStringLiteral("CERVEJA"));
    }

    void aDescriptionTypedIntoAFreeSlotIsWrittenOnAPageChange()
    {
        ProductRegister& p = opened();
        typeInto(p, 10, Field::Description, QStringLiteral("VINHO"));
        typeInto(p, 10, Field::Price, QStringLiteral("30"));
        QCOMPARE(p.itemsCaption(), QStringLiteral("ITENS: 5"));
        p.nextPage();
        QCOMPARE(f->product(QStringLiteral("010")).text("Descricao"), QStringLiteral("VINHO"));
        QCOMPARE(f->product(QStringLiteral("010")).money("Preco"), Money::fromUnits(30));
        QVERIFY(!p.dirty());
    }

    void theStockAdjustedByPlusOrMinus_data()
    {
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<Reply::Kind>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("box");
        const auto Ask = Reply::Kind::Ask;
        const auto Refused = Reply::Kind::Refused;
        const auto Done = Reply::Kind::Done;
        const QString failed = QStringLiteral("Ocorreram erros confira os dados informados\n\n");
        QTest::newRow("plus 5 on 10") << false << "+"
                                      << "5" << Ask << "Confirma o estoque de CERVEJA de 15 unidades?"
                                      << "15";
        QTest::newRow("minus 3 by a user")
            << false << "-"
            << "3" << Refused << "O Estoque só pode ser diminuido através de vendas."
            << "10";
        QTest::newRow("minus 3 by the administrator")
            << true << "-"
            << "3" << Ask << "Confirma o estoque de CERVEJA de 7 unidades?"
            << "7";
        QTest::newRow("below zero") << true << "-"
                                    << "12" << Ask << "Confirma o estoque de CERVEJA de -2 unidades?"
                                    << "-2";
        QTest::newRow("answer 0") << false << "+"
                                  << "0" << Done << ""
                                  << "10";
        QTest::newRow("no answer") << false << "+"
                                   << "" << Done << ""
                                   << "10";
        QTest::newRow("not a number") << false << "+"
                                      << "CINCO" << Refused << failed + "13 - Tipos incompatíveis"
                                      << "10";
        QTest::newRow("not whole") << false << "+"
                                   << "2,5" << Refused << failed + "13 - Tipos incompatíveis"
                                   << "10";
        QTest::newRow("too large for the box") << false << "+"
                                               << "99995" << Refused << failed + "6 - Estouro"
                                               << "10";
    }
    void theStockAdjustedByPlusOrMinus()
    {
        QFETCH(bool, administrator);
        QFETCH(QString, sign);
        QFETCH(QString, answer);
        QFETCH(Reply::Kind, kind);
        QFETCH(QString, message);
        QFETCH(QString, box);
        if (!administrator)
            f->logInUser();
        ProductRegister& p = opened();
        p.enter(0, Field::Stock);
        const Reply reply = p.adjustStock(0, sign.at(0), answer);
        QCOMPARE(reply.kind, kind);
        QCOMPARE(reply.message ? reply.message->text : QString(), message);
        QCOMPARE(p.row(0).stock, box);
        if (kind == Reply::Kind::Ask) {
            QCOMPARE(reply.message->title, QStringLiteral("Atualizar Estoque"));
            // The focus moves on to the row's description.
            QCOMPARE(*reply.focus, (BoxRef{0, Field::Description}));
            // Confirmed, it is written at once.
            QVERIFY(p.answer(true).done());
            QCOMPARE(stored(Beer, "Estoque"), box.toDouble());
        } else {
            QCOMPARE(stored(Beer, "Estoque"), 10.0);
        }
        if (kind == Reply::Kind::Refused && message.startsWith(QLatin1String("O Estoque")))
            QCOMPARE(reply.message->title, QStringLiteral("Aviso"));
    }

    void aStockAdjustmentAnsweredNoWritesNothing()
    {
        ProductRegister& p = opened();
        p.enter(0, Field::Stock);
        QVERIFY(p.adjustStock(0, QLatin1Char('+'), QStringLiteral("5")).asks());
        QVERIFY(p.answer(false).done());
        QCOMPARE(p.row(0).stock, QStringLiteral("10"));
        // Written from another row, the refused figure must not be in the slot either.
        typeInto(p, 1, Field::Description, QStringLiteral("SUCO"));
        p.nextPage();
        QCOMPARE(stored(Beer, "Estoque"), 10.0);
    }

    void aStockChangeAnsweredNoPutsTheOldOneBack()
    {
        ProductRegister& p = opened();
        QVERIFY(typeInto(p, 0, Field::Stock, QStringLiteral("25")).asks());
        QVERIFY(p.answer(false).done());
        QCOMPARE(p.row(0).stock, QStringLiteral("10"));
        p.close();
        QCOMPARE(stored(Beer, "Estoque"), 10.0);
    }

    void theStockBoxOnLeaving_data()
    {
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Reply::Kind>("kind");
        QTest::addColumn<QString>("box");
        QTest::newRow("raised") << false << 0 << "12" << Reply::Kind::Ask << "12";
        QTest::newRow("lowered by a user") << false << 0 << "8" << Reply::Kind::Refused << "10";
        QTest::newRow("lowered by the administrator") << true << 0 << "8" << Reply::Kind::Ask << "8";
        QTest::newRow("unchanged") << false << 0 << "10" << Reply::Kind::Done << "10";
        QTest::newRow("erased by a user: 0 is lower") << false << 0 << "" << Reply::Kind::Refused << "10";
        QTest::newRow("erased by the administrator") << true << 0 << "" << Reply::Kind::Ask << "0";
        QTest::newRow("a row without description") << false << 7 << "12" << Reply::Kind::Done << "0";
    }
    void theStockBoxOnLeaving()
    {
        QFETCH(bool, administrator);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(Reply::Kind, kind);
        QFETCH(QString, box);
        if (!administrator)
            f->logInUser();
        ProductRegister& p = opened();
        QCOMPARE(typeInto(p, row, Field::Stock, typed).kind, kind);
        QCOMPARE(p.row(row).stock, box);
    }

    void aStockTypedAndNotLeftIsAskedForBeforeAPageChange()
    {
        f->logInUser();
        ProductRegister& p = opened();
        p.enter(0, Field::Stock);
        p.type(0, Field::Stock, QStringLiteral("3"));
        const Reply settled = p.settle();
        QCOMPARE(settled.kind, Reply::Kind::Refused);
        p.nextPage();
        QCOMPARE(stored(Beer, "Estoque"), 10.0);
    }

    void deletingAProduct_data()
    {
        QTest::addColumn<int>("lines"); // item lines of open orders carrying it
        QTest::addColumn<Reply::Kind>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("on two lines")
            << 2 << Reply::Kind::Refused
            << "Impossível excluir o Produto n.º 000, ele está sendo servido em 2 mesas,\n"
               "aguarde o fechamento das mesas e tente novamente.";
        QTest::newRow("on one line")
            << 1 << Reply::Kind::Refused
            << "Impossível excluir o Produto n.º 000, ele está sendo servido em 1 mesa,\n"
               "aguarde o fechamento da mesa e tente novamente.";
        QTest::newRow("on none") << 0 << Reply::Kind::Ask << "Deseja realmente excluir o Produto CERVEJA?";
    }
    void deletingAProduct()
    {
        QFETCH(int, lines);
        QFETCH(Reply::Kind, kind);
        QFETCH(QString, message);
        for (int i = 0; i < lines; ++i)
            f->addOrderLine(QStringLiteral("00000%1").arg(i + 1), Beer);
        ProductRegister& p = opened();
        p.enter(0, Field::Description);
        const Reply reply = p.deleteProduct();
        QCOMPARE(reply.kind, kind);
        QCOMPARE(reply.message->text, message);
        QCOMPARE(reply.message->title, QStringLiteral("Excluir Produto"));
        if (kind == Reply::Kind::Ask) {
            const Reply done = p.answer(true);
            QCOMPARE(*done.focus, (BoxRef{0, Field::Description}));
            QCOMPARE(p.row(0).description, QString());
            QCOMPARE(p.row(0).price, QStringLiteral("0,00"));
            QCOMPARE(p.row(0).stock, QStringLiteral("0"));
            QCOMPARE(p.row(0).sales, QStringLiteral("0"));
            QCOMPARE(p.itemsCaption(), QStringLiteral("ITENS: 3"));
            // Leaving the emptied box does not bring the name back.
            QVERIFY(p.leave(0, Field::Description).done());
            QCOMPARE(p.row(0).description, QString());
            p.close();
            QCOMPARE(f->product(Beer).text("Descricao"), QStringLiteral("z"));
            QCOMPARE(stored(Beer, "Estoque"), 0.0);
            QCOMPARE(f->product(Beer).money("Preco"), Money());
        } else {
            QCOMPARE(p.row(0).description, QStringLiteral("CERVEJA"));
            QCOMPARE(p.itemsCaption(), QStringLiteral("ITENS: 4"));
            QVERIFY(!p.dirty());
        }
    }

    void aDeletionAnsweredNoKeepsTheProduct()
    {
        ProductRegister& p = opened();
        p.enter(0, Field::Description);
        QVERIFY(p.deleteProduct().asks());
        QVERIFY(p.answer(false).done());
        QCOMPARE(p.row(0).description, QStringLiteral("CERVEJA"));
        QVERIFY(!p.dirty());
    }

    void theSalesCounterOpensOnlyToTheAdministrator_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("unlocked");
        QTest::addColumn<double>("stored");
        QTest::newRow("security off") << false << true << 40.0;
        QTest::newRow("a user") << true << false << 3.0;
    }
    void theSalesCounterOpensOnlyToTheAdministrator()
    {
        QFETCH(bool, loggedIn);
        QFETCH(bool, unlocked);
        QFETCH(double, stored);
        if (loggedIn)
            f->logInUser();
        ProductRegister& p = opened();
        QCOMPARE(p.salesUnlocked(), unlocked);
        typeInto(p, 0, Field::Sales, QStringLiteral("40"));
        p.close();
        QCOMPARE(this->stored(Beer, "Vendas"), stored);
    }

    void aMissingCodeIsShownAndNeverWritten()
    {
        f->dropProduct(QStringLiteral("005"));
        ProductRegister& p = opened();
        QCOMPARE(p.row(5).code, QStringLiteral("005"));
        QVERIFY(p.row(5).missing);
        QVERIFY(!p.row(6).missing);
        typeInto(p, 5, Field::Description, QStringLiteral("FANTASMA"));
        QCOMPARE(p.row(5).description, QString());
        QCOMPARE(p.itemsCaption(), QStringLiteral("ITENS: 4"));
        p.enter(5, Field::Description);
        QVERIFY(p.deleteProduct().done());
        p.nextPage();
        QVERIFY(f->product(QStringLiteral("005")).eof());
        // Under another order the missing code comes last.
        p.previousPage();
        p.sortBy(ProductRegister::Order::Price);
        QCOMPARE(p.slot(99).code, QStringLiteral("005"));
    }

    void theCalculatorIsTheConfiguredCommand_data()
    {
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QString>("message");
        QTest::newRow("started") << true << "";
        QTest::newRow("not started") << false << "Não foi possível abrir a calculadora do Windows.";
    }
    void theCalculatorIsTheConfiguredCommand()
    {
        QFETCH(bool, starts);
        QFETCH(QString, message);
        app().config.calculatorCommand = QStringLiteral("/usr/bin/calculadora --grande");
        f->env->shell.succeeds = starts;
        const Reply reply = opened().openCalculator();
        QCOMPARE(reply.message ? reply.message->text : QString(), message);
        QCOMPARE(f->env->shell.started.size(), 1);
        QCOMPARE(f->env->shell.started[0].program, QStringLiteral("/usr/bin/calculadora"));
        QCOMPARE(f->env->shell.started[0].arguments, QStringList{QStringLiteral("--grande")});
    }
};

QTEST_MAIN(TestProductRegister)
#include "tst_productregister.moc"

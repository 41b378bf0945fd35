#include "CaixaFixture.h"
#include "Fields.h"

#include <QTest>

// The till holds its list compactly; a record stored in a form other than
// the usual one still reads back exactly as stored, marks read again included.
class TestTillRows : public QObject
{
    Q_OBJECT

    std::unique_ptr<CaixaFixture> f;
    std::unique_ptr<TillModel> m;

private slots:
    void init()
    {
        f = std::make_unique<CaixaFixture>();
        m = std::make_unique<TillModel>(f->db(), f->env->clock, app());
        QVERIFY(m->open().empty());
    }
    void cleanup()
    {
        m.reset();
        f.reset();
    }

    void storedFormsReadBack_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("shown");
        QTest::newRow("usual") << QString() << QString() << 12 << "20:00:00";
        QTest::newRow("long table") << Fld::IdMesa << "0123" << 1 << "0123";
        QTest::newRow("wide user") << Fld::IdUsuario << "ŁŁ" << 3 << "ŁŁ";
        QTest::newRow("short time") << Fld::HoraAbertura << "19:00" << 10 << "19:00";
        QTest::newRow("null time") << Fld::HoraAbertura << QString() << 10 << "";
        QTest::newRow("bad date") << Fld::DataAbertura << "2024-02-30" << 9 << "30/12/1899";
        QTest::newRow("long mark") << Fld::StatusCover << "XX" << 8 << "XX";
        QTest::newRow("accented waiter") << Fld::IdGarcom << "É" << 2 << "É";
    }
    void storedFormsReadBack()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, column);
        QFETCH(QString, shown);
        f->cash({});
        f->cash({"000002"});
        if (!field.isEmpty())
            f->db().execute(
                Sql(QStringLiteral("UPDATE T_Caixa SET %1 = ? WHERE IdPedido = '000001';").arg(field),
                    {value.isNull() ? SqlValue() : SqlValue(value)}));
        QVERIFY(m->refreshCashMovement().empty());
        QCOMPARE(m->cashRowCount(), 2);
        QCOMPARE(m->cashText(0, column), shown);
        QCOMPARE(m->cashText(0, 0), QStringLiteral("000001"));
        QCOMPARE(m->cashText(0, 4), QStringLiteral("100,00"));
        QCOMPARE(m->cashText(1, 2), QStringLiteral("03"));

        // The marks read again reach the odd record too, its other texts
        // kept; a mark too long for its place still shows whole.
        f->db().execute(Sql("UPDATE T_Caixa SET StatusGarcom = 'X';"));
        f->db().execute(Sql("UPDATE T_Caixa SET StatusCover = 'PG' WHERE IdPedido = '000002';"));
        m->reloadStatuses();
        QCOMPARE(m->cashText(0, 6), QStringLiteral("X"));
        QCOMPARE(m->cashText(1, 6), QStringLiteral("X"));
        QCOMPARE(m->cashText(1, 8), QStringLiteral("PG"));
        QCOMPARE(m->cashText(1, 0), QStringLiteral("000002"));
        QCOMPARE(m->cashText(1, 11), QStringLiteral("05/03/2024"));
        QCOMPARE(m->cashText(1, 12), QStringLiteral("20:00:00"));
        QCOMPARE(m->cashText(0, column), shown);
    }

    // A long period is read in slices of closing dates: every record once,
    // in order, across each slice's edge.
    void aLongPeriodListsEveryDayInOrder()
    {
        const QDate first(2024, 1, 1);
        QStringList expected;
        for (int day = 0; day < 70; ++day) {
            const QString order = Format::code(day + 1, 6);
            f->cash({order, first.addDays(day), QTime(19, 0)});
            expected << order;
        }
        f->cash({"000099", first.addDays(70), QTime(19, 0)});
        m->setCashDate(0, first);
        QVERIFY(m->setCashDate(1, first.addDays(69)).empty());
        QStringList listed;
        for (int i = 0; i < m->cashRowCount(); ++i)
            listed << m->cashText(i, 0);
        QCOMPARE(listed, expected);
        QCOMPARE(m->totalText(3), QStringLiteral("70"));
    }
};

QTEST_MAIN(TestTillRows)
#include "tst_tillrows.moc"

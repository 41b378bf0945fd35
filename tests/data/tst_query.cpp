/*
 * Runs SELECT statements through Database::query and Query::each and checks column names, value
 * conversions, row lifetime and errors. Each test starts on a new database file that init fills
 * with two products and three order lines, and the expected numbers are worked out from those
 * rows. Values are mostly fetched by field name in any letter case. Some tests also read through a
 * Recordset or a scalar to compare results or to see that the data is unchanged.
 */
#include "Database.h"
#include "Query.h"
#include "Recordset.h"
#include "Schema.h"

#include <QTemporaryDir>
#include <QTest>

// Read-only queries: joins, aggregates, aliases, reports.
class TestQuery : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir and therefore destroyed before it, so the database object is gone when
    // the temporary directory is removed.
    Database m_db;
    // Raised before use, so the files are Dados1.mdb, Dados2.mdb and so on, and no run meets the
    // file of an earlier one.
    int m_file = 0;

    // The price is bound as a Money and arrives in the column as its raw number, which the sums in
    // groupsAndAggregates rely on.
    void addProduct(const QString& code, const QString& description, Money price)
    {
        m_db.execute(
            Sql(QStringLiteral("INSERT INTO T_Produtos (IdProduto, Descricao, Preco) VALUES (?, ?, ?);"),
                {code, description, price}));
    }
    void addLine(const QString& order, qint64 line, const QString& code, double quantity)
    {
        m_db.execute(Sql(
            QStringLiteral("INSERT INTO T_Pedidos (IdPedido, IdOrdem, IdProduto, Qtde) VALUES (?, ?, ?, ?);"),
            {order, line, code, quantity}));
    }

private slots:
    // Qt Test calls this before each test function and again for each data row, so changes made by
    // one test never reach the next.
    void init()
    {
        m_db.create(m_dir.filePath(QStringLiteral("Dados%1.mdb").arg(++m_file)), QStringLiteral("k3Y9qz"));
        Schema::create(m_db);
        addProduct(QStringLiteral("101"), QStringLiteral("CAFÉ"), Money::fromCents(450));
        // 1,2345 uses all four decimals, so a price cut to cents on the way would show.
        addProduct(QStringLiteral("102"), QStringLiteral("PÃO"), Money::fromRaw(12345));
        addLine(QStringLiteral("000001"), 1, QStringLiteral("102"), 2);
        addLine(QStringLiteral("000001"), 2, QStringLiteral("101"), 1);
        addLine(QStringLiteral("000002"), 1, QStringLiteral("101"), 3);
    }
    // The same m_db creates the next file, so the current one is closed first.
    void cleanup() { m_db.close(); }

    void joinReadsColumnsOfBothTables()
    {
        const Query q =
            m_db.query(Sql(QStringLiteral("SELECT p.IdOrdem, p.Qtde, d.Descricao, d.Preco AS Price "
                                          "FROM T_Pedidos p JOIN T_Produtos d ON d.IdProduto = p.IdProduto "
                                          "WHERE p.IdPedido = ? ORDER BY p.IdOrdem;"),
                           {QStringLiteral("000001")}));
        // A column goes by its alias where it has one, here Price for Preco, and otherwise by its
        // plain name without the table prefix.
        QCOMPARE(q.columns(), (QStringList{QStringLiteral("IdOrdem"), QStringLiteral("Qtde"),
                                           QStringLiteral("Descricao"), QStringLiteral("Price")}));
        QCOMPARE(q.size(), 2);
        // Asked for in lower case, and below in upper case: the lookup ignores case although
        // columns() keeps the spelling of the statement.
        QCOMPARE(q[0].text(QStringLiteral("descricao")), QStringLiteral("PÃO"));
        QCOMPARE(q[0].money(QStringLiteral("PRICE")), Money::fromRaw(12345));
        QCOMPARE(q[1].integer(QStringLiteral("IdOrdem")), 2);
        QCOMPARE(q[1].number(QStringLiteral("Qtde")), 1.0);
        QCOMPARE(q[1].money(QStringLiteral("Price")), Money::fromCents(450));
    }

    // With two columns of one name the first answers: here the order line's IdOrdem.
    void theFirstOfTwoSameNamedColumnsAnswers()
    {
        // Gives the product side an IdOrdem that can be told apart. T_Pedidos stands first in the
        // join, so its 1 must answer; 77 would mean that the later column won.
        m_db.execute(Sql("UPDATE T_Produtos SET IdOrdem = 77;"));
        const Query q = m_db.query(Sql("SELECT * FROM T_Pedidos JOIN T_Produtos USING (IdProduto) "
                                       "WHERE IdPedido = '000002';"));
        QCOMPARE(q.size(), 1);
        QCOMPARE(q[0].integer(QStringLiteral("IdOrdem")), 1);
    }

    void groupsAndAggregates()
    {
        const Query q =
            m_db.query(Sql("SELECT l.IdPedido AS Pedido, COUNT(*) AS Linhas, SUM(l.Qtde * d.Preco) AS Total "
                           "FROM T_Pedidos l, T_Produtos d WHERE d.IdProduto = l.IdProduto "
                           "GROUP BY l.IdPedido ORDER BY l.IdPedido;"));
        QCOMPARE(q.size(), 2);
        QCOMPARE(q[0].text(QStringLiteral("Pedido")), QStringLiteral("000001"));
        QCOMPARE(q[0].integer(QStringLiteral("Linhas")), 2);
        // Raw values: 2 * 12345 for product 102 plus 1 * 45000 for product 101 make 69690, or
        // 6,9690. Order 000002 has 3 * 4,50 = 13,50.
        QCOMPARE(q[0].money(QStringLiteral("Total")), Money::fromRaw(2 * 12345 + 45000));
        QCOMPARE(q[1].money(QStringLiteral("Total")), Money::fromCents(1350));
        // A SUM over no rows is Null and reads as zero.
        const Query none = m_db.query(Sql("SELECT SUM(Consumo) AS Total FROM T_Caixa;"));
        // An aggregate without GROUP BY gives one row even from an empty table, so the caller sees
        // a Null and not an empty result. Only isNull tells this from a sum that is really zero.
        QCOMPARE(none.size(), 1);
        QVERIFY(none[0].isNull(QStringLiteral("total")));
        QCOMPARE(none[0].money(QStringLiteral("Total")), Money());
    }

    void subSelect()
    {
        const Query q =
            m_db.query(Sql("SELECT Descricao FROM T_Produtos WHERE IdProduto IN "
                           "(SELECT IdProduto FROM T_Pedidos WHERE Qtde >= 2) ORDER BY IdProduto;"));
        // The lines with quantities 2 and 3 qualify, the one with 1 does not. IN yields a product
        // once, however many lines match it.
        QCOMPARE(q.size(), 2);
        QStringList names;
        for (const QueryRow& r : q)
            names << r.text(QStringLiteral("Descricao"));
        QCOMPARE(names, (QStringList{QStringLiteral("CAFÉ"), QStringLiteral("PÃO")}));
    }

    // Both readers take a stored value by the same rules.
    void valuesReadAsRecordsetReadsThem_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("isNull");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("integer");
        QTest::addColumn<double>("number");
        QTest::addColumn<qint64>("money");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("yesNo");
        // Day zero of OLE Automation dates. Both readers give it for Null and for values that hold
        // no date, and give midnight where there is no time.
        const QDate zeroDate(1899, 12, 30);
        const QTime zeroTime(0, 0, 0);
        QTest::newRow("null") << "NULL" << true << "" << qint64(0) << 0.0 << qint64(0) << zeroDate << zeroTime
                              << false;
        // A real without a fraction reads as text without a decimal part.
        QTest::newRow("whole real") << "2.0" << false << "2" << qint64(2) << 2.0 << qint64(2) << zeroDate
                                    << zeroTime << true;
        // Only integer and money round, -2.5 to -3; text and number keep the fraction. yesNo is
        // true for a number other than zero.
        QTest::newRow("real rounds half away")
            << "-2.5" << false << "-2.5" << qint64(-3) << -2.5 << qint64(-3) << zeroDate << zeroTime << true;
        // The stored number is taken as the raw value, so 24990 reads as 2,4990 and is not scaled
        // up.
        QTest::newRow("money") << "24990" << false << "24990" << qint64(24990) << 24990.0 << qint64(24990)
                               << zeroDate << zeroTime << true;
        // Text that is not a number as a whole reads as 0 and not as its leading digits: neither
        // 2026 here nor 9 for the time below.
        QTest::newRow("date") << "'2026-12-31'" << false << "2026-12-31" << qint64(0) << 0.0 << qint64(0)
                              << QDate(2026, 12, 31) << zeroTime << false;
        QTest::newRow("time") << "'09:05:07'" << false << "09:05:07" << qint64(0) << 0.0 << qint64(0)
                              << zeroDate << QTime(9, 5, 7) << false;
        // Empty text is not Null, yet the other readers return the same as they do for Null.
        QTest::newRow("empty text") << "''" << false << "" << qint64(0) << 0.0 << qint64(0) << zeroDate
                                    << zeroTime << false;
    }
    void valuesReadAsRecordsetReadsThem()
    {
        QFETCH(QString, expression);
        QFETCH(bool, isNull);
        QFETCH(QString, text);
        QFETCH(qint64, integer);
        QFETCH(double, number);
        QFETCH(qint64, money);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(bool, yesNo);
        // The expression is put into the statement and not bound, so that SQL gives it its type:
        // NULL, a real, an integer or text. A bound QString would arrive as text in each row of
        // the table.
        const Sql select(QStringLiteral("SELECT %1 AS V;").arg(expression));
        const Query q = m_db.query(select);
        // Read without any move, as an opened recordset already stands on its first row.
        const Recordset rs = m_db.openRecordset(select);
        const QString v = QStringLiteral("v");
        QCOMPARE(q[0].isNull(v), isNull);
        QCOMPARE(q[0].text(v), text);
        QCOMPARE(q[0].integer(v), integer);
        QCOMPARE(q[0].number(v), number);
        QCOMPARE(q[0].money(v).raw(), money);
        QCOMPARE(q[0].date(v), date);
        QCOMPARE(q[0].time(v), time);
        QCOMPARE(q[0].yesNo(v), yesNo);
        // The same expected values as above, so a rule changed in only one of the two readers
        // fails in one of the two blocks.
        QCOMPARE(rs.isNull(v), isNull);
        QCOMPARE(rs.text(v), text);
        QCOMPARE(rs.integer(v), integer);
        QCOMPARE(rs.number(v), number);
        QCOMPARE(rs.money(v).raw(), money);
        QCOMPARE(rs.date(v), date);
        QCOMPARE(rs.time(v), time);
        QCOMPARE(rs.yesNo(v), yesNo);
    }

    void unknownFieldRaises()
    {
        const Query q = m_db.query(Sql("SELECT IdProduto AS Code FROM T_Produtos;"));
        QVERIFY(q[0].hasField(QStringLiteral("code")));
        // An alias replaces the column's own name and does not add a second one.
        QVERIFY(!q[0].hasField(QStringLiteral("IdProduto")));
        try {
            q[0].text(QStringLiteral("IdProduto"));
            // Reached only if the read above did not throw. QFAIL records the failure and leaves
            // the test.
            QFAIL("an unknown field was read");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), int(DbError::UnknownField));
            // The message has to name the field that was asked for.
            QVERIFY(e.description().contains(QStringLiteral("IdProduto")));
        }
    }

    void emptyResult()
    {
        const Query q =
            m_db.query(Sql(QStringLiteral("SELECT IdProduto FROM T_Produtos WHERE IdProduto = ?;"),
                           {QStringLiteral("999")}));
        // Finding no rows is not an error: the query is empty but still knows its columns.
        QVERIFY(q.isEmpty());
        QCOMPARE(q.size(), 0);
        QVERIFY(q.begin() == q.end());
        QCOMPARE(q.columns(), QStringList{QStringLiteral("IdProduto")});
        // An index outside the rows raises a DbError at either end: 0 in an empty result, and -1
        // even where rows exist.
        QVERIFY_THROWS_EXCEPTION(DbError, q[0]);
        QVERIFY_THROWS_EXCEPTION(DbError, m_db.query(Sql("SELECT IdProduto FROM T_Produtos;"))[-1]);
    }

    // A row keeps its column names after its query is gone.
    void rowsOutliveTheirQuery()
    {
        // The temporary Query is destroyed at the end of this statement, so the lookup below must
        // work with what the row itself keeps. By code, row 1 is product 102.
        QueryRow row = m_db.query(Sql("SELECT Descricao FROM T_Produtos ORDER BY IdProduto;"))[1];
        QCOMPARE(row.text(QStringLiteral("DESCRICAO")), QStringLiteral("PÃO"));
    }

    // A streamed read hands over every row in order, in one row object, and
    // may run other queries while it goes.
    void eachStreamsTheRowsInOrder()
    {
        QStringList seen;
        // The address of the first row passed in, to be compared with the later ones. As one
        // object serves the whole read, a callback that needs a row's values later has to copy
        // them, as seen does.
        const QueryRow* first = nullptr;
        bool sameRow = true;
        // The bound 1.0 lets all three lines through. Orders run downwards and lines upwards, so
        // 000002/1 comes first, then 000001/1 and 000001/2.
        Query::each(m_db,
                    Sql(QStringLiteral("SELECT l.IdPedido, l.IdOrdem, l.Qtde FROM T_Pedidos l "
                                       "WHERE l.Qtde >= ? ORDER BY l.IdPedido DESC, l.IdOrdem;"),
                        {1.0}),
                    [&](const QueryRow& r) {
                        if (!first)
                            first = &r;
                        sameRow = sameRow && first == &r;
                        // Runs on the same database while the outer read is still open, and must
                        // not disturb its position or the values in r. The inner SELECT finds the
                        // product of the current line.
                        const QString name = m_db.query(Sql(
                            QStringLiteral("SELECT Descricao FROM T_Produtos "
                                           "WHERE IdProduto = (SELECT IdProduto FROM T_Pedidos "
                                           "WHERE IdPedido = ? AND IdOrdem = ?);"),
                            {r.text(QStringLiteral("IdPedido")), r.integer(QStringLiteral("idordem"))}))[0]
                                                 .text(QStringLiteral("Descricao"));
                        // QString::number writes a whole double without decimals, so a quantity of
                        // 3.0 gives 000002/1/3/CAFÉ.
                        seen << r.text(QStringLiteral("IdPedido")) + u'/' +
                                    QString::number(r.integer(QStringLiteral("IdOrdem"))) + u'/' +
                                    QString::number(r.number(QStringLiteral("Qtde"))) + u'/' + name;
                        // Inside the lambda a failed QCOMPARE returns from the lambda only. The
                        // failure is recorded, but the read goes on with the next row.
                        QCOMPARE(r.columnCount(), 3);
                        // Positions count from zero, so 1 is the second column.
                        QCOMPARE(r.value(1), r.value(QStringLiteral("IdOrdem")));
                    });
        QCOMPARE(seen, (QStringList{QStringLiteral("000002/1/3/CAFÉ"), QStringLiteral("000001/1/2/PÃO"),
                                    QStringLiteral("000001/2/1/CAFÉ")}));
        QVERIFY(sameRow);

        int calls = 0;
        Query::each(m_db, Sql("SELECT IdPedido FROM T_Pedidos WHERE IdPedido = 'none';"),
                    [&](const QueryRow&) { ++calls; });
        // Without rows the callback is not called at all, not even once with an empty row.
        QCOMPARE(calls, 0);
    }

    void neverWrites_data()
    {
        // Each statement is tried through both query and each, which must refuse it with the same
        // error number.
        QTest::addColumn<QString>("statement");
        QTest::newRow("delete") << "DELETE FROM T_Pedidos;";
        QTest::newRow("update") << "UPDATE T_Pedidos SET Qtde = 0;";
        QTest::newRow("insert") << "INSERT INTO T_Pedidos (IdPedido) VALUES ('9');";
    }
    void neverWrites()
    {
        QFETCH(QString, statement);
        try {
            m_db.query(Sql(statement));
            QFAIL("a query wrote");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), int(DbError::NotUpdatable));
        }
        int calls = 0;
        try {
            Query::each(m_db, Sql(statement), [&](const QueryRow&) { ++calls; });
            QFAIL("a streamed query wrote");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), int(DbError::NotUpdatable));
        }
        // The refusal comes before any row is handed over.
        QCOMPARE(calls, 0);
        // Count and sum together cover the three statements: the delete would leave 0 lines, the
        // insert would make 4, and the update would keep 3 lines but bring the sum from 6 to 0.
        QCOMPARE(m_db.scalar(Sql("SELECT COUNT(*) FROM T_Pedidos;")).toInt(), 3);
        QCOMPARE(m_db.scalar(Sql("SELECT SUM(Qtde) FROM T_Pedidos;")).toDouble(), 6.0);
    }
};

QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"

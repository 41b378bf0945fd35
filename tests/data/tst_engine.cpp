// The engine interface the stores use, on whichever engine the run chose:
// the file, or the test server (registered a second time as *_pg). Every
// case states what a store relies on, so both engines must answer alike.
#include "Backup.h"
#include "Database.h"
#include "Fields.h"
#include "Query.h"
#include "Recordset.h"
#include "Schema.h"
#include "ServerConnection.h"
#include "TestServer.h"
#include "Transaction.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

class TestEngine : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<EngineUnderTest> m_engine;
    Database m_db;

    int count(const QString& table)
    {
        return int(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1;").arg(table)).toLongLong());
    }

    void addLine(Database& db, const QString& order, qint64 line, const QString& product, double qty,
                 Money price)
    {
        db.execute(
            Sql(QStringLiteral("INSERT INTO T_Pedidos (IdPedido, IdOrdem, IdProduto, Qtde, VlUnitario) "
                               "VALUES (?, ?, ?, ?, ?);"),
                {order, line, product, qty, price}));
    }

    // True when work raised the refusal of file work, not another failure.
    static bool refusedAsNoFile(const std::function<void()>& work)
    {
        try {
            work();
        } catch (const DbError& e) {
            return e.number() == DbError::NoFile;
        }
        return false;
    }

private slots:
    void init()
    {
        m_db.close();
        m_engine = std::make_unique<EngineUnderTest>(m_dir.path());
        m_engine->open(m_db);
        qInfo("engine: %s", qPrintable(m_engine->describe()));
    }
    void cleanup()
    {
        m_db.close();
        m_engine.reset();
    }

    // Every kind of value a store binds comes back as the reader of its
    // field type expects it, Null included.
    void valuesRoundTrip()
    {
        const QString text = QStringLiteral("AÇAÍ D'ÁGUA ? $1");
        m_db.execute(
            Sql(QStringLiteral("INSERT INTO T_Caixa (IdPedido, IdMesa, IdGarcom, Consumo, DataAbertura, "
                               "HoraAbertura, StatusGarcom) VALUES (?, ?, ?, ?, ?, ?, ?);"),
                {text, QStringLiteral("007"), SqlValue(), Money::fromRaw(123456789012345), QDate(2024, 2, 29),
                 QTime(23, 59, 58), QStringLiteral("-")}));
        m_db.execute(Sql(QStringLiteral("INSERT INTO T_Produtos (IdOrdem, IdProduto, Estoque, Vendas) "
                                        "VALUES (?, ?, ?, ?);"),
                         {qint64(1000), QStringLiteral("999"), -2.5, 3.0}));
        m_db.execute(Sql(QStringLiteral("INSERT INTO T_Abertas (IdMesa, Impressao) VALUES (?, ?);"),
                         {QStringLiteral("001"), true}));

        const Query cash(m_db, Sql("SELECT * FROM T_Caixa;"));
        QCOMPARE(cash.size(), 1);
        QCOMPARE(cash[0].text(Fld::IdPedido), text);
        QVERIFY(cash[0].isNull(Fld::IdGarcom));
        QCOMPARE(cash[0].text(Fld::IdGarcom), QString());
        QCOMPARE(cash[0].money(Fld::Consumo), Money::fromRaw(123456789012345));
        QCOMPARE(cash[0].date(Fld::DataAbertura), QDate(2024, 2, 29));
        QCOMPARE(cash[0].time(Fld::HoraAbertura), QTime(23, 59, 58));
        // Untouched fields hold the zero defaults, never Null.
        QCOMPARE(cash[0].money(Fld::ValorGarcom), Money());
        QCOMPARE(cash[0].date(Fld::DataEncerramento), QDate(1899, 12, 30));
        QCOMPARE(cash[0].text(Fld::HoraEncerramento), QStringLiteral("00:00:00"));

        const Query product(m_db, Sql("SELECT IdOrdem, Estoque, Vendas, Preco FROM T_Produtos;"));
        QCOMPARE(product[0].integer(Fld::IdOrdem), 1000);
        QCOMPARE(product[0].number(Fld::Estoque), -2.5);
        QCOMPARE(product[0].number(Fld::Vendas), 3.0);
        QCOMPARE(product[0].money(Fld::Preco), Money());
        QVERIFY(Query(m_db, Sql("SELECT Impressao FROM T_Abertas;"))[0].yesNo(Fld::Impressao));

        // A "?" in a literal is text, not a value to bind.
        const Query marks(m_db, Sql(QStringLiteral("SELECT IdMesa FROM T_Caixa WHERE IdPedido = ? AND "
                                                   "StatusGarcom <> '?';"),
                                    {text}));
        QCOMPARE(marks.size(), 1);
    }

    // Aggregates read as the screens need them: a sum of money whole, a sum
    // over no row Null, a count a number, aliases by name in any case.
    void aggregates()
    {
        addLine(m_db, QStringLiteral("000001"), 1, QStringLiteral("101"), 2, Money::fromCents(1050));
        addLine(m_db, QStringLiteral("000001"), 2, QStringLiteral("102"), 1, Money::fromRaw(3));
        const Query q(m_db, Sql(QStringLiteral("SELECT SUM(VlUnitario) AS Soma, COUNT(IdProduto) AS Linhas, "
                                               "MAX(IdOrdem) AS Ultima, SUM(Qtde) AS Unidades FROM T_Pedidos "
                                               "WHERE IdPedido = ?;"),
                                {QStringLiteral("000001")}));
        QCOMPARE(q[0].money(QStringLiteral("soma")), Money::fromRaw(105003));
        QCOMPARE(q[0].value(QStringLiteral("SOMA")).typeId(), QMetaType::LongLong);
        QCOMPARE(q[0].integer(QStringLiteral("Linhas")), 2);
        QCOMPARE(q[0].integer(QStringLiteral("Ultima")), 2);
        QCOMPARE(q[0].number(QStringLiteral("Unidades")), 3.0);
        const Query none(
            m_db, Sql(QStringLiteral("SELECT SUM(VlUnitario) AS Soma FROM T_Pedidos WHERE IdPedido = ?;"),
                      {QStringLiteral("999999")}));
        QVERIFY(none[0].isNull(QStringLiteral("Soma")));
        // Text keys compare and sort as text, byte by byte.
        addLine(m_db, QStringLiteral("000002"), 1, QStringLiteral("a"), 1, Money());
        addLine(m_db, QStringLiteral("000002"), 2, QStringLiteral("B"), 1, Money());
        addLine(m_db, QStringLiteral("000002"), 3, QStringLiteral("010"), 1, Money());
        addLine(m_db, QStringLiteral("000002"), 4, QStringLiteral("9"), 1, Money());
        QStringList order;
        for (const QueryRow& r : Query(m_db, Sql("SELECT IdProduto FROM T_Pedidos WHERE IdPedido = '000002' "
                                                 "ORDER BY IdProduto DESC;")))
            order << r.text(Fld::IdProduto);
        QCOMPARE(order, QStringList({"a", "B", "9", "010"}));
    }

    // A query never writes: a write handed to it is refused before it runs.
    void queryRefusesWrites()
    {
        addLine(m_db, QStringLiteral("000001"), 1, QStringLiteral("101"), 2, Money());
        QVERIFY_THROWS_EXCEPTION(DbError, Query(m_db, Sql("DELETE FROM T_Pedidos;")));
        QVERIFY_THROWS_EXCEPTION(DbError, Query(m_db, Sql("UPDATE T_Pedidos SET Qtde = 0;")));
        QCOMPARE(count(QStringLiteral("T_Pedidos")), 1);
        QCOMPARE(Query(m_db, Sql("SELECT Qtde FROM T_Pedidos;"))[0].number(Fld::Qtde), 2.0);
    }

    // execute() says how many rows a statement changed: the stores decide by it.
    void changedRows()
    {
        for (int n = 1; n <= 3; ++n)
            addLine(m_db, QStringLiteral("000001"), n, QStringLiteral("10%1").arg(n), n, Money());
        QCOMPARE(m_db.execute(Sql(QStringLiteral("UPDATE T_Pedidos SET Qtde = Qtde + ? WHERE IdPedido = ?;"),
                                  {2.0, QStringLiteral("000001")})),
                 3);
        QCOMPARE(m_db.execute(Sql(QStringLiteral("DELETE FROM T_Pedidos WHERE IdOrdem = ?;"), {qint64(2)})),
                 1);
        QCOMPARE(m_db.execute(Sql(QStringLiteral("DELETE FROM T_Pedidos WHERE IdOrdem = ?;"), {qint64(2)})),
                 0);
    }

    // Transactions nest: an inner one rolled back leaves the outer's work,
    // the outer rolled back leaves nothing, and another connection sees a
    // transaction's rows only once it committed.
    void nestedTransactions()
    {
        Database other;
        m_engine->open(other);
        {
            Transaction outer(m_db);
            addLine(m_db, QStringLiteral("000001"), 1, QStringLiteral("101"), 1, Money());
            {
                Transaction inner(m_db);
                addLine(m_db, QStringLiteral("000001"), 2, QStringLiteral("102"), 1, Money());
            }
            {
                Transaction inner(m_db);
                addLine(m_db, QStringLiteral("000001"), 3, QStringLiteral("103"), 1, Money());
                inner.commit();
            }
            QCOMPARE(count(QStringLiteral("T_Pedidos")), 2);
            QCOMPARE(int(other.scalar(Sql("SELECT COUNT(*) FROM T_Pedidos;")).toLongLong()), 0);
            outer.commit();
        }
        QCOMPARE(int(other.scalar(Sql("SELECT COUNT(*) FROM T_Pedidos;")).toLongLong()), 2);
        {
            Transaction outer(m_db);
            m_db.execute(Sql("DELETE FROM T_Pedidos;"));
            Transaction inner(m_db);
            addLine(m_db, QStringLiteral("000001"), 9, QStringLiteral("109"), 1, Money());
            inner.commit();
        }
        QCOMPARE(count(QStringLiteral("T_Pedidos")), 2);
        QCOMPARE(m_db.transactionDepth(), 0);
    }

    // On the server a transaction's BEGIN, its savepoints and their release
    // travel with the statements after them: a transaction of n statements
    // is n + 1 round trips (its COMMIT), one that sent nothing is none, and
    // what an inner one rolled back before it sent anything costs nothing.
    void transactionsCostTheirStatementsAndTheCommit()
    {
        if (!m_engine->onServer())
            QSKIP("the file has no round trips");
        // Prepared once, so that only the runs are counted below.
        addLine(m_db, QStringLiteral("000001"), 1, QStringLiteral("101"), 1, Money());
        const Sql change(QStringLiteral("UPDATE T_Pedidos SET Qtde = Qtde + ? WHERE IdOrdem = ?;"),
                         {1.0, qint64(1)});
        m_db.execute(change);
        ServerConnection& server = *TestServer::connectionOf(m_db);
        qint64 before = server.roundTrips();
        {
            Transaction empty(m_db);
            Transaction inner(m_db);
            inner.commit();
            empty.commit();
        }
        QCOMPARE(server.roundTrips() - before, 0);
        before = server.roundTrips();
        {
            Transaction t(m_db);
            m_db.execute(change);
            {
                Transaction inner(m_db);
                m_db.execute(change);
                inner.commit();
            }
            {
                Transaction undone(m_db);
            }
            m_db.notify(QStringLiteral("mesas"));
            t.commit();
        }
        QCOMPARE(server.roundTrips() - before, 3);
        QCOMPARE(m_db.scalar(Sql("SELECT Qtde FROM T_Pedidos;")).toDouble(), 4.0);
        // An inner one rolled back after a statement: the outer's stays.
        {
            Transaction t(m_db);
            m_db.execute(change);
            {
                Transaction inner(m_db);
                m_db.execute(change);
            }
            m_db.execute(change);
            t.commit();
        }
        QCOMPARE(m_db.scalar(Sql("SELECT Qtde FROM T_Pedidos;")).toDouble(), 6.0);
        QCOMPARE(m_db.transactionDepth(), 0);
        QVERIFY(server.deferred().empty());
    }

    // Writes whose results nothing reads travel with the commit, and reads
    // made once rows are held travel with the lock: a recording's two trips.
    void laterWritesAndHeldReadsShareTrips()
    {
        addLine(m_db, QStringLiteral("000001"), 1, QStringLiteral("101"), 1, Money());
        m_db.execute(
            Sql(QStringLiteral("INSERT INTO T_Abertas (IdMesa) VALUES (?);"), {QStringLiteral("001")}));
        const Sql change(QStringLiteral("UPDATE T_Pedidos SET Qtde = Qtde + ? WHERE IdOrdem = ?;"),
                         {1.0, qint64(1)});
        const Sql hold(QStringLiteral("SELECT IdMesa FROM T_Abertas WHERE IdMesa = ?;"),
                       {QStringLiteral("001")});
        const Sql read(QStringLiteral("SELECT Qtde FROM T_Pedidos WHERE IdOrdem = ?;"), {qint64(1)});
        ServerConnection* server = TestServer::connectionOf(m_db);
        const qint64 before = server ? server->roundTrips() : 0;
        {
            Transaction t(m_db);
            const std::vector<Query> rows = m_db.lockRows({hold}, {read, read});
            QCOMPARE(rows.size(), size_t(3));
            QCOMPARE(rows[0].size(), 1);
            QCOMPARE(rows[2][0].number(Fld::Qtde), 1.0);
            m_db.executeLater(change);
            m_db.executeLater(change);
            m_db.notify(QStringLiteral("mesas"));
            t.commit();
        }
        if (server)
            QCOMPARE(server->roundTrips() - before, 2);
        QCOMPARE(m_db.scalar(Sql("SELECT Qtde FROM T_Pedidos;")).toDouble(), 3.0);
        // Outside a transaction a later write is done, durably, on return.
        m_db.executeLater(change);
        Database second;
        m_engine->open(second);
        QCOMPARE(second.scalar(Sql("SELECT Qtde FROM T_Pedidos;")).toDouble(), 4.0);
        // Neither what is held nor what is read then may write.
        Transaction t(m_db);
        QVERIFY_THROWS_EXCEPTION(DbError, m_db.lockRows({hold}, {Sql("DELETE FROM T_Pedidos;")}));
        QVERIFY_THROWS_EXCEPTION(DbError, m_db.lockRows({Sql("SELECT * INTO T_Copia FROM T_Pedidos;")}, {}));
        t.commit();
        QVERIFY_THROWS_EXCEPTION(DbError, m_db.scalar(Sql("SELECT COUNT(*) FROM T_Copia;")));
    }

    // A later write that fails loses the whole transaction, is raised by
    // the commit at the latest, and leaves the connection usable.
    void laterWriteThatFails()
    {
        addLine(m_db, QStringLiteral("000001"), 1, QStringLiteral("101"), 1, Money());
        {
            Transaction t(m_db);
            m_db.execute(Sql("UPDATE T_Pedidos SET Qtde = 5;"));
            try {
                m_db.executeLater(Sql("UPDATE T_Nada SET x = 1;"));
                t.commit();
                QFAIL("the failed write was not reported");
            } catch (const DbError&) {
            }
        }
        QCOMPARE(m_db.transactionDepth(), 0);
        QCOMPARE(m_db.scalar(Sql("SELECT Qtde FROM T_Pedidos;")).toDouble(), 1.0);
        addLine(m_db, QStringLiteral("000001"), 2, QStringLiteral("102"), 1, Money());
        QCOMPARE(count(QStringLiteral("T_Pedidos")), 2);
    }

    // A failed statement inside a transaction loses the transaction's work
    // and leaves the connection usable.
    void failureInsideTransaction()
    {
        {
            Transaction t(m_db);
            addLine(m_db, QStringLiteral("000001"), 1, QStringLiteral("101"), 1, Money());
            QVERIFY_THROWS_EXCEPTION(DbError, m_db.execute(Sql("UPDATE T_Nada SET x = 1;")));
        }
        QCOMPARE(m_db.transactionDepth(), 0);
        QCOMPARE(count(QStringLiteral("T_Pedidos")), 0);
        addLine(m_db, QStringLiteral("000001"), 1, QStringLiteral("101"), 1, Money());
        QCOMPARE(count(QStringLiteral("T_Pedidos")), 1);
    }

    // Rows are held only inside a transaction.
    void lockingRows()
    {
        m_db.execute(
            Sql(QStringLiteral("INSERT INTO T_Abertas (IdMesa) VALUES (?);"), {QStringLiteral("001")}));
        QVERIFY_THROWS_EXCEPTION(DbError, m_db.lockRows(Sql("SELECT IdMesa FROM T_Abertas;")));
        Transaction t(m_db);
        const Query held =
            m_db.lockRows(Sql(QStringLiteral("SELECT IdMesa, IdGarcom FROM T_Abertas WHERE IdMesa = ?;"),
                              {QStringLiteral("001")}));
        QCOMPARE(held.size(), 1);
        t.commit();
    }

    // A record set edits, adds and deletes exactly its own rows.
    void recordsetEditsItsRows()
    {
        {
            Recordset rs = m_db.openRecordset(Sql("SELECT * FROM T_Garcons;"));
            QCOMPARE(rs.recordCount(), 0);
            for (int n = 0; n < 3; ++n) {
                rs.addNew();
                rs.set(Fld::IdOrdem, qint64(n + 1));
                rs.set(Fld::IdGarcom, qint64(n));
                rs.update();
            }
        }
        Recordset rs = m_db.openRecordset(Sql(QStringLiteral("SELECT * FROM T_Garcons WHERE IdGarcom >= ? "
                                                             "ORDER BY IdGarcom;"),
                                              {qint64(1)}));
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.text(Fld::Nome), QString());
        rs.edit();
        rs.set(Fld::Nome, QStringLiteral("JOSÉ"));
        rs.update();
        rs.moveNext();
        rs.remove();
        const Query all(m_db, Sql("SELECT IdGarcom, Nome FROM T_Garcons ORDER BY IdGarcom;"));
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].text(Fld::Nome), QString());
        QCOMPARE(all[1].text(Fld::Nome), QStringLiteral("JOSÉ"));
        // A row added here can be changed at once: the record set knows it.
        Recordset added = m_db.openRecordset(Sql("SELECT * FROM T_Grupos;"));
        added.addNew();
        added.set(Fld::IdGrupo, qint64(1));
        added.update();
        added.moveFirst();
        added.edit();
        added.set(Fld::Descricao, QStringLiteral("BEBIDAS"));
        added.update();
        QCOMPARE(Query(m_db, Sql("SELECT Descricao FROM T_Grupos;"))[0].text(Fld::Descricao),
                 QStringLiteral("BEBIDAS"));
    }

    // The same text with a Null, a text or a number bound where a field
    // takes it: each is stored as its field holds it.
    void sameStatementOtherValueTypes()
    {
        const QString insert =
            QStringLiteral("INSERT INTO T_Pedidos (IdPedido, IdOrdem, resp) VALUES (?, ?, ?);");
        m_db.execute(Sql(insert, {QStringLiteral("000001"), qint64(1), SqlValue()}));
        m_db.execute(Sql(insert, {QStringLiteral("000001"), qint64(2), QStringLiteral("ANA")}));
        m_db.execute(Sql(insert, {QStringLiteral("000001"), 3.0, QStringLiteral("")}));
        const Query q(m_db, Sql("SELECT IdOrdem, resp FROM T_Pedidos ORDER BY IdOrdem;"));
        QCOMPARE(q.size(), 3);
        QVERIFY(q[0].isNull(Fld::resp));
        QCOMPARE(q[1].text(Fld::resp), QStringLiteral("ANA"));
        QVERIFY(!q[2].isNull(Fld::resp));
        QCOMPARE(q[2].integer(Fld::IdOrdem), 3);
    }

    // An INSERT built from a SELECT takes its values by the columns it fills
    // (the way a new line takes the next line number).
    void insertFromSelect()
    {
        addLine(m_db, QStringLiteral("000001"), 4, QStringLiteral("101"), 1, Money());
        m_db.execute(
            Sql(QStringLiteral("INSERT INTO T_Pedidos (IdPedido, IdOrdem, IdProduto, Qtde, VlUnitario, resp) "
                               "SELECT ?, COALESCE(MAX(IdOrdem), 0) + 1, ?, ?, ?, ? FROM T_Pedidos "
                               "WHERE IdPedido = ?;"),
                {QStringLiteral("000001"), QStringLiteral("102"), 2.0, Money::fromCents(250),
                 QStringLiteral("ANA"), QStringLiteral("000001")}));
        const Query q(m_db, Sql("SELECT IdOrdem, Qtde, VlUnitario FROM T_Pedidos WHERE IdProduto = '102';"));
        QCOMPARE(q[0].integer(Fld::IdOrdem), 5);
        QCOMPARE(q[0].number(Fld::Qtde), 2.0);
        QCOMPARE(q[0].money(Fld::VlUnitario), Money::fromCents(250));
    }

    // A connection lost between two actions: the first meets it and says so,
    // the next connects again and works.
    void reconnectsAfterALostConnection()
    {
        if (!m_engine->onServer())
            QSKIP("the file has no connection to lose");
        const QString pid = m_db.scalar(Sql("SELECT pg_backend_pid();")).toString();
        {
            Database admin;
            m_engine->open(admin);
            QVERIFY(admin.scalar(Sql(QStringLiteral("SELECT pg_terminate_backend(?, 5000);"), {pid}))
                        .toLongLong());
        }
        try {
            addLine(m_db, QStringLiteral("000001"), 1, QStringLiteral("101"), 1, Money());
            QFAIL("the lost connection went unnoticed");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), int(DbError::ServerUnreachable));
            QVERIFY2(e.description().startsWith(
                         QStringLiteral("O servidor do banco de dados não pode ser alcançado")),
                     qPrintable(e.description()));
        }
        addLine(m_db, QStringLiteral("000001"), 1, QStringLiteral("101"), 1, Money());
        QCOMPARE(count(QStringLiteral("T_Pedidos")), 1);
        // Inside a transaction too: the server rolled the transaction back.
        const QString again = m_db.scalar(Sql("SELECT pg_backend_pid();")).toString();
        {
            Transaction t(m_db);
            addLine(m_db, QStringLiteral("000001"), 2, QStringLiteral("102"), 1, Money());
            Database admin;
            m_engine->open(admin);
            admin.scalar(Sql(QStringLiteral("SELECT pg_terminate_backend(?, 5000);"), {again}));
            QVERIFY_THROWS_EXCEPTION(
                DbError, addLine(m_db, QStringLiteral("000001"), 3, QStringLiteral("103"), 1, Money()));
        }
        QCOMPARE(m_db.transactionDepth(), 0);
        QCOMPARE(count(QStringLiteral("T_Pedidos")), 1);
    }

    // A range over values is planned for each run's own values, however
    // often it runs: a plan kept for any range would read a whole history
    // to list one day. A lookup by key stays prepared, its plan kept.
    void rangesPlannedForTheirValues()
    {
        if (!m_engine->onServer())
            QSKIP("the file plans each statement for its values");
        for (int day = 1; day <= 8; ++day) {
            m_db.scalar(Sql(QStringLiteral("SELECT COUNT(*) FROM T_Vendas1 WHERE DataVenda BETWEEN ? AND ?;"),
                            {QDate(2024, 3, day), QDate(2024, 3, day + 1)}));
            m_db.scalar(Sql(QStringLiteral("SELECT COUNT(*) FROM T_Vendas1 WHERE IdProduto = ?;"),
                            {QStringLiteral("%1").arg(day, 3, 10, QLatin1Char('0'))}));
        }
        auto kept = [&](const char* part, const char* plans) {
            return m_db
                .scalar(Sql(QStringLiteral("SELECT COALESCE(SUM(%1), -1) FROM pg_prepared_statements "
                                           "WHERE strpos(statement, ?) > 0;")
                                .arg(QLatin1String(plans)),
                            {QString::fromLatin1(part)}))
                .toLongLong();
        };
        QCOMPARE(kept("DataVenda BETWEEN", "generic_plans"), -1);
        QVERIFY(kept("IdProduto = $1", "generic_plans + custom_plans") >= 8);
    }

    // The data version moves when another connection commits, and only
    // then: a screen whose version still matches has nothing to read again.
    // An engine without one says so instead of giving a number.
    void dataVersionMovesForTheOthersOnly()
    {
        if (!m_db.capabilities().dataVersion) {
            QCOMPARE(m_db.dataVersion(), std::nullopt);
            return;
        }
        Database other;
        m_engine->open(other);
        const std::optional<qint64> start = m_db.dataVersion();
        QVERIFY(start);
        addLine(m_db, QStringLiteral("000001"), 1, QStringLiteral("101"), 1, Money());
        {
            Transaction t(m_db);
            addLine(m_db, QStringLiteral("000001"), 2, QStringLiteral("102"), 1, Money());
            t.commit();
        }
        QCOMPARE(m_db.dataVersion(), start);
        addLine(other, QStringLiteral("000001"), 3, QStringLiteral("103"), 1, Money());
        const std::optional<qint64> moved = m_db.dataVersion();
        QVERIFY(moved && *moved != *start);
        QCOMPARE(m_db.dataVersion(), moved);
    }

    // What one connection announces reaches another once it commits, and
    // nothing of a transaction rolled back; an engine without other
    // terminals has no socket to watch and hears nothing.
    void notificationsReachTheOthers()
    {
        Database other;
        m_engine->open(other);
        other.listen(QStringLiteral("mesas"));
        {
            Transaction undone(m_db);
            m_db.notify(QStringLiteral("mesas"));
        }
        {
            Transaction t(m_db);
            m_db.notify(QStringLiteral("mesas"));
            t.commit();
        }
        m_db.notify(QStringLiteral("caixa"));
        if (!m_db.capabilities().notifications) {
            QCOMPARE(other.notificationSocket(), -1);
            QVERIFY(other.takeNotifications().isEmpty());
            return;
        }
        QVERIFY(other.notificationSocket() >= 0);
        QStringList heard;
        QTRY_VERIFY((heard += other.takeNotifications()).contains(QStringLiteral("mesas")));
        QCOMPARE(heard, QStringList{QStringLiteral("mesas")});
    }

    // A backup copy and a restore are file work: the file writes a copy of
    // itself and takes one back. Data a server keeps refuses both as file
    // work (never as a closed database), writing nothing and staying as it was.
    void fileWorkOnlyWhereThereIsAFile()
    {
        QTemporaryDir volume;
        const QString copy = volume.filePath(QStringLiteral("dados.mdb"));
        const QString password = QStringLiteral("c0pia-senha");
        addLine(m_db, QStringLiteral("000001"), 1, QStringLiteral("101"), 1, Money());
        if (!m_db.capabilities().fileBackup) {
            {
                Database file;
                file.create(copy, password);
                Schema::create(file);
            }
            const QStringList before = QDir(volume.path()).entryList(QDir::Files);
            const QString fresh = volume.filePath(QStringLiteral("nova.mdb"));
            QVERIFY(refusedAsNoFile([&]() { Backup::copyTo(m_db, fresh, password); }));
            QVERIFY(refusedAsNoFile([&]() { Backup::restore(m_db, copy, password); }));
            QCOMPARE(QDir(volume.path()).entryList(QDir::Files), before);
            QVERIFY(m_db.isOpen());
            QCOMPARE(count(QStringLiteral("T_Pedidos")), 1);
            return;
        }
        Backup::copyTo(m_db, copy, password);
        Backup::check(copy, password);
        addLine(m_db, QStringLiteral("000001"), 2, QStringLiteral("102"), 1, Money());
        Backup::restore(m_db, copy, password);
        QVERIFY(m_db.isOpen());
        QCOMPARE(count(QStringLiteral("T_Pedidos")), 1);
    }

    // A database made by setup has every table; one without them says which.
    void missingTables()
    {
        QVERIFY(Schema::missingTables(m_db).isEmpty());
        EngineUnderTest bare(m_dir.path() + QStringLiteral("/bare"), false);
        Database db;
        // The file refuses at once; the server is asked by the program.
        if (!bare.onServer()) {
            QVERIFY_THROWS_EXCEPTION(DbError, bare.open(db));
            return;
        }
        bare.open(db);
        QCOMPARE(Schema::missingTables(db).size(), int(Schema::tables().size()));
    }
};

QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"

// The role the terminals log in as: it reads and writes rows on every
// table, only adds to the append-only ones, and can neither drop nor alter
// a table. The rest of the road as that role is run by the tests registered
// *_pg_terminal. On the test server only.
#include "Database.h"
#include "DbError.h"
#include "Query.h"
#include "Schema.h"
#include "TerminalRoleStore.h"
#include "TestServer.h"

#include <QTest>

class TestTerminalRole : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestServer::Scratch> scratch;
    Database owner;
    Database terminal;

    static int refusal(Database& db, const QString& statement)
    {
        try {
            db.execute(Sql(statement));
        } catch (const DbError& e) {
            return e.number();
        }
        return 0;
    }

private slots:
    void initTestCase()
    {
        if (!TestServer::selected())
            QSKIP("on the test server only");
        scratch = std::make_unique<TestServer::Scratch>();
        owner.connect(scratch->url());
        // The audit trail is among the tables the owner makes.
        Schema::create(owner);
        terminal.connect(scratch->terminalUrl());
    }
    void cleanupTestCase()
    {
        terminal.close();
        owner.close();
        scratch.reset();
    }

    void changesNoTable_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("drop") << "DROP TABLE T_Caixa;";
        QTest::newRow("alter") << "ALTER TABLE T_Abertas ADD COLUMN Outra INTEGER;";
        QTest::newRow("truncate") << "TRUNCATE T_Pedidos;";
        QTest::newRow("create") << "CREATE TABLE T_Nova (a INTEGER);";
        QTest::newRow("index") << "CREATE INDEX ix_nova ON T_Produtos (Descricao);";
        QTest::newRow("trigger on it") << "CREATE TRIGGER tr AFTER INSERT ON T_Caixa FOR EACH ROW EXECUTE "
                                          "FUNCTION suppress_redundant_updates_trigger();";
        QTest::newRow("comment") << "COMMENT ON TABLE T_Caixa IS 'outra';";
        QTest::newRow("audit changed") << "UPDATE T_Auditoria SET Texto = 'outro';";
        QTest::newRow("audit removed") << "DELETE FROM T_Auditoria;";
    }
    void changesNoTable()
    {
        QFETCH(QString, statement);
        QCOMPARE(refusal(terminal, statement), 3);
        // The tables are all still there, as they were.
        QCOMPARE(Schema::missingTables(owner), QStringList());
    }

    void readsAndWritesRows_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("add") << "INSERT INTO T_Garcons (IdOrdem, IdGarcom, Nome) VALUES (1, 5, 'JOÃO');";
        QTest::newRow("change") << "UPDATE T_Garcons SET Nome = 'JOÃO CARLOS' WHERE IdGarcom = 5;";
        QTest::newRow("remove") << "DELETE FROM T_Garcons WHERE IdGarcom = 5;";
        QTest::newRow("audit added") << "INSERT INTO T_Auditoria (Sequencia, Texto) VALUES (1001, 'entrou');";
        QTest::newRow("notice") << "SELECT pg_notify('mesas', '');";
    }
    void readsAndWritesRows()
    {
        QFETCH(QString, statement);
        QCOMPARE(refusal(terminal, statement), 0);
        QVERIFY(terminal.scalar(Sql("SELECT COUNT(*) FROM T_Auditoria;")).isValid());
    }

    // A row id comes from the table's identity sequence.
    void addsRowsWithTheirIds()
    {
        const qint64 id =
            terminal.insertRow(QStringLiteral("INSERT INTO T_Auditoria (Sequencia, Texto) VALUES (1002, ?);"),
                               {QStringLiteral("fechou")});
        QVERIFY(id > 0);
    }

    // The program makes the tables a later version added when they are
    // missing; once the owner has, a terminal asks no DDL of the server.
    void addsNoTableThatIsThere()
    {
        Schema::addMissing(owner);
        TerminalRoleStore(owner).grant(scratch->terminalRole());
        Schema::addMissing(terminal);
        QCOMPARE(Schema::missingTables(terminal), QStringList());
    }

    void tellsTheOwnerApart()
    {
        QVERIFY(TerminalRoleStore(owner).ownsTables());
        QVERIFY(!TerminalRoleStore(terminal).ownsTables());
        const QStringList granted = TerminalRoleStore(owner).granted(scratch->terminalRole());
        QVERIFY2(granted.contains(QStringLiteral("t_caixa: DELETE, INSERT, SELECT, UPDATE")),
                 qPrintable(granted.join(QLatin1Char('\n'))));
        QVERIFY2(granted.contains(QStringLiteral("t_auditoria: INSERT, SELECT")),
                 qPrintable(granted.join(QLatin1Char('\n'))));
    }

    void takesOnlyPlainRoleNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("default") << QString::fromLatin1(TerminalRoleStore::DefaultRole) << true;
        QTest::newRow("digits") << "caixa_2" << true;
        QTest::newRow("quote") << "x'; DROP TABLE t_caixa; --" << false;
        QTest::newRow("upper case") << "Terminal" << false;
        QTest::newRow("empty") << "" << false;
    }
    void takesOnlyPlainRoleNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(TerminalRoleStore::validName(name), valid);
    }
};

QTEST_GUILESS_MAIN(TestTerminalRole)
#include "tst_terminalrole.moc"

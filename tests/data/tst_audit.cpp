// The audit trail's chain: rows numbered without gaps, each chained to the
// one before; a changed byte, a deleted row or a cut-off end is named by
// the walk, and two terminals appending at once never fork it.
#include "AuditStore.h"
#include "Database.h"
#include "EngineShell.h"
#include "Query.h"
#include "TerminalRoleStore.h"
#include "TestServer.h"
#include "Transaction.h"

#include <QTemporaryDir>
#include <QTest>
#include <thread>

namespace {

AuditRow sample(int n)
{
    AuditRow r;
    r.utcDate = QDate(2027, 1, 1);
    r.utcTime = QTime(2, 10, n);
    r.date = QDate(2026, 12, 31);
    r.time = QTime(23, 10, n);
    r.terminal = QStringLiteral("caixa-1");
    r.userCode = QStringLiteral("02");
    r.userName = QStringLiteral("JOÃO");
    r.action = QStringLiteral("Estorno");
    r.table = QStringLiteral("012");
    r.order = QStringLiteral("000042");
    r.product = QStringLiteral("101");
    r.quantity = -n;
    r.before = Money::fromCents(1500);
    r.after = Money::fromCents(1500 - 500 * n);
    r.text = QStringLiteral("nota já impressa");
    return r;
}

} // namespace

class TestAudit : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<EngineUnderTest> m_engine;
    Database m_db;

    void appendFive()
    {
        AuditStore store(m_db);
        for (int n = 1; n <= 5; ++n)
            store.append(sample(n));
    }

private slots:
    void init()
    {
        m_engine = std::make_unique<EngineUnderTest>(m_dir.path());
        m_engine->open(m_db);
    }
    void cleanup()
    {
        m_db.close();
        m_engine.reset();
    }

    // The documented encoding, field by field, and the chain over it.
    void theEncodingIsFixed()
    {
        AuditRow r = sample(1);
        r.sequence = 7;
        QCOMPARE(r.encoded(),
                 QByteArray("1:710:2027-01-018:02:10:0110:2026-12-318:23:10:017:caixa-12:025:JO\xc3\x83O"
                            "7:Estorno3:0126:0000423:1012:-16:1500006:10000017:nota j\xc3\xa1 impressa"));
        // The same as sha256sum gives over 64 "0" and those bytes.
        QCOMPARE(r.chainAfter(AuditStore::Origin),
                 QStringLiteral("8ce929e33aed700dce447f529b7a7d29a4d8bc968dff22bab203794bf7e6c969"));
    }

    void rowsAreNumberedAndChained()
    {
        QCOMPARE(AuditStore(m_db).verify().text(), QStringLiteral("Registro de auditoria íntegro: 0 linhas"));
        appendFive();
        std::vector<AuditRow> rows;
        AuditStore(m_db).each([&](const AuditRow& r) { rows.push_back(r); });
        QCOMPARE(rows.size(), size_t(5));
        QString previous = AuditStore::Origin;
        for (size_t i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].sequence, qint64(i + 1));
            QCOMPARE(rows[i].chain, rows[i].chainAfter(previous));
            QCOMPARE(rows[i].userName, QStringLiteral("JOÃO"));
            QCOMPARE(rows[i].after, Money::fromCents(1500 - 500 * qint64(i + 1)));
            previous = rows[i].chain;
        }
        const AuditCheck check = AuditStore(m_db).verify();
        QVERIFY(check.intact);
        QCOMPARE(check.text(), QStringLiteral("Registro de auditoria íntegro: 5 linhas"));
    }

    // A row of the caller's transaction goes when the transaction goes.
    void aRolledBackActionTakesItsRow()
    {
        appendFive();
        {
            Transaction transaction(m_db);
            AuditStore(m_db).append(sample(6));
        }
        QCOMPARE(AuditStore(m_db).verify().rows, qint64(5));
        AuditStore(m_db).append(sample(6));
        QVERIFY(AuditStore(m_db).verify().intact);
    }

    void tamperingIsNamed_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<qint64>("failedAt");
        QTest::addColumn<QString>("why");
        const QString changed = QStringLiteral("o conteúdo não confere com a cadeia");
        const QString gone = QStringLiteral("a linha não existe (apagada)");
        QTest::newRow("one byte of a text") << "UPDATE T_Auditoria SET Texto = 'N' || substr(Texto, 2) WHERE "
                                               "Sequencia = 3;"
                                            << qint64(3) << changed;
        QTest::newRow("an amount by a ten-thousandth")
            << "UPDATE T_Auditoria SET ValorDepois = ValorDepois + 1 WHERE Sequencia = 2;" << qint64(2)
            << changed;
        QTest::newRow("the user") << "UPDATE T_Auditoria SET IdUsuario = '01' WHERE Sequencia = 4;"
                                  << qint64(4) << changed;
        QTest::newRow("the first row's chain") << "UPDATE T_Auditoria SET Cadeia = replace(Cadeia, "
                                                  "substr(Cadeia, 1, 1), 'x') WHERE Sequencia = 1;"
                                               << qint64(1) << changed;
        QTest::newRow("a row deleted") << "DELETE FROM T_Auditoria WHERE Sequencia = 3;" << qint64(3) << gone;
        QTest::newRow("the last row deleted")
            << "DELETE FROM T_Auditoria WHERE Sequencia = 5;" << qint64(5) << gone;
        QTest::newRow("the first row deleted")
            << "DELETE FROM T_Auditoria WHERE Sequencia = 1;" << qint64(1) << gone;
    }
    void tamperingIsNamed()
    {
        QFETCH(QString, sql);
        QFETCH(qint64, failedAt);
        QFETCH(QString, why);
        appendFive();
        if (m_engine->onServer()) {
            // The server's owner, as someone with its password would.
            m_db.execute(Sql(sql));
        } else {
            m_db.close();
            const ShellAnswer answer = askShell(m_engine->path(), m_engine->password(), sql);
            if (answer.code == -1)
                QSKIP("no sqlcipher shell");
            QCOMPARE(answer.code, 0);
            QCOMPARE(answer.output, QString());
            m_engine->open(m_db);
        }
        const AuditCheck check = AuditStore(m_db).verify();
        QVERIFY(!check.intact);
        QCOMPARE(check.failedAt, failedAt);
        QCOMPARE(check.why, why);
        QCOMPARE(check.text(),
                 QStringLiteral("Registro de auditoria violado na linha %1: %2").arg(failedAt).arg(why));
    }

    // Two terminals appending at once take turns on the head: one chain.
    void twoTerminalsNeverForkTheChain()
    {
        Database other;
        m_engine->open(other);
        constexpr int Each = 150;
        auto terminal = [](Database* db, int first) {
            AuditStore store(*db);
            for (int n = 0; n < Each; ++n)
                store.append(sample(first + n % 50));
        };
        std::thread second(terminal, &other, 1);
        terminal(&m_db, 2);
        second.join();
        const AuditCheck check = AuditStore(m_db).verify();
        QVERIFY2(check.intact, qPrintable(check.text()));
        QCOMPARE(check.rows, qint64(2 * Each));
    }

    // The terminals' role of the server may add and read rows, never change or delete them.
    void theTerminalRoleOnlyAddsAndReads()
    {
        if (!m_engine->onServer())
            QSKIP("the file has no roles");
        // The role the setup makes, with the rights it grants.
        const QString role = QString::fromLatin1(TerminalRoleStore::DefaultRole);
        TerminalRoleStore roles(m_db);
        if (!roles.exists(role))
            roles.create(role, QStringLiteral("terminal"));
        roles.grant(role);
        appendFive();
        m_db.execute(Sql(QStringLiteral("SET ROLE %1;").arg(role)));
        AuditStore(m_db).append(sample(6));
        QCOMPARE(AuditStore(m_db).verify().rows, qint64(6));
        for (const char* change : {"UPDATE T_Auditoria SET Texto = '' WHERE Sequencia = 1;",
                                   "DELETE FROM T_Auditoria WHERE Sequencia = 6;"}) {
            Transaction transaction(m_db);
            QVERIFY_THROWS_EXCEPTION(DbError, m_db.execute(Sql(change)));
        }
        m_db.execute(Sql("RESET ROLE;"));
        QVERIFY(AuditStore(m_db).verify().intact);
    }
};

QTEST_GUILESS_MAIN(TestAudit)
#include "tst_audit.moc"

#include "Database.h"
#include "Query.h"
#include "Schema.h"
#include "Statement.h"
#include "Transaction.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

// Prepared statements are compiled once per connection and reused.
class TestStatement : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    const QString m_password = QStringLiteral("k3Y9qz");
    Database m_db;
    int m_file = 0;

    QString newFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("Dados%1.mdb").arg(++m_file));
        Database db;
        db.create(path, m_password);
        Schema::create(db);
        return path;
    }

    void addGroups(Database& db, const QList<qint64>& ids)
    {
        for (qint64 id : ids)
            db.execute(Sql(QStringLiteral("INSERT INTO T_Grupos (IdGrupo) VALUES (?);"), {id}));
    }

    static QList<qint64> groups(Database& db)
    {
        QList<qint64> ids;
        Statement s(db, Sql("SELECT IdGrupo FROM T_Grupos ORDER BY IdGrupo;"));
        while (s.step())
            ids << s.column(0).toLongLong();
        return ids;
    }

private slots:
    void init()
    {
        m_db.open(newFile(), m_password);
        m_db.setStatementCacheCapacity(128);
        addGroups(m_db, {1, 2, 3});
    }
    void cleanup() { m_db.close(); }

    void sameTextIsCompiledOnce()
    {
        const qint64 before = m_db.statementsPrepared();
        for (qint64 id = 1; id <= 3; ++id)
            QCOMPARE(
                m_db.scalar(Sql(QStringLiteral("SELECT IdGrupo * 10 FROM T_Grupos WHERE IdGrupo = ?;"), {id}))
                    .toLongLong(),
                id * 10);
        QCOMPARE(m_db.statementsPrepared() - before, 1);
    }

    // A value bound for one run is not left behind for the next.
    void valuesDoNotCarryOver()
    {
        const QString text = QStringLiteral("SELECT ? IS NULL;");
        QCOMPARE(m_db.scalar(Sql(text, {qint64(5)})).toInt(), 0);
        QCOMPARE(m_db.scalar(Sql(text)).toInt(), 1);
    }

    void nestedRunsOfOneTextKeepTheirRows()
    {
        const QList<qint64> all = {1, 2, 3};
        const qint64 before = m_db.statementsPrepared();
        QList<qint64> outer;
        Statement s(m_db, Sql("SELECT IdGrupo FROM T_Grupos ORDER BY IdGrupo;"));
        while (s.step()) {
            outer << s.column(0).toLongLong();
            QCOMPARE(groups(m_db), all);
            QList<qint64> again;
            for (const QueryRow& r : m_db.query(Sql("SELECT IdGrupo FROM T_Grupos ORDER BY IdGrupo;")))
                again << r.integer(QStringLiteral("IdGrupo"));
            QCOMPARE(again, all);
        }
        QCOMPARE(outer, all);
        // The outer run and one beside it; the inner runs share the second.
        QCOMPARE(m_db.statementsPrepared() - before, 2);
        QCOMPARE(groups(m_db), all);
    }

    void aFailedStepLeavesTheStatementUsable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("failing");
        QTest::addColumn<qint64>("working");
        QTest::addColumn<int>("code");
        QTest::addColumn<qint64>("expected"); // the working run's value, or the tables after it
        QTest::newRow("a unique key taken") << QStringLiteral("INSERT INTO T_Abertas (IdMesa) VALUES (?);")
                                            << qint64(1) << qint64(2) << 19 << qint64(2);
        QTest::newRow("an overflow while reading")
            << QStringLiteral("SELECT abs(?);") << std::numeric_limits<qint64>::min() << qint64(-5) << 1
            << qint64(5);
    }
    void aFailedStepLeavesTheStatementUsable()
    {
        QFETCH(QString, text);
        QFETCH(qint64, failing);
        QFETCH(qint64, working);
        QFETCH(int, code);
        QFETCH(qint64, expected);
        m_db.execute(Sql(QStringLiteral("INSERT INTO T_Abertas (IdMesa) VALUES (?);"), {qint64(1)}));
        try {
            Statement s(m_db, Sql(text, {failing}));
            s.step();
            QFAIL("the step did not fail");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), code);
        }
        const qint64 before = m_db.statementsPrepared();
        Statement s(m_db, Sql(text, {working}));
        const bool row = s.step();
        QCOMPARE(m_db.statementsPrepared() - before, 0); // the failed one, reset
        QCOMPARE(row ? s.column(0).toLongLong()
                     : m_db.scalar(Sql("SELECT COUNT(*) FROM T_Abertas;")).toLongLong(),
                 expected);
    }

    void reopenAndAnotherFileStartAfresh()
    {
        const QString first = m_db.path();
        QCOMPARE(groups(m_db), (QList<qint64>{1, 2, 3}));
        m_db.reopen();
        QCOMPARE(groups(m_db), (QList<qint64>{1, 2, 3}));

        const QString second = newFile();
        {
            Database other;
            other.open(second, m_password);
            addGroups(other, {7});
        }
        m_db.open(second, m_password);
        QCOMPARE(groups(m_db), QList<qint64>{7});
        m_db.open(first, m_password);
        QCOMPARE(groups(m_db), (QList<qint64>{1, 2, 3}));
    }

    // The connection may close under a running statement; it is dropped when it ends.
    void closingWhileAStatementRuns()
    {
        {
            Statement s(m_db, Sql("SELECT IdGrupo FROM T_Grupos ORDER BY IdGrupo;"));
            QVERIFY(s.step());
            m_db.close();
        }
        m_db.open(m_dir.filePath(QStringLiteral("Dados%1.mdb").arg(m_file)), m_password);
        QCOMPARE(groups(m_db), (QList<qint64>{1, 2, 3}));
    }

    void transactionsReuseTheirStatements()
    {
        auto oneOfEach = [&] {
            {
                Transaction kept(m_db);
                addGroups(m_db, {4});
                kept.commit();
            }
            Transaction dropped(m_db);
            addGroups(m_db, {5});
        };
        oneOfEach();
        const qint64 before = m_db.statementsPrepared();
        oneOfEach();
        QCOMPARE(m_db.statementsPrepared() - before, 0);
        QCOMPARE(m_db.scalar(Sql("SELECT COUNT(*) FROM T_Grupos WHERE IdGrupo = 4;")).toInt(), 2);
        QCOMPARE(m_db.scalar(Sql("SELECT COUNT(*) FROM T_Grupos WHERE IdGrupo = 5;")).toInt(), 0);
    }

    void capacityBoundsTheCache_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QString>("runs");     // statements a, b, c in turn
        QTest::addColumn<QString>("compiled"); // 1 where that run compiled one
        QTest::newRow("none kept") << 0 << "aaa"
                                   << "111";
        QTest::newRow("all kept") << 3 << "abcabc"
                                  << "111000";
        QTest::newRow("the least recently used makes room") << 2 << "abacab"
                                                            << "110101";
    }
    void capacityBoundsTheCache()
    {
        QFETCH(int, capacity);
        QFETCH(QString, runs);
        QFETCH(QString, compiled);
        m_db.reopen();
        m_db.setStatementCacheCapacity(capacity);
        QCOMPARE(m_db.statementCacheCapacity(), capacity);
        QString seen;
        for (QChar run : runs) {
            const qint64 before = m_db.statementsPrepared();
            const QString text = QStringLiteral("SELECT '%1';").arg(run);
            QCOMPARE(m_db.scalar(Sql(text)).toString(), QString(run));
            seen += QString::number(m_db.statementsPrepared() - before);
        }
        QCOMPARE(seen, compiled);
    }
};

QTEST_GUILESS_MAIN(TestStatement)
#include "tst_statement.moc"

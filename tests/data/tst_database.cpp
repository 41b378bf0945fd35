#include "Database.h"
#include "Query.h"
#include "Recordset.h"
#include "Schema.h"
#include "Transaction.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(SqlValue)

namespace {

// What the engine's own shell answers on the file: exit code and output.
struct ShellAnswer
{
    int code = -1;
    QString output;
};

ShellAnswer askShell(const QString& path, const QString& password, const QString& sql)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (shell.isEmpty())
        return {};
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(shell, {QStringLiteral("-batch"), path});
    p.write(QStringLiteral("PRAGMA key = \"%1\";\n%2\n").arg(password, sql).toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

// Every row of every table with its row id, and every index and trigger.
QStringList contents(Database& db)
{
    QStringList all;
    for (const Schema::Table& t : Schema::tables()) {
        const Query rows(db, Sql(QStringLiteral("SELECT rowid AS r, * FROM %1 ORDER BY rowid;").arg(t.name)));
        for (const QueryRow& row : rows) {
            QStringList values{t.name, row.value(QStringLiteral("r")).toString()};
            for (const Schema::Field& f : t.fields)
                values << (row.isNull(f.name) ? QStringLiteral("<null>") : row.value(f.name).toString());
            all << values.join(QLatin1Char('|'));
        }
    }
    for (const QueryRow& row : Query(db, Sql("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE type "
                                             "IN ('index', 'trigger') ORDER BY name;")))
        all << row.text(QStringLiteral("type")) + QLatin1Char(' ') + row.text(QStringLiteral("name")) +
                   QLatin1Char(' ') + row.text(QStringLiteral("tbl_name")) + QLatin1Char(' ') +
                   row.text(QStringLiteral("sql"));
    return all;
}

QString tableSql(Database& db)
{
    QStringList sql;
    for (const QueryRow& row :
         Query(db, Sql("SELECT sql FROM sqlite_master WHERE type = 'table' ORDER BY name;")))
        sql << row.text(QStringLiteral("sql"));
    return sql.join(QLatin1Char('\n'));
}

} // namespace

// The database layer on a real encrypted file.
class TestDatabase : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;
    const QString m_password = QStringLiteral("k3Y9qz");
    Database m_db;

    void addLine(const QString& order, qint64 line, const QString& product, double qty, Money price)
    {
        Recordset rs = m_db.openRecordset(Sql("SELECT * FROM T_Pedidos;"));
        rs.addNew();
        rs.set(QStringLiteral("IdPedido"), order);
        rs.set(QStringLiteral("IdOrdem"), line);
        rs.set(QStringLiteral("IdProduto"), product);
        rs.set(QStringLiteral("Qtde"), qty);
        rs.set(QStringLiteral("VlUnitario"), price);
        rs.update();
    }

private slots:
    void init()
    {
        m_path = m_dir.filePath(QStringLiteral("Dados.mdb"));
        QFile::remove(m_path);
        QFile::remove(m_path + QStringLiteral("-wal"));
        QFile::remove(m_path + QStringLiteral("-shm"));
        m_db.create(m_path, m_password);
        Schema::create(m_db);
    }
    void cleanup() { m_db.close(); }

    void openFailsAtOnce_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("wrong password") << 0;
        QTest::newRow("missing file") << 1;
        QTest::newRow("not a database") << 2;
        QTest::newRow("a database without our tables") << 3;
        QTest::newRow("no password") << 4;
    }
    void openFailsAtOnce()
    {
        QFETCH(int, kind);
        m_db.close();
        QString path = m_path;
        QString password = m_password;
        if (kind == 0)
            password = QStringLiteral("000000");
        if (kind == 1)
            path = m_dir.filePath(QStringLiteral("nada.mdb"));
        if (kind == 2) {
            path = m_dir.filePath(QStringLiteral("lixo.mdb"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, 'x'));
        }
        if (kind == 3) {
            path = m_dir.filePath(QStringLiteral("outro.mdb"));
            Database other;
            other.create(path, m_password);
            other.execute(Sql("CREATE TABLE T_Abertas (IdMesa TEXT);"));
        }
        if (kind == 4)
            password.clear();
        Database db;
        bool failed = false;
        try {
            db.open(path, password);
        } catch (const DbError& e) {
            failed = true;
            QVERIFY(!e.description().isEmpty());
        }
        QVERIFY(failed);
        QVERIFY(!db.isOpen());
    }

    void fileIsUnreadableWithoutTheKey()
    {
        addLine(QStringLiteral("000001"), 1, QStringLiteral("101"), 2, Money::fromCents(1250));
        m_db.close();
        QFile f(m_path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(!bytes.startsWith("SQLite format 3"));
        QVERIFY(!bytes.contains("T_Pedidos"));
    }

    void addNewFillsZeroDefaults()
    {
        Recordset rs = m_db.openRecordset(Sql("SELECT * FROM T_Abertas;"));
        rs.addNew();
        rs.set(QStringLiteral("IdMesa"), QStringLiteral("001"));
        rs.update();
        Recordset back = m_db.openRecordset(Sql("SELECT * FROM T_Abertas;"));
        QCOMPARE(back.recordCount(), 1);
        QVERIFY(back.isNull(QStringLiteral("IdGarcom")));
        QCOMPARE(back.text(QStringLiteral("resp")), QString(""));
        QCOMPARE(back.money(QStringLiteral("Total")), Money());
        QCOMPARE(back.date(QStringLiteral("DataAbertura")), QDate(1899, 12, 30));
        QCOMPARE(back.value(QStringLiteral("HoraAbertura")).toString(), QStringLiteral("00:00:00"));
        QCOMPARE(back.yesNo(QStringLiteral("Impressao")), false);
    }

    void fieldNamesIgnoreCase()
    {
        addLine(QStringLiteral("000001"), 1, QStringLiteral("101"), 2, Money::fromCents(1250));
        Recordset rs = m_db.openRecordset(Sql("SELECT * FROM T_Pedidos;"));
        QCOMPARE(rs.text(QStringLiteral("idpedido")), QStringLiteral("000001"));
        QCOMPARE(rs.money(QStringLiteral("VLUNITARIO")), Money::fromCents(1250));
        QVERIFY_THROWS_EXCEPTION(DbError, rs.text(QStringLiteral("NoSuchField")));
    }

    // Identical rows must stay distinct: an edit or a delete touches exactly one.
    void editAndDeleteTouchOnlyTheirRow()
    {
        for (int i = 0; i < 3; ++i)
            addLine(QStringLiteral("000007"), 1, QStringLiteral("205"), 1, Money::fromCents(500));
        {
            Recordset rs = m_db.openRecordset(
                Sql("SELECT * FROM T_Pedidos WHERE IdPedido = ?;", {QStringLiteral("000007")}));
            QCOMPARE(rs.recordCount(), 3);
            rs.moveNext();
            rs.edit();
            rs.set(QStringLiteral("Qtde"), 9.0);
            rs.update();
            rs.moveNext();
            rs.remove();
            // The position stays on the deleted row until the next move.
            QVERIFY_THROWS_EXCEPTION(DbError, rs.number(QStringLiteral("Qtde")));
            rs.moveNext();
            QVERIFY(rs.eof());
            QCOMPARE(rs.recordCount(), 2);
        }
        Recordset back = m_db.openRecordset(Sql("SELECT * FROM T_Pedidos ORDER BY Qtde;"));
        QCOMPARE(back.recordCount(), 2);
        QCOMPARE(back.number(QStringLiteral("Qtde")), 1.0);
        back.moveNext();
        QCOMPARE(back.number(QStringLiteral("Qtde")), 9.0);
    }

    void addedRowJoinsTheOpenSet()
    {
        addLine(QStringLiteral("000001"), 1, QStringLiteral("101"), 1, Money());
        Recordset rs = m_db.openRecordset(Sql("SELECT * FROM T_Pedidos;"));
        rs.addNew();
        rs.set(QStringLiteral("IdPedido"), QStringLiteral("000002"));
        rs.update();
        QCOMPARE(rs.recordCount(), 2);
        // The current row is the one that was current before adding.
        QCOMPARE(rs.text(QStringLiteral("IdPedido")), QStringLiteral("000001"));
        rs.moveNext();
        QCOMPARE(rs.text(QStringLiteral("IdPedido")), QStringLiteral("000002"));
        rs.edit();
        rs.set(QStringLiteral("IdProduto"), QStringLiteral("333"));
        rs.update();
        QCOMPARE(m_db.scalar(Sql("SELECT IdProduto FROM T_Pedidos WHERE IdPedido = '000002';")).toString(),
                 QStringLiteral("333"));
    }

    void emptySetIsAtEnd()
    {
        Recordset rs = m_db.openRecordset(Sql("SELECT * FROM T_Caixa;"));
        QVERIFY(rs.eof());
        QCOMPARE(rs.recordCount(), 0);
        QVERIFY_THROWS_EXCEPTION(DbError, rs.edit());
    }

    void aggregatesAreReadOnlyAndSumOfNothingIsNull()
    {
        Recordset sum = m_db.openRecordset(Sql("SELECT SUM(Consumo) AS Total FROM T_Caixa;"));
        QVERIFY(sum.isNull(QStringLiteral("total")));
        QCOMPARE(sum.money(QStringLiteral("Total")), Money());
        QVERIFY_THROWS_EXCEPTION(DbError, sum.addNew());
        addLine(QStringLiteral("000001"), 1, QStringLiteral("101"), 2, Money::fromRaw(12345));
        addLine(QStringLiteral("000001"), 2, QStringLiteral("102"), 1, Money::fromRaw(5));
        Recordset total = m_db.openRecordset(
            Sql("SELECT SUM(VlUnitario) AS S, COUNT(*) AS N, MAX(IdOrdem) AS M FROM T_Pedidos;"));
        QCOMPARE(total.money(QStringLiteral("S")), Money::fromRaw(12350));
        QCOMPARE(total.integer(QStringLiteral("N")), 2);
        QCOMPARE(total.integer(QStringLiteral("M")), 2);
    }

    void typedValuesAreConverted()
    {
        Recordset rs = m_db.openRecordset(Sql("SELECT * FROM T_Abertas;"));
        rs.addNew();
        rs.set(QStringLiteral("IdMesa"), QStringLiteral("012"));
        rs.set(QStringLiteral("IdGarcom"), qint64(5)); // a number written into a text field
        rs.set(QStringLiteral("DataAbertura"), QDate(2026, 12, 31));
        rs.set(QStringLiteral("HoraAbertura"), QTime(9, 5, 7));
        rs.set(QStringLiteral("Impressao"), true);
        rs.set(QStringLiteral("Total"), Money::fromRaw(24990));
        rs.update();
        Recordset back =
            m_db.openRecordset(Sql("SELECT * FROM T_Abertas WHERE IdMesa = ?;", {QStringLiteral("012")}));
        QCOMPARE(back.text(QStringLiteral("IdGarcom")), QStringLiteral("5"));
        QCOMPARE(back.value(QStringLiteral("DataAbertura")).toString(), QStringLiteral("2026-12-31"));
        QCOMPARE(back.time(QStringLiteral("HoraAbertura")), QTime(9, 5, 7));
        QVERIFY(back.yesNo(QStringLiteral("Impressao")));
        QCOMPARE(back.money(QStringLiteral("Total")).raw(), 24990);
        QVERIFY_THROWS_EXCEPTION(DbError, [&] {
            back.edit();
            back.set(QStringLiteral("IdMesa"), QStringLiteral("1234")); // text(3)
        }());
    }

    // A money field holds ten-thousandths: only a Money value says which amount
    // is meant, so a bare number, text or flag is refused, naming the field.
    void moneyFieldTakesOnlyMoney_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<SqlValue>("value");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("Money::fromUnits(5) is 5,00")
            << "Preco" << SqlValue(Money::fromUnits(5)) << true << QVariant(qint64(50000));
        QTest::newRow("Money::fromRaw(5) is 0,0005")
            << "Preco" << SqlValue(Money::fromRaw(5)) << true << QVariant(qint64(5));
        QTest::newRow("Null") << "Preco" << SqlValue() << true << QVariant();
        QTest::newRow("whole number") << "Preco" << SqlValue(qint64(5)) << false << QVariant();
        QTest::newRow("real") << "Preco" << SqlValue(5.0) << false << QVariant();
        QTest::newRow("text") << "Preco" << SqlValue(QStringLiteral("5")) << false << QVariant();
        QTest::newRow("yes/no") << "Preco" << SqlValue(true) << false << QVariant();
        QTest::newRow("date") << "Preco" << SqlValue(QDate(2026, 1, 1)) << false << QVariant();
        QTest::newRow("Money into a number field")
            << "Estoque" << SqlValue(Money::fromUnits(5)) << false << QVariant();
        QTest::newRow("Money into a text field")
            << "Descricao" << SqlValue(Money::fromUnits(5)) << false << QVariant();
    }
    void moneyFieldTakesOnlyMoney()
    {
        QFETCH(QString, field);
        QFETCH(SqlValue, value);
        QFETCH(bool, accepted);
        QFETCH(QVariant, stored);
        m_db.execute(Sql("INSERT INTO T_Produtos (IdProduto, Preco, Estoque) VALUES ('101', 70000, 3);"));
        Recordset rs = m_db.openRecordset(Sql("SELECT * FROM T_Produtos;"));
        rs.edit();
        try {
            rs.set(field, value);
            QVERIFY(accepted);
        } catch (const DbError& e) {
            QVERIFY(!accepted);
            QCOMPARE(e.number(), int(DbError::BadValue));
            QVERIFY2(e.description().contains(field), qPrintable(e.description()));
            return;
        }
        rs.update();
        const QVariant back = m_db.scalar(Sql(QStringLiteral("SELECT %1 FROM T_Produtos;").arg(field)));
        QCOMPARE(back, stored);
        if (value == SqlValue(Money::fromUnits(5)))
            QCOMPARE(m_db.openRecordset(Sql("SELECT * FROM T_Produtos;")).money(QStringLiteral("Preco")),
                     Money::fromCents(500));
    }

    // Only a plain select of one table's columns has one row behind each of
    // its rows; anything else opens read-only instead of failing.
    void onlyPlainSelectsAreUpdatable_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<bool>("updatable");
        QTest::newRow("all columns") << "SELECT * FROM T_Pedidos;" << true;
        QTest::newRow("named columns, lower case, no semicolon")
            << "select idpedido, qtde from t_pedidos where idpedido = '000001' order by idordem" << true;
        QTest::newRow("a keyword inside a literal")
            << "SELECT * FROM T_Pedidos WHERE IdProduto <> 'X JOIN Y';" << true;
        QTest::newRow("qualified columns")
            << "SELECT T_Pedidos.IdPedido, T_Pedidos.Qtde FROM T_Pedidos;" << true;
        QTest::newRow("join") << "SELECT T_Pedidos.IdPedido, Qtde FROM T_Pedidos JOIN T_Produtos "
                                 "ON T_Produtos.IdProduto = T_Pedidos.IdProduto;"
                              << false;
        QTest::newRow("two tables") << "SELECT IdPedido, Qtde FROM T_Pedidos, T_Produtos;" << false;
        QTest::newRow("sub-select") << "SELECT IdPedido, Qtde FROM T_Pedidos WHERE IdProduto IN "
                                       "(SELECT IdProduto FROM T_Produtos);"
                                    << false;
        QTest::newRow("from a sub-select")
            << "SELECT IdPedido, Qtde FROM (SELECT * FROM T_Pedidos);" << false;
        QTest::newRow("group by") << "SELECT IdPedido, Qtde FROM T_Pedidos GROUP BY IdPedido;" << false;
        QTest::newRow("table alias") << "SELECT p.IdPedido, p.Qtde FROM T_Pedidos p;" << false;
        QTest::newRow("table alias with AS")
            << "SELECT IdPedido, Qtde FROM T_Pedidos AS p WHERE p.Qtde > 0;" << false;
        QTest::newRow("column alias") << "SELECT IdPedido, Qtde AS q FROM T_Pedidos;" << false;
        QTest::newRow("distinct") << "SELECT DISTINCT IdPedido, Qtde FROM T_Pedidos;" << false;
        QTest::newRow("expression") << "SELECT IdPedido, Qtde + 0 FROM T_Pedidos;" << false;
        QTest::newRow("union")
            << "SELECT IdPedido, Qtde FROM T_Pedidos UNION SELECT IdPedido, Qtde FROM T_Pedidos;" << false;
    }
    void onlyPlainSelectsAreUpdatable()
    {
        QFETCH(QString, select);
        QFETCH(bool, updatable);
        addLine(QStringLiteral("000001"), 1, QStringLiteral("101"), 2, Money());
        m_db.execute(Sql("INSERT INTO T_Produtos (IdProduto) VALUES ('101');"));
        Recordset rs = m_db.openRecordset(Sql(select));
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text(QStringLiteral("IdPedido")), QStringLiteral("000001"));
        if (!updatable) {
            QVERIFY_THROWS_EXCEPTION(DbError, rs.edit());
            QVERIFY_THROWS_EXCEPTION(DbError, rs.addNew());
            QVERIFY_THROWS_EXCEPTION(DbError, rs.remove());
            return;
        }
        rs.edit();
        rs.set(QStringLiteral("Qtde"), 5.0);
        rs.update();
        QCOMPARE(m_db.scalar(Sql("SELECT Qtde FROM T_Pedidos;")).toDouble(), 5.0);
    }

    void datesAndTimesCompareAsSuch()
    {
        Recordset rs = m_db.openRecordset(Sql("SELECT * FROM T_Caixa;"));
        const QList<QPair<QDate, QTime>> rows = {{QDate(2026, 1, 9), QTime(9, 0)},
                                                 {QDate(2026, 1, 10), QTime(23, 59, 59)},
                                                 {QDate(2025, 12, 31), QTime(10, 0)}};
        for (const auto& r : rows) {
            rs.addNew();
            rs.set(QStringLiteral("DataEncerramento"), r.first);
            rs.set(QStringLiteral("HoraEncerramento"), r.second);
            rs.update();
        }
        const QVariant n =
            m_db.scalar(Sql("SELECT COUNT(*) AS N FROM T_Caixa WHERE DataEncerramento BETWEEN ? AND ? "
                            "and HoraEncerramento >= ?;",
                            {QDate(2026, 1, 1), QDate(2026, 1, 10), QTime(9, 30)}));
        QCOMPARE(n.toInt(), 1);
    }

    void apostrophesTravelAsValues()
    {
        addLine(QStringLiteral("000001"), 1, QStringLiteral("101"), 1, Money());
        Recordset rs = m_db.openRecordset(Sql("SELECT * FROM T_Pedidos;"));
        rs.edit();
        rs.set(QStringLiteral("resp"), QStringLiteral("D'ÁVILA'; DELETE FROM T_Pedidos; --"));
        rs.update();
        Recordset back = m_db.openRecordset(Sql("SELECT * FROM T_Pedidos WHERE resp = ?;",
                                                {QStringLiteral("D'ÁVILA'; DELETE FROM T_Pedidos; --")}));
        QCOMPARE(back.recordCount(), 1);
    }

    void wordsSortIgnoringAccentsButCompareExactly()
    {
        Recordset rs = m_db.openRecordset(Sql("SELECT * FROM T_Grupos;"));
        const QStringList names = {QStringLiteral("banana"), QStringLiteral("AÇAÍ"),
                                   QStringLiteral("Abacaxi"), QStringLiteral("ÁGUA"),
                                   QStringLiteral("acerola")};
        qint64 id = 0;
        for (const QString& n : names) {
            rs.addNew();
            rs.set(QStringLiteral("IdGrupo"), ++id);
            rs.set(QStringLiteral("Descricao"), n);
            rs.update();
        }
        Recordset sorted = m_db.openRecordset(
            Sql(QStringLiteral("SELECT * FROM T_Grupos ORDER BY %1;").arg(Schema::wordOrder("Descricao"))));
        QStringList order;
        for (; !sorted.eof(); sorted.moveNext())
            order << sorted.text(QStringLiteral("Descricao"));
        QCOMPARE(order,
                 (QStringList{QStringLiteral("Abacaxi"), QStringLiteral("AÇAÍ"), QStringLiteral("acerola"),
                              QStringLiteral("ÁGUA"), QStringLiteral("banana")}));
        QCOMPARE(
            m_db.scalar(Sql("SELECT COUNT(*) FROM T_Grupos WHERE Descricao = ?;", {QStringLiteral("acai")}))
                .toInt(),
            0);
        QCOMPARE(
            m_db.scalar(Sql("SELECT COUNT(*) FROM T_Grupos WHERE Descricao = ?;", {QStringLiteral("AÇAÍ")}))
                .toInt(),
            1);
    }

    void transactionRollsBackUnlessCommitted()
    {
        {
            Transaction t(m_db);
            addLine(QStringLiteral("000001"), 1, QStringLiteral("101"), 1, Money());
            {
                Transaction inner(m_db);
                addLine(QStringLiteral("000001"), 2, QStringLiteral("102"), 1, Money());
                inner.commit();
            }
        }
        QCOMPARE(m_db.scalar(Sql("SELECT COUNT(*) FROM T_Pedidos;")).toInt(), 0);
        {
            Transaction t(m_db);
            addLine(QStringLiteral("000001"), 1, QStringLiteral("101"), 1, Money());
            {
                Transaction inner(m_db);
                addLine(QStringLiteral("000001"), 2, QStringLiteral("102"), 1, Money());
            }
            t.commit();
        }
        QCOMPARE(m_db.scalar(Sql("SELECT COUNT(*) FROM T_Pedidos;")).toInt(), 1);
    }

    // Each update is on disk when it returns: a second connection sees it.
    void updatesAreCommittedAtOnce()
    {
        addLine(QStringLiteral("000001"), 1, QStringLiteral("101"), 1, Money());
        Database other;
        other.open(m_path, m_password);
        QCOMPARE(other.scalar(Sql("SELECT COUNT(*) FROM T_Pedidos;")).toInt(), 1);
        QCOMPARE(other.scalar(Sql("PRAGMA journal_mode;")).toString(), QStringLiteral("wal"));
        QCOMPARE(m_db.scalar(Sql("PRAGMA synchronous;")).toInt(), 2);
    }

    void executeDeletesMatchingRows()
    {
        addLine(QStringLiteral("000001"), 1, QStringLiteral("101"), 1, Money());
        addLine(QStringLiteral("000002"), 1, QStringLiteral("101"), 1, Money());
        QCOMPARE(m_db.execute(Sql("DELETE FROM T_Pedidos WHERE IdPedido = ?;", {QStringLiteral("000001")})),
                 1);
        QCOMPARE(m_db.scalar(Sql("SELECT COUNT(*) FROM T_Pedidos;")).toInt(), 1);
    }

    void reopenAndRepairKeepTheData()
    {
        addLine(QStringLiteral("000001"), 1, QStringLiteral("101"), 1, Money::fromCents(99));
        m_db.reopen();
        QCOMPARE(m_db.scalar(Sql("SELECT COUNT(*) FROM T_Pedidos;")).toInt(), 1);
        m_db.close();
        Database::repair(m_path, m_password);
        m_db.open(m_path, m_password);
        QCOMPARE(m_db.scalar(Sql("SELECT VlUnitario FROM T_Pedidos;")).toLongLong(), 9900);
    }

    // The file names no collation of ours: the engine's shell sorts and
    // compares its name columns.
    void plainShellAnswersOnANewFile()
    {
        m_db.execute(Sql("INSERT INTO T_Garcons (IdGarcom, Nome) VALUES (1, 'MARIA'), (2, 'ANA');"));
        QVERIFY(!tableSql(m_db).contains(QStringLiteral("COLLATE"), Qt::CaseInsensitive));
        m_db.close();
        const ShellAnswer answer =
            askShell(m_path, m_password, QStringLiteral("SELECT Nome FROM T_Garcons ORDER BY Nome;"));
        if (answer.code == -1)
            QSKIP("no sqlcipher shell");
        QCOMPARE(answer.code, 0);
        QCOMPARE(answer.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts), (QStringList{"ANA", "MARIA"}));
    }

    // A file of an earlier build, its name columns declaring the collation,
    // is rebuilt without it, everything else kept as it was.
    void olderFileIsRebuiltWithoutTheCollation()
    {
        const QString expectedSql = tableSql(m_db);
        m_db.close();
        const QString path = m_dir.filePath(QStringLiteral("antigo.mdb"));
        QFile::remove(path);
        {
            Database old;
            old.create(path, m_password);
            for (const Schema::Table& t : Schema::tables()) {
                QString sql;
                for (const QString& line : expectedSql.split(QLatin1Char('\n')))
                    if (line.startsWith(QStringLiteral("CREATE TABLE ") + t.name + QStringLiteral(" (")))
                        sql = line;
                QVERIFY(!sql.isEmpty());
                for (const Schema::Field& f : t.fields)
                    if (f.sortsAsWords)
                        sql.replace(QRegularExpression(QStringLiteral("\\b%1 TEXT\\b").arg(f.name)),
                                    f.name + QStringLiteral(" TEXT COLLATE PTBR"));
                old.execute(sql + QLatin1Char(';'));
            }
            old.execute(Sql("CREATE INDEX ix_T_Garcons_1 ON T_Garcons (IdGarcom);"));
            old.execute(Sql("CREATE INDEX ix_T_Grupos_nome ON T_Grupos (Descricao);"));
            old.execute(Sql("CREATE TRIGGER keep_house BEFORE DELETE ON T_Garcons WHEN OLD.IdGarcom = 0 "
                            "BEGIN SELECT RAISE(ABORT, 'house'); END;"));
            // A deleted row leaves a gap in the row ids, which must stay.
            old.execute(
                Sql("INSERT INTO T_Garcons (IdOrdem, IdGarcom, Nome, CPF) VALUES (1, 0, 'CASA', NULL), "
                    "(4, 3, 'apagado', NULL), (2, 1, 'JOÃO', '111.111.111-11'), (3, 2, 'ÁUREA', '');"));
            old.execute(Sql("DELETE FROM T_Garcons WHERE IdGarcom = 3;"));
            old.execute(Sql("INSERT INTO T_Garcons (IdOrdem, IdGarcom, Nome) VALUES (5, 4, 'BRUNO');"));
            old.execute(Sql(
                "INSERT INTO T_Grupos (IdGrupo, Digito, Descricao) VALUES (1, 0, 'ÁGUAS'), (2, 1, 'açaí');"));
            old.execute(Sql(
                "INSERT INTO T_Produtos (IdOrdem, IdProduto, Descricao, Preco) VALUES (1, '000', 'z', 0), "
                "(2, '001', 'CAFÉ', 45000);"));
            QVERIFY(tableSql(old).contains(QStringLiteral("COLLATE PTBR")));
        }
        const ShellAnswer before =
            askShell(path, m_password, QStringLiteral("SELECT Nome FROM T_Garcons ORDER BY Nome;"));
        if (before.code != -1)
            QVERIFY2(before.output.contains(QStringLiteral("no such collation sequence")),
                     qPrintable(before.output));

        Database db;
        db.open(path, m_password);
        const QStringList kept = contents(db);
        QVERIFY(Schema::removeDeclaredCollation(db));
        QCOMPARE(contents(db), kept);
        QVERIFY(!tableSql(db).contains(QStringLiteral("COLLATE"), Qt::CaseInsensitive));
        QCOMPARE(tableSql(db), expectedSql);
        QVERIFY(!Schema::removeDeclaredCollation(db));
        // The trigger came along.
        QVERIFY_THROWS_EXCEPTION(DbError, db.execute(Sql("DELETE FROM T_Garcons WHERE IdGarcom = 0;")));
        QCOMPARE(db.scalar(Sql("PRAGMA integrity_check;")).toString(), QStringLiteral("ok"));
        db.close();

        const ShellAnswer after =
            askShell(path, m_password, QStringLiteral("SELECT Nome FROM T_Garcons ORDER BY Nome;"));
        if (after.code == -1)
            QSKIP("no sqlcipher shell");
        QCOMPARE(after.code, 0);
        QCOMPARE(after.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{"BRUNO", "CASA", "JOÃO", "ÁUREA"}));
    }

    void newFileHasNothingToRebuild() { QVERIFY(!Schema::removeDeclaredCollation(m_db)); }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"

// Copying a restaurant's file to an empty server database (tavolaria-setup
// --copy-to); runs on the test server only (data_tst_copy_pg).
#include "CopyData.h"
#include "Database.h"
#include "Fields.h"
#include "Query.h"
#include "Schema.h"
#include "Seeding.h"
#include "TestServer.h"

#include <QTemporaryDir>
#include <QTest>

class TestCopy : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    Database m_file;

private slots:
    void init()
    {
        if (!TestServer::selected())
            QSKIP("needs the test server");
        static int n = 0;
        m_file.close();
        m_file.create(m_dir.filePath(QStringLiteral("copy-%1.db").arg(++n)), QStringLiteral("s3nha"));
        Schema::create(m_file);
        Schema::addMissing(m_file);
        Seeding::seedSlots(m_file);
        Seeding::seedParameters(m_file);
        Seeding::seedUsers(m_file);
        m_file.execute(
            Sql(QStringLiteral("UPDATE T_Produtos SET Descricao = ?, Preco = ? WHERE IdProduto = ?;"),
                {QStringLiteral("AÇAÍ D'ÁGUA"), Money::fromRaw(12345), QStringLiteral("101")}));
        m_file.execute(
            Sql(QStringLiteral("INSERT INTO T_Caixa (IdPedido, IdMesa, IdGarcom, Consumo, ValorGarcom, "
                               "DataEncerramento, HoraEncerramento) VALUES (?, ?, ?, ?, ?, ?, ?);"),
                {QStringLiteral("000007"), QStringLiteral("012"), QStringLiteral("05"),
                 Money::fromRaw(987654321), Money::fromRaw(98765432), QDate(2026, 12, 30), QTime(23, 1, 2)}));
        m_file.execute(
            Sql(QStringLiteral("INSERT INTO T_Pedidos (IdPedido, IdOrdem, IdProduto, Qtde, VlUnitario, "
                               "resp) VALUES (?, ?, ?, ?, ?, ?);"),
                {QStringLiteral("000008"), qint64(1), QStringLiteral("101"), 3.0, Money::fromRaw(12345),
                 SqlValue()}));
    }
    void cleanup() { m_file.close(); }

    // Every row, as it was: counts, money to the ten-thousandth, texts,
    // dates and Nulls.
    void copiesEveryRow()
    {
        TestServer::Scratch scratch;
        Database server;
        server.connect(scratch.url());
        const std::vector<CopyData::Copied> copied = CopyData::copy(m_file, server);
        QCOMPARE(int(copied.size()), int(Schema::tables().size() + Schema::added().size()));
        for (const CopyData::Copied& c : copied)
            QCOMPARE(c.rows,
                     m_file.scalar(QStringLiteral("SELECT COUNT(*) FROM %1;").arg(c.table)).toLongLong());
        QCOMPARE(server.scalar(Sql("SELECT COUNT(*) FROM T_Produtos;")).toLongLong(), 1000);
        const Query cash(server, Sql("SELECT * FROM T_Caixa;"));
        QCOMPARE(cash[0].money(Fld::Consumo), Money::fromRaw(987654321));
        QCOMPARE(cash[0].date(Fld::DataEncerramento), QDate(2026, 12, 30));
        QCOMPARE(cash[0].time(Fld::HoraEncerramento), QTime(23, 1, 2));
        const Query product(server, Sql("SELECT Descricao, Preco FROM T_Produtos WHERE IdProduto = '101';"));
        QCOMPARE(product[0].text(Fld::Descricao), QStringLiteral("AÇAÍ D'ÁGUA"));
        QCOMPARE(product[0].money(Fld::Preco), Money::fromRaw(12345));
        QVERIFY(Query(server, Sql("SELECT resp FROM T_Pedidos;"))[0].isNull(Fld::resp));
    }

    // Only into an empty database: a second copy changes nothing.
    void refusesADatabaseWithTables()
    {
        TestServer::Scratch scratch;
        Database server;
        server.connect(scratch.url());
        CopyData::copy(m_file, server);
        m_file.execute(Sql("DELETE FROM T_Caixa;"));
        QVERIFY_THROWS_EXCEPTION(DbError, CopyData::copy(m_file, server));
        QCOMPARE(server.scalar(Sql("SELECT COUNT(*) FROM T_Caixa;")).toLongLong(), 1);
    }
};

QTEST_GUILESS_MAIN(TestCopy)
#include "tst_copy.moc"

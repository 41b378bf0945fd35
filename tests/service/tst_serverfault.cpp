// The table screen when the server stops answering in the middle of a
// recording (its backend stopped, as a pulled cable looks): the recording
// ends within the answer bound with the network fault's own message, the
// server keeps nothing of it, and the screen goes on once the server is
// back. On the test server only.
#include "DbError.h"
#include "MesaFixture.h"
#include "ServerConnection.h"

#include <csignal>

class TestServerFault : public QObject
{
    Q_OBJECT

    std::unique_ptr<MesaFixture> f;

    double storedUnits(const QString& code)
    {
        return app()
            .Database.scalar(Sql("SELECT SUM(Qtde) FROM T_Pedidos WHERE IdProduto = ?;", {code}))
            .toDouble();
    }

private slots:
    void init() { f = std::make_unique<MesaFixture>(); }
    void cleanup()
    {
        f.reset();
        ServerConnection::setAnswerWait(std::chrono::milliseconds(ServerWaits::AnswerMs));
    }

    void aServerThatStopsAnsweringMidRecording()
    {
        if (!f->env->onServer())
            QSKIP("on the test server only");
        f->openAndRecord({{QStringLiteral("101"), QStringLiteral("2")}});
        QCOMPARE(storedUnits(QStringLiteral("101")), 2.0);
        ServerConnection::setAnswerWait(std::chrono::milliseconds(1500));
        const qint64 backend = app().Database.scalar(Sql("SELECT pg_backend_pid();")).toLongLong();
        f->env->dialogs.clear();
        QCOMPARE(::kill(pid_t(backend), SIGSTOP), 0);
        f->record(QStringLiteral("102"), QStringLiteral("3"));
        ::kill(pid_t(backend), SIGCONT);
        QCOMPARE(f->env->dialogs.shown.size(), 1);
        const QString told = f->env->dialogs.lastText();
        QVERIFY2(told.startsWith(
                     QStringLiteral("A conexão com o servidor do banco de dados caiu durante a operação.")),
                 qPrintable(told));
        QVERIFY(told.endsWith(QStringLiteral("1010 - O servidor do banco de dados não pode ser alcançado")));
        QVERIFY(f->mesa);
        QVERIFY(f->mesa->isEnabled());
        // The entry is still there to try again; that connects again, and the
        // order is as the server kept it plus this one line.
        QCOMPARE(f->box(QStringLiteral("txtIdProduto"))->text(), QStringLiteral("102"));
        QCOMPARE(f->box(QStringLiteral("txtQtde"))->text(), QStringLiteral("3"));
        f->env->dialogs.clear();
        f->press(Qt::Key_Return);
        QVERIFY2(f->env->dialogs.shown.isEmpty(), qPrintable(f->env->dialogs.lastText()));
        QCOMPARE(storedUnits(QStringLiteral("102")), 3.0);
        QCOMPARE(storedUnits(QStringLiteral("101")), 2.0);
        QVERIFY(f->screenLines().join(QLatin1Char('\n')).contains(QStringLiteral("102  REFRIGERANTE")));
    }
};

QTEST_MAIN(TestServerFault)
#include "tst_serverfault.moc"

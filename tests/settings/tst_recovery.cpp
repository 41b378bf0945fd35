#include "AppState.h"
#include "Backup.h"
#include "BackupModel.h"
#include "Config.h"
#include "Database.h"
#include "FakePlatform.h"
#include "Money.h"
#include "Query.h"
#include "Recordset.h"
#include "Recovery.h"
#include "RecoverySheet.h"
#include "Schema.h"
#include "ScriptedDialogs.h"
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int code = -1;
    QString out;
    QString err;
};

// tavolaria-setup as the owner runs it, with home as the user's folders and
// input typed on its standard input.
Run setup(const QStringList& arguments, const QString& home, const QString& input = {})
{
    QProcess p;
    QProcessEnvironment vars = QProcessEnvironment::systemEnvironment();
    vars.insert(QStringLiteral("HOME"), home);
    vars.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    vars.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    p.setProcessEnvironment(vars);
    p.setWorkingDirectory(home);
    p.start(QStringLiteral(TAVOLARIA_PROGRAMS "/tavolaria-setup"), arguments);
    p.write(input.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QString codeOn(const QString& sheet)
{
    return QRegularExpression(QStringLiteral("\\b(?:[0-9A-Z]{4}-){5}[0-9A-Z]{4}\\b"))
        .match(sheet)
        .captured(0);
}

// Every row of every table, and each money column's sum: a restaurant
// brought back has all of them the same.
QStringList contents(Database& db)
{
    QStringList all;
    for (const Schema::Table& t : Schema::tables()) {
        QStringList rows;
        for (const QueryRow& row : Query(db, Sql(QStringLiteral("SELECT * FROM %1;").arg(t.name)))) {
            QStringList values;
            for (int i = 0; i < row.columnCount(); ++i)
                values << row.value(i).toString();
            rows << values.join(QLatin1Char('|'));
        }
        rows.sort();
        all << QStringLiteral("%1: %2 linhas").arg(t.name).arg(rows.size()) << rows;
        for (const Schema::Field& f : t.fields)
            if (f.type == Schema::FieldType::Money)
                all << QStringLiteral("%1.%2 = %3")
                           .arg(t.name, f.name,
                                db.scalar(Sql(QStringLiteral("SELECT COALESCE(SUM(%2), 0) FROM %1;")
                                                  .arg(t.name, f.name)))
                                    .toString());
    }
    return all;
}

void addRow(Database& db, const QString& table, const QList<std::pair<QString, SqlValue>>& values)
{
    Recordset rs = db.openRecordset(Sql(QStringLiteral("SELECT * FROM %1;").arg(table)));
    rs.addNew();
    for (const auto& [name, value] : values)
        rs.set(name, value);
    rs.update();
}

// Two tables open with their orders and a day closed in the till.
void openTablesAndCloseADay(Database& db)
{
    const QDate day(2026, 12, 30);
    for (const auto& [table, order, total] :
         {std::tuple{"01", "000101", 5450}, std::tuple{"07", "000102", 12990}}) {
        addRow(db, QStringLiteral("T_Abertas"),
               {{QStringLiteral("IdMesa"), QString::fromLatin1(table)},
                {QStringLiteral("IdPedido"), QString::fromLatin1(order)},
                {QStringLiteral("IdGarcom"), QStringLiteral("01")},
                {QStringLiteral("DataAbertura"), day},
                {QStringLiteral("HoraAbertura"), QTime(19, 5)},
                {QStringLiteral("Total"), Money::fromCents(total)}});
        addRow(db, QStringLiteral("T_Pedidos"),
               {{QStringLiteral("IdPedido"), QString::fromLatin1(order)},
                {QStringLiteral("IdOrdem"), 1},
                {QStringLiteral("IdProduto"), QStringLiteral("001")},
                {QStringLiteral("Qtde"), 2},
                {QStringLiteral("VlUnitario"), Money::fromCents(total / 2)}});
    }
    addRow(db, QStringLiteral("T_Caixa"),
           {{QStringLiteral("IdPedido"), QStringLiteral("000099")},
            {QStringLiteral("IdMesa"), QStringLiteral("03")},
            {QStringLiteral("IdGarcom"), QStringLiteral("02")},
            {QStringLiteral("Consumo"), Money::fromCents(23780)},
            {QStringLiteral("ValorGarcom"), Money::fromCents(2378)},
            {QStringLiteral("DataAbertura"), day},
            {QStringLiteral("HoraAbertura"), QTime(12, 10)},
            {QStringLiteral("DataEncerramento"), day},
            {QStringLiteral("HoraEncerramento"), QTime(13, 40)}});
}

// Everything under a folder, "nothing changed" being the same list.
QStringList tree(const QString& folder)
{
    QStringList found;
    QDir root(folder);
    for (const QFileInfo& f : root.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        found << f.fileName();
        if (f.isDir())
            for (const QString& inner : tree(f.filePath()))
                found << f.fileName() + QLatin1Char('/') + inner;
    }
    return found;
}

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT

private slots:
    void codesAreRandomGroupedAndForgiving()
    {
        const QString code = Recovery::newCode();
        QCOMPARE(code.size(), Recovery::CodeLength);
        QCOMPARE(Recovery::normalized(code), code);
        QVERIFY(Recovery::newCode() != code);
        const QString shown = Recovery::grouped(code);
        QCOMPARE(shown.count(QLatin1Char('-')), Recovery::CodeLength / Recovery::GroupLength - 1);
        // Typed in lower case with spaces, O for zero and l for one, it is the same code.
        QString typed = shown.toLower().replace(QLatin1Char('-'), QLatin1Char(' '));
        typed.replace(QLatin1Char('0'), QLatin1Char('o')).replace(QLatin1Char('1'), QLatin1Char('l'));
        QCOMPARE(Recovery::normalized(typed), code);
        QCOMPARE(Recovery::normalized(code.left(Recovery::CodeLength - 1)), QString());
        QCOMPARE(Recovery::normalized(code + QLatin1Char('U')), QString());
    }

    void theWrappedKeyOpensOnlyWithItsCode_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("opens");
        QTest::newRow("as written") << QString() << true;
        QTest::newRow("another code") << QStringLiteral("code") << false;
        QTest::newRow("a sealed byte changed") << QStringLiteral("sealed") << false;
        QTest::newRow("cut short") << QStringLiteral("cut") << false;
        QTest::newRow("another scheme") << QStringLiteral("scheme") << false;
    }
    void theWrappedKeyOpensOnlyWithItsCode()
    {
        QFETCH(QString, damage);
        QFETCH(bool, opens);
        const QString code = Recovery::newCode();
        const QByteArray secret("DatabasePassword=segredo-do-banco\n");
        QString wrapped = Recovery::wrap(code, secret);
        QVERIFY(!wrapped.contains(QStringLiteral("segredo")));
        QString typed = code;
        if (damage == QLatin1String("code"))
            typed = Recovery::newCode();
        else if (damage == QLatin1String("sealed"))
            wrapped[wrapped.size() - 5] =
                wrapped.at(wrapped.size() - 5) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        else if (damage == QLatin1String("cut"))
            wrapped.chop(12);
        else if (damage == QLatin1String("scheme"))
            wrapped.replace(QStringLiteral("-1$"), QStringLiteral("-9$"));
        const std::optional<QByteArray> back = Recovery::unwrap(typed, wrapped);
        QCOMPARE(back.has_value(), opens);
        if (opens)
            QCOMPARE(*back, secret);
    }

    // The owner's road: a restaurant backed up to a stick, the machine lost,
    // a new one with nothing of it restored from the stick and the sheet.
    void aNewMachineRestoresTheRestaurantWithTheSheet()
    {
        QTemporaryDir oldHome;
        QTemporaryDir newHome;
        QTemporaryDir stick;
        const QString shop = oldHome.filePath(QStringLiteral("loja"));
        const Run made = setup({QStringLiteral("--demo"), shop}, oldHome.path());
        QVERIFY2(made.code == 0, qPrintable(made.err));
        const QString code = codeOn(made.out);
        QVERIFY2(!code.isEmpty(), qPrintable(made.out));

        Config config = Config::load(shop);
        QVERIFY(!config.recoveryKey.isEmpty());
        QVERIFY(!config.recoveryKey.contains(Recovery::normalized(code)));
        QFile conf(config.file);
        QVERIFY(conf.open(QIODevice::ReadOnly));
        QVERIFY(!conf.readAll().contains(Recovery::normalized(code).toLatin1()));
        QStringList before;
        {
            Database db;
            db.open(config.databasePath(), config.databasePassword);
            openTablesAndCloseADay(db);
            before = contents(db);
            MapRequests requests;
            BackupModel model(db, config.databasePath(), config, requests, app());
            const Notice saved = model.Save(Volume{stick.path(), QStringLiteral("PENDRIVE"), true});
            QVERIFY2((saved.kind == Notice::Kind::Information), qPrintable(saved.text));
        }
        const QString onStick = stick.filePath(QStringLiteral("dados.mdb"));
        QCOMPARE(modeOf(onStick), 0600);
        QCOMPARE(modeOf(Backup::keyFileOf(onStick)), 0600);
        // The stick alone: neither the key nor the code is on it in the clear.
        QFile keyFile(Backup::keyFileOf(onStick));
        QVERIFY(keyFile.open(QIODevice::ReadOnly));
        const QByteArray key = keyFile.readAll();
        QVERIFY(!key.contains(config.databasePassword.toLatin1()));
        QVERIFY(!key.contains(Recovery::normalized(code).toLatin1()));
        QVERIFY_THROWS_EXCEPTION(DbError, Backup::check(onStick, QString::fromLatin1(key)));

        // A wrong code, and then no code at all: refused, nothing written.
        for (const QString& wrong : {Recovery::grouped(Recovery::newCode()), QStringLiteral("1234")}) {
            const Run refused =
                setup({QStringLiteral("--restore"), stick.path()}, newHome.path(), wrong + u'\n');
            QCOMPARE(refused.code, 1);
            QVERIFY2(refused.err.contains(QStringLiteral("Nada foi alterado")), qPrintable(refused.err));
            QCOMPARE(tree(newHome.path()), QStringList());
        }

        // Typed as a person would, in lower case with spaces.
        const QString typed = code.toLower().replace(QLatin1Char('-'), QLatin1Char(' '));
        const Run restored =
            setup({QStringLiteral("--restore"), stick.path()}, newHome.path(), typed + u'\n');
        QVERIFY2(restored.code == 0, qPrintable(restored.err));
        const Config fresh = Config::loadFile(
            newHome.filePath(QStringLiteral(".config/tavolaria/tavolaria.conf")), newHome.path());
        QCOMPARE(fresh.dataFolder, newHome.filePath(QStringLiteral(".local/share/tavolaria")));
        QCOMPARE(fresh.supplierAccessCode, config.supplierAccessCode);
        QCOMPARE(fresh.recoveryKey, config.recoveryKey);
        QCOMPARE(modeOf(fresh.databasePath()), 0600);
        QCOMPARE(modeOf(fresh.file), 0600);
        {
            Database db;
            db.open(fresh.databasePath(), fresh.databasePassword);
            QCOMPARE(contents(db), before);
        }
        // A second restore would lose what is there now.
        const QStringList after = tree(newHome.path());
        const Run again = setup({QStringLiteral("--restore"), stick.path()}, newHome.path(), typed + u'\n');
        QCOMPARE(again.code, 1);
        QCOMPARE(tree(newHome.path()), after);
    }

    // The backup screen of a machine that has its own restaurant (or, at
    // the start, no database yet) asked to restore another machine's copy.
    void theBackupScreenAsksTheCodeForAnotherMachinesCopy_data()
    {
        QTest::addColumn<bool>("databaseThere");
        QTest::addColumn<QString>("answer"); // "right": the sheet's code, as typed
        QTest::addColumn<bool>("restored");
        QTest::newRow("right code") << true << "right" << true;
        QTest::newRow("right code, no database yet") << false << "right" << true;
        QTest::newRow("wrong code") << true << Recovery::grouped(Recovery::newCode()) << false;
        QTest::newRow("wrong code, no database yet")
            << false << Recovery::grouped(Recovery::newCode()) << false;
        QTest::newRow("cancelled") << true << "" << false;
    }
    void theBackupScreenAsksTheCodeForAnotherMachinesCopy()
    {
        QFETCH(bool, databaseThere);
        QFETCH(QString, answer);
        QFETCH(bool, restored);
        ScriptedDialogs& dialogs = installScriptedDialogs();
        installFixedClock();
        QTemporaryDir oldHome;
        QTemporaryDir stick;
        const QString shop = oldHome.filePath(QStringLiteral("loja"));
        const Run made = setup({QStringLiteral("--demo"), shop}, oldHome.path());
        QVERIFY2(made.code == 0, qPrintable(made.err));
        const QString code = codeOn(made.out);
        Config old = Config::load(shop);
        QStringList before;
        {
            Database db;
            db.open(old.databasePath(), old.databasePassword);
            openTablesAndCloseADay(db);
            before = contents(db);
            MapRequests requests;
            AppState nobody; // security off: the audit names no one
            BackupModel model(db, old.databasePath(), old, requests, nobody);
            QCOMPARE(model.Save(Volume{stick.path(), QStringLiteral("PENDRIVE"), true}).kind,
                     Notice::Kind::Information);
        }

        QTemporaryDir here;
        Config::writeNew(here.path());
        Config config = Config::load(here.path());
        const QString ownKey = config.databasePassword;
        Database db;
        db.create(config.databasePath(), config.databasePassword);
        Schema::create(db);
        const QStringList own = contents(db);
        if (!databaseThere) {
            db.close();
            for (const QString& f : {config.databasePath(), Backup::walOf(config.databasePath()),
                                     Backup::shmOf(config.databasePath())})
                QFile::remove(f);
        }
        const QStringList treeBefore = tree(here.path());
        QFile confFile(config.file);
        QVERIFY(confFile.open(QIODevice::ReadOnly));
        const QByteArray confBefore = confFile.readAll();
        confFile.close();

        dialogs.inputs << (answer == u"right" ? code.toLower().replace(QLatin1Char('-'), QLatin1Char(' '))
                                              : answer);
        MapRequests requests;
        AppState nobody; // security off: the audit names no one
        BackupModel model(db, config.databasePath(), config, requests, nobody);
        const Notice notice = model.Restore(Volume{stick.path(), QStringLiteral("PENDRIVE"), true});
        QCOMPARE(dialogs.inputs.size(), 0);
        QCOMPARE(model.restored(), restored);
        if (!restored) {
            QCOMPARE(notice.kind, Notice::Kind::Warning);
            QCOMPARE(notice.text,
                     answer.isEmpty() ? BackupModel::cancelledText() : BackupModel::wrongCodeText());
            QCOMPARE(tree(here.path()), treeBefore);
            QVERIFY(confFile.open(QIODevice::ReadOnly));
            QCOMPARE(confFile.readAll(), confBefore);
            if (databaseThere)
                QCOMPARE(contents(db), own);
            return;
        }
        QVERIFY2(notice.kind == Notice::Kind::Information, qPrintable(notice.text));
        QCOMPARE(contents(db), before);
        QCOMPARE(modeOf(config.databasePath()), 0600);
        // This machine's key stays; the restaurant's supplier code comes back.
        const Config reread = Config::load(here.path());
        QCOMPARE(reread.databasePassword, ownKey);
        QCOMPARE(reread.supplierAccessCode, old.supplierAccessCode);
        QCOMPARE(Backup::datedCopies(config.fallbackDatabase).size(), databaseThere ? 1 : 0);
        // The owner's sheet opens the copies this machine makes from now on.
        QTemporaryDir nextStick;
        QCOMPARE(model.Save(Volume{nextStick.path(), QStringLiteral("PENDRIVE"), true}).text,
                 BackupModel::savedText());
        const QString next = nextStick.filePath(QStringLiteral("dados.mdb"));
        const std::optional<Config::Secrets> secrets = RecoverySheet::open(code, Backup::readKey(next));
        QVERIFY(secrets);
        QCOMPARE(secrets->databasePassword, reread.databasePassword);
        Backup::check(next, secrets->databasePassword);
    }
};

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"

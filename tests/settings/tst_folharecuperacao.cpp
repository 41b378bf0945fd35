// The owner's recovery sheet in the program's own window: first thing at
// the first start, printed on the report printer or as a PDF.
#include "AppState.h"
#include "Config.h"
#include "Notice.h"
#include "RecordingPrinter.h"
#include "Recovery.h"
#include "RecoverySheet.h"
#include "RecoverySheetModel.h"
#include "Screens.h"
#include "TestEnvironment.h"
#include "Windows.h"
#include "frmFolhaRecuperacao.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>

namespace {

QString codeOn(const QString& sheet)
{
    return QRegularExpression(QStringLiteral("\\b(?:[0-9A-Z]{4}-){5}[0-9A-Z]{4}\\b"))
        .match(sheet)
        .captured(0);
}

QString sheetOf(frmFolhaRecuperacao* window)
{
    return window->findChild<QLabel*>(QStringLiteral("lblFolha"))->text();
}

} // namespace

class TestFolhaRecuperacao : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<PrinterRecorder> printer;

    // As a configuration that never had a sheet.
    void withoutSheet()
    {
        Config::storeValue(app().config.file, "RecoveryKey", QString());
        app().config.recoveryKey.clear();
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        registerCoreScreens();
        registerSettingsScreens();
        printer = std::make_unique<PrinterRecorder>();
    }
    void cleanup()
    {
        printer.reset();
        deleteLeftScreens();
        env.reset();
    }

    void theFirstStartShowsTheSheetThenGoesOn()
    {
        withoutSheet();
        env->start();
        frmFolhaRecuperacao* window = shownWindow<frmFolhaRecuperacao>();
        QVERIFY(window);
        QVERIFY(!shownWindow<frmSplash>());
        const QString code = codeOn(sheetOf(window));
        QVERIFY2(!code.isEmpty(), qPrintable(sheetOf(window)));
        // The configuration keeps the key wrapped with it, never the code.
        const Config reread = Config::loadFile(app().config.file, {});
        const std::optional<Config::Secrets> opened = RecoverySheet::open(code, reread.recoveryKey);
        QVERIFY(opened);
        QCOMPARE(opened->databasePassword, reread.databasePassword);

        QTest::keyClick(window, Qt::Key_F1);
        QCOMPARE(printer->size(), 1);
        QVERIFY(printer->last().ended());
        QVERIFY2(printer->last().text().contains(code), qPrintable(printer->last().text()));
        QCOMPARE(env->dialogs.lastText(), RecoverySheetModel::printedText());

        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(shownWindow<frmSplash>());
        QVERIFY(!shownWindow<frmFolhaRecuperacao>());

        // A sheet once made is not shown again.
        deleteLeftScreens();
        env->start();
        QTRY_VERIFY(shownWindow<frmSplash>());
        QVERIFY(!shownWindow<frmFolhaRecuperacao>());
    }

    void aPrinterThatFailsSaysWhy()
    {
        withoutSheet();
        env->start();
        frmFolhaRecuperacao* window = shownWindow<frmFolhaRecuperacao>();
        QVERIFY(window);
        printer->failOpen(QStringLiteral("A impressora está sem papel"));
        QTest::keyClick(window, Qt::Key_F1);
        QCOMPARE(env->dialogs.messages().last().kind, ScriptedDialogs::Kind::Warning);
        QVERIFY2(env->dialogs.lastText().contains(QStringLiteral("sem papel")),
                 qPrintable(env->dialogs.lastText()));
        // Still there to be printed once the printer is back.
        QVERIFY(shownWindow<frmFolhaRecuperacao>());
    }

    // Each window opened makes a new code; the copies from then on carry it.
    void eachSheetHasANewCode()
    {
        env->start();
        QTRY_VERIFY(shownWindow<frmSplash>());
        RecoverySheetModel first(app().config);
        QVERIFY(!first.make());
        RecoverySheetModel second(app().config);
        QVERIFY(!second.make());
        const QString one = codeOn(first.text());
        const QString two = codeOn(second.text());
        QVERIFY(one != two);
        QVERIFY(!RecoverySheet::open(one, app().config.recoveryKey));
        QVERIFY(RecoverySheet::open(two, app().config.recoveryKey));
    }
};

QTEST_MAIN(TestFolhaRecuperacao)
#include "tst_folharecuperacao.moc"

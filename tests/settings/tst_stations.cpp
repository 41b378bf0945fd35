// The parameters screen's frame of the preparation stations, typed as a
// user would, and what it stores.
#include "PreparationStore.h"
#include "SettingsFixture.h"
#include "StationsModel.h"
#include "Typing.h"
#include "frmFerramentas.h"
#include "frmParametros.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

class TestStations : public QObject
{
    Q_OBJECT

    std::unique_ptr<SettingsFixture> f;
    QPointer<frmParametros> screen;

    QLineEdit* box(const QString& name) { return screen->findChild<QLineEdit*>(name); }

    void openParameters()
    {
        screen = f->openParameters();
        QVERIFY(screen);
    }
    // Into the box as typed keys, then Enter moves on.
    void type(const QString& name, const QString& text)
    {
        QLineEdit* b = box(name);
        QVERIFY2(b, qPrintable(name));
        b->setFocus();
        QTRY_VERIFY(b->hasFocus());
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Backspace);
        typeText(b, text);
        QTest::keyClick(b, Qt::Key_Return);
        QTRY_VERIFY(!b->hasFocus());
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        f = std::make_unique<SettingsFixture>();
        QVERIFY(f->openMap());
    }
    void cleanup()
    {
        screen.clear();
        f.reset();
    }

    void groupBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("first") << "1"
                               << "1";
        QTest::newRow("last") << "4"
                              << "4";
        QTest::newRow("past the last") << "5"
                                       << "";
        QTest::newRow("zero is none") << "0"
                                      << "";
        QTest::newRow("empty is none") << ""
                                       << "";
    }
    void groupBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(StationsModel::groupBox(typed), shown);
    }

    void stationsTypedAreStoredAndShownAgain()
    {
        openParameters();
        type(QStringLiteral("txtEstacaoNome(0)"), QStringLiteral("cozinha"));
        type(QStringLiteral("txtEstacaoImpressora(0)"), QStringLiteral("tcp://192.168.0.50:9100"));
        type(QStringLiteral("txtEstacaoNome(1)"), QStringLiteral("bar"));
        type(QStringLiteral("txtEstacaoImpressora(1)"), QStringLiteral("file:/dev/usb/lp0"));
        type(QStringLiteral("txtGrupoEstacao(1)"), QStringLiteral("2"));
        type(QStringLiteral("txtGrupoEstacao(2)"), QStringLiteral("1"));
        type(QStringLiteral("txtGrupoEstacao(3)"), QStringLiteral("7"));
        QCOMPARE(box(QStringLiteral("txtGrupoEstacao(3)"))->text(), QString());
        QTest::keyClick(screen, Qt::Key_Escape);
        QTRY_VERIFY(!screen);

        PreparationStore store(app().Database);
        const QList<Station> stations = store.stations();
        QCOMPARE(stations[0].name, QStringLiteral("COZINHA"));
        QCOMPARE(stations[0].printer, QStringLiteral("tcp://192.168.0.50:9100"));
        QCOMPARE(stations[1].name, QStringLiteral("BAR"));
        QCOMPARE(stations[1].printer, QStringLiteral("file:/dev/usb/lp0"));
        QCOMPARE(stations[2].name, QString());
        QCOMPARE(store.groupStations(), (QList<int>{0, 2, 1, 0, 0, 0, 0, 0, 0, 0}));

        openParameters();
        QCOMPARE(box(QStringLiteral("txtEstacaoNome(0)"))->text(), QStringLiteral("COZINHA"));
        QCOMPARE(box(QStringLiteral("txtEstacaoImpressora(1)"))->text(), QStringLiteral("file:/dev/usb/lp0"));
        QCOMPARE(box(QStringLiteral("txtGrupoEstacao(2)"))->text(), QStringLiteral("1"));
        QCOMPARE(box(QStringLiteral("txtGrupoEstacao(0)"))->text(), QString());
        QVERIFY(screen->findChild<QLabel*>(QStringLiteral("lblGrupoEstacao(2)"))->text().startsWith("2"));
    }
};

QTEST_MAIN(TestStations)
#include "tst_stations.moc"

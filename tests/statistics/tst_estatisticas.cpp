// The statistics window: the 80 ranks in their grid with tool tips and
// colours, the two views by keys and buttons, the minute watch on its
// timer, and a picture of each view.
#include "Navigator.h"
#include "Screens.h"
#include "StatisticsFixture.h"
#include "frmEstatisticas.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

class TestEstatisticas : public QObject
{
    Q_OBJECT

    std::unique_ptr<StatisticsFixture> f;
    std::unique_ptr<QWidget> opener;
    QPointer<frmEstatisticas> w;

    QLabel* label(const QString& name) const { return w->findChild<QLabel*>(name); }
    QString text(const char* name, int n) const
    {
        return label(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(n))->text();
    }
    bool red(int n) const
    {
        return label(QStringLiteral("lblValor(%1)").arg(n))->styleSheet().contains(QLatin1String("#d00000"));
    }
    bool grey(int n) const
    {
        return label(QStringLiteral("lblValor(%1)").arg(n))
            ->styleSheet()
            .contains(QLatin1String("rgb(224, 224, 224)"));
    }

    bool openWindow()
    {
        opener = std::make_unique<QWidget>();
        opener->show();
        w = qobject_cast<frmEstatisticas*>(Navigator::open(Screen::Estatisticas, opener.get()));
        return w && QTest::qWaitForWindowActive(w);
    }

private slots:
    void init()
    {
        f = std::make_unique<StatisticsFixture>();
        registerStatisticsScreens();
    }
    void cleanup()
    {
        delete w;
        opener.reset();
        f.reset();
    }

    void gridTipsAndEmptyRanking()
    {
        QVERIFY(openWindow());
        QVERIFY(!opener->isEnabled());
        QVERIFY(w->windowTitle().endsWith(QStringLiteral(" - Estatistícas")));
        QCOMPARE(label(QStringLiteral("lblTitulo"))->text(), QStringLiteral("CONSUMO DAS MESAS ABERTAS"));
        for (int n = 1; n <= 80; ++n) {
            QCOMPARE(label(QStringLiteral("lblMesa(%1)").arg(n))->toolTip(), QStringLiteral(" %1º ").arg(n));
            QCOMPARE(label(QStringLiteral("lblValor(%1)").arg(n))->toolTip(), QStringLiteral(" %1º ").arg(n));
            QCOMPARE(text("lblMesa", n), Format::code(n, 3));
            QCOMPARE(text("lblValor", n), QStringLiteral("0,00"));
            QVERIFY(grey(n));
        }
        // Ten columns by eight lines, left to right, then down.
        const QPoint first = label(QStringLiteral("lblMesa(1)"))->pos();
        QCOMPARE(label(QStringLiteral("lblMesa(2)"))->pos().y(), first.y());
        QVERIFY(label(QStringLiteral("lblMesa(2)"))->pos().x() > first.x());
        QCOMPARE(label(QStringLiteral("lblMesa(11)"))->pos().x(), first.x());
        QVERIFY(label(QStringLiteral("lblMesa(11)"))->pos().y() > first.y());
        QCOMPARE(label(QStringLiteral("lblMesa(80)"))->pos().x(),
                 label(QStringLiteral("lblMesa(10)"))->pos().x());

        QTest::keyClick(w, Qt::Key_F2);
        for (int n = 1; n <= 80; ++n) {
            QCOMPARE(text("lblValor", n), QStringLiteral("00:00:00"));
            QVERIFY(grey(n));
        }
        QTest::keyClick(w, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
        QVERIFY(opener->isEnabled());
    }

    void viewsWithDataAndPictures()
    {
        const QDate today = f->env->clock.date;
        f->openTable(12, Money::fromCents(8750), today, QTime(19, 50));
        f->openTable(3, Money::fromCents(8750), today, QTime(20, 10));
        f->openTable(45, Money::fromCents(123450), today.addDays(-1), QTime(23, 0));
        f->openTable(60, Money::fromCents(990), today, QTime(18, 40, 30));
        f->env->clock.time = QTime(20, 15, 0);
        QVERIFY(openWindow());
        QCOMPARE(text("lblMesa", 1), QStringLiteral("045"));
        QCOMPARE(text("lblValor", 1), QStringLiteral("1.234,50"));
        QCOMPARE(text("lblMesa", 2), QStringLiteral("003"));
        QCOMPARE(text("lblMesa", 3), QStringLiteral("012"));
        QCOMPARE(text("lblValor", 3), QStringLiteral("87,50"));
        QCOMPARE(text("lblMesa", 4), QStringLiteral("060"));
        QCOMPARE(text("lblMesa", 5), QStringLiteral("001"));
        QVERIFY(red(1) && red(4) && grey(5));
        QVERIFY(w->findChild<QWidget*>(QStringLiteral("imgBarra(0)"))->isVisible());
        QVERIFY(!w->findChild<QWidget*>(QStringLiteral("imgBarra(1)"))->isVisible());
        QVERIFY(!w->grab().isNull());

        auto* timeButton = w->findChild<QWidget*>(QStringLiteral("imgBotao(1)"));
        QTest::mouseClick(timeButton, Qt::LeftButton);
        QCOMPARE(label(QStringLiteral("lblTitulo"))->text(),
                 QStringLiteral("TEMPO DO ÚLTIMO PEDIDO DAS MESAS ABERTAS"));
        QVERIFY(w->findChild<QWidget*>(QStringLiteral("imgBarra(1)"))->isVisible());
        QCOMPARE(text("lblMesa", 1), QStringLiteral("045"));
        QCOMPARE(text("lblValor", 1), QStringLiteral("21:15:00"));
        QCOMPARE(text("lblMesa", 2), QStringLiteral("060"));
        QCOMPARE(text("lblValor", 2), QStringLiteral("01:34:30"));
        QCOMPARE(text("lblMesa", 3), QStringLiteral("012"));
        QCOMPARE(text("lblValor", 3), QStringLiteral("00:25:00"));
        QVERIFY(red(3));
        QCOMPARE(text("lblValor", 4), QStringLiteral("00:05:00"));
        QVERIFY(grey(5));

        // The timer: the next minute changes the time view on its own.
        f->env->clock.time = QTime(20, 16, 0);
        QTRY_COMPARE_WITH_TIMEOUT(text("lblValor", 3), QStringLiteral("00:26:00"), 3000);

        // Back to consumption: the timer leaves it alone.
        QTest::keyClick(w, Qt::Key_F1);
        QCOMPARE(text("lblValor", 1), QStringLiteral("1.234,50"));
        f->openTable(70, Money::fromCents(500000), f->env->clock.date, QTime(20, 0));
        f->env->clock.time = QTime(20, 17, 0);
        QTest::qWait(1300);
        QCOMPARE(text("lblValor", 1), QStringLiteral("1.234,50"));
        QCOMPARE(label(QStringLiteral("lblTitulo"))->text(), QStringLiteral("CONSUMO DAS MESAS ABERTAS"));
        QTest::keyClick(w, Qt::Key_F1);
        QCOMPARE(text("lblMesa", 1), QStringLiteral("070"));
    }

    void aNightAcrossMidnightAndAmountsOfMillions()
    {
        const QDate yesterday(2026, 12, 31);
        f->env->clock.date = QDate(2027, 1, 1);
        f->env->clock.time = QTime(0, 0);
        f->openTable(7, Money::fromCents(5000), yesterday, QTime(23, 53), QTime(23, 50));
        // Opened at 20:00 and nothing asked for yet: not the longest wait.
        f->openTable(9, Money(), yesterday, QTime(0, 0), QTime(20, 0));
        f->openTable(12, Money::fromCents(199798002), yesterday, QTime(23, 40), QTime(19, 0));
        // The most an order can hold.
        f->openTable(13, Money::fromCents(49949500500), yesterday, QTime(23, 30), QTime(19, 0));
        QVERIFY(openWindow());
        QCOMPARE(text("lblValor", 1), QStringLiteral("499.495.005,00"));
        QCOMPARE(text("lblValor", 2), QStringLiteral("1.997.980,02"));
        for (int n : {1, 2}) {
            QLabel* value = label(QStringLiteral("lblValor(%1)").arg(n));
            QVERIFY2(value->fontMetrics().horizontalAdvance(value->text()) <= value->contentsRect().width(),
                     qPrintable(value->text()));
        }
        // An amount that fits keeps the grid's font.
        QCOMPARE(label(QStringLiteral("lblValor(3)"))->font().pointSizeF(), w->font().pointSizeF());

        QTest::keyClick(w, Qt::Key_F2);
        QStringList shown;
        for (int n = 1; n <= 5; ++n)
            shown << text("lblMesa", n) + QLatin1Char('=') + text("lblValor", n);
        QCOMPARE(shown, (QStringList{"013=00:30:00", "012=00:20:00", "007=00:07:00", "009=04:00:00",
                                     "001=00:00:00"}));
        QVERIFY(red(3) && red(4) && grey(5));
    }
};

QTEST_MAIN(TestEstatisticas)
#include "tst_estatisticas.moc"

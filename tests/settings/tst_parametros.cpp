#include "AuditStore.h"
#include "Format.h"
#include "MapPictures.h"
#include "ParametersModel.h"
#include "PictureButton.h"
#include "PixStore.h"
#include "Recordset.h"
#include "SettingsFixture.h"
#include "Snapshot.h"
#include "Typing.h"
#include "frmFerramentas.h"
#include "frmParametros.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

// The stored row, as the fields the screen writes.
struct Row
{
    QString name;
    double margin = 0, lines = 0, percent = 0;
    Money cover;
    qint64 status = 0;
};

Row storedRow()
{
    Recordset rs = app().Database.openRecordset(Sql("SELECT * FROM T_Parametros;"));
    return {rs.text(QStringLiteral("NomeFantasia")),   rs.number(QStringLiteral("MargemEsquerda")),
            rs.number(QStringLiteral("LinhasBranco")), rs.number(QStringLiteral("PercGarcom")),
            rs.money(QStringLiteral("PercCover")),     rs.integer(QStringLiteral("MesaStatus"))};
}

void openTable(int table)
{
    Recordset rs = app().Database.openRecordset(
        Sql(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = ?;"), {Format::code(table, 3)}));
    rs.edit();
    rs.set(QStringLiteral("IdGarcom"), QStringLiteral("1"));
    rs.set(QStringLiteral("IdPedido"), QStringLiteral("000001"));
    rs.update();
}

bool samePicture(const QLabel* label, const QPixmap& picture)
{
    return label->pixmap().toImage() == picture.toImage();
}

} // namespace

class TestParametros : public QObject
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
    // Replaces the box's text as typed keys would, then leaves it with Tab.
    void type(const QString& name, const QString& text, bool leave = true)
    {
        QLineEdit* b = box(name);
        b->setFocus();
        QTRY_VERIFY(b->hasFocus());
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Backspace);
        typeText(b, text);
        if (leave) {
            QTest::keyClick(screen, Qt::Key_Tab);
            // Left, or taken back with a refusal.
            QTRY_VERIFY(!b->hasFocus() || !f->env->dialogs.messages().isEmpty());
            QCoreApplication::processEvents();
        }
    }
    void closeBy(const QString& way)
    {
        if (way == QLatin1String("button"))
            QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("imgBotao(0)")), Qt::LeftButton);
        else if (way == QLatin1String("Esc"))
            QTest::keyClick(screen, Qt::Key_Escape);
        else if (way == QLatin1String("F8"))
            QTest::keyClick(screen, Qt::Key_F8);
        else
            screen->close();
        QTRY_VERIFY(!screen);
    }

private slots:
    void init()
    {
        f = std::make_unique<SettingsFixture>();
        openTable(3);
        QVERIFY(f->openMap());
    }
    void cleanup()
    {
        screen.clear();
        f.reset();
    }

    void opensWithTheStoredRow()
    {
        {
            Recordset rs = app().Database.openRecordset(Sql("SELECT * FROM T_Parametros;"));
            rs.edit();
            rs.set(QStringLiteral("NomeFantasia"), QStringLiteral("Bar do Porto"));
            rs.set(QStringLiteral("Endereco1"), QStringLiteral("Rua das Flores, 12"));
            rs.set(QStringLiteral("Frase2"), QStringLiteral("Volte sempre"));
            rs.set(QStringLiteral("MargemEsquerda"), 3.0);
            rs.set(QStringLiteral("LinhasBranco"), 12.0);
            rs.set(QStringLiteral("PercCover"), Money::fromCents(250));
            rs.set(QStringLiteral("MesaStatus"), qint64(1));
            rs.update();
        }
        app().Requests.refresh = false;
        openParameters();
        QCOMPARE(screen->windowTitle(), QStringLiteral("TAVOLARIA - Parâmetros"));
        QVERIFY(app().Requests.refresh);
        const ParameterBoxes b = screen->boxes();
        QCOMPARE(b.businessName, QStringLiteral("Bar do Porto"));
        QCOMPARE(b.address1, QStringLiteral("Rua das Flores, 12"));
        QCOMPARE(b.address2, QString());
        QCOMPARE(b.phrase2, QStringLiteral("Volte sempre"));
        QCOMPARE(b.leftMargin, QStringLiteral("3"));
        QCOMPARE(b.blankLines, QStringLiteral("12"));
        QCOMPARE(b.servicePercent, QStringLiteral("10"));
        QCOMPARE(b.cover, QStringLiteral("2,5"));
        QCOMPARE(app().CoverAmount, Money::fromCents(250));
        QVERIFY(screen->findChild<QRadioButton*>(QStringLiteral("opt(1)"))->isChecked());
        QCOMPARE(box(QStringLiteral("txtNomeFantasia"))->maxLength(), 28);
        QCOMPARE(box(QStringLiteral("txtEndereco2"))->maxLength(), 40);
        QCOMPARE(box(QStringLiteral("txtFrase1"))->maxLength(), 35);
        QCOMPARE(box(QStringLiteral("txtPercCover"))->maxLength(), 14);
        QCOMPARE(screen->findChild<QWidget*>(QStringLiteral("imgBotao(0)"))->toolTip(),
                 QStringLiteral("FECHAR TELA"));
        snapshot(screen, QStringLiteral("parametros"));
    }

    void leavingABoxBringsItToItsLimits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("margin 9") << QStringLiteral("txtMargemEsquerda") << QStringLiteral("9")
                                  << QStringLiteral("5");
        QTest::newRow("margin 5") << QStringLiteral("txtMargemEsquerda") << QStringLiteral("5")
                                  << QStringLiteral("5");
        QTest::newRow("margin empty")
            << QStringLiteral("txtMargemEsquerda") << QString() << QStringLiteral("0");
        QTest::newRow("margin letters")
            << QStringLiteral("txtMargemEsquerda") << QStringLiteral("x") << QStringLiteral("0");
        QTest::newRow("lines 35") << QStringLiteral("txtLinhasBranco") << QStringLiteral("35")
                                  << QStringLiteral("20");
        QTest::newRow("lines 20") << QStringLiteral("txtLinhasBranco") << QStringLiteral("20")
                                  << QStringLiteral("20");
        QTest::newRow("lines 07") << QStringLiteral("txtLinhasBranco") << QStringLiteral("07")
                                  << QStringLiteral("7");
        QTest::newRow("percent empty") << QStringLiteral("txtPercGarcom") << QString() << QStringLiteral("0");
        QTest::newRow("percent -1,5")
            << QStringLiteral("txtPercGarcom") << QStringLiteral("-1,5") << QStringLiteral("15");
        QTest::newRow("cover empty") << QStringLiteral("txtPercCover") << QString() << QStringLiteral("0");
        // The full stop stays: it is the decimal comma there.
        QTest::newRow("cover 2.5a") << QStringLiteral("txtPercCover") << QStringLiteral("2.5a")
                                    << QStringLiteral("2.5");
    }
    void leavingABoxBringsItToItsLimits()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        openParameters();
        type(name, typed);
        QTRY_COMPARE(box(name)->text(), shown);
        QVERIFY(f->env->dialogs.messages().isEmpty());
    }

    void coverBeyondItsRangeIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("256") << QStringLiteral("256") << true;
        QTest::newRow("256,00") << QStringLiteral("256,00") << true;
        QTest::newRow("two commas") << QStringLiteral("1,2,3") << true;
        QTest::newRow("a comma and a point") << QStringLiteral("1,2.3") << true;
        QTest::newRow("255,00") << QStringLiteral("255,00") << false;
        QTest::newRow("255,01") << QStringLiteral("25501") << false;
        QTest::newRow("255,99") << QStringLiteral("255,99") << false;
        QTest::newRow("0,5") << QStringLiteral("0,5") << false;
        QTest::newRow("2.5 is 2,50") << QStringLiteral("2.5") << false;
    }
    void coverBeyondItsRangeIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        if (typed == QLatin1String("25501"))
            typed = QStringLiteral("255,01");
        openParameters();
        type(QStringLiteral("txtPercCover"), typed);
        QLineEdit* cover = box(QStringLiteral("txtPercCover"));
        if (!refused) {
            QVERIFY(f->env->dialogs.messages().isEmpty());
            closeBy(QStringLiteral("Esc"));
            QCOMPARE(storedRow().cover, ParametersModel::cover(typed).value());
            return;
        }
        QTRY_COMPARE(f->env->dialogs.messages().size(), 1);
        QCOMPARE(f->env->dialogs.lastText(), ParametersModel::coverRefusal().text);
        QTRY_VERIFY(cover->hasFocus());
        QCOMPARE(cover->text(), typed);
        // Nor can the screen be closed with it.
        QTest::keyClick(screen, Qt::Key_Escape);
        QVERIFY(screen && screen->isVisible());
        QCOMPARE(f->env->dialogs.messages().size(), 2);
        QCOMPARE(storedRow().cover, Money());
        type(QStringLiteral("txtPercCover"), QStringLiteral("255"));
        closeBy(QStringLiteral("Esc"));
        QCOMPARE(storedRow().cover, Money::fromUnits(255));
        QCOMPARE(app().CoverAmount, Money::fromUnits(255));
    }

    // The Pix frame: a key is checked when its box is left and when the
    // screen closes; what is stored is the key as the code carries it.
    void thePixReceiver_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty with a key typed: refused
        QTest::newRow("CPF") << "529.982.247-25"
                             << "52998224725";
        QTest::newRow("CPF with a wrong check digit") << "529.982.247-24"
                                                      << "";
        QTest::newRow("CNPJ") << "11.222.333/0001-81"
                              << "11222333000181";
        QTest::newRow("mobile") << "+55 (21) 98765-4321"
                                << "+5521987654321";
        QTest::newRow("phone without +55") << "21987654321"
                                           << "";
        QTest::newRow("e-mail") << "Caixa@Bar.com.br"
                                << "caixa@bar.com.br";
        QTest::newRow("e-mail without domain") << "caixa@"
                                               << "";
        QTest::newRow("random key") << "123e4567-e12b-12d1-a456-426655440000"
                                    << "123e4567-e12b-12d1-a456-426655440000";
        QTest::newRow("no key, no code") << ""
                                         << "";
    }
    void thePixReceiver()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        openParameters();
        type(QStringLiteral("txtPixNome"), QStringLiteral("Bar do Zé"));
        type(QStringLiteral("txtPixCidade"), QStringLiteral("Niterói"));
        type(QStringLiteral("txtPixChave"), typed);
        QLineEdit* key = box(QStringLiteral("txtPixChave"));
        const bool refused = stored.isEmpty() && !typed.isEmpty();
        if (refused) {
            QTRY_COMPARE(f->env->dialogs.messages().size(), 1);
            QVERIFY(f->env->dialogs.lastText().startsWith(QStringLiteral("Chave Pix inválida.")));
            QTRY_VERIFY(key->hasFocus());
            // Nor can the screen be closed with it.
            QTest::keyClick(screen, Qt::Key_Escape);
            QVERIFY(screen && screen->isVisible());
            QCOMPARE(PixStore(app().Database).read(), PixReceiver());
            type(QStringLiteral("txtPixChave"), QString());
        } else {
            QVERIFY(f->env->dialogs.messages().isEmpty());
        }
        closeBy(QStringLiteral("Esc"));
        QCOMPARE(PixStore(app().Database).read(),
                 (PixReceiver{stored, QStringLiteral("Bar do Zé"), QStringLiteral("Niterói")}));
        // Opened again, the boxes show what was stored.
        openParameters();
        QCOMPARE(box(QStringLiteral("txtPixChave"))->text(), stored);
        QCOMPARE(box(QStringLiteral("txtPixCidade"))->text(), QStringLiteral("Niterói"));
        closeBy(QStringLiteral("Esc"));
    }

    void everyWayOfClosingSavesAlike_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("button") << QStringLiteral("button");
        QTest::newRow("Esc") << QStringLiteral("Esc");
        QTest::newRow("F8") << QStringLiteral("F8");
        QTest::newRow("close box") << QStringLiteral("close box");
    }
    void everyWayOfClosingSavesAlike()
    {
        QFETCH(QString, way);
        openParameters();
        type(QStringLiteral("txtNomeFantasia"), QStringLiteral("Cantina d'Itália"));
        type(QStringLiteral("txtFrase1"), QStringLiteral("Obrigado pela preferência"));
        type(QStringLiteral("txtPercGarcom"), QStringLiteral("12"));
        type(QStringLiteral("txtLinhasBranco"), QStringLiteral("8"));
        type(QStringLiteral("txtPercCover"), QStringLiteral("2,50"));
        // Closed without leaving the box: stored as if it had been left.
        type(QStringLiteral("txtMargemEsquerda"), QStringLiteral("9"), false);
        closeBy(way);

        const Row row = storedRow();
        QCOMPARE(row.name, QStringLiteral("Cantina d'Itália"));
        QCOMPARE(row.margin, 5.0);
        QCOMPARE(row.lines, 8.0);
        QCOMPARE(row.percent, 12.0);
        QCOMPARE(row.cover, Money::fromCents(250));
        QCOMPARE(row.status, 0);

        const AppState& s = app();
        QCOMPARE(s.title(), QStringLiteral("Cantina d'Itália"));
        QCOMPARE(s.Settings.phrase1, QStringLiteral("Obrigado pela preferência"));
        QCOMPARE(s.Settings.leftMargin, 5);
        QCOMPARE(s.Settings.blankLines, 8);
        QCOMPARE(s.ServicePercent, 12);
        QCOMPARE(s.CoverAmount, Money::fromCents(250));
        QCOMPARE(f->map->windowTitle(), QStringLiteral("Cantina d'Itália - Versão 2014 - Olvaris"));
        QVERIFY(f->map->isEnabled());
    }

    void aClearedNameGivesTheDefaultTitle()
    {
        openParameters();
        type(QStringLiteral("txtNomeFantasia"), QString());
        // Leaving the name shows the old title until the screen closes.
        QTRY_COMPARE(screen->windowTitle(), QStringLiteral("TAVOLARIA - Parametros"));
        QCOMPARE(f->map->windowTitle(), QStringLiteral("TAVOLARIA - Tavolaria - Versão 20140 - Olvaris"));
        closeBy(QStringLiteral("button"));
        QCOMPARE(storedRow().name, QString());
        QCOMPARE(app().title(), QStringLiteral("MARELUNA"));
        QCOMPARE(f->map->windowTitle(), QStringLiteral("MARELUNA - Versão 2014 - Olvaris"));
        QTest::keyClick(f->map, Qt::Key_F7);
        QVERIFY(shownWindow<frmFerramentas>());
        QCOMPARE(shownWindow<frmFerramentas>()->windowTitle(), QStringLiteral("MARELUNA - Ferramentas"));
    }

    void theSecondPictureSetIsStoredAndDrawn()
    {
        const auto* free = f->map->findChild<QLabel*>(QStringLiteral("imgMesa(1)"));
        const auto* open = f->map->findChild<QLabel*>(QStringLiteral("imgMesa(3)"));
        QVERIFY(samePicture(free, MapPictures::table(1, false)));
        QVERIFY(samePicture(open, MapPictures::table(1, true)));
        openParameters();
        auto* second = screen->findChild<QRadioButton*>(QStringLiteral("opt(1)"));
        QVERIFY(screen->findChild<QRadioButton*>(QStringLiteral("opt(0)"))->isChecked());
        QTest::mouseClick(second, Qt::LeftButton);
        QVERIFY(second->isChecked());
        closeBy(QStringLiteral("Esc"));
        QCOMPARE(storedRow().status, 1);
        QCOMPARE(f->map->pictureSet(), 2);
        QVERIFY(samePicture(free, MapPictures::table(2, false)));
        QVERIFY(samePicture(open, MapPictures::table(2, true)));

        // And back.
        openParameters();
        QVERIFY(screen->findChild<QRadioButton*>(QStringLiteral("opt(1)"))->isChecked());
        QTest::mouseClick(screen->findChild<QRadioButton*>(QStringLiteral("opt(0)")), Qt::LeftButton);
        closeBy(QStringLiteral("button"));
        QCOMPARE(storedRow().status, 0);
        QVERIFY(samePicture(free, MapPictures::table(1, false)));
    }

    // What a save changed is in the trail, field by field; a save that changed nothing leaves none.
    void savedChangesAreAudited()
    {
        openParameters();
        type(QStringLiteral("txtPercGarcom"), QStringLiteral("12"));
        type(QStringLiteral("txtPercCover"), QStringLiteral("2,50"));
        closeBy(QStringLiteral("Esc"));
        openParameters();
        closeBy(QStringLiteral("Esc"));
        std::vector<AuditRow> rows;
        AuditStore(app().Database).each([&](const AuditRow& r) { rows.push_back(r); });
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].action, QStringLiteral("Parâmetros alterados"));
        QCOMPARE(rows[0].before, Money());
        QCOMPARE(rows[0].after, Money::fromCents(250));
        QVERIFY2(rows[0].text.contains(QStringLiteral("→ 12; couvert: 0,00 → 2,50")),
                 qPrintable(rows[0].text));
    }
};

QTEST_MAIN(TestParametros)
#include "tst_parametros.moc"

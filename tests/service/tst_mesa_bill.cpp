#include "MesaFixture.h"
#include "PrintServer.h"
#include "RecordingPrinter.h"
#include "Rights.h"
#include "Snapshot.h"
#include "Transaction.h"
#include "Windows.h"
#include "frmAreaRestrita.h"
#include "printer/Printers.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
const QString Beer = QStringLiteral("101");
const QString Question = QStringLiteral("Deseja realmente Encerrar a Mesa 012?");
const QString PrintQuestion = QStringLiteral("Deseja realmente Imprimir a Nota?");
const QString PrintFailure =
    QStringLiteral("Ocorreram erros durante a impressão, a impressão será cancelada");

frmAreaRestrita* deniedNotice()
{
    return shownWindow<frmAreaRestrita>();
}

// Columns of the area holding a pixel darker than the background: the
// width the drawn text covers.
struct Ink
{
    int columns = 0;
    int first = -1; // from the left of the area
    int last = -1;
};

Ink inkIn(const QImage& image, const QRect& area)
{
    Ink ink;
    for (int x = area.left(); x <= area.right(); ++x) {
        bool inked = false;
        for (int y = area.top(); y <= area.bottom() && !inked; ++y)
            inked = qGray(image.pixel(x, y)) < 160;
        if (inked) {
            ++ink.columns;
            if (ink.first < 0)
                ink.first = x - area.left();
            ink.last = x - area.left();
        }
    }
    return ink;
}

QRect inside(const QWidget* w);

// A box of the same kind, font, frame and alignment, wide enough for any
// text, drawn with the text: what every digit of it takes.
QImage drawnWide(const QWidget* w, const QString& text, QRect& area)
{
    std::unique_ptr<QWidget> wide;
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        auto* copy = new QLabel(text);
        copy->setFrameStyle(l->frameStyle());
        copy->setAlignment(l->alignment());
        wide.reset(copy);
    } else if (auto* b = qobject_cast<const QLineEdit*>(w)) {
        auto* copy = new QLineEdit(text);
        copy->setAlignment(b->alignment());
        wide.reset(copy);
    }
    wide->setFont(w->font());
    wide->setPalette(w->palette());
    wide->setAutoFillBackground(w->autoFillBackground());
    wide->resize(2000, w->height());
    area = inside(wide.get());
    return wide->grab().toImage();
}

// What the box shows inside its frame.
QRect inside(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->contentsRect();
    return w->rect().adjusted(3, 3, -3, -3);
}

} // namespace

// The bill on the table screen: closing the table, printing the bill, and
// the bill block's boxes holding every amount an order can reach.
class TestMesaBill : public QObject
{
    Q_OBJECT

    std::unique_ptr<MesaFixture> f;
    std::unique_ptr<PrintServer> printServer; // started by the first case that needs it

    void record(const QString& code, const QString& quantity) { f->record(code, quantity); }
    Recordset table12() { return f->row(QStringLiteral("SELECT * FROM T_Abertas WHERE IdMesa = '012';")); }
    int cashRecords() { return f->row(QStringLiteral("SELECT * FROM T_Caixa;")).recordCount(); }
    void securityWith(const QString& rights)
    {
        registerSecurityScreens();
        f->env->setUser(2, QStringLiteral("ANA"), QStringLiteral("x"), rights);
        app().PasswordUserCount = 1;
        app().CurrentUser = 2;
    }
    void typeInto(const QString& box, const QString& keys)
    {
        f->box(box)->setFocus();
        QCoreApplication::processEvents();
        f->box(box)->selectAll();
        f->type(keys);
    }
    // Table 12 opened by waiter 05 with 500 lines of 999 units at 999,99,
    // written as a long evening of recording would have left them.
    void largestOrder()
    {
        Database& db = app().Database;
        Transaction transaction(db);
        for (int i = 0; i < 500; ++i) {
            const QString code = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            db.execute(
                Sql(QStringLiteral("UPDATE T_Produtos SET Descricao = ?, Preco = ? WHERE IdProduto = ?;"),
                    {QStringLiteral("PRODUTO ") + code, Money::fromCents(99999), code}));
            db.execute(Sql(
                QStringLiteral("INSERT INTO T_Pedidos (IdPedido, IdOrdem, IdProduto, Qtde, VlUnitario, resp) "
                               "VALUES (?, ?, ?, ?, ?, ?);"),
                {QStringLiteral("000001"), qint64(i + 1), code, 999.0, Money::fromCents(99999), QString()}));
        }
        db.execute(Sql(QStringLiteral("UPDATE T_Abertas SET IdPedido = ?, IdGarcom = ?, DataAbertura = ?, "
                                      "HoraAbertura = ?, Total = ?, resp = ? WHERE IdMesa = '012';"),
                       {QStringLiteral("000001"), QStringLiteral("5"), f->env->clock.date, f->env->clock.time,
                        Money::fromUnits(499495005), QString()}));
        transaction.commit();
    }
    // Every digit and sign of the box's text is drawn inside its frame.
    void showsWhole(const QString& name)
    {
        QWidget* w = f->mesa->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        const QString text = f->text(name);
        const QImage image = w->grab().toImage();
        const QRect area = inside(w);
        const Ink shown = inkIn(image, area);
        QRect wideArea;
        const QImage wide = drawnWide(w, text, wideArea);
        const Ink alone = inkIn(wide, wideArea);
        QVERIFY2(shown.columns >= alone.columns - 1, qPrintable(QStringLiteral("%1 \"%2\": %3 of %4 columns")
                                                                    .arg(name, text)
                                                                    .arg(shown.columns)
                                                                    .arg(alone.columns)));
        // Nothing cut at either edge.
        QVERIFY2(shown.first > 0 && shown.last < area.width() - 1,
                 qPrintable(name + QLatin1Char(' ') + text));
    }

private slots:
    void init() { f = std::make_unique<MesaFixture>(); }
    void cleanup()
    {
        f.reset();
        Printers::setPdfFolder({});
    }

    // ---- Closing ---------------------------------------------------------------

    void closingTheTable_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::addColumn<bool>("yes");
        QTest::newRow("F1, yes") << false << true;
        QTest::newRow("the button, yes") << true << true;
        QTest::newRow("F1, no") << false << false;
    }
    void closingTheTable()
    {
        QFETCH(bool, byButton);
        QFETCH(bool, yes);
        f->openAndRecord({{Beer, QStringLiteral("2")}});
        f->env->dialogs.clear();
        f->env->dialogs.answers << yes;
        if (byButton)
            f->click(QStringLiteral("imgBotao(0)"));
        else
            f->press(Qt::Key_F1);
        // Enter on the payment step: the whole total in cash.
        if (yes)
            f->press(Qt::Key_Return);
        const auto shown = f->env->dialogs.messages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, Question);
        QCOMPARE(shown.first().title, QStringLiteral("Encerrar Mesa"));
        QCOMPARE(shown.first().kind, ScriptedDialogs::Kind::Question);
        QCOMPARE(cashRecords(), yes ? 1 : 0);
        QCOMPARE(f->storedLines(QStringLiteral("000001")), yes ? 0 : 1);
        QCOMPARE(table12().text("IdGarcom").isEmpty(), yes);
        QCOMPARE(f->map.freed, yes ? QList<int>{12} : QList<int>{});
        QCOMPARE(f->closed(), yes);
        QCOMPARE(f->map.isEnabled(), yes);
        if (yes) {
            Recordset cash = f->row(QStringLiteral("SELECT * FROM T_Caixa;"));
            QCOMPARE(cash.money("Consumo"), Money::fromUnits(10));
            QCOMPARE(cash.money("ValorGarcom"), Money::fromUnits(1));
            QCOMPARE(cash.money("ValorCover"), Money::fromUnits(5));
            QCOMPARE(cash.text("IdUsuario"), QStringLiteral("--"));
        }
    }

    void anAvailableTableIsNotClosed()
    {
        QVERIFY(f->open(12));
        f->press(Qt::Key_F1);
        const auto shown = f->env->dialogs.messages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("Não é possível Encerrar uma mesa Disponível."));
        QCOMPARE(shown.first().title, QStringLiteral("Encerrar Mesa"));
        QCOMPARE(shown.first().kind, ScriptedDialogs::Kind::Information);
        QVERIFY(!f->closed());
        QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_IdPedidosExcluidos;")).recordCount(), 0);
    }

    void closingNeedsItsRight()
    {
        f->openAndRecord({{Beer, QStringLiteral("1")}});
        securityWith(QStringLiteral("111110111111111"));
        f->env->dialogs.clear();
        f->press(Qt::Key_F1);
        QVERIFY(f->env->dialogs.messages().isEmpty());
        QVERIFY(!f->mesa->isEnabled());
        QCOMPARE(app().DeniedReturnWindow, DeniedReturn::TableScreen);
        QCOMPARE(cashRecords(), 0);
        frmAreaRestrita* notice = deniedNotice();
        QVERIFY(notice);
        notice->close();
        QVERIFY(f->mesa->isEnabled());
    }

    void anOrderOfNothingGivesItsNumberBack()
    {
        f->openAndRecord({});
        f->env->dialogs.answers << true;
        f->press(Qt::Key_F1);
        QVERIFY(f->closed());
        QCOMPARE(cashRecords(), 0);
        QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_IdPedidosExcluidos;")).integer("IdPedidoExcluido"),
                 qint64(1));
        // The next table opened takes it.
        QVERIFY(f->open(20));
        f->type(QStringLiteral("3"));
        f->press(Qt::Key_Return);
        QCOMPARE(f->text("lblIdPedido"), QStringLiteral("000001"));
    }

    void aFailedClosingLeavesTheTableOpen()
    {
        f->openAndRecord({{Beer, QStringLiteral("3")}});
        failWrites(app().Database, QStringLiteral("fail_write"), QStringLiteral("DELETE ON T_Pedidos"));
        f->env->dialogs.clear();
        f->env->dialogs.answers << true;
        f->press(Qt::Key_F1);
        f->press(Qt::Key_Return);
        QVERIFY(f->env->dialogs.lastText().startsWith(
            QStringLiteral("Ocorreram erros, confira os dados solicitados")));
        QVERIFY(!f->closed());
        QVERIFY(f->map.freed.isEmpty());
        QCOMPARE(cashRecords(), 0);
        QCOMPARE(f->storedLines(QStringLiteral("000001")), 1);
        QCOMPARE(table12().text("IdPedido"), QStringLiteral("000001"));
        // Once the fault is gone the same screen closes it, into one cash record.
        allowWrites(app().Database, QStringLiteral("fail_write"), QStringLiteral("DELETE ON T_Pedidos"));
        f->env->dialogs.answers << true;
        f->press(Qt::Key_F1);
        f->press(Qt::Key_Return);
        QVERIFY(f->closed());
        QCOMPARE(cashRecords(), 1);
    }

    // ---- Printing --------------------------------------------------------------

    void printingTheBill_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::addColumn<bool>("yes");
        QTest::newRow("F2, yes") << false << true;
        QTest::newRow("the button, yes") << true << true;
        QTest::newRow("F2, no") << false << false;
    }
    void printingTheBill()
    {
        QFETCH(bool, byButton);
        QFETCH(bool, yes);
        PrinterRecorder printers(RecordingPrinter::ReceiptPaper);
        f->openAndRecord({{Beer, QStringLiteral("2")}});
        f->env->dialogs.clear();
        f->env->dialogs.answers << yes;
        if (byButton)
            f->click(QStringLiteral("imgBotao(1)"));
        else
            f->press(Qt::Key_F2);
        const auto shown = f->env->dialogs.messages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, PrintQuestion);
        QCOMPARE(shown.first().title, QStringLiteral("Imprimir Nota"));
        QCOMPARE(shown.first().kind, ScriptedDialogs::Kind::Question);
        QCOMPARE(printers.size(), yes ? 1 : 0);
        if (yes) {
            QVERIFY(printers.last().ended());
            QVERIFY(printers.last().text().contains(QStringLiteral("101  CERVEJA")));
        }
        QCOMPARE(table12().yesNo("Impressao"), yes);
        // Printing is no change: leaving stores nothing, so the mark stays.
        QVERIFY(!f->mesa->orderChanged());
        f->press(Qt::Key_Escape);
        QVERIFY(f->closed());
        QCOMPARE(table12().yesNo("Impressao"), yes);
    }

    void nothingToPrint()
    {
        PrinterRecorder printers;
        f->openAndRecord({});
        f->env->dialogs.clear();
        f->press(Qt::Key_F2);
        const auto shown = f->env->dialogs.messages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("Não há itens a Imprimir."));
        QCOMPARE(shown.first().title, QStringLiteral("Imprimir Nota"));
        QCOMPARE(printers.size(), 0);
    }

    void withoutAPrinterNothingIsPrinted()
    {
        PrinterRecorder printers;
        printers.setCount(0);
        f->openAndRecord({{Beer, QStringLiteral("2")}});
        f->env->dialogs.clear();
        f->env->dialogs.answers << true;
        f->press(Qt::Key_F2);
        const auto shown = f->env->dialogs.messages();
        QCOMPARE(shown.size(), 1); // no question first
        QCOMPARE(shown.first().text, PrintFailure + QStringLiteral("\nnão há impressora instalada"));
        QCOMPARE(shown.first().title, QStringLiteral("Impossível Imprimir Nota"));
        QCOMPARE(shown.first().kind, ScriptedDialogs::Kind::Information);
        QCOMPARE(printers.size(), 0);
        QVERIFY(!table12().yesNo("Impressao"));
        QCOMPARE(f->row(QStringLiteral("SELECT * FROM T_Nota;")).recordCount(), 0);
    }

    void aRefusedJobIsCancelled()
    {
        PrinterRecorder printers;
        printers.failEnd(QStringLiteral("A impressora recusou o documento."));
        f->openAndRecord({{Beer, QStringLiteral("2")}});
        f->env->dialogs.clear();
        f->env->dialogs.answers << true;
        f->press(Qt::Key_F2);
        QCOMPARE(f->env->dialogs.lastText(),
                 PrintFailure + QStringLiteral("\nA impressora recusou o documento."));
        QCOMPARE(printers.size(), 1);
        QVERIFY(printers.last().killed());
        QVERIFY(!table12().yesNo("Impressao"));
    }

    void printingNeedsItsRight()
    {
        PrinterRecorder printers;
        f->openAndRecord({{Beer, QStringLiteral("1")}});
        securityWith(QStringLiteral("111111011111111"));
        f->env->dialogs.clear();
        f->press(Qt::Key_F2);
        QVERIFY(f->env->dialogs.messages().isEmpty());
        QVERIFY(!f->mesa->isEnabled());
        QCOMPARE(printers.size(), 0);
        frmAreaRestrita* notice = deniedNotice();
        QVERIFY(notice);
        notice->close();
        QVERIFY(f->mesa->isEnabled());
    }

    void theButtonWaitsDuringADeductionButF2Prints()
    {
        PrinterRecorder printers;
        f->openAndRecord({{Beer, QStringLiteral("4")}});
        f->press(Qt::Key_F3);
        QVERIFY(f->mesa->deductionEntry());
        f->env->dialogs.clear();
        f->click(QStringLiteral("imgBotao(1)"));
        f->click(QStringLiteral("imgBotao(0)"));
        QVERIFY(f->env->dialogs.messages().isEmpty());
        f->env->dialogs.answers << true;
        f->press(Qt::Key_F2);
        QCOMPARE(f->env->dialogs.messages().size(), 1);
        QCOMPARE(printers.size(), 1);
        QVERIFY(printers.last().ended());
    }

    void aBillBecomesAPdfInTheFolder()
    {
        QTemporaryDir pdfs;
        Printers::setPdfFolder(pdfs.path());
        const QPageLayout before = Printers::pdfPageLayout();
        Printers::setPdfPageLayout(QPageLayout(QPageSize(QSizeF(80, 200), QPageSize::Millimeter),
                                               QPageLayout::Portrait, QMarginsF(4, 4, 4, 4),
                                               QPageLayout::Millimeter));
        Parameters& p = app().Settings;
        p.businessName = QStringLiteral("RESTAURANTE BOA MESA");
        p.address1 = QStringLiteral("RUA DAS FLORES, 123 - CENTRO");
        p.address2 = QStringLiteral("SÃO PAULO - SP  FONE (11) 5555-0101");
        p.phrase1 = QStringLiteral("OBRIGADO PELA PREFERÊNCIA");
        p.phrase2 = QStringLiteral("VOLTE SEMPRE");
        p.supplier = QStringLiteral("ZENTRIM SISTEMAS");
        p.supplierPhone = QStringLiteral("(11) 5555-0199");
        p.leftMargin = 2;
        p.blankLines = 3;
        f->openAndRecord({{Beer, QStringLiteral("2")},
                          {QStringLiteral("305"), QStringLiteral("1")},
                          {QStringLiteral("103"), QStringLiteral("3")}});
        f->box("Text1")->setText(QStringLiteral("MARIA DAS DORES"));
        f->press(Qt::Key_F3);
        f->type(QStringLiteral("4"));
        f->press(Qt::Key_Return);
        typeInto(QStringLiteral("txtDesconto"), QStringLiteral("1,5"));
        f->press(Qt::Key_Tab);
        f->env->dialogs.clear();
        f->env->dialogs.answers << true;
        f->press(Qt::Key_F2);
        Printers::setPdfPageLayout(before);
        QCOMPARE(f->env->dialogs.messages().size(), 1);
        const QStringList files = QDir(pdfs.path()).entryList({QStringLiteral("*.pdf")});
        QCOMPARE(files, QStringList{QStringLiteral("2026-12-31_20-15-00_Nota.pdf")});
        QFile pdf(QDir(pdfs.path()).filePath(files.first()));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
        QVERIFY(table12().yesNo("Impressao"));
        // Kept for a look when pictures are asked for.
        const QByteArray keep = qgetenv("TAVOLARIA_SNAPSHOTS");
        if (!keep.isEmpty()) {
            QFile::remove(QDir(QString::fromLocal8Bit(keep)).filePath(QStringLiteral("nota.pdf")));
            QFile::copy(pdf.fileName(),
                        QDir(QString::fromLocal8Bit(keep)).filePath(QStringLiteral("nota.pdf")));
        }
    }

    // F2 and S on a real print server: a queue that cannot take the bill
    // leaves it unprinted and says why; a roll gets the bill laid out for it.
    void aBillOnAPrintServer_data()
    {
        QTest::addColumn<bool>("isDefault");
        QTest::addColumn<bool>("roll");
        QTest::addColumn<QString>("command"); // run on the queue first
        QTest::addColumn<QString>("why");     // empty: printed
        QTest::addColumn<QString>("media");
        QTest::newRow("accepting") << true << false << QString() << QString() << "iso_a4_210x297mm";
        QTest::newRow("rejecting") << true << false << "cupsreject"
                                   << "a impressora CAIXA não aceita trabalhos" << QString();
        QTest::newRow("paused") << true << false << "cupsdisable"
                                << "a impressora CAIXA está pausada" << QString();
        QTest::newRow("no default, another queue")
            << false << false << QString()
            << "não há impressora padrão — escolha uma em Configurações > Impressoras ou com lpadmin -d NOME"
            << QString();
        QTest::newRow("an 80 mm roll")
            << true << true << QString() << QString() << "custom_80x200mm_80x200mm";
    }
    void aBillOnAPrintServer()
    {
        QFETCH(bool, isDefault);
        QFETCH(bool, roll);
        QFETCH(QString, command);
        QFETCH(QString, why);
        QFETCH(QString, media);
        USE_PRINT_SERVER(printServer);
        QString error;
        const QString queue = QStringLiteral("CAIXA");
        QVERIFY2(printServer->addQueue(queue, roll ? PrintServer::Paper::Roll80 : PrintServer::Paper::A4,
                                       isDefault, &error, command),
                 qPrintable(error));
        const int before = printServer->received(0).size();

        f->openAndRecord({{Beer, QStringLiteral("2")}, {QStringLiteral("102"), QStringLiteral("1")}});
        f->env->dialogs.clear();
        f->env->dialogs.answers << true;
        f->press(Qt::Key_F2);
        if (!why.isEmpty()) {
            // Told before the question: there is nothing to ask.
            QCOMPARE(f->env->dialogs.messages().size(), 1);
            QCOMPARE(f->env->dialogs.lastText(), PrintFailure + QLatin1Char('\n') + why);
            QVERIFY(!table12().yesNo("Impressao"));
            QVERIFY(printServer->lastJob(queue, "job-id").isEmpty());
            return;
        }
        QCOMPARE(f->env->dialogs.messages().size(), 1);
        QCOMPARE(f->env->dialogs.lastText(), PrintQuestion);
        QVERIFY(table12().yesNo("Impressao"));
        QCOMPARE(printServer->lastJob(queue, "media"), media);
        const QList<QByteArray> arrived = printServer->received(before + 1);
        QCOMPARE(arrived.size(), before + 1);
        // Kept for a look when pictures are asked for.
        if (const QByteArray keep = qgetenv("TAVOLARIA_SNAPSHOTS"); !keep.isEmpty()) {
            QFile kept(
                QDir(QString::fromLocal8Bit(keep))
                    .filePath(roll ? QStringLiteral("nota-bobina.pdf") : QStringLiteral("nota-a4.pdf")));
            QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write(arrived.last()) == arrived.last().size());
        }
        QTemporaryDir scratch;
        const QList<PdfPage> pages = pdfPages(arrived.last(), scratch.path());
        QVERIFY(!pages.isEmpty());
        // The paper is the queue's: 80 x 200 mm or A4, in whole points.
        QCOMPARE(qRound(pages[0].width), roll ? 227 : 595);
        QCOMPARE(qRound(pages[0].height), roll ? 567 : 842);
        QStringList words;
        for (const PdfPage& page : pages)
            for (const PdfWord& w : page.words) {
                QVERIFY2(w.left >= 0 && w.right <= page.width, qPrintable(QStringLiteral("%1: %2 to %3 of %4")
                                                                              .arg(w.text)
                                                                              .arg(w.left)
                                                                              .arg(w.right)
                                                                              .arg(page.width)));
                words << w.text;
            }
        QVERIFY(words.contains(QStringLiteral("CERVEJA")));
        QVERIFY(words.contains(QStringLiteral("REFRIGERANTE")));
        // The bill's rule is its 48 columns, whole.
        QVERIFY2(words.contains(QString(48, QLatin1Char('-'))), qPrintable(words.join(QLatin1Char(' '))));
    }

    // ---- Discount and deduction ------------------------------------------------

    void theDiscountShowsWhole_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        QTest::newRow("1,5") << "1,5"
                             << "1,50"
                             << "";
        QTest::newRow("100000") << "100000"
                                << "100.000,00"
                                << "";
        QTest::newRow("eight digits") << "12345678"
                                      << "12.345.678,00"
                                      << "";
        QTest::newRow("a ninth is not typed") << "123456789"
                                              << "12.345.678,00"
                                              << "";
    }
    void theDiscountShowsWhole()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        largestOrder();
        app().ServicePercent = 10;
        QVERIFY(f->open(12));
        QCOMPARE(f->text("lblTotalaPagar"), QStringLiteral("549.444.510,50"));
        typeInto(QStringLiteral("txtDesconto"), typed);
        QVERIFY(f->text("txtDesconto").size() <= 8);
        f->press(Qt::Key_Tab);
        QCOMPARE(f->text("txtDesconto"), shown);
        QCOMPARE(f->env->dialogs.lastText(), message);
        const Money discount = Format::parseMoney(shown).value();
        QCOMPARE(f->mesa->session().discount(), discount);
        QCOMPARE(f->text("lblTotalaPagar"), Format::money(Money::fromCents(54944451050) - discount));
        // Passing through the box again changes nothing: it is never read back from its display.
        f->box("txtDesconto")->setFocus();
        QCoreApplication::processEvents();
        f->press(Qt::Key_Tab);
        QCOMPARE(f->text("txtDesconto"), shown);
        QCOMPARE(f->mesa->session().discount(), discount);
        // A recomputation neither.
        f->press(Qt::Key_F3);
        f->type(QStringLiteral("1"));
        f->press(Qt::Key_Return);
        QCOMPARE(f->text("txtDesconto"), shown);
        QCOMPARE(f->mesa->session().discount(), discount);
        showsWhole(QStringLiteral("txtDesconto"));
    }

    void aDiscountAboveTheTotalIsRefused()
    {
        f->openAndRecord({{Beer, QStringLiteral("4")}}); // 20,00 + 2,00 + 5,00
        f->env->dialogs.clear();
        typeInto(QStringLiteral("txtDesconto"), QStringLiteral("27,01"));
        f->press(Qt::Key_Tab);
        const auto shown = f->env->dialogs.messages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text,
                 QStringLiteral("O Desconto não pode ser superior ao valor Total da Conta."));
        QCOMPARE(shown.first().title, QStringLiteral("Desconto"));
        QCOMPARE(f->text("txtDesconto"), QStringLiteral("0,00"));
        QCOMPARE(f->text("lblTotalaPagar"), QStringLiteral("27,00"));
        typeInto(QStringLiteral("txtDesconto"), QStringLiteral("27"));
        f->press(Qt::Key_Tab);
        QCOMPARE(f->text("lblTotalaPagar"), QStringLiteral("0,00"));
        QCOMPARE(f->env->dialogs.messages().size(), 1);
    }

    void aSmallerOrderCutsWhatIsTakenOff_data()
    {
        QTest::addColumn<QString>("deduction"); // typed after F3, empty for none
        QTest::addColumn<QString>("discount");  // empty for none
        QTest::addColumn<bool>("byRemoval");    // the beers leave by a double-click, not by -2
        QTest::addColumn<QString>("deductionAfter");
        QTest::addColumn<QString>("discountAfter");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("notice");
        const QString dis =
            QStringLiteral("O Desconto foi reduzido para %1: não pode ser superior ao valor Total da Conta.");
        const QString ded = QStringLiteral(
            "O Valor a abater foi reduzido para %1: não pode ser superior ao valor Total da Conta.");
        // 4 beers and a water: 24,50 + 2,45 + 5,00 = 31,95; 2 beers back: 20,95.
        QTest::newRow("a discount of the whole bill") << ""
                                                      << "31,95" << false << "0,00"
                                                      << "20,95"
                                                      << "0,00" << dis.arg(QStringLiteral("20,95"));
        QTest::newRow("a deduction of the whole bill") << "31,95"
                                                       << "" << false << "20,95"
                                                       << "0,00"
                                                       << "0,00" << ded.arg(QStringLiteral("20,95"));
        QTest::newRow("the discount gives way first") << "10"
                                                      << "21,95" << false << "10,00"
                                                      << "10,95"
                                                      << "0,00" << dis.arg(QStringLiteral("10,95"));
        QTest::newRow("both cut") << "25"
                                  << "6,95" << false << "20,95"
                                  << "0,00"
                                  << "0,00"
                                  << ded.arg(QStringLiteral("20,95")) + QLatin1Char('\n') +
                                         dis.arg(QStringLiteral("0,00"));
        QTest::newRow("what the order still covers stays") << "10"
                                                           << "5" << false << "10,00"
                                                           << "5,00"
                                                           << "5,95"
                                                           << "";
        // The line leaves whole: 4,50 + 0,45 + 5,00 = 9,95 (the reload drops the discount).
        QTest::newRow("a deduction after a removed line") << "31,95"
                                                          << "" << true << "9,95"
                                                          << "0,00"
                                                          << "0,00" << ded.arg(QStringLiteral("9,95"));
    }
    void aSmallerOrderCutsWhatIsTakenOff()
    {
        QFETCH(QString, deduction);
        QFETCH(QString, discount);
        QFETCH(bool, byRemoval);
        QFETCH(QString, deductionAfter);
        QFETCH(QString, discountAfter);
        QFETCH(QString, total);
        QFETCH(QString, notice);
        PrinterRecorder printers(RecordingPrinter::ReceiptPaper);
        f->openAndRecord({{Beer, QStringLiteral("4")}, {QStringLiteral("102"), QStringLiteral("1")}});
        QCOMPARE(f->text("lblTotalaPagar"), QStringLiteral("31,95"));
        if (!deduction.isEmpty()) {
            f->press(Qt::Key_F3);
            f->type(deduction);
            f->press(Qt::Key_Return);
        }
        if (!discount.isEmpty()) {
            typeInto(QStringLiteral("txtDesconto"), discount);
            f->press(Qt::Key_Tab);
        }
        QVERIFY(f->env->dialogs.messages().isEmpty());
        if (byRemoval) {
            f->env->dialogs.answers << true;
            QTest::mouseDClick(f->label("lblLinha1(0)"), Qt::LeftButton);
        } else {
            record(Beer, QStringLiteral("-2"));
        }
        const auto shown = f->env->dialogs.messages();
        QCOMPARE(shown.isEmpty() || shown.last().kind == ScriptedDialogs::Kind::Question ? QString()
                                                                                         : shown.last().text,
                 notice);
        QCOMPARE(f->text("lblAbatimento"), deductionAfter);
        QCOMPARE(f->text("txtDesconto"), discountAfter);
        QCOMPARE(f->text("lblTotalaPagar"), total);
        // What is stored is what the screen shows, and the bill prints it.
        QCOMPARE(Format::money(table12().money("Abatimento")), deductionAfter);
        f->env->dialogs.clear();
        f->env->dialogs.answers << true;
        f->press(Qt::Key_F2);
        QCOMPARE(printers.size(), 1);
        const QString bill = printers.last().text();
        QVERIFY(bill.contains(
            QRegularExpression(QStringLiteral("TOTAL A PAGAR R\\$ +") + total + QLatin1Char('\n'))));
        QVERIFY(!bill.contains(QRegularExpression(QStringLiteral("R\\$ +-"))));
    }

    void aDiscountShownLongIsShortenedNotGrown()
    {
        largestOrder();
        QVERIFY(f->open(12));
        typeInto(QStringLiteral("txtDesconto"), QStringLiteral("12345678"));
        f->press(Qt::Key_Tab);
        QCOMPARE(f->text("txtDesconto"), QStringLiteral("12.345.678,00"));
        f->box("txtDesconto")->setFocus();
        QCoreApplication::processEvents();
        f->box("txtDesconto")->end(false);
        f->type(QStringLiteral("9"));
        QCOMPARE(f->text("txtDesconto"), QStringLiteral("12.345.678,00"));
        // What is taken away cannot be typed back past the eight characters.
        f->press(Qt::Key_Backspace);
        f->press(Qt::Key_Backspace);
        // (an edit runs the whole text through the box's filter, which drops the points)
        QCOMPARE(f->text("txtDesconto"), QStringLiteral("12345678,"));
        f->type(QStringLiteral("5"));
        QCOMPARE(f->text("txtDesconto"), QStringLiteral("12345678,"));
        f->press(Qt::Key_Tab);
        QCOMPARE(f->text("txtDesconto"), QStringLiteral("12.345.678,00"));
    }

    void aFreeTableHasNothingToDeduct()
    {
        QVERIFY(f->open(12));
        QCOMPARE(f->text("lblTotalaPagar"), QStringLiteral("5,00")); // the cover alone
        f->press(Qt::Key_F3);
        QCOMPARE(f->env->dialogs.lastText(), QStringLiteral("Não é possível Abater uma mesa Disponível."));
        QVERIFY(!f->mesa->deductionEntry());
        QVERIFY(f->box("txtAbatimento")->isHidden());
        QCOMPARE(f->text("lblAbatimento"), QStringLiteral("0,00"));
        QCOMPARE(f->text("lblTotalaPagar"), QStringLiteral("5,00"));
    }

    void aDeductionOfAThousandSurvivesReopening()
    {
        f->setProduct(QStringLiteral("104"), QStringLiteral("VINHO"), Money::fromUnits(500));
        f->openAndRecord({{QStringLiteral("104"), QStringLiteral("5")}}); // 2.500,00 + 250,00 + 5,00
        f->env->dialogs.clear();
        f->press(Qt::Key_F3);
        f->type(QStringLiteral("1000"));
        f->press(Qt::Key_Return);
        QCOMPARE(f->text("lblAbatimento"), QStringLiteral("1.000,00"));
        QCOMPARE(f->text("lblTotalaPagar"), QStringLiteral("1.755,00"));
        f->press(Qt::Key_F3);
        QCOMPARE(f->text("txtAbatimento"), QStringLiteral("1000,00"));
        f->press(Qt::Key_Return);
        QVERIFY(!f->mesa->deductionEntry());
        QCOMPARE(f->text("lblAbatimento"), QStringLiteral("1.000,00"));
        QVERIFY(f->env->dialogs.messages().isEmpty());
        QCOMPARE(table12().money("Abatimento"), Money::fromUnits(1000));
    }

    // ---- The largest order -------------------------------------------------------

    void theLargestOrderShowsWhole()
    {
        largestOrder();
        app().ServicePercent = Bill::MaxServicePercent;
        app().CoverAmount = Bill::MaxCover;
        QVERIFY(f->open(12));
        QCOMPARE(f->text("lblItens"), QStringLiteral("500"));
        QCOMPARE(f->text("lblSubTotal"), QStringLiteral("499.495.005,00"));
        QCOMPARE(f->text("lblValorGarcom"), QStringLiteral("494.500.054,95"));
        QCOMPARE(f->text("lblValorCover"), QStringLiteral("255,99"));
        QCOMPARE(f->text("lblTotalaPagar"), QStringLiteral("993.995.315,94"));
        QCOMPARE(Format::money(Bill::largestTotal()), f->text("lblTotalaPagar"));
        for (const char* name : {"lblItens", "lblSubTotal", "lblValorGarcom", "lblValorCover",
                                 "lblAbatimento", "txtDesconto", "lblTotalaPagar"})
            showsWhole(QString::fromLatin1(name));
        // All but a cent taken off: typed into the deduction box, and shown
        // there again when the entry opens once more.
        f->press(Qt::Key_F3);
        f->type(QStringLiteral("993995315,93"));
        QCOMPARE(f->text("txtAbatimento"), QStringLiteral("993995315,93"));
        showsWhole(QStringLiteral("txtAbatimento"));
        f->press(Qt::Key_Return);
        QCOMPARE(f->text("lblAbatimento"), QStringLiteral("993.995.315,93"));
        QCOMPARE(f->text("lblTotalaPagar"), QStringLiteral("0,01"));
        showsWhole(QStringLiteral("lblAbatimento"));
        f->press(Qt::Key_F3);
        QVERIFY(f->mesa->deductionEntry());
        QCOMPARE(f->text("txtAbatimento"), QStringLiteral("993995315,93"));
        showsWhole(QStringLiteral("txtAbatimento"));
        snapshot(f->mesa, QStringLiteral("mesa_largest"));
        // The fonts are those of the bill block as it always was.
        QCOMPARE(f->label("lblTotalaPagar")->font().pointSize(), 20);
        QCOMPARE(f->label("lblSubTotal")->font().pointSize(), 13);
        QCOMPARE(f->box("txtDesconto")->font().pointSize(), 12);
    }

    void theWidestAmountsFitTheirBoxes()
    {
        // Lines taken back after a large deduction and discount were accepted
        // drive the total below zero: the widest text a box can be given.
        QVERIFY(f->open(12));
        const QString widest =
            Format::money(-(Bill::largestTotal() + Money::fromUnits(99999999)) + Bill::MaxCover);
        QCOMPARE(widest, QStringLiteral("-1.093.995.058,95"));
        f->label("lblTotalaPagar")->setText(widest);
        for (const char* name : {"lblSubTotal", "lblValorGarcom", "lblValorCover", "lblAbatimento"})
            f->label(QString::fromLatin1(name))->setText(QStringLiteral("-993.995.315,94"));
        for (const char* name :
             {"lblTotalaPagar", "lblSubTotal", "lblValorGarcom", "lblValorCover", "lblAbatimento"})
            showsWhole(QString::fromLatin1(name));
        snapshot(f->mesa, QStringLiteral("mesa_widest"));
    }
};

QTEST_MAIN(TestMesaBill)
#include "tst_mesa_bill.moc"

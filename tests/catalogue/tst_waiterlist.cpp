/*
 * Drives WaiterList as a screen would, by entering, typing in and leaving boxes, then checks its
 * rows, its replies and what reached the database. Waiters, tables and cash records go into the
 * fixture first, because loaded() builds the list from them; save() later carries the edits back.
 * The list remembers the box last entered and whether a CPF passed its check, so the order of
 * enter, type and leave matters. Messages and questions come back in a Reply, and a question is
 * settled by a later call to answer().
 */
#include "CatalogueFixture.h"
#include "WaiterList.h"

// deletingAWaiter uses this type as a data column, and addColumn and QFETCH need it known to Qt's
// meta-type system.
Q_DECLARE_METATYPE(Reply::Kind)

namespace {
using Field = WaiterList::Field;
// Has correct check digits and is stored in row 3 by init, so typing it in another row gives the
// duplicate case.
const QString Valid = QStringLiteral("529.982.247-25");
} // namespace

// The waiter screen's rules without a window, against a real database.
class TestWaiterList : public QObject
{
    Q_OBJECT

    std::unique_ptr<CatalogueFixture> f;
    std::unique_ptr<WaiterList> list;

    // Builds a new list and loads it with the fixture's date, which becomes both ends of the
    // period. Fill the fixture before calling. The reference lasts until the next call or cleanup,
    // since the member owns the list.
    WaiterList& loaded()
    {
        list = std::make_unique<WaiterList>(f->db());
        list->load(f->env->clock.date);
        return *list;
    }
    // Types digits into a CPF box one key at a time; the messages shown on the way.
    static QList<Notice> typeCpf(WaiterList& w, int row, const QString& digits)
    {
        QList<Notice> shown;
        w.enter(row, Field::Cpf);
        for (QChar c : digits) {
            // False announces a key that adds a character, true one that erases. The call comes
            // before the new text is handed over.
            w.keyTyped(false);
            // The key goes behind what the box shows, punctuation included: the eighth digit of
            // 12345678909 is added to "123.456.7", not to the bare digits.
            const Reply reply = w.typeCpf(row, w.row(row).cpf + c);
            if (reply.message)
                shown << *reply.message;
        }
        return shown;
    }
    // Sets the whole text of a box in one step. Leaving belongs to it, because that is when an
    // erased name or telephone comes back.
    static void typeInto(WaiterList& w, int row, Field field, const QString& text)
    {
        w.enter(row, field);
        w.type(row, field, text);
        w.leave(row, field);
    }

private slots:
    void init()
    {
        f = std::make_unique<CatalogueFixture>();
        // Row 5 has a name and no CPF, which leaves its box free for typing. Row 3 has all three
        // texts.
        f->setWaiter(5, QStringLiteral("JOÃO"));
        f->setWaiter(3, QStringLiteral("ANA"), Valid, QStringLiteral("(11) 5555-0101"));
    }
    void cleanup()
    {
        // The list was built on the fixture's database, so it goes first.
        list.reset();
        f.reset();
    }

    void loadingShowsEveryRowWithItsCode()
    {
        // Waiter 5 gets two tables, the house in row 0 one, and row 3 none. A row without tables
        // shows an empty text, not "0".
        f->openTable(1, 5, QStringLiteral("000001"));
        f->openTable(2, 5, QStringLiteral("000002"));
        f->openTable(3, 0, QStringLiteral("000003"));
        WaiterList& w = loaded();
        // The index of a row is the waiter's number, and the code is that number in two digits.
        QCOMPARE(w.row(0).code, QStringLiteral("00"));
        QCOMPARE(w.row(24).code, QStringLiteral("24"));
        QCOMPARE(w.row(0).name, QStringLiteral("CASA"));
        QCOMPARE(w.row(3).cpf, Valid);
        QCOMPARE(w.row(3).phone, QStringLiteral("(11) 5555-0101"));
        QCOMPARE(w.row(5).tables, QStringLiteral("2"));
        QCOMPARE(w.row(0).tables, QStringLiteral("1"));
        QCOMPARE(w.row(3).tables, QString());
        QCOMPARE(w.from(), f->env->clock.date);
        QCOMPARE(w.to(), f->env->clock.date);
    }

    void aCpfTypedIsPunctuatedAndChecked_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message"); // "" when none
        QTest::addColumn<QString>("left");    // the box after leaving it
        // The check digits work out as 0 and 9: weights 10 to 2 over 123456789 give 210, and 2100
        // mod 11 is 10, which counts as 0; weights 11 to 2 over the ten digits give 255, and 2550
        // mod 11 is 9.
        QTest::newRow("valid") << "12345678909"
                               << "123.456.789-09"
                               << ""
                               << "123.456.789-09";
        // Eleven ones pass that arithmetic, since 540 mod 11 and 650 mod 11 are both 1. A repeated
        // digit therefore needs a rule of its own.
        QTest::newRow("repeated digit") << "11111111111"
                                        << "111.111.111-11"
                                        << "CPF Inválido."
                                        << "";
        QTest::newRow("wrong last digit") << "12345678908"
                                          << "123.456.789-08"
                                          << "CPF Inválido."
                                          << "";
        // Correct in itself but held by row 3, so the notice is an information and not an error.
        QTest::newRow("taken by row 03")
            << "52998224725" << Valid << "o CPF n.º 529.982.247-25 já foi cadastrado."
            << "";
        // Too short to be checked: no message appears while typing, yet leaving empties the box.
        QTest::newRow("unfinished") << "1234567"
                                    << "123.456.7"
                                    << ""
                                    << "";
    }
    void aCpfTypedIsPunctuatedAndChecked()
    {
        QFETCH(QString, digits);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        QFETCH(QString, left);
        WaiterList& w = loaded();
        const QList<Notice> shownMessages = typeCpf(w, 5, digits);
        QCOMPARE(w.row(5).cpf, shown);
        // One message at most for all the keys: the digits before the number is whole raise none.
        QCOMPARE(shownMessages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(shownMessages[0].text, message);
            const bool invalid = message == QStringLiteral("CPF Inválido.");
            QCOMPARE(shownMessages[0].kind, invalid ? Notice::Kind::Error : Notice::Kind::Information);
            QCOMPARE(shownMessages[0].title,
                     invalid ? QStringLiteral("Validação do CPF") : QStringLiteral("Aviso"));
        }
        // A bad number does not hold the user in the box. The row still shows it up to this point,
        // and leaving is what empties it.
        QVERIFY(w.leave(5, Field::Cpf).done());
        QCOMPARE(w.row(5).cpf, left);
        // The stored text is the box as it was left, so a refused number is not written.
        w.save();
        QCOMPARE(f->waiter(5).text("CPF"), left);
    }

    void anInvalidCpfSendsTheFocusBack()
    {
        WaiterList& w = loaded();
        w.enter(5, Field::Cpf);
        w.keyTyped(false);
        // The whole number may also arrive in one change, already punctuated.
        const Reply reply = w.typeCpf(5, QStringLiteral("123.456.789-08"));
        // The reply names the box that should get the focus. The extra parentheses keep the comma
        // inside the braces from splitting the macro's arguments.
        QCOMPARE(*reply.focus, (BoxRef{5, Field::Cpf}));
        QVERIFY(!w.cpfValid());
    }

    void backspacingLeavesThePunctuationAlone()
    {
        WaiterList& w = loaded();
        typeCpf(w, 5, QStringLiteral("12345678909"));
        QStringList seen;
        // The full text has 14 characters, so there are 14 steps, and entry 10 is the one with
        // three characters left.
        QString text = w.row(5).cpf;
        while (!text.isEmpty()) {
            text.chop(1);
            // Marked as erasing, the text stays as it was sent: "123.456.789-" loses its dash at
            // the next step and does not get it back. The shortened numbers raise no message
            // either.
            w.keyTyped(true);
            QVERIFY(!w.typeCpf(5, text).message);
            seen << w.row(5).cpf;
        }
        QCOMPARE(seen.mid(0, 4), (QStringList{"123.456.789-0", "123.456.789-", "123.456.789", "123.456.78"}));
        QCOMPARE(seen.at(10), QStringLiteral("123"));
        QCOMPARE(seen.last(), QString());
    }

    void aStoredCpfKeepsItsPlaceWhenLeftAlone()
    {
        // Entering a box with a whole CPF counts it as checked.
        WaiterList& w = loaded();
        typeCpf(w, 5, QStringLiteral("12345678908")); // invalid: the check fails
        w.leave(5, Field::Cpf);
        w.enter(3, Field::Cpf);
        // cpfValid() takes no row: it is one state for the whole list. The failure in row 5 must
        // not carry over and cost row 3 its stored number.
        QVERIFY(w.cpfValid());
        w.leave(3, Field::Cpf);
        QCOMPARE(w.row(3).cpf, Valid);
    }

    void deletingAWaiter_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("tables");
        QTest::addColumn<Reply::Kind>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("the house") << 0 << 0 << Reply::Kind::Refused
                                   << "O Garçom n.º 00 (CASA), não pode ser excluído.";
        // The rule for the house comes before the count of tables, so an open table does not
        // change the message.
        QTest::newRow("the house with tables")
            << 0 << 1 << Reply::Kind::Refused << "O Garçom n.º 00 (CASA), não pode ser excluído.";
        QTest::newRow("on two tables") << 5 << 2 << Reply::Kind::Refused
                                       << "Impossível excluir o Garçom n.º 05, ele está servindo a 2 mesas,\n"
                                          "aguarde o fechamento das mesas e tente novamente.";
        // With one table both lines of the message turn to the singular, "1 mesa" and "da mesa".
        QTest::newRow("on one table") << 5 << 1 << Reply::Kind::Refused
                                      << "Impossível excluir o Garçom n.º 05, ele está servindo a 1 mesa,\n"
                                         "aguarde o fechamento da mesa e tente novamente.";
        QTest::newRow("free") << 5 << 0 << Reply::Kind::Ask << "Deseja realmente excluir o Garçom JOÃO?";
    }
    void deletingAWaiter()
    {
        QFETCH(int, row);
        QFETCH(int, tables);
        QFETCH(Reply::Kind, kind);
        QFETCH(QString, message);
        // Opens tables 11 and 12, with "000011" and "000012" as their texts. This comes before
        // loading, so that the list counts them.
        for (int t = 1; t <= tables; ++t)
            f->openTable(10 + t, row, QStringLiteral("00001%1").arg(t));
        WaiterList& w = loaded();
        // deleteWaiter() takes no row and acts on the one whose box was entered last.
        w.enter(row, Field::Name);
        const Reply reply = w.deleteWaiter();
        QCOMPARE(reply.kind, kind);
        QCOMPARE(reply.message->text, message);
        QCOMPARE(reply.message->title, QStringLiteral("Excluir Garçom"));
        // Read before the answer, while the name is still there.
        const QString before = w.row(row).name;
        if (kind == Reply::Kind::Ask) {
            w.answer(true);
            QCOMPARE(w.row(row).name, QString());
            // Leaving the emptied box does not bring the name back.
            w.leave(row, Field::Name);
            QCOMPARE(w.row(row).name, QString());
        }
        // Saved in both cases, because a refused deletion must leave the stored name as it was.
        w.save();
        QCOMPARE(f->waiter(row).text("Nome"), kind == Reply::Kind::Ask ? QString() : before);
    }

    void aDeletionEmptiesTheWholeRow()
    {
        // Gives row 5 a CPF and a telephone as well, so that every text has something to lose.
        f->setWaiter(5, QStringLiteral("JOÃO"), QStringLiteral("123.456.789-09"), QStringLiteral("5555"));
        // Dated by the fixture's clock, it falls into the one-day period set by loading; 1234
        // cents show as 12,34.
        f->addCashRecord(QStringLiteral("05"), f->env->clock.date, Money::fromCents(1234));
        WaiterList& w = loaded();
        QCOMPARE(w.row(5).commission, QStringLiteral("12,34"));
        // The telephone box is enough to pick the row; the deletion is not tied to the name box.
        w.enter(5, Field::Phone);
        QVERIFY(w.deleteWaiter().asks());
        w.answer(true);
        const WaiterList::Row& row = w.row(5);
        QCOMPARE(QStringList({row.name, row.cpf, row.phone, row.commission, row.tables}),
                 QStringList(5, QString()));
        w.save();
        QCOMPARE(f->waiter(5).text("CPF"), QString());
        QCOMPARE(f->waiter(5).text("Telefone"), QString());
    }

    void aNameOrTelephoneErasedComesBack_data()
    {
        // The box travels through the data table as an int and is turned back with Field(field).
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("before");
        QTest::newRow("name") << int(Field::Name) << "ANA";
        QTest::newRow("telephone") << int(Field::Phone) << "(11) 5555-0101";
    }
    void aNameOrTelephoneErasedComesBack()
    {
        QFETCH(int, field);
        QFETCH(QString, before);
        WaiterList& w = loaded();
        typeInto(w, 3, Field(field), QString());
        QCOMPARE(field == Field::Name ? w.row(3).name : w.row(3).phone, before);
        // Erased and not left before closing: the same.
        w.enter(3, Field(field));
        w.type(3, Field(field), QString());
        // Stands in for the leave that has not happened. It comes before save(), so the old text
        // is back when the row is stored.
        w.settle();
        w.save();
        QCOMPARE(f->waiter(3).text(field == Field::Name ? "Nome" : "Telefone"), before);
    }

    void aTelephoneWithoutANameIsNotStored()
    {
        WaiterList& w = loaded();
        // Neither row has a name at first. Row 8 gets a telephone alone, which is not stored; row
        // 9 gets a name as well and keeps its telephone.
        typeInto(w, 8, Field::Phone, QStringLiteral("5555-1234"));
        typeInto(w, 9, Field::Name, QStringLiteral("BETO"));
        typeInto(w, 9, Field::Phone, QStringLiteral("5555-9999"));
        w.save();
        QCOMPARE(f->waiter(8).text("Telefone"), QString());
        QCOMPARE(f->waiter(9).text("Nome"), QStringLiteral("BETO"));
        QCOMPARE(f->waiter(9).text("Telefone"), QStringLiteral("5555-9999"));
    }

    void onlyTheRowsThatChangedAreWritten()
    {
        WaiterList& w = loaded();
        typeInto(w, 9, Field::Name, QStringLiteral("BETO"));
        // Changed elsewhere meanwhile: a row the screen left alone keeps it.
        f->setWaiter(3, QStringLiteral("ANA MARIA"));
        // The list was loaded while row 3 still said ANA. Writing every row would put that back
        // over ANA MARIA.
        w.save();
        QCOMPARE(f->waiter(9).text("Nome"), QStringLiteral("BETO"));
        QCOMPARE(f->waiter(3).text("Nome"), QStringLiteral("ANA MARIA"));
    }

    void theHouseRowTakesNoTyping()
    {
        WaiterList& w = loaded();
        // Row 0 is the house. The calls are the same as for other rows, but the texts stay as
        // loaded.
        typeInto(w, 0, Field::Name, QStringLiteral("OUTRO"));
        typeInto(w, 0, Field::Phone, QStringLiteral("5555"));
        QCOMPARE(w.row(0).name, QStringLiteral("CASA"));
        QCOMPARE(w.row(0).phone, QString());
    }

    void commissionsByPeriod_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("joao"); // 05
        QTest::addColumn<QString>("ana");  // 03
        // Must be the same day as in the test below, which places its records around it.
        const QDate d(2026, 12, 1);
        QTest::newRow("one day, both ends included") << d << d << "10,00"
                                                     << "";
        // Row 5 adds its first and third day, 10,00 + 1.002,50 = 1.012,50. Row 3 has its 3,00 on
        // the day between.
        QTest::newRow("three days") << d << d.addDays(2) << "1.012,50"
                                    << "3,00";
        QTest::newRow("a day without records") << d.addDays(5) << d.addDays(5) << ""
                                               << "";
        // The ends are not swapped: a period that ends before it begins finds no records.
        QTest::newRow("the dates reversed") << d.addDays(2) << d << ""
                                            << "";
    }
    void commissionsByPeriod()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, joao);
        QFETCH(QString, ana);
        const QDate d(2026, 12, 1);
        f->addCashRecord(QStringLiteral("05"), d, Money::fromCents(1000));
        f->addCashRecord(QStringLiteral("05"), d.addDays(2), Money::fromCents(100250));
        f->addCashRecord(QStringLiteral("03"), d.addDays(1), Money::fromCents(300));
        // This record and the next lie inside the first two periods, yet the house and the
        // nameless slot show no commission.
        f->addCashRecord(QStringLiteral("00"), d, Money::fromCents(700));
        f->addCashRecord(QStringLiteral("08"), d, Money::fromCents(900)); // a slot without name
        WaiterList& w = loaded();
        // Replaces the period set by loading and works out the commissions again, without a new
        // load.
        w.setPeriod(from, to);
        QCOMPARE(w.row(5).commission, joao);
        QCOMPARE(w.row(3).commission, ana);
        QCOMPARE(w.row(0).commission, QString());
        QCOMPARE(w.row(8).commission, QString());
    }
};

// Gives this class a main of its own, so it runs as a separate program from the stock list test.
QTEST_MAIN(TestWaiterList)
#include "tst_waiterlist.moc"

/*
 * Tests GroupList, the rules behind the group screen, without any window. A test writes groups
 * through the fixture, calls loaded(), and then plays the part of the screen: enter, type and
 * leave for a box, or settle and close for the end. A Reply tells whether the step is done,
 * refused or waiting for an answer, and where the focus should go. Changes stay in the list until
 * close(), so stored() is read after it to see what reached the database.
 */
#include "CatalogueFixture.h"
#include "GroupList.h"
#include "GroupsStore.h"

Q_DECLARE_METATYPE(Reply::Kind)

namespace {

// Collects one column from top to bottom, so that a whole column can be compared at once. Any
// value of "which" other than "position" and "digit" gives the names.
QStringList column(const GroupList& list, const QString& which)
{
    QStringList texts;
    for (int r = 0; r < GroupList::Rows; ++r) {
        const GroupList::Row& row = list.row(r);
        texts << (which == QLatin1String("position") ? row.position
                  : which == QLatin1String("digit")  ? row.digit
                                                     : row.name);
    }
    return texts;
}

// numbers(1) is the column of positions in order, "1" to "10"; numbers(0) is the column of digits,
// "0" to "9".
QStringList numbers(int from) // "from" .. "from + 9"
{
    QStringList texts;
    for (int i = 0; i < GroupList::Rows; ++i)
        texts << QString::number(from + i);
    return texts;
}

} // namespace

// The group screen's rules without a window, against a real database.
class TestGroupList : public QObject
{
    Q_OBJECT

    std::unique_ptr<CatalogueFixture> f;
    std::unique_ptr<GroupList> list;

    // Builds a new list and reads the groups as they are now, so a test sets its groups before
    // this call. The reference stays good until the next call or cleanup(), since the member owns
    // the list.
    GroupList& loaded()
    {
        list = std::make_unique<GroupList>(f->db());
        list->load();
        return *list;
    }
    // Types into a box as the screen would: focus, text, leaving.
    static Reply typeInto(GroupList& l, int row, GroupList::Field field, const QString& text)
    {
        l.enter(row, field);
        l.type(row, field, text);
        return l.leave(row, field);
    }
    // Names G0-G9 on digits 0-9 in places 1-10.
    void nameAll()
    {
        for (int d = 0; d < 10; ++d)
            f->setGroup(d, QStringLiteral("G%1").arg(d));
    }
    // Reads the database again at each call, past the list under test. The index is the place less
    // one: index 2 holds place 3.
    std::vector<GroupSlot> stored() { return GroupsStore(f->db()).all(); }

private slots:
    void init() { f = std::make_unique<CatalogueFixture>(); }
    void cleanup()
    {
        // The list was built on the fixture's database, so it has to go first.
        list.reset();
        f.reset();
    }

    void aFreshListShowsPositionsDigitsAndNoNames()
    {
        GroupList& l = loaded();
        QCOMPARE(column(l, "position"), numbers(1));
        QCOMPARE(column(l, "digit"), numbers(0));
        QCOMPARE(column(l, "name"), QStringList(10, QString()));
        QVERIFY(!l.dirty());
    }

    // "named" fills the first rows, "row" is where the name is typed, and "landsIn" is the first
    // row without a name, where it must end up.
    void aNameTypedBelowEmptyRowsMovesUpWithItsDigit_data()
    {
        QTest::addColumn<QList<int>>("named"); // digits named beforehand (rows 0.. in place order)
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("landsIn");
        QTest::newRow("row 5 under five empty rows") << QList<int>{} << 5 << 0;
        QTest::newRow("row 5 under two named rows") << QList<int>{0, 1} << 5 << 2;
        QTest::newRow("the first empty row stays") << QList<int>{0, 1} << 2 << 2;
        QTest::newRow("row 9, the last") << QList<int>{0} << 9 << 1;
    }
    void aNameTypedBelowEmptyRowsMovesUpWithItsDigit()
    {
        QFETCH(QList<int>, named);
        QFETCH(int, row);
        QFETCH(int, landsIn);
        for (int d : named)
            f->setGroup(d, QStringLiteral("G%1").arg(d));
        GroupList& l = loaded();
        const Reply reply = typeInto(l, row, GroupList::Name, QStringLiteral("BEBIDAS"));
        QVERIFY(reply.done());
        QCOMPARE(l.row(landsIn).name, QStringLiteral("BEBIDAS"));
        QCOMPARE(l.row(landsIn).digit, QString::number(row));
        // The reply names a new focus only when the name moved; the cursor has to follow it to its
        // new row.
        QCOMPARE(reply.focus.has_value(), landsIn != row);
        if (landsIn != row) {
            QCOMPARE(*reply.focus, (BoxRef{landsIn, GroupList::Name}));
            // The two rows exchange digits: typed in row 5 and landing in row 0, the name takes
            // digit 5 along and row 5 is left with digit 0. Each digit therefore stays in use
            // once.
            QCOMPARE(l.row(row).name, QString());
            QCOMPARE(l.row(row).digit, QString::number(landsIn));
        }
        // The positions stay with the rows.
        QCOMPARE(column(l, "position"), numbers(1));
        QVERIFY(l.dirty());
        l.close();
        // The place comes from the row where the name landed, and the digit from the row where it
        // was typed.
        QCOMPARE(stored()[size_t(landsIn)].name, QStringLiteral("BEBIDAS"));
        QCOMPARE(stored()[size_t(landsIn)].digit, row);
    }

    void exchangingPositionsSortsAndIsStoredByPlace()
    {
        nameAll();
        GroupList& l = loaded();
        // Position 8 is row 7, so G2 and G7 change places. Were G2 inserted there instead, row 2
        // would hold G3.
        QVERIFY(typeInto(l, 2, GroupList::Position, QStringLiteral("8")).done());
        QCOMPARE(column(l, "position"), numbers(1));
        QCOMPARE(l.row(2).name, QStringLiteral("G7"));
        QCOMPARE(l.row(7).name, QStringLiteral("G2"));
        QCOMPARE(l.row(7).digit, QStringLiteral("2"));
        QVERIFY(l.dirty());
        l.close();
        // Place and digit are separate: after the exchange place 3 holds digit 7, because the
        // digit goes with its group.
        const std::vector<GroupSlot> rows = stored();
        QCOMPARE(rows[2].place, 3);
        QCOMPARE(rows[2].digit, 7);
        QCOMPARE(rows[2].name, QStringLiteral("G7"));
        QCOMPARE(rows[7].place, 8);
        QCOMPARE(rows[7].digit, 2);
        QCOMPARE(rows[7].name, QStringLiteral("G2"));
    }

    // The cases are the values just outside both ends, the largest two-digit number, and texts
    // that are no number.
    void aPositionOutsideOneToTenPutsTheOldOneBack_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("11") << "11";
        QTest::newRow("0") << "0";
        QTest::newRow("letters") << "AB";
        QTest::newRow("empty") << "";
        QTest::newRow("99") << "99";
    }
    void aPositionOutsideOneToTenPutsTheOldOneBack()
    {
        QFETCH(QString, typed);
        nameAll();
        GroupList& l = loaded();
        // The reply is done and not refused: the old position returns without a message, and the
        // list does not count as changed.
        QVERIFY(typeInto(l, 4, GroupList::Position, typed).done());
        QCOMPARE(column(l, "position"), numbers(1));
        QCOMPARE(column(l, "digit"), numbers(0));
        QCOMPARE(l.row(4).name, QStringLiteral("G4"));
        QVERIFY(!l.dirty());
    }

    void theSamePositionWrittenOtherwiseChangesNothing()
    {
        nameAll();
        GroupList& l = loaded();
        // "05" is read as the number 5, which row 4 already has. The box goes back to the plain
        // "5" and nothing has to be written.
        QVERIFY(typeInto(l, 4, GroupList::Position, QStringLiteral("05")).done());
        QCOMPARE(l.row(4).position, QStringLiteral("5"));
        QCOMPARE(l.row(4).name, QStringLiteral("G4"));
        QVERIFY(!l.dirty());
    }

    void aNameErasedByHandComesBack()
    {
        f->setGroup(0, QStringLiteral("BEBIDAS"));
        GroupList& l = loaded();
        // Emptying the box is not a way to delete a group; that goes through deleteGroup() and its
        // question.
        QVERIFY(typeInto(l, 0, GroupList::Name, QString()).done());
        QCOMPARE(l.row(0).name, QStringLiteral("BEBIDAS"));
        QVERIFY(!l.dirty());
    }

    void aNameErasedAndTheScreenClosedStaysStored()
    {
        f->setGroup(0, QStringLiteral("BEBIDAS"));
        GroupList& l = loaded();
        l.enter(0, GroupList::Name);
        l.type(0, GroupList::Name, QString());
        // Here the box is not left before the end. settle() finishes the box still being edited,
        // and must come before close() so that the empty text is not stored.
        QVERIFY(l.settle().done());
        l.close();
        QCOMPARE(stored()[0].name, QStringLiteral("BEBIDAS"));
    }

    void deletingWithNoGroupIsRefused()
    {
        GroupList& l = loaded();
        // With no names at all there is nothing to ask about, so the reply is a refusal with its
        // message, and no answer() follows.
        const Reply reply = l.deleteGroup();
        QCOMPARE(reply.kind, Reply::Kind::Refused);
        QCOMPARE(reply.message->text, QStringLiteral("Não há grupos cadastrados."));
        QCOMPARE(reply.message->title, QStringLiteral("Impossível Excluir Grupo"));
        QCOMPARE(reply.message->kind, Notice::Kind::Information);
        QVERIFY(!l.dirty());
    }

    void deletingAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("name");
        QTest::newRow("answered yes") << true << "";
        QTest::newRow("answered no") << false << "PRATOS";
    }
    void deletingAsksFirst()
    {
        QFETCH(bool, yes);
        QFETCH(QString, name);
        f->setGroup(0, QStringLiteral("BEBIDAS"));
        f->setGroup(1, QStringLiteral("PRATOS"));
        GroupList& l = loaded();
        // Tells the list which row is meant; deleteGroup() takes no row.
        l.enter(1, GroupList::Name);
        const Reply asked = l.deleteGroup();
        QCOMPARE(asked.kind, Reply::Kind::Ask);
        QCOMPARE(asked.message->text, QStringLiteral("Deseja realmente excluir o Grupo PRATOS?"));
        QCOMPARE(asked.message->title, QStringLiteral("Excluir Grupo"));
        // deleteGroup() has only asked so far; the name goes, and the list counts as changed, when
        // the answer is yes.
        QVERIFY(l.answer(yes).done());
        QCOMPARE(l.row(1).name, name);
        QCOMPARE(l.dirty(), yes);
        // Leaving the box afterwards does not bring a deleted name back.
        QVERIFY(l.leave(1, GroupList::Name).done());
        QCOMPARE(l.row(1).name, name);
        // Another group stays, and so do the digits.
        QCOMPARE(l.row(0).name, QStringLiteral("BEBIDAS"));
        QCOMPARE(column(l, "digit"), numbers(0));
    }

    void deletingTheLastGroupResetsTheDigits()
    {
        GroupList& l = loaded();
        typeInto(l, 5, GroupList::Name, QStringLiteral("BEBIDAS")); // moves to row 0 with digit 5
        QCOMPARE(l.row(0).digit, QStringLiteral("5"));
        // The name moved from row 5 to row 0, so row 0 has to be entered before the deletion.
        l.enter(0, GroupList::Name);
        QVERIFY(l.deleteGroup().asks());
        l.answer(true);
        // With no group left, the exchange of digits 0 and 5 is undone and each row has its own
        // digit again. close() must store that too.
        QCOMPARE(column(l, "digit"), numbers(0));
        l.close();
        for (int r = 0; r < 10; ++r)
            QCOMPARE(stored()[size_t(r)].digit, r);
    }

    void deletingAGroupLeavesItsProducts()
    {
        f->setGroup(1, QStringLiteral("BEBIDAS"));
        // Product 101 belongs to the group with digit 1. Deleting that group empties its name but
        // must not touch the product.
        f->setProduct(QStringLiteral("101"), QStringLiteral("CERVEJA"), Money::fromCents(500));
        GroupList& l = loaded();
        l.enter(1, GroupList::Name);
        QVERIFY(l.deleteGroup().asks());
        l.answer(true);
        l.close();
        QCOMPARE(stored()[1].name, QString());
        QCOMPARE(f->product(QStringLiteral("101")).text("Descricao"), QStringLiteral("CERVEJA"));
    }

    void closingFromAnEmptyRowsPositionMovesNoDigit()
    {
        f->setGroup(0, QStringLiteral("BEBIDAS"));
        GroupList& l = loaded();
        typeInto(l, 0, GroupList::Name, QStringLiteral("BEBIDAS"));
        // Row 5 has no name. Settling its untouched position must not be taken for a name or an
        // exchange, or the digits would change places.
        l.enter(5, GroupList::Position);
        QVERIFY(l.settle().done());
        l.close();
        QCOMPARE(column(l, "digit"), numbers(0));
        for (int r = 0; r < 10; ++r)
            QCOMPARE(stored()[size_t(r)].digit, r);
    }

    void closingWithoutAChangeWritesNothing()
    {
        f->setGroup(0, QStringLiteral("BEBIDAS"));
        GroupList& l = loaded();
        // Typing the same name again leaves the list unchanged, which is what lets close() skip
        // the writing.
        typeInto(l, 0, GroupList::Name, QStringLiteral("BEBIDAS"));
        // Changed meanwhile elsewhere: an unchanged screen must not write its old rows over it.
        f->setGroup(0, QStringLiteral("OUTRO"));
        l.close();
        QCOMPARE(stored()[0].name, QStringLiteral("OUTRO"));
    }

    void theMenuTakesTheTickedGroupsInScreenOrder()
    {
        f->setGroup(0, QStringLiteral("BEBIDAS"));
        f->setGroup(1, QStringLiteral("PRATOS"));
        f->setGroup(2, QStringLiteral("DOCES"));
        GroupList& l = loaded();
        l.setPrint(1, false);
        // The number beside the name is the group's digit, not its row: after the exchange below
        // DOCES is in row 1 and still has 2.
        QCOMPARE(l.menuGroups(),
                 (QList<MenuGroup>{{0, QStringLiteral("BEBIDAS")}, {2, QStringLiteral("DOCES")}}));
        // The tick travels with its group when the rows are sorted.
        typeInto(l, 1, GroupList::Position, QStringLiteral("3"));
        QCOMPARE(l.row(2).name, QStringLiteral("PRATOS"));
        QVERIFY(!l.row(2).print);
        QCOMPARE(l.menuGroups(),
                 (QList<MenuGroup>{{0, QStringLiteral("BEBIDAS")}, {2, QStringLiteral("DOCES")}}));
    }
};

QTEST_MAIN(TestGroupList)
#include "tst_grouplist.moc"

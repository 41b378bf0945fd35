// What the audit trail adds to a recording: a take-back (which writes its
// audit row) beside a plain recording of one unit, timed in turn in the same
// run; then the same on a trail of a busy year, with the audit screen's
// list of one day and the walk of the whole chain.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_audit
#include "AppState.h"
#include "Audit.h"
#include "AuditModel.h"
#include "AuditStore.h"
#include "BenchSupport.h"
#include "Code.h"
#include "Database.h"
#include "Format.h"
#include "OrderSession.h"
#include "TestEnvironment.h"
#include "Transaction.h"

#include <QApplication>

namespace {

// A busy restaurant's year: 150 audited actions a day.
constexpr int YearRows = 365 * 150;

void fillYear(Database& db, QDate last)
{
    Transaction transaction(db);
    AuditStore store(db);
    for (int n = 0; n < YearRows; ++n) {
        AuditRow r;
        r.date = r.utcDate = last.addDays(-(YearRows - 1 - n) / 150);
        r.time = r.utcTime = QTime(18, 0).addSecs((n % 150) * 60);
        r.terminal = QStringLiteral("caixa");
        r.userCode = Format::code(n % 5, 2);
        r.userName = QStringLiteral("USUARIO %1").arg(n % 5);
        r.action = n % 3 ? AuditAction::TakenBack : AuditAction::Discount;
        r.table = Format::code(1 + n % 80, 3);
        r.order = Format::code(1 + n / 4, 6);
        r.product = Format::code(n % 600, 3);
        r.quantity = -1;
        r.before = Money::fromCents(5000);
        r.after = Money::fromCents(4500);
        store.append(r);
    }
    transaction.commit();
}

} // namespace

int main(int argc, char** argv)
{
    Bench::quietRaise();
    QApplication application(argc, argv);
    TestEnvironment env;
    env.start();
    Database& db = app().Database;
    for (int n = 0; n < 2; ++n)
        db.execute(
            Sql(QStringLiteral("UPDATE T_Produtos SET Descricao = ?, Preco = ?, Estoque = 100000 WHERE "
                               "IdProduto = ?;"),
                {QStringLiteral("PRODUTO %1").arg(n), Money::fromCents(500), zeroPadded(n, 3)}));
    OrderSession session(db, env.clock, 1, app(), app());
    session.load();
    session.openWithWaiter(QStringLiteral("0"));
    // Enough units to take back, one at a time, for every run.
    session.chooseProduct(QStringLiteral("000"), 0);
    session.recordQuantity(QStringLiteral("999"));

    auto takeBack = [&]() {
        session.chooseProduct(QStringLiteral("000"), 0);
        session.recordQuantity(QStringLiteral("-1"));
    };
    auto plain = [&]() {
        session.chooseProduct(QStringLiteral("001"), 0);
        session.recordQuantity(QStringLiteral("1"));
    };
    Bench::Table out;
    // The audit row's statements ride on the recording's one durable
    // commit: what they add is compared with the recording and with a commit.
    const Bench::Figure commit = Bench::durableCommit(db);
    out.row(QStringLiteral("one durable single-row commit"), commit, 0, {}, true);
    auto compare = [&](const QString& label) {
        const Bench::Beside b = Bench::timedBeside(takeBack, plain);
        out.row(QStringLiteral("plain recording of one unit") + label, b.baseline, 0, {}, true);
        out.row(QStringLiteral("take-back with its audit row") + label, b.figure, b.baseline.median,
                QStringLiteral("<= 1.5x plain"), b.figure.median <= 1.5 * b.baseline.median);
        const double added = qMax(0.0, b.figure.median - b.baseline.median);
        out.row(QStringLiteral("what the audit row added") + label, Bench::Figure{added, added},
                commit.median, QStringLiteral("<= 1x a commit"), added <= commit.median);
    };
    compare(QStringLiteral(", empty trail"));
    fillYear(db, env.clock.date);
    compare(QStringLiteral(", a year's trail"));

    AuditModel screen(db, env.clock, app());
    const Bench::Figure day = Bench::timed([&]() { screen.open(); });
    out.row(QStringLiteral("audit screen, one day of %1 rows").arg(screen.rowCount()), day, 0,
            QStringLiteral("worst <= 50 ms"), day.worst <= 50);
    const Bench::Figure user = Bench::timed([&]() {
        screen.setPeriod(env.clock.date.addDays(-364), env.clock.date);
        screen.setUser(QStringLiteral("03"));
        screen.refresh();
    });
    out.row(QStringLiteral("audit screen, a year of one user, %1 rows").arg(screen.rowCount()), user, 0,
            QStringLiteral("worst <= 500 ms"), user.worst <= 500);
    const Bench::Figure walk = Bench::timed([&]() { AuditStore(db).verify(); }, 3);
    out.row(QStringLiteral("walk of the whole chain, %1 rows (in the background)").arg(YearRows), walk, 0, {},
            true);
    return out.misses() == 0 ? 0 : 1;
}

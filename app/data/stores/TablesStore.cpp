#include "TablesStore.h"

#include "Code.h"
#include "Database.h"
#include "DbError.h"
#include "Fields.h"
#include "Query.h"
#include "Transaction.h"

#include <cmath>

namespace {

QString orderCode(qint64 number)
{
    return zeroPadded(number, 6);
}

int wholeUnits(double quantity)
{
    return int(std::llround(quantity));
}

TableRow rowOf(const QueryRow& r)
{
    TableRow row;
    row.table = r.text(Fld::IdMesa);
    row.waiter = r.text(Fld::IdGarcom);
    row.open = !row.waiter.isEmpty();
    row.orderNumber = r.text(Fld::IdPedido);
    row.openedOn = r.date(Fld::DataAbertura);
    row.openedAt = r.time(Fld::HoraAbertura);
    row.lastItemAt = r.time(Fld::HoraUltimoPedido);
    row.total = r.money(Fld::Total);
    row.deduction = r.money(Fld::Abatimento);
    if (!r.isNull(Fld::resp))
        row.responsible = r.text(Fld::resp);
    row.printed = r.yesNo(Fld::Impressao);
    if (!r.isNull(Fld::Diferenca) && !r.text(Fld::Diferenca).isEmpty())
        row.difference = r.time(Fld::Diferenca);
    return row;
}

const QString RowColumns =
    QStringLiteral("SELECT IdMesa, IdPedido, IdGarcom, DataAbertura, HoraAbertura, "
                   "HoraUltimoPedido, Total, Abatimento, resp, Impressao, Diferenca FROM T_Abertas ");

// A new line takes the order's highest line number plus one.
Sql newLine(const QString& orderNumber, const QString& code, int quantity, Money unitPrice,
            const QString& responsible)
{
    return Sql(QStringLiteral(
                   "INSERT INTO T_Pedidos (IdPedido, IdOrdem, IdProduto, Qtde, VlUnitario, resp) "
                   "SELECT ?, COALESCE(MAX(IdOrdem), 0) + 1, ?, ?, ?, ? FROM T_Pedidos WHERE IdPedido = ?;"),
               {orderNumber, code, double(quantity), unitPrice, responsible, orderNumber});
}

} // namespace

void TablesStore::announce()
{
    m_db.notify(QString::fromLatin1(Channel));
}

std::vector<TableRow> TablesStore::all()
{
    std::vector<TableRow> rows;
    const Query q = m_db.query(Sql(RowColumns + QStringLiteral("ORDER BY IdMesa;")));
    rows.reserve(size_t(q.size()));
    for (const QueryRow& r : q)
        rows.push_back(rowOf(r));
    return rows;
}

std::optional<TableRow> TablesStore::table(const QString& table)
{
    const Query q = m_db.query(Sql(RowColumns + QStringLiteral("WHERE IdMesa = ?;"), {table}));
    if (q.isEmpty())
        return std::nullopt;
    return rowOf(q[0]);
}

std::optional<QString> TablesStore::openTable(const QString& table, qint64 waiter, QDate today, QTime now)
{
    Transaction transaction(m_db);
    // The row first: a second opening of the same table (another screen,
    // another terminal) waits here, then finds it open and changes nothing.
    const std::optional<TableRow> held = holdTable(table);
    if (!held)
        throw DbError(DbError::NoCurrentRecord,
                      QStringLiteral("A mesa ") + table + QStringLiteral(" não está no banco de dados"));
    if (held->open)
        return std::nullopt;
    qint64 number = 0;
    // A freed number is taken by whoever deletes it: another terminal that
    // read the same one finds it gone and takes the next.
    for (const QueryRow& freed : m_db.query(Sql("SELECT IdPedidoExcluido FROM T_IdPedidosExcluidos;"))) {
        const qint64 candidate = freed.integer(Fld::IdPedidoExcluido);
        if (m_db.execute(Sql(QStringLiteral("DELETE FROM T_IdPedidosExcluidos WHERE IdPedidoExcluido = ?;"),
                             {candidate})) > 0) {
            number = candidate;
            break;
        }
    }
    if (number == 0) {
        // Raised before it is read: the row stays held until this opening
        // ends, so two terminals never draw the same number.
        m_db.execute(Sql("UPDATE T_Parametros SET IdMaxPedido = COALESCE(IdMaxPedido, 0) + 1;"));
        const Query highest = m_db.query(Sql("SELECT MAX(IdMaxPedido) AS IdMax FROM T_Parametros;"));
        number = highest.isEmpty() || highest[0].isNull(QStringLiteral("IdMax"))
                     ? 1
                     : qint64(std::llround(highest[0].number(QStringLiteral("IdMax"))));
    }
    const QString orderNumber = orderCode(number);
    const int changed = m_db.execute(Sql(
        QStringLiteral("UPDATE T_Abertas SET IdPedido = ?, IdGarcom = ?, DataAbertura = ?, HoraAbertura = ? "
                       "WHERE IdMesa = ? AND (IdGarcom IS NULL OR IdGarcom = '');"),
        {orderNumber, QString::number(waiter), today, now, table}));
    if (changed != 1) {
        if (m_db.query(Sql(QStringLiteral("SELECT IdMesa FROM T_Abertas WHERE IdMesa = ?;"), {table}))
                .isEmpty())
            throw DbError(DbError::NoCurrentRecord,
                          QStringLiteral("A mesa ") + table + QStringLiteral(" não está no banco de dados"));
        return std::nullopt;
    }
    announce();
    transaction.commit();
    return orderNumber;
}

std::optional<TableRow> TablesStore::holdTable(const QString& table)
{
    const Query q = m_db.lockRows(Sql(RowColumns + QStringLiteral("WHERE IdMesa = ?;"), {table}));
    if (q.isEmpty())
        return std::nullopt;
    return rowOf(q[0]);
}

Money TablesStore::storedTotal(const QString& orderNumber)
{
    Money total;
    for (const StoredLine& l : lines(orderNumber))
        total += l.unitPrice * l.quantity;
    return total;
}

RecordingBasis TablesStore::holdForRecording(const QString& table, const QString& orderNumber,
                                             const QString& code, QDate today)
{
    const std::vector<Query> read = m_db.lockRows(
        {Sql(RowColumns + QStringLiteral("WHERE IdMesa = ?;"), {table}),
         Sql(QStringLiteral("SELECT Digito FROM T_Produtos WHERE IdProduto = ?;"), {code})},
        // The highest line number comes from the index; the lines are
        // counted (for the 500-line limit) only when a line would be added.
        {Sql(
            QStringLiteral(
                "SELECT p.IdOrdem AS IdOrdem, p.Qtde AS Qtde, p.VlUnitario AS VlUnitario, v.Qtde AS Vendido, "
                "(SELECT MAX(IdOrdem) FROM T_Pedidos WHERE IdPedido = ?) AS Ultima, "
                "CASE WHEN p.IdOrdem IS NULL THEN (SELECT COUNT(*) FROM T_Pedidos WHERE IdPedido = ?) END AS "
                "Linhas "
                "FROM T_Produtos t LEFT JOIN T_Pedidos p ON p.IdPedido = ? AND p.IdProduto = t.IdProduto "
                "LEFT JOIN T_Vendas1 v ON v.DataVenda = ? AND v.IdProduto = t.IdProduto WHERE t.IdProduto = "
                "?;"),
            {orderNumber, orderNumber, orderNumber, today, code})});
    RecordingBasis basis;
    if (!read[0].isEmpty())
        basis.table = rowOf(read[0][0]);
    if (read[1].isEmpty() || read[2].isEmpty())
        return basis;
    basis.digit = int(read[1][0].integer(Fld::Digito));
    const QueryRow& r = read[2][0];
    if (!r.isNull(Fld::IdOrdem)) {
        StoredLine line;
        line.lineNumber = r.integer(Fld::IdOrdem);
        line.code = code;
        line.quantity = wholeUnits(r.number(Fld::Qtde));
        line.unitPrice = r.money(Fld::VlUnitario);
        basis.line = line;
    }
    if (!r.isNull(QStringLiteral("Vendido")))
        basis.daySold = r.number(QStringLiteral("Vendido"));
    basis.lastLine = r.integer(QStringLiteral("Ultima"));
    basis.lines = int(r.integer(QStringLiteral("Linhas")));
    return basis;
}

void TablesStore::holdAsKnown(const KnownOrder& known, const QString& code, int digit)
{
    m_db.holdRows(Sql(QStringLiteral("SELECT IdMesa FROM T_Abertas WHERE IdMesa = ?;"), {known.table}));
    const TableRow& row = known.row;
    Sql check(
        QStringLiteral(
            "SELECT COUNT(*) FROM T_Abertas a WHERE a.IdMesa = ? AND a.IdPedido = ? AND a.IdGarcom <> '' "
            "AND a.Total = ? AND a.Abatimento = ? AND CASE WHEN a.resp IS NULL THEN 0 ELSE 1 END = ? "
            "AND COALESCE(a.resp, '') = ? AND (SELECT Digito FROM T_Produtos WHERE IdProduto = ?) = ? "
            "AND COALESCE((SELECT MAX(IdOrdem) FROM T_Pedidos WHERE IdPedido = a.IdPedido), 0) = ? AND "),
        {known.table, row.orderNumber, row.total, row.deduction, qint64(row.responsible ? 1 : 0),
         row.responsible.value_or(QString()), code, qint64(digit), known.lastLine});
    if (const std::optional<StoredLine>& line = known.line) {
        check.text += QStringLiteral("EXISTS (SELECT IdOrdem FROM T_Pedidos WHERE IdPedido = a.IdPedido AND "
                                     "IdProduto = ? AND Qtde = ? AND VlUnitario = ? AND IdOrdem = ?);");
        check.params.insert(check.params.end(),
                            {code, double(line->quantity), line->unitPrice, line->lineNumber});
    } else {
        check.text += QStringLiteral(
            "NOT EXISTS (SELECT IdOrdem FROM T_Pedidos WHERE IdPedido = a.IdPedido AND "
            "IdProduto = ?) AND (SELECT COUNT(*) FROM T_Pedidos WHERE IdPedido = a.IdPedido) = ?;");
        check.params.insert(check.params.end(), {code, qint64(known.lines)});
    }
    m_db.expect(check, qint64(1));
}

void TablesStore::addToLine(const QString& orderNumber, const std::optional<StoredLine>& stored,
                            const QString& code, int quantity, Money unitPrice, const QString& responsible)
{
    if (stored && stored->quantity + quantity <= 0) {
        m_db.executeLater(Sql(QStringLiteral("DELETE FROM T_Pedidos WHERE IdPedido = ? AND IdProduto = ?;"),
                              {orderNumber, code}));
    } else if (stored) {
        m_db.executeLater(
            Sql(QStringLiteral("UPDATE T_Pedidos SET Qtde = Qtde + ? WHERE IdPedido = ? AND IdProduto = ?;"),
                {double(quantity), orderNumber, code}));
    } else if (quantity > 0) {
        m_db.executeLater(newLine(orderNumber, code, quantity, unitPrice, responsible));
    }
}

std::vector<StoredLine> TablesStore::lines(const QString& orderNumber)
{
    std::vector<StoredLine> lines;
    const Query q = m_db.query(
        Sql(QStringLiteral("SELECT p.IdOrdem AS IdOrdem, p.IdProduto AS IdProduto, p.Qtde AS Qtde, "
                           "p.VlUnitario AS VlUnitario, t.Descricao AS Descricao "
                           "FROM T_Pedidos p LEFT JOIN T_Produtos t ON t.IdProduto = p.IdProduto "
                           "WHERE p.IdPedido = ? ORDER BY p.IdOrdem;"),
            {orderNumber}));
    lines.reserve(size_t(q.size()));
    for (const QueryRow& r : q) {
        StoredLine line;
        line.lineNumber = r.integer(Fld::IdOrdem);
        line.code = r.text(Fld::IdProduto);
        line.description = r.text(Fld::Descricao);
        line.quantity = wholeUnits(r.number(Fld::Qtde));
        line.unitPrice = r.money(Fld::VlUnitario);
        lines.push_back(line);
    }
    return lines;
}

std::optional<StoredLine> TablesStore::line(const QString& orderNumber, const QString& code)
{
    const Query q = m_db.query(Sql(
        QStringLiteral("SELECT IdOrdem, IdProduto, Qtde, VlUnitario FROM T_Pedidos WHERE IdPedido = ? AND "
                       "IdProduto = ?;"),
        {orderNumber, code}));
    if (q.isEmpty())
        return std::nullopt;
    StoredLine line;
    line.lineNumber = q[0].integer(Fld::IdOrdem);
    line.code = q[0].text(Fld::IdProduto);
    line.quantity = wholeUnits(q[0].number(Fld::Qtde));
    line.unitPrice = q[0].money(Fld::VlUnitario);
    return line;
}

int TablesStore::lineCount(const QString& orderNumber)
{
    return int(
        m_db.scalar(Sql(QStringLiteral("SELECT COUNT(*) FROM T_Pedidos WHERE IdPedido = ?;"), {orderNumber}))
            .toLongLong());
}

void TablesStore::putLine(const QString& orderNumber, const StoredLine& line, const QString& responsible)
{
    if (line.quantity <= 0) {
        deleteLine(orderNumber, line.code);
        return;
    }
    const int changed = m_db.execute(Sql(
        QStringLiteral("UPDATE T_Pedidos SET Qtde = ?, VlUnitario = ? WHERE IdPedido = ? AND IdProduto = ?;"),
        {double(line.quantity), line.unitPrice, orderNumber, line.code}));
    if (changed > 0)
        return;
    m_db.execute(newLine(orderNumber, line.code, line.quantity, line.unitPrice, responsible));
}

void TablesStore::deleteLine(const QString& orderNumber, const QString& code)
{
    m_db.execute(Sql(QStringLiteral("DELETE FROM T_Pedidos WHERE IdPedido = ? AND IdProduto = ?;"),
                     {orderNumber, code}));
}

void TablesStore::writeFigures(const QString& orderNumber, Money total, Money deduction, QTime lastItemAt,
                               const QString& responsible)
{
    announce();
    m_db.executeLater(
        Sql(QStringLiteral("UPDATE T_Abertas SET Total = ?, Abatimento = ?, HoraUltimoPedido = ?, "
                           "Impressao = ?, resp = ? WHERE IdPedido = ?;"),
            {total, deduction, lastItemAt, false, responsible, orderNumber}));
}

void TablesStore::writeResponsible(const QString& orderNumber, const QString& responsible)
{
    m_db.execute(
        Sql(QStringLiteral("UPDATE T_Pedidos SET resp = ? WHERE IdPedido = ?;"), {responsible, orderNumber}));
}

void TablesStore::writeDeduction(const QString& orderNumber, Money deduction)
{
    announce();
    m_db.execute(Sql(QStringLiteral("UPDATE T_Abertas SET Abatimento = ?, Impressao = ? WHERE IdPedido = ?;"),
                     {deduction, false, orderNumber}));
}

void TablesStore::writeTotal(const QString& orderNumber, Money total)
{
    announce();
    m_db.execute(Sql(QStringLiteral("UPDATE T_Abertas SET Total = ?, Impressao = ? WHERE IdPedido = ?;"),
                     {total, false, orderNumber}));
}

int TablesStore::freeRow(const QString& table, const QString& orderNumber)
{
    // Zero dates and times, as a seeded row holds them; the printed mark of
    // the order gone must not pass to the next one.
    const QDate zeroDate = DbText::toDate(QString::fromLatin1(DbText::ZeroDate));
    const QTime zeroTime(0, 0);
    return m_db.execute(Sql(
        QStringLiteral("UPDATE T_Abertas SET IdPedido = ?, IdGarcom = ?, Abatimento = ?, Total = ?, "
                       "DataAbertura = ?, HoraAbertura = ?, HoraUltimoPedido = ?, Diferenca = ?, resp = ?, "
                       "Impressao = ? WHERE IdMesa = ? AND IdPedido = ? AND IdGarcom <> '';"),
        {QString(), QString(), Money(), Money(), zeroDate, zeroTime, zeroTime, zeroTime, QString(), false,
         table, orderNumber}));
}

bool TablesStore::freeTable(const QString& table, const QString& orderNumber)
{
    const bool freed = freeRow(table, orderNumber) == 1;
    if (freed)
        announce();
    return freed;
}

void TablesStore::deleteLines(const QString& orderNumber)
{
    m_db.execute(Sql(QStringLiteral("DELETE FROM T_Pedidos WHERE IdPedido = ?;"), {orderNumber}));
}

void TablesStore::freeNumber(qint64 orderNumber)
{
    const Query known = m_db.query(
        Sql(QStringLiteral("SELECT IdPedidoExcluido FROM T_IdPedidosExcluidos WHERE IdPedidoExcluido = ?;"),
            {orderNumber}));
    if (!known.isEmpty())
        return;
    m_db.execute(Sql(QStringLiteral("INSERT INTO T_IdPedidosExcluidos (IdPedidoExcluido) VALUES (?);"),
                     {orderNumber}));
}

bool TablesStore::markPrinted(const QString& orderNumber)
{
    return m_db.execute(Sql(
               QStringLiteral("UPDATE T_Abertas SET Impressao = ? WHERE IdPedido = ? AND IdGarcom <> '';"),
               {true, orderNumber})) > 0;
}

bool ShownOrder::shows(const std::vector<StoredLine>& stored, Money storedDeduction) const
{
    if (stored.size() != lines.size() || deduction.rounded(2) != storedDeduction.rounded(2))
        return false;
    for (size_t i = 0; i < stored.size(); ++i) {
        const StoredLine& s = stored[i];
        const StoredLine& l = lines[i];
        if (s.code != l.code || s.quantity != l.quantity || s.unitPrice.rounded(2) != l.unitPrice.rounded(2))
            return false;
    }
    return true;
}

TransferResult TablesStore::transfer(const QString& source, const QString& target, qint64 waiter,
                                     const TransferChecks& checks)
{
    const ShownOrder* shown = checks.order && !checks.order->orderNumber.isEmpty() ? checks.order : nullptr;
    const ShownTarget* shownTarget = checks.target;
    Transaction transaction(m_db);
    // Both rows held, in table order, so that two transfers crossing each
    // other wait instead of deadlocking.
    const Query rows = m_db.lockRows(
        Sql(QStringLiteral(
                "SELECT IdMesa, IdPedido, IdGarcom, DataAbertura, HoraAbertura, HoraUltimoPedido, "
                "Diferenca, Total, Abatimento, resp, Impressao FROM T_Abertas WHERE IdMesa = ? OR IdMesa = ? "
                "ORDER BY IdMesa;"),
            {source, target}));
    const QueryRow* from = nullptr;
    const QueryRow* to = nullptr;
    for (const QueryRow& r : rows) {
        if (r.text(Fld::IdMesa) == source)
            from = &r;
        else if (r.text(Fld::IdMesa) == target)
            to = &r;
    }
    if (!from || !to)
        throw DbError(DbError::NoCurrentRecord, QStringLiteral("A mesa ") + (from ? target : source) +
                                                    QStringLiteral(" não está no banco de dados"));
    const QString s = from->text(Fld::IdPedido);
    if (from->text(Fld::IdGarcom).isEmpty() || s.isEmpty())
        throw DbError(DbError::NoCurrentRecord,
                      QStringLiteral("A mesa ") + source + QStringLiteral(" está disponível"));
    // What moves is the stored order; one changed elsewhere since it was
    // shown (new lines, a deduction) is not moved unseen.
    if (shown && (shown->orderNumber != s || !shown->shows(lines(s), from->money(Fld::Abatimento))))
        return {TransferDone::ChangedElsewhere, {}};
    const bool merge = !to->text(Fld::IdGarcom).isEmpty();
    // Opened, closed or served anew elsewhere since the question: the
    // waiter asked about may not be the one the merge would keep.
    if (shownTarget && (shownTarget->open != merge ||
                        (merge && (to->text(Fld::IdPedido) != shownTarget->orderNumber ||
                                   to->text(Fld::IdGarcom).toLongLong() != shownTarget->waiter))))
        return {TransferDone::TargetChanged, {}};
    const QString t = merge ? to->text(Fld::IdPedido) : s;
    if (merge && checks.limits) {
        const QString refusal = checks.limits(lines(t), lines(s));
        if (!refusal.isEmpty())
            return {TransferDone::LimitsBroken, refusal};
    }
    const Money deduction = from->money(Fld::Abatimento) + to->money(Fld::Abatimento);
    Money total = from->money(Fld::Total) + to->money(Fld::Total);
    // Null stays Null: a name never asked for is asked for at the target.
    const SqlValue responsible = from->isNull(Fld::resp) ? SqlValue() : SqlValue(from->text(Fld::resp));

    if (merge) {
        const Query highest = m_db.query(
            Sql(QStringLiteral("SELECT MAX(IdOrdem) AS IdMax FROM T_Pedidos WHERE IdPedido = ?;"), {t}));
        qint64 last = highest.isEmpty() || highest[0].isNull(QStringLiteral("IdMax"))
                          ? 0
                          : highest[0].integer(QStringLiteral("IdMax"));
        const Query moving = m_db.query(
            Sql(QStringLiteral("SELECT IdProduto, Qtde, VlUnitario, resp FROM T_Pedidos WHERE IdPedido = ? "
                               "ORDER BY IdOrdem;"),
                {s}));
        for (const QueryRow& line : moving) {
            const QString product = line.text(Fld::IdProduto);
            const Query same = m_db.query(
                Sql(QStringLiteral("SELECT IdOrdem, Qtde FROM T_Pedidos WHERE IdPedido = ? AND IdProduto = ? "
                                   "ORDER BY IdOrdem;"),
                    {t, product}));
            if (!same.isEmpty()) {
                // The target's line keeps its price and its place.
                m_db.execute(Sql(
                    QStringLiteral("UPDATE T_Pedidos SET Qtde = ? WHERE IdPedido = ? AND IdOrdem = ?;"),
                    {same[0].number(Fld::Qtde) + line.number(Fld::Qtde), t, same[0].integer(Fld::IdOrdem)}));
            } else {
                ++last;
                m_db.execute(Sql(QStringLiteral("INSERT INTO T_Pedidos (IdPedido, IdOrdem, IdProduto, Qtde, "
                                                "VlUnitario, resp) VALUES (?, ?, ?, ?, ?, ?);"),
                                 {t, last, product, line.number(Fld::Qtde), line.money(Fld::VlUnitario),
                                  line.isNull(Fld::resp) ? SqlValue() : SqlValue(line.text(Fld::resp))}));
            }
        }
        if (!moving.isEmpty())
            deleteLines(s);
        // What the merged lines hold: a shared product keeps the target's price.
        total = storedTotal(t);
        // The target keeps the person responsible it has when the source names none.
        const SqlValue kept = !from->text(Fld::resp).isEmpty() || to->text(Fld::resp).isEmpty()
                                  ? responsible
                                  : SqlValue(to->text(Fld::resp));
        // The merged order's bill is not the one printed.
        m_db.execute(
            Sql(QStringLiteral("UPDATE T_Abertas SET resp = ?, IdGarcom = ?, Abatimento = ?, Total = ?, "
                               "Impressao = ? WHERE IdMesa = ?;"),
                {kept, QString::number(waiter), deduction, total, false, target}));
    } else {
        m_db.execute(
            Sql(QStringLiteral("UPDATE T_Abertas SET IdPedido = ?, resp = ?, IdGarcom = ?, Abatimento = ?, "
                               "Total = ?, DataAbertura = ?, HoraAbertura = ?, HoraUltimoPedido = ?, "
                               "Diferenca = ?, Impressao = ? WHERE IdMesa = ?;"),
                {s, responsible, QString::number(waiter), deduction, total, from->date(Fld::DataAbertura),
                 from->time(Fld::HoraAbertura), from->time(Fld::HoraUltimoPedido), from->time(Fld::Diferenca),
                 from->yesNo(Fld::Impressao), target}));
    }

    // The source row is freed as a closing frees it; it still holds its
    // order, checked above with the row held.
    freeRow(source, s);
    if (merge)
        freeNumber(s.toLongLong());
    announce();
    transaction.commit();
    return {merge ? TransferDone::Merged : TransferDone::Moved, {}};
}

void TablesStore::writeDifference(const QString& table, QTime difference)
{
    m_db.execute(
        Sql(QStringLiteral("UPDATE T_Abertas SET Diferenca = ? WHERE IdMesa = ? AND IdGarcom <> '';"),
            {difference, table}));
}

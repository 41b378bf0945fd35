#include "AuditStore.h"

#include "Database.h"
#include "DbError.h"
#include "Fields.h"
#include "Query.h"
#include "Transaction.h"

#include <QCryptographicHash>

namespace {

const QString Columns = QStringLiteral(
    "Sequencia, DataUtc, HoraUtc, DataLocal, HoraLocal, Terminal, IdUsuario, Usuario, Acao, IdMesa, "
    "IdPedido, IdProduto, Qtde, ValorAntes, ValorDepois, Texto, Cadeia");

void field(QByteArray& out, const QString& value)
{
    const QByteArray bytes = value.toUtf8();
    out += QByteArray::number(bytes.size());
    out += ':';
    out += bytes;
}

} // namespace

QByteArray AuditRow::encoded() const
{
    QByteArray out;
    for (const QString& v :
         {QString::number(sequence), DbText::date(utcDate), DbText::time(utcTime), DbText::date(date),
          DbText::time(time), terminal, userCode, userName, action, table, order, product,
          QString::number(quantity), QString::number(before.raw()), QString::number(after.raw()), text})
        field(out, v);
    return out;
}

QString AuditRow::chainAfter(const QString& previous) const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(previous.toLatin1());
    hash.addData(encoded());
    return QString::fromLatin1(hash.result().toHex());
}

AuditRow AuditRow::of(const QueryRow& r)
{
    AuditRow a;
    a.sequence = r.integer(Fld::Sequencia);
    a.utcDate = r.date(Fld::DataUtc);
    a.utcTime = r.time(Fld::HoraUtc);
    a.date = r.date(Fld::DataLocal);
    a.time = r.time(Fld::HoraLocal);
    a.terminal = r.text(Fld::Terminal);
    a.userCode = r.text(Fld::IdUsuario);
    a.userName = r.text(Fld::Usuario);
    a.action = r.text(Fld::Acao);
    a.table = r.text(Fld::IdMesa);
    a.order = r.text(Fld::IdPedido);
    a.product = r.text(Fld::IdProduto);
    a.quantity = r.integer(Fld::Qtde);
    a.before = r.money(Fld::ValorAntes);
    a.after = r.money(Fld::ValorDepois);
    a.text = r.text(Fld::Texto);
    a.chain = r.text(Fld::Cadeia);
    return a;
}

QString AuditCheck::text() const
{
    if (intact)
        return QStringLiteral("Registro de auditoria íntegro: %1 %2")
            .arg(rows)
            .arg(rows == 1 ? QStringLiteral("linha") : QStringLiteral("linhas"));
    return QStringLiteral("Registro de auditoria violado na linha %1: %2").arg(failedAt).arg(why);
}

void AuditStore::makeHead()
{
    try {
        // A savepoint of its own: the server spoils a transaction whose statement failed.
        Transaction first(m_db);
        m_db.execute(
            Sql(QStringLiteral("INSERT INTO T_AuditoriaTopo (IdTopo, Sequencia, Cadeia) VALUES (1, 0, ?);"),
                {Origin}));
        first.commit();
    } catch (const DbError&) {
        // Another terminal made it first; its unique key refused this one.
    }
}

AuditRow AuditStore::append(AuditRow row)
{
    Transaction transaction(m_db);
    const Sql head("SELECT Sequencia, Cadeia FROM T_AuditoriaTopo WHERE IdTopo = 1;");
    Query held = m_db.lockRows(head);
    if (held.isEmpty()) {
        makeHead();
        held = m_db.lockRows(head);
        if (held.isEmpty())
            throw DbError(DbError::NoCurrentRecord,
                          QStringLiteral("O topo do registro de auditoria não existe"));
    }
    row.sequence = held[0].integer(Fld::Sequencia) + 1;
    row.chain = row.chainAfter(held[0].text(Fld::Cadeia));
    m_db.executeLater(Sql(QStringLiteral("INSERT INTO T_Auditoria (") + Columns +
                              QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"),
                          {row.sequence, row.utcDate, row.utcTime, row.date, row.time, row.terminal,
                           row.userCode, row.userName, row.action, row.table, row.order, row.product,
                           row.quantity, row.before, row.after, row.text, row.chain}));
    m_db.executeLater(
        Sql(QStringLiteral("UPDATE T_AuditoriaTopo SET Sequencia = ?, Cadeia = ? WHERE IdTopo = 1;"),
            {row.sequence, row.chain}));
    transaction.commit();
    return row;
}

void AuditStore::each(const std::function<void(const AuditRow&)>& row)
{
    Query::each(
        m_db,
        Sql(QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM T_Auditoria ORDER BY Sequencia;")),
        [&](const QueryRow& r) { row(AuditRow::of(r)); });
}

void AuditStore::rows(const AuditFilter& f, const std::function<void(const AuditRow&)>& row)
{
    Sql select(QStringLiteral("SELECT ") + Columns +
                   QStringLiteral(" FROM T_Auditoria WHERE DataLocal BETWEEN ? AND ?"),
               {f.from, f.to});
    if (f.fromHour)
        select.append(QStringLiteral(" AND HoraLocal >= ?"), {*f.fromHour});
    if (f.toHour)
        select.append(QStringLiteral(" AND HoraLocal <= ?"), {*f.toHour});
    if (!f.user.isEmpty())
        select.append(QStringLiteral(" AND IdUsuario = ?"), {f.user});
    if (!f.table.isEmpty())
        select.append(QStringLiteral(" AND IdMesa = ?"), {f.table});
    if (!f.action.isEmpty())
        select.append(QStringLiteral(" AND Acao = ?"), {f.action});
    select.append(QStringLiteral(" ORDER BY Sequencia;"));
    Query::each(m_db, select, [&](const QueryRow& r) { row(AuditRow::of(r)); });
}

AuditCheck AuditStore::verify()
{
    AuditCheck check;
    QString previous = Origin;
    each([&](const AuditRow& r) {
        if (!check.intact)
            return;
        const qint64 expected = check.rows + 1;
        if (r.sequence != expected) {
            check = {false, check.rows, expected,
                     r.sequence > expected ? QStringLiteral("a linha não existe (apagada)")
                                           : QStringLiteral("a linha aparece fora de ordem")};
            return;
        }
        if (r.chainAfter(previous) != r.chain) {
            check = {false, check.rows, r.sequence, QStringLiteral("o conteúdo não confere com a cadeia")};
            return;
        }
        previous = r.chain;
        ++check.rows;
    });
    if (!check.intact)
        return check;
    // Rows cut off the end leave the head ahead of the last row.
    const Query head(m_db, Sql("SELECT Sequencia, Cadeia FROM T_AuditoriaTopo WHERE IdTopo = 1;"));
    const qint64 headSequence = head.isEmpty() ? 0 : head[0].integer(Fld::Sequencia);
    const QString headChain = head.isEmpty() ? Origin : head[0].text(Fld::Cadeia);
    if (headSequence > check.rows)
        return {false, check.rows, check.rows + 1, QStringLiteral("a linha não existe (apagada)")};
    if (headSequence != check.rows || headChain != previous)
        return {false, check.rows, check.rows,
                QStringLiteral("a última linha não confere com o topo da cadeia")};
    return check;
}

#include "PreparationStore.h"

#include "Database.h"
#include "Fields.h"
#include "Query.h"
#include "Transaction.h"

#include <QHash>

QList<Station> PreparationStore::stations()
{
    QList<Station> all;
    for (int i = 1; i <= MaxStations; ++i)
        all.append(Station{i, {}, {}});
    for (const QueryRow& r : Query(m_db, Sql("SELECT IdEstacao, Nome, Impressora FROM T_Estacoes;"))) {
        const qint64 id = r.integer(Fld::IdEstacao);
        if (id >= 1 && id <= MaxStations)
            all[int(id - 1)] = Station{int(id), r.text(Fld::Nome), r.text(Fld::Impressora)};
    }
    return all;
}

QList<int> PreparationStore::groupStations()
{
    QList<int> digits(10, 0);
    for (const QueryRow& r : Query(m_db, Sql("SELECT Digito, IdEstacao FROM T_GrupoEstacao;"))) {
        const qint64 digit = r.integer(Fld::Digito);
        const qint64 station = r.integer(Fld::IdEstacao);
        if (digit >= 0 && digit <= 9 && station >= 0 && station <= MaxStations)
            digits[int(digit)] = int(station);
    }
    return digits;
}

void PreparationStore::writeStations(const QList<Station>& stations, const QList<int>& groupStations)
{
    Transaction transaction(m_db);
    m_db.execute(Sql("DELETE FROM T_Estacoes;"));
    for (const Station& s : stations)
        m_db.execute(
            Sql(QStringLiteral("INSERT INTO T_Estacoes (IdEstacao, Nome, Impressora) VALUES (?, ?, ?);"),
                {qint64(s.id), s.name, s.printer}));
    m_db.execute(Sql("DELETE FROM T_GrupoEstacao;"));
    for (int digit = 0; digit < groupStations.size() && digit < 10; ++digit)
        if (groupStations[digit] > 0)
            m_db.execute(Sql(QStringLiteral("INSERT INTO T_GrupoEstacao (Digito, IdEstacao) VALUES (?, ?);"),
                             {qint64(digit), qint64(groupStations[digit])}));
    transaction.commit();
}

std::vector<PreparedLine> PreparationStore::orderLines(const QString& orderNumber)
{
    std::vector<PreparedLine> lines;
    QHash<QString, size_t> at;
    const Query q(m_db,
                  Sql(QStringLiteral("SELECT p.IdProduto AS IdProduto, p.Qtde AS Qtde, "
                                     "pr.Descricao AS Descricao, pr.Digito AS Digito "
                                     "FROM T_Pedidos p LEFT JOIN T_Produtos pr ON pr.IdProduto = p.IdProduto "
                                     "WHERE p.IdPedido = ? ORDER BY p.IdOrdem;"),
                      {orderNumber}));
    for (const QueryRow& r : q) {
        const QString code = r.text(Fld::IdProduto);
        const int quantity = int(r.number(Fld::Qtde));
        if (const auto it = at.constFind(code); it != at.constEnd()) {
            lines[*it].quantity += quantity;
            continue;
        }
        at.insert(code, lines.size());
        lines.push_back({code, r.text(Fld::Descricao),
                         r.isNull(Fld::Digito) ? -1 : int(r.integer(Fld::Digito)), quantity});
    }
    return lines;
}

QString PreparationStore::description(const QString& code)
{
    return m_db.scalar(Sql(QStringLiteral("SELECT Descricao FROM T_Produtos WHERE IdProduto = ?;"), {code}))
        .toString();
}

std::vector<SentQuantity> PreparationStore::sent(const QString& orderNumber, const QString& opening)
{
    std::vector<SentQuantity> all;
    const Query q(m_db, Sql(QStringLiteral("SELECT IdProduto, IdEstacao, Qtde FROM T_Preparo "
                                           "WHERE IdPedido = ? AND Abertura = ?;"),
                            {orderNumber, opening}));
    for (const QueryRow& r : q)
        all.push_back({r.text(Fld::IdProduto), int(r.integer(Fld::IdEstacao)), int(r.number(Fld::Qtde))});
    return all;
}

void PreparationStore::writeSent(const QString& orderNumber, const QString& opening, const SentQuantity& sent)
{
    const int changed =
        m_db.execute(Sql(QStringLiteral("UPDATE T_Preparo SET Qtde = ? WHERE IdPedido = ? AND Abertura = ? "
                                        "AND IdProduto = ? AND IdEstacao = ?;"),
                         {double(sent.quantity), orderNumber, opening, sent.code, qint64(sent.station)}));
    if (changed == 0)
        m_db.execute(
            Sql(QStringLiteral("INSERT INTO T_Preparo (IdPedido, Abertura, IdProduto, IdEstacao, Qtde) "
                               "VALUES (?, ?, ?, ?, ?);"),
                {orderNumber, opening, sent.code, qint64(sent.station), double(sent.quantity)}));
}

void PreparationStore::forgetClosedOrders()
{
    const QString open = QStringLiteral("(SELECT IdPedido FROM T_Abertas WHERE IdPedido IS NOT NULL AND "
                                        "IdGarcom IS NOT NULL AND IdGarcom <> '')");
    m_db.execute(
        Sql(QStringLiteral("DELETE FROM T_Preparo WHERE IdPedido NOT IN ") + open + QLatin1Char(';')));
    m_db.execute(
        Sql(QStringLiteral("DELETE FROM T_UltimoPreparo WHERE IdPedido NOT IN ") + open + QLatin1Char(';')));
}

void PreparationStore::moveSent(const QString& fromOrder, const QString& toOrder, const QString& toOpening)
{
    for (const QueryRow& r :
         Query(m_db, Sql(QStringLiteral("SELECT IdProduto, IdEstacao, Qtde FROM T_Preparo "
                                        "WHERE IdPedido = ?;"),
                         {fromOrder}))) {
        SentQuantity s{r.text(Fld::IdProduto), int(r.integer(Fld::IdEstacao)), int(r.number(Fld::Qtde))};
        for (const SentQuantity& there : sent(toOrder, toOpening))
            if (there.code == s.code && there.station == s.station)
                s.quantity += there.quantity;
        writeSent(toOrder, toOpening, s);
    }
    m_db.execute(Sql(QStringLiteral("DELETE FROM T_Preparo WHERE IdPedido = ?;"), {fromOrder}));
}

int PreparationStore::nextSending(int station, const QString& orderNumber)
{
    const QVariant last = m_db.scalar(
        Sql(QStringLiteral("SELECT Envios FROM T_UltimoPreparo WHERE IdPedido = ? AND IdEstacao = ?;"),
            {orderNumber, qint64(station)}));
    return int(last.toLongLong()) + 1;
}

void PreparationStore::enqueue(int station, const QString& orderNumber, const QString& content, int sending)
{
    enqueueAgain(station, orderNumber, content);
    const int changed = m_db.execute(
        Sql(QStringLiteral(
                "UPDATE T_UltimoPreparo SET Conteudo = ?, Envios = ? WHERE IdPedido = ? AND IdEstacao = ?;"),
            {content, qint64(sending), orderNumber, qint64(station)}));
    if (changed == 0)
        m_db.execute(Sql(QStringLiteral("INSERT INTO T_UltimoPreparo (IdPedido, IdEstacao, Conteudo, Envios) "
                                        "VALUES (?, ?, ?, ?);"),
                         {orderNumber, qint64(station), content, qint64(sending)}));
}

void PreparationStore::enqueueAgain(int station, const QString& orderNumber, const QString& content)
{
    m_db.execute(
        Sql(QStringLiteral(
                "INSERT INTO T_FilaPreparo (IdEstacao, IdPedido, Conteudo, Reserva, ReservaEm, Enviando) "
                "VALUES (?, ?, ?, '', '', 0);"),
            {qint64(station), orderNumber, content}));
}

std::vector<QueuedTicket> PreparationStore::lastTickets(const QString& orderNumber)
{
    std::vector<QueuedTicket> all;
    for (const QueryRow& r :
         Query(m_db, Sql(QStringLiteral("SELECT IdEstacao, Conteudo FROM T_UltimoPreparo WHERE IdPedido = ? "
                                        "ORDER BY IdEstacao;"),
                         {orderNumber})))
        all.push_back({0, int(r.integer(Fld::IdEstacao)), orderNumber, r.text(Fld::Conteudo)});
    return all;
}

std::optional<QueuedTicket> PreparationStore::claimNext(const QString& sender, const QString& now,
                                                        const QString& before, const QList<int>& skipStations)
{
    const Query q(
        m_db, Sql(QStringLiteral(
                      "SELECT rowid AS IdFila, IdEstacao, IdPedido, Conteudo, Enviando FROM T_FilaPreparo "
                      "WHERE Reserva = '' OR ReservaEm < ? ORDER BY rowid;"),
                  {before}));
    for (const QueryRow& r : q) {
        const int station = int(r.integer(Fld::IdEstacao));
        if (skipStations.contains(station))
            continue;
        const qint64 id = r.integer(QStringLiteral("IdFila"));
        // Whoever changes the row first has it; the others find it taken.
        const int taken =
            m_db.execute(Sql(QStringLiteral("UPDATE T_FilaPreparo SET Reserva = ?, ReservaEm = ? "
                                            "WHERE rowid = ? AND (Reserva = '' OR ReservaEm < ?);"),
                             {sender, now, id, before}));
        if (taken > 0)
            return QueuedTicket{id, station, r.text(Fld::IdPedido), r.text(Fld::Conteudo),
                                r.yesNo(Fld::Enviando)};
    }
    return std::nullopt;
}

void PreparationStore::remove(qint64 id)
{
    m_db.execute(Sql(QStringLiteral("DELETE FROM T_FilaPreparo WHERE rowid = ?;"), {id}));
}

void PreparationStore::markSending(qint64 id)
{
    m_db.execute(Sql(QStringLiteral("UPDATE T_FilaPreparo SET Enviando = 1 WHERE rowid = ?;"), {id}));
}

void PreparationStore::release(qint64 id)
{
    m_db.execute(
        Sql(QStringLiteral(
                "UPDATE T_FilaPreparo SET Reserva = '', ReservaEm = '', Enviando = 0 WHERE rowid = ?;"),
            {id}));
}

void PreparationStore::releaseAll()
{
    m_db.execute(Sql("UPDATE T_FilaPreparo SET Reserva = '', ReservaEm = '';"));
}

int PreparationStore::queued()
{
    return int(m_db.scalar(Sql("SELECT COUNT(*) FROM T_FilaPreparo;")).toLongLong());
}

#include "Preparation.h"

#include "Clock.h"
#include "Code.h"
#include "Database.h"
#include "Format.h"
#include "TablesStore.h"
#include "Transaction.h"
#include "WaitersStore.h"

#include <QHash>
#include <algorithm>

namespace {

QString openingOf(const TableRow& row)
{
    return row.openedOn.toString(Qt::ISODate) + QLatin1Char(' ') +
           row.openedAt.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

Preparation::Preparation(Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

QList<TicketLine> Preparation::ticket(const Header& header, const QList<Change>& changes)
{
    using S = TicketLine::Style;
    QList<TicketLine> lines{
        {S::Large, header.station},
        {S::Large, QStringLiteral("MESA ") + header.table},
        {S::Plain, QStringLiteral("GARÇOM ") + header.waiter},
        {S::Plain, QStringLiteral("PEDIDO %1 - ENVIO %2").arg(header.order).arg(header.sending)},
        {S::Plain, header.when},
        {S::Plain, QString(48, QLatin1Char('-'))}};
    for (const Change& c : changes)
        lines.append({S::Large, c.quantity < 0
                                    ? QStringLiteral("CANCELAR %1 %2").arg(-c.quantity).arg(c.description)
                                    : QStringLiteral("%1 %2").arg(c.quantity).arg(c.description)});
    return lines;
}

int Preparation::send(const QString& tableCode)
{
    PreparationStore store(m_db);
    const QList<Station> stations = store.stations();
    if (std::none_of(stations.begin(), stations.end(), [](const Station& s) { return !s.name.isEmpty(); }))
        return 0;
    Transaction transaction(m_db);
    // Held first, as every writer of the order holds it: a recording or
    // another terminal's sending comes wholly before or after this one.
    const std::optional<TableRow> row = TablesStore(m_db).holdTable(tableCode);
    if (!row || !row->open)
        return 0;
    const QString opening = openingOf(*row);
    const QList<int> stationOf = store.groupStations();

    // Per (station, product): the units the station should have had, in line order.
    struct Want
    {
        QString code;
        QString description;
        int station = 0;
        int quantity = 0;
        int sent = 0;
    };
    std::vector<Want> wants;
    QHash<QString, size_t> at;
    auto key = [](int station, const QString& code) {
        return QString::number(station) + QLatin1Char('/') + code;
    };
    for (const PreparedLine& l : store.orderLines(row->orderNumber)) {
        const int station = l.digit >= 0 && l.digit <= 9 ? stationOf[l.digit] : 0;
        if (station == 0 || stations[station - 1].name.isEmpty())
            continue;
        at.insert(key(station, l.code), wants.size());
        wants.push_back({l.code, l.description, station, l.quantity, 0});
    }
    for (const SentQuantity& s : store.sent(row->orderNumber, opening)) {
        if (const auto it = at.constFind(key(s.station, s.code)); it != at.constEnd()) {
            wants[*it].sent = s.quantity;
            continue;
        }
        // Taken away, or its group now served elsewhere: this station takes it back.
        const QString description = store.description(s.code);
        at.insert(key(s.station, s.code), wants.size());
        wants.push_back({s.code, description.isEmpty() ? s.code : description, s.station, 0, s.quantity});
    }

    bool numeric = false;
    const qint64 waiter = row->waiter.toLongLong(&numeric);
    const QString waiterName = numeric ? WaitersStore(m_db).name(waiter) : QString();
    Header header;
    header.table = tableCode;
    header.waiter = (numeric ? zeroPadded(waiter, 2) : row->waiter) +
                    (waiterName.isEmpty() ? QString() : QStringLiteral(" - ") + waiterName);
    header.order = row->orderNumber;
    header.when =
        Format::date(m_clock.today()) + QLatin1Char(' ') + m_clock.now().toString(QStringLiteral("HH:mm"));

    int queued = 0;
    for (const Station& station : stations) {
        QList<Change> changes;
        for (const Want& w : wants) {
            if (w.station != station.id || w.quantity == w.sent)
                continue;
            changes.append({w.description, w.quantity - w.sent});
            store.writeSent(row->orderNumber, opening, {w.code, w.station, w.quantity});
        }
        if (changes.isEmpty())
            continue;
        header.station = station.name;
        header.sending = store.nextSending(station.id, row->orderNumber);
        store.enqueue(station.id, row->orderNumber, PreparationTicket::encode(ticket(header, changes)),
                      header.sending);
        ++queued;
    }
    if (queued > 0)
        store.forgetClosedOrders();
    transaction.commit();
    return queued;
}

int Preparation::reprint(const QString& tableCode)
{
    PreparationStore store(m_db);
    Transaction transaction(m_db);
    const std::optional<TableRow> row = TablesStore(m_db).holdTable(tableCode);
    if (!row || !row->open)
        return 0;
    int queued = 0;
    for (const QueuedTicket& last : store.lastTickets(row->orderNumber)) {
        store.enqueueAgain(last.station, row->orderNumber,
                           PreparationTicket::marked(last.content, PreparationTicket::AgainMark));
        ++queued;
    }
    transaction.commit();
    return queued;
}

void Preparation::merged(Database& db, const QString& fromOrder, const QString& toTable)
{
    PreparationStore store(db);
    Transaction transaction(db);
    const std::optional<TableRow> row = TablesStore(db).holdTable(toTable);
    if (row && row->open && row->orderNumber != fromOrder)
        store.moveSent(fromOrder, row->orderNumber, openingOf(*row));
    transaction.commit();
}

#pragma once

#include "PreparationStore.h"
#include "printer/PreparationTicket.h"

#include <QList>
#include <QString>

class Clock;
class Database;

// What goes to the kitchen and the bar. What a station gets is worked out
// from the order's stored lines against what it has received (T_Preparo),
// with the table's row held, and the ticket lands in the queue in the same
// transaction: whichever terminal sends, each change reaches its station
// once, and a kill at any moment leaves it either sent or still to send.
class Preparation
{
public:
    Preparation(Database& db, const Clock& clock);

    // Queues one ticket per station with something new on the open order of
    // the table (three digits); returns the tickets queued, 0 when nothing
    // was new or the table is free.
    int send(const QString& tableCode);
    // The stations' last tickets of the table's order go to the queue again;
    // returns how many.
    int reprint(const QString& tableCode);

    // A merged order's lines came from another: what the stations had of
    // them counts as theirs, so the merge sends nothing.
    // Inside the transfer's transaction.
    static void merged(Database& db, const QString& fromOrder, const QString& toTable);

    // What one station gets: its header, then the lines since its last ticket.
    struct Change
    {
        QString description;
        int quantity = 0; // below 0: taken back
    };
    struct Header
    {
        QString station;
        QString table;
        QString waiter; // "05 - JOÃO"
        QString order;
        int sending = 1; // the station's how-many-th ticket of the order
        QString when;    // "31/12/2026 21:40"
    };
    static QList<TicketLine> ticket(const Header& header, const QList<Change>& changes);

private:
    Database& m_db;
    const Clock& m_clock;
};

#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <vector>

class Database;

// A preparation station: the kitchen, the bar. Slots 1 to MaxStations; one
// without a name is none.
struct Station
{
    int id = 0;
    QString name;
    QString printer; // as ReceiptTarget reads it
};

// An order's line as the stations see it: the product, its group and the units stored.
struct PreparedLine
{
    QString code;
    QString description;
    int digit = -1; // -1: the product is gone
    int quantity = 0;
};

// What a station has received of one product of an order.
struct SentQuantity
{
    QString code;
    int station = 0;
    int quantity = 0;
};

// A ticket waiting for its station's printer.
struct QueuedTicket
{
    qint64 id = 0;
    int station = 0;
    QString orderNumber;
    QString content;
    // A sending before this one was cut off after the printer had it all.
    bool maybePrinted = false;
};

// The stations, the group each serves, what each station received of an
// order, and the queue of tickets (T_Estacoes, T_GrupoEstacao, T_Preparo,
// T_FilaPreparo, T_UltimoPreparo). Writes that must land together run in
// the caller's transaction.
class PreparationStore
{
public:
    static constexpr int MaxStations = 4;

    explicit PreparationStore(Database& db) : m_db(db) {}

    // The four slots, in order; a missing row reads as an empty slot.
    QList<Station> stations();
    // The station of each group digit 0-9; 0 for none.
    QList<int> groupStations();
    // Writes the four slots and the ten digits' stations in one transaction.
    void writeStations(const QList<Station>& stations, const QList<int>& groupStations);

    // The order's stored lines with each product's group, in line order.
    std::vector<PreparedLine> orderLines(const QString& orderNumber);
    // The product's description; empty when it is gone.
    QString description(const QString& code);
    // What the stations received of the order opened at opening.
    std::vector<SentQuantity> sent(const QString& orderNumber, const QString& opening);
    void writeSent(const QString& orderNumber, const QString& opening, const SentQuantity& sent);
    // What was kept of orders no table holds open any more.
    void forgetClosedOrders();
    // Moves what the stations received of one order to another (a merge).
    void moveSent(const QString& fromOrder, const QString& toOrder, const QString& toOpening);

    // The number the station's next ticket of the order takes: 1, 2...
    int nextSending(int station, const QString& orderNumber);
    // Ticket number `sending` for the queue, kept too as the station's last one of the order.
    void enqueue(int station, const QString& orderNumber, const QString& content, int sending);
    // A copy of the station's last ticket of the order goes back to the queue.
    void enqueueAgain(int station, const QString& orderNumber, const QString& content);
    // The stations' last tickets of the order.
    std::vector<QueuedTicket> lastTickets(const QString& orderNumber);

    // The oldest ticket no live sender holds, taken for this sender until
    // before (an ISO time: a claim older than that is of a sender gone).
    std::optional<QueuedTicket> claimNext(const QString& sender, const QString& now, const QString& before,
                                          const QList<int>& skipStations);
    // The bytes are about to leave: should this sender die before the
    // printer's answer, the next one knows the ticket may be out already.
    void markSending(qint64 id);
    // The printer took it: the ticket leaves the queue.
    void remove(qint64 id);
    // Let go, the printer having said no: another sender may try it now.
    void release(qint64 id);
    // Every claim let go: on the file no other sender exists.
    void releaseAll();
    int queued();

private:
    Database& m_db;
};

#pragma once

#include <QObject>
#include <QString>
#include <chrono>

class Database;
class Engine;

// Hears what other terminals change on the server (NOTIFY on a channel) and
// says so with changed(), in the event loop; this connection's own changes
// are not heard. Several watchers on one connection (the map and a table
// screen) all hear what arrives, whether it came while the connection was
// idle or with the answer to one of its own statements. When the connection
// drops, it is made again in the background, with a growing pause between
// attempts (retryPause), and once it is back every watcher hears changed()
// to read everything again. Without capabilities().notifications (the
// file: no other terminal) it stays silent.
class ChangeWatcher : public QObject
{
    Q_OBJECT

public:
    ChangeWatcher(Database& db, const QString& channel, QObject* parent = nullptr);
    ~ChangeWatcher() override;

    // Reads what arrived now (the socket is watched; tests call this).
    void poll();
    // False while the connection is lost and being made again.
    bool connected() const;

    // The connection was made again by an action: its watchers watch its
    // new socket, and read everything again from the event loop.
    static void reconnected(const Engine* engine);
    // A statement of this connection heard notifications, or found it
    // gone (lost): its watchers look at it from the event loop.
    static void wake(const Engine* engine, bool lost);
    // The pause before attempt n (from 0) to connect again: 1, 2, 4 ... 30 s.
    static std::chrono::milliseconds retryPause(int attempt);
    // The tests shorten the pauses by this factor (1 = as documented).
    static void setRetryScale(double scale);

    Database& database() const { return m_db; }
    QString channel() const { return m_channel; }

signals:
    void changed();
    // The connection went (false) or came back (true).
    void connectionChanged(bool connected);

private:
    Database& m_db;
    QString m_channel;
};

#pragma once

#include <QObject>
#include <QString>
#include <memory>

class Database;
class Engine;
class QSocketNotifier;

// Hears what other terminals change on the server (NOTIFY on a channel) and
// says so with changed(), in the event loop; this connection's own changes
// are not heard. Several watchers on one connection (the map and a table
// screen) all hear what arrives. Without capabilities().notifications (the
// file: no other terminal) it stays silent.
class ChangeWatcher : public QObject
{
    Q_OBJECT

public:
    ChangeWatcher(Database& db, const QString& channel, QObject* parent = nullptr);
    ~ChangeWatcher() override;

    // Reads what arrived now (the socket is watched; tests call this).
    void poll();
    // The connection was made again: its watchers watch its new socket.
    static void reconnected(const Engine* engine);

signals:
    void changed();

private:
    bool hears() const;
    void watch();

    Database& m_db;
    QString m_channel;
    std::unique_ptr<QSocketNotifier> m_notifier;
    int m_socket = -1;
};

#include "ChangeWatcher.h"

#include "Database.h"

#include <QList>
#include <QSocketNotifier>

namespace {

// Every watcher: what one reads off a connection is told to all of that connection's.
QList<ChangeWatcher*>& watchers()
{
    static QList<ChangeWatcher*> all;
    return all;
}

} // namespace

ChangeWatcher::ChangeWatcher(Database& db, const QString& channel, QObject* parent)
    : QObject(parent), m_db(db), m_channel(channel)
{
    watchers().append(this);
    watch();
}

ChangeWatcher::~ChangeWatcher() { watchers().removeAll(this); }

void ChangeWatcher::watch()
{
    if (!m_db.isServer())
        return;
    try {
        m_db.listen(m_channel);
    } catch (const DbError&) {
        return; // heard again once the connection is back
    }
    const int socket = m_db.notificationSocket();
    if (socket == m_socket && m_notifier)
        return;
    m_socket = socket;
    m_notifier.reset();
    if (socket < 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this]() { poll(); });
}

void ChangeWatcher::poll()
{
    if (!m_db.isServer())
        return;
    const QStringList heard = m_db.takeNotifications();
    // A connection made again has a socket of its own.
    if (m_db.notificationSocket() != m_socket)
        watch();
    for (ChangeWatcher* w : QList<ChangeWatcher*>(watchers()))
        if (&w->m_db == &m_db && heard.contains(w->m_channel))
            emit w->changed();
}

#include "ChangeWatcher.h"

#include "Database.h"

#include <QList>
#include <QMutex>
#include <QSocketNotifier>

namespace {

// Every watcher: what one reads off a connection is told to all of that connection's.
QList<ChangeWatcher*>& watchers()
{
    static QList<ChangeWatcher*> all;
    return all;
}

// A connection of a worker thread may be made again while the screens'
// watchers come and go.
QMutex& watchersLock()
{
    static QMutex lock;
    return lock;
}

QList<ChangeWatcher*> allWatchers()
{
    QMutexLocker locked(&watchersLock());
    return watchers();
}

} // namespace

ChangeWatcher::ChangeWatcher(Database& db, const QString& channel, QObject* parent)
    : QObject(parent), m_db(db), m_channel(channel)
{
    {
        QMutexLocker locked(&watchersLock());
        watchers().append(this);
    }
    watch();
}

ChangeWatcher::~ChangeWatcher()
{
    QMutexLocker locked(&watchersLock());
    watchers().removeAll(this);
}

bool ChangeWatcher::hears() const
{
    // A closed connection keeps the capabilities of what it opens again.
    return m_db.isOpen() && m_db.capabilities().notifications;
}

void ChangeWatcher::watch()
{
    if (!hears())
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

void ChangeWatcher::reconnected(const Engine* engine)
{
    for (ChangeWatcher* w : allWatchers())
        if (w->m_db.isOpen() && &w->m_db.engine() == engine) {
            // The new socket may have the old one's number.
            w->m_notifier.reset();
            w->m_socket = -1;
            w->watch();
        }
}

void ChangeWatcher::poll()
{
    if (!hears())
        return;
    const QStringList heard = m_db.takeNotifications();
    // A connection made again has a socket of its own.
    if (m_db.notificationSocket() != m_socket)
        watch();
    for (ChangeWatcher* w : allWatchers())
        if (&w->m_db == &m_db && heard.contains(w->m_channel))
            emit w->changed();
}

#include "ChangeWatcher.h"

#include "Database.h"

#include <QSocketNotifier>

ChangeWatcher::ChangeWatcher(Database& db, const QString& channel, QObject* parent)
    : QObject(parent), m_db(db), m_channel(channel)
{
    watch();
}

ChangeWatcher::~ChangeWatcher() = default;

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
    if (heard.contains(m_channel))
        emit changed();
}

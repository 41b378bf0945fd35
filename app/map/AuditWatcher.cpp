#include "AuditWatcher.h"

#include "Database.h"
#include "DbError.h"

#include <QPointer>
#include <QThread>

AuditWatcher::AuditWatcher(const Config& config, QObject* parent) : QObject(parent), m_config(config) {}

AuditWatcher::~AuditWatcher()
{
    wait();
}

void AuditWatcher::start()
{
    if (m_thread)
        return;
    QPointer<AuditWatcher> self(this);
    const Config config = m_config;
    m_thread = QThread::create([self, config]() {
        AuditCheck check;
        try {
            Database db;
            if (config.usesServer())
                db.connect(config.databaseUrl);
            else
                db.open(config.databasePath(), config.databasePassword);
            check = AuditStore(db).verify();
        } catch (const DbError&) {
            // The program meets an unreadable database on its own.
            return;
        }
        // The watcher waits for this thread before it goes, so self outlives the call.
        QMetaObject::invokeMethod(
            self.data(), [self, check]() { emit self->finished(check); }, Qt::QueuedConnection);
    });
    m_thread->start();
}

void AuditWatcher::wait()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

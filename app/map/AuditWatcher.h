#pragma once

#include "AuditStore.h"
#include "Config.h"

#include <QObject>
#include <memory>

class QThread;

// Walks the audit chain on a connection of its own, off the screen's
// thread, so a long trail never holds up the start; finished() comes back
// on the thread that made the watcher.
class AuditWatcher : public QObject
{
    Q_OBJECT
public:
    AuditWatcher(const Config& config, QObject* parent);
    ~AuditWatcher() override;

    void start();
    // Waits for the walk (tests, and the end of the program).
    void wait();

signals:
    void finished(const AuditCheck& check);

private:
    Config m_config;
    QThread* m_thread = nullptr;
};

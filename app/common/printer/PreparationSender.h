#pragma once

#include "PreparationStore.h"
#include "ReceiptTarget.h"

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>

#include <functional>

class Database;

// One ticket to a station's printer, now: in its own language to a raw
// target, else drawn on the queue or into the PDF folder. False with the reason.
bool deliverTicket(const Station& station, const QString& content, QString& why,
                   const RawTimeouts& timeouts = {});

// Prints the queued preparation tickets in the background, on a thread with
// a connection of its own, so a printer that is off never holds up the
// waiter. A ticket leaves the queue only once its printer took it; one that
// failed is tried again every retry interval, and the stations failing are
// announced. Several terminals may each run one: a ticket is claimed by
// one sender at a time, and a claim of a sender that died expires.
class PreparationSender : public QObject
{
    Q_OBJECT
public:
    using Connect = std::function<void(Database&)>;
    struct Options
    {
        RawTimeouts timeouts;
        int retryMs = 5000;
        int claimSeconds = 60;
    };

    PreparationSender(Connect connect, Options options, QObject* parent = nullptr);
    explicit PreparationSender(Connect connect, QObject* parent = nullptr);
    // Waits for a ticket under way to finish.
    ~PreparationSender() override;

    // The live sender of the program, if any.
    static PreparationSender* current();
    // New tickets are queued: the current sender looks at once.
    static void wakeCurrent();

    void start();
    void wake();
    // "COZINHA: a impressora tcp://... não atende", one per failing station.
    QStringList failing() const;
    // Sweeps run so far, for tests that wait for one to end.
    int sweeps() const;

signals:
    void failingChanged(const QStringList& failing);
    void swept();

private:
    class Worker;
    void report(const QStringList& failing);

    Worker* m_worker = nullptr;
    QThread m_thread;
    mutable QMutex m_mutex;
    QStringList m_failing;
    int m_sweeps = 0;
};

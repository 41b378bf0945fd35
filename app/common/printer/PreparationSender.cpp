#include "PreparationSender.h"

#include "Database.h"
#include "DbError.h"
#include "PreparationTicket.h"
#include "Printers.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QTimer>
#include <QUuid>

bool deliverTicket(const Station& station, const QString& content, QString& why, const RawTimeouts& timeouts)
{
    const ReceiptTarget target = ReceiptTarget::parse(station.printer);
    if (target.raw())
        return sendRaw(target, PreparationTicket::escPos(content), why, timeouts);
    std::unique_ptr<Printer> printer = Printers::openOn(target.path, QStringLiteral("Preparo"), &why);
    if (!printer)
        return false;
    PreparationTicket::draw(*printer, content);
    if (printer->endDocument())
        return true;
    why = printer->errorString();
    printer->killDocument();
    return false;
}

namespace {
PreparationSender* g_current = nullptr;
} // namespace

class PreparationSender::Worker : public QObject
{
public:
    Worker(Connect connect, Options options, PreparationSender* owner)
        : m_connect(std::move(connect)), m_options(options), m_owner(owner),
          m_token(QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
    }

    void begin()
    {
        m_timer = new QTimer(this);
        m_timer->setInterval(m_options.retryMs);
        QObject::connect(m_timer, &QTimer::timeout, this, [this]() { sweep(); });
        m_timer->start();
        sweep();
    }

    void end()
    {
        delete m_timer;
        m_timer = nullptr;
        m_db.close();
    }

    void sweep()
    {
        QStringList failing;
        try {
            if (!m_db.isOpen()) {
                m_connect(m_db);
                // On the file this program is the only sender: claims left by a killed run are void.
                if (m_db.url().isEmpty())
                    PreparationStore(m_db).releaseAll();
            }
            failing = sendAll();
        } catch (const DbError&) {
            failing = m_owner->failing();
            m_db.close();
        }
        m_owner->report(failing);
    }

private:
    QStringList sendAll()
    {
        PreparationStore store(m_db);
        const QList<Station> stations = store.stations();
        QList<int> skip;
        QStringList failing;
        for (;;) {
            const QDateTime now = QDateTime::currentDateTimeUtc();
            const QString stamp = now.toString(Qt::ISODate);
            const QString expired = now.addSecs(-m_options.claimSeconds).toString(Qt::ISODate);
            const std::optional<QueuedTicket> ticket = store.claimNext(m_token, stamp, expired, skip);
            if (!ticket)
                break;
            const Station station = ticket->station >= 1 && ticket->station <= stations.size()
                                        ? stations[ticket->station - 1]
                                        : Station{ticket->station, {}, {}};
            QString content = ticket->content;
            if (ticket->maybePrinted)
                content = PreparationTicket::marked(content, PreparationTicket::RepeatMark);
            store.markSending(ticket->id);
            QString why;
            if (deliverTicket(station, content, why, m_options.timeouts)) {
                store.remove(ticket->id);
                continue;
            }
            store.release(ticket->id);
            // One dead printer holds back its own station only.
            skip << ticket->station;
            const QString name =
                station.name.isEmpty() ? QStringLiteral("estação %1").arg(station.id) : station.name;
            failing << name + QStringLiteral(": ") + why;
        }
        return failing;
    }

    Connect m_connect;
    Options m_options;
    PreparationSender* m_owner;
    QString m_token;
    Database m_db;
    QTimer* m_timer = nullptr;
};

PreparationSender::PreparationSender(Connect connect, Options options, QObject* parent) : QObject(parent)
{
    m_worker = new Worker(std::move(connect), options, this);
    m_worker->moveToThread(&m_thread);
    g_current = this;
}

PreparationSender::PreparationSender(Connect connect, QObject* parent)
    : PreparationSender(std::move(connect), Options{}, parent)
{
}

PreparationSender::~PreparationSender()
{
    if (g_current == this)
        g_current = nullptr;
    if (m_thread.isRunning()) {
        QMetaObject::invokeMethod(
            m_worker, [w = m_worker]() { w->end(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    delete m_worker;
}

PreparationSender* PreparationSender::current()
{
    return g_current;
}

void PreparationSender::wakeCurrent()
{
    if (g_current)
        g_current->wake();
}

void PreparationSender::start()
{
    if (m_thread.isRunning())
        return;
    m_thread.start();
    QMetaObject::invokeMethod(
        m_worker, [w = m_worker]() { w->begin(); }, Qt::QueuedConnection);
}

void PreparationSender::wake()
{
    if (m_thread.isRunning())
        QMetaObject::invokeMethod(
            m_worker, [w = m_worker]() { w->sweep(); }, Qt::QueuedConnection);
}

QStringList PreparationSender::failing() const
{
    QMutexLocker lock(&m_mutex);
    return m_failing;
}

int PreparationSender::sweeps() const
{
    QMutexLocker lock(&m_mutex);
    return m_sweeps;
}

void PreparationSender::report(const QStringList& failing)
{
    bool changed = false;
    {
        QMutexLocker lock(&m_mutex);
        changed = failing != m_failing;
        m_failing = failing;
        ++m_sweeps;
    }
    // Queued to the owner's thread: the map hears it as any other event.
    if (changed)
        QMetaObject::invokeMethod(
            this, [this, failing]() { emit failingChanged(failing); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        this, [this]() { emit swept(); }, Qt::QueuedConnection);
}

#include "ChangeWatcher.h"

#include "Database.h"
#include "ServerConnection.h"
#include "ServerEngine.h"

#include <QHash>
#include <QList>
#include <QLoggingCategory>
#include <QMutex>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(feedLog, "tavolaria.feed")

double s_retryScale = 1.0;

// What the watchers of one connection share: its socket, and the attempts
// to make it again once it is gone.
class Feed : public QObject
{
public:
    explicit Feed(Database& db) : m_db(db)
    {
        m_retry.setSingleShot(true);
        connect(&m_retry, &QTimer::timeout, this, [this]() { attempt(); });
        m_progress.setInterval(50);
        connect(&m_progress, &QTimer::timeout, this, [this]() { progress(); });
    }

    Database& db() const { return m_db; }
    bool lost() const { return m_lost; }
    QList<ChangeWatcher*> watchers;

    bool on(const Engine* engine) const { return m_db.isOpen() && &m_db.engine() == engine; }

    void watch()
    {
        if (!hears() || m_lost)
            return;
        try {
            for (ChangeWatcher* w : std::as_const(watchers))
                m_db.listen(w->channel());
        } catch (const DbError&) {
            checkLost();
            return;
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

    void poll()
    {
        if (!hears())
            return;
        const QStringList heard = m_db.takeNotifications();
        // Everything is read again once it is back.
        if (checkLost())
            return;
        if (m_db.notificationSocket() != m_socket)
            watch();
        tell([&](ChangeWatcher* w) { return heard.contains(w->channel()); });
    }

    // A socket libpq closed must not stay watched, even for one turn of the event loop.
    void forgetSocket()
    {
        m_notifier.reset();
        m_socket = -1;
    }

    // Made again by an action of this terminal.
    void madeElsewhere()
    {
        forgetSocket();
        QMetaObject::invokeMethod(
            this, [this]() { back(); }, Qt::QueuedConnection);
    }

    void stop()
    {
        forgetSocket();
        m_retry.stop();
        m_progress.stop();
    }

private:
    bool hears() const { return m_db.isOpen() && m_db.capabilities().notifications; }

    ServerConnection* server() const
    {
        if (!m_db.isOpen())
            return nullptr;
        auto* engine = dynamic_cast<ServerEngine*>(&m_db.engine());
        return engine ? &engine->connection() : nullptr;
    }

    // True when the connection is gone; the attempts to make it are under way.
    bool checkLost()
    {
        ServerConnection* c = server();
        if (!c || !c->lost())
            return false;
        if (m_progress.isActive())
            return true;
        forgetSocket();
        if (!std::exchange(m_lost, true)) {
            m_attempts = 0;
            announce(false);
        }
        if (!m_retry.isActive())
            m_retry.start(ChangeWatcher::retryPause(m_attempts));
        return true;
    }

    void attempt()
    {
        ServerConnection* c = server();
        if (!c)
            return;
        if (!c->lost()) {
            back();
            return;
        }
        // A transaction under way died with its connection: a new one must
        // not take its remaining statements as if they stood alone.
        if (m_db.transactionDepth() > 0) {
            m_retry.start(ChangeWatcher::retryPause(m_attempts));
            return;
        }
        c->startReconnect();
        m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(ServerWaits::ConnectSeconds);
        m_progress.start();
        progress();
    }

    void progress()
    {
        ServerConnection* c = server();
        if (!c) {
            m_progress.stop();
            return;
        }
        switch (c->continueReconnect()) {
        case ServerConnection::Progress::Waiting:
            if (std::chrono::steady_clock::now() < m_deadline)
                return;
            c->abandonReconnect();
            [[fallthrough]];
        case ServerConnection::Progress::Failed:
            m_progress.stop();
            m_retry.start(ChangeWatcher::retryPause(++m_attempts));
            return;
        case ServerConnection::Progress::Made:
            back();
            return;
        }
    }

    // The connection is there again: listened to anew, and everything read again.
    void back()
    {
        ServerConnection* c = server();
        if (c && c->lost()) {
            checkLost();
            return;
        }
        m_retry.stop();
        m_progress.stop();
        const bool was = std::exchange(m_lost, false);
        m_attempts = 0;
        forgetSocket();
        watch();
        if (was)
            announce(true);
        tell([](ChangeWatcher*) { return true; });
    }

    void announce(bool connected)
    {
        if (connected)
            qCInfo(feedLog) << "connection to the server made again";
        else
            qCWarning(feedLog) << "connection to the server lost; trying again in the background";
        for (const QPointer<ChangeWatcher>& w : guardedWatchers())
            if (w)
                emit w->connectionChanged(connected);
    }

    template <typename Pick> void tell(Pick pick)
    {
        for (const QPointer<ChangeWatcher>& w : guardedWatchers())
            if (w && pick(w.data()))
                emit w->changed();
    }

    // A watcher told may close its screen, and other watchers with it.
    QList<QPointer<ChangeWatcher>> guardedWatchers() const
    {
        QList<QPointer<ChangeWatcher>> all;
        for (ChangeWatcher* w : watchers)
            all << QPointer<ChangeWatcher>(w);
        return all;
    }

    Database& m_db;
    std::unique_ptr<QSocketNotifier> m_notifier;
    int m_socket = -1;
    bool m_lost = false;
    int m_attempts = 0;
    QTimer m_retry;
    QTimer m_progress;
    std::chrono::steady_clock::time_point m_deadline;
};

// The feed of each connection watched. A statement of a worker thread's
// connection may wake them while the screens' watchers come and go.
QHash<const Database*, Feed*>& feeds()
{
    static QHash<const Database*, Feed*> all;
    return all;
}

QMutex& feedsLock()
{
    static QMutex lock;
    return lock;
}

Feed* feedOf(const Database& db)
{
    QMutexLocker locked(&feedsLock());
    return feeds().value(&db);
}

QList<Feed*> feedsOn(const Engine* engine)
{
    QMutexLocker locked(&feedsLock());
    QList<Feed*> on;
    for (Feed* f : std::as_const(feeds()))
        if (f->on(engine))
            on << f;
    return on;
}

} // namespace

ChangeWatcher::ChangeWatcher(Database& db, const QString& channel, QObject* parent)
    : QObject(parent), m_db(db), m_channel(channel)
{
    Feed* feed = nullptr;
    {
        QMutexLocker locked(&feedsLock());
        feed = feeds().value(&db);
        if (!feed) {
            feed = new Feed(db);
            feeds().insert(&db, feed);
        }
        feed->watchers.append(this);
    }
    feed->watch();
}

ChangeWatcher::~ChangeWatcher()
{
    QMutexLocker locked(&feedsLock());
    Feed* feed = feeds().value(&m_db);
    if (!feed)
        return;
    feed->watchers.removeAll(this);
    if (!feed->watchers.isEmpty())
        return;
    feeds().remove(&m_db);
    feed->stop();
    // It may be telling the watcher that goes.
    feed->deleteLater();
}

void ChangeWatcher::poll()
{
    if (Feed* feed = feedOf(m_db))
        feed->poll();
}

bool ChangeWatcher::connected() const
{
    const Feed* feed = feedOf(m_db);
    return !feed || !feed->lost();
}

void ChangeWatcher::reconnected(const Engine* engine)
{
    for (Feed* f : feedsOn(engine)) {
        if (f->thread() == QThread::currentThread())
            f->madeElsewhere();
        else
            QMetaObject::invokeMethod(
                f, [f]() { f->madeElsewhere(); }, Qt::QueuedConnection);
    }
}

void ChangeWatcher::wake(const Engine* engine, bool lost)
{
    for (Feed* f : feedsOn(engine)) {
        if (f->thread() == QThread::currentThread() && lost)
            f->forgetSocket();
        QMetaObject::invokeMethod(
            f, [f]() { f->poll(); }, Qt::QueuedConnection);
    }
}

std::chrono::milliseconds ChangeWatcher::retryPause(int attempt)
{
    const double seconds = std::min(30.0, std::pow(2.0, std::clamp(attempt, 0, 5)));
    return std::chrono::milliseconds(qint64(seconds * 1000 * s_retryScale));
}

void ChangeWatcher::setRetryScale(double scale)
{
    s_retryScale = scale;
}

#include "ReceiptListener.h"

#include "printer/EscPos.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {
constexpr int MidwayBytes = 20;
} // namespace

ReceiptListener::ReceiptListener()
{
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    m_thread.start();
    listen();
}

ReceiptListener::~ReceiptListener()
{
    unlisten();
    QMetaObject::invokeMethod(
        m_context, [this]() { delete m_context; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void ReceiptListener::listen()
{
    QMetaObject::invokeMethod(
        m_context,
        [this]() {
            m_server = new QTcpServer;
            // The same port again after a refusal, so the target stays as configured.
            m_server->listen(QHostAddress::LocalHost, quint16(m_port));
            m_port = m_server->serverPort();
            QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this]() {
                while (QTcpSocket* socket = m_server->nextPendingConnection()) {
                    Mode mode;
                    {
                        QMutexLocker lock(&m_mutex);
                        ++m_connections;
                        mode = m_mode;
                    }
                    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                    if (mode == Mode::NeverRead)
                        continue;
                    auto taken = std::make_shared<int>(0);
                    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, mode, taken]() {
                        if (mode == Mode::CloseMidway) {
                            const QByteArray some = socket->read(MidwayBytes - *taken);
                            *taken += int(some.size());
                            {
                                QMutexLocker lock(&m_mutex);
                                m_bytes += some;
                            }
                            if (*taken >= MidwayBytes)
                                socket->abort();
                            return;
                        }
                        const QByteArray got = socket->readAll();
                        {
                            QMutexLocker lock(&m_mutex);
                            m_bytes += got;
                        }
                        // The query may arrive split over two reads.
                        const QByteArray seen = socket->property("tail").toByteArray() + got;
                        const QByteArray query(EscPos::StatusQuery, sizeof EscPos::StatusQuery);
                        const QByteArray all = socket->property("all").toByteArray() + got;
                        socket->setProperty("all", all);
                        for (qsizetype at = seen.indexOf(query); at >= 0; at = seen.indexOf(query, at + 1)) {
                            const QPointer<QTcpSocket> alive(socket);
                            QTimer::singleShot(m_answerDelayMs.loadRelaxed(), socket, [this, alive, all]() {
                                if (!alive)
                                    return;
                                alive->write("\x12", 1); // online, no error
                                alive->flush();
                                QMutexLocker lock(&m_mutex);
                                m_answered << all;
                            });
                        }
                        socket->setProperty("tail", seen.right(query.size() - 1));
                    });
                }
            });
        },
        Qt::BlockingQueuedConnection);
}

void ReceiptListener::unlisten()
{
    QMetaObject::invokeMethod(
        m_context,
        [this]() {
            delete m_server;
            m_server = nullptr;
        },
        Qt::BlockingQueuedConnection);
}

QString ReceiptListener::target() const
{
    return QStringLiteral("tcp://127.0.0.1:%1").arg(m_port);
}

void ReceiptListener::setMode(Mode mode)
{
    const bool wasRefusing = m_mode == Mode::Refuse;
    {
        QMutexLocker lock(&m_mutex);
        m_mode = mode;
    }
    if (mode == Mode::Refuse && !wasRefusing)
        unlisten();
    else if (mode != Mode::Refuse && wasRefusing)
        listen();
}

QByteArray ReceiptListener::bytes() const
{
    QMutexLocker lock(&m_mutex);
    return m_bytes;
}

QList<QByteArray> ReceiptListener::answered() const
{
    QMutexLocker lock(&m_mutex);
    return m_answered;
}

int ReceiptListener::connections() const
{
    QMutexLocker lock(&m_mutex);
    return m_connections;
}

void ReceiptListener::clear()
{
    QMutexLocker lock(&m_mutex);
    m_bytes.clear();
    m_answered.clear();
    m_connections = 0;
}

QStringList DecodedReceipt::texts() const
{
    QStringList all;
    for (const DecodedLine& l : lines)
        all << l.text;
    return all;
}

QList<DecodedReceipt> decodeEscPos(const QByteArray& bytes)
{
    QList<DecodedReceipt> receipts;
    DecodedReceipt current;
    bool bold = false;
    bool large = false;
    QByteArray text;
    bool started = false;
    auto at = [&](qsizetype i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0; };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = at(i);
        started = true;
        if (b == '\n') {
            current.lines.append({EscPos::fromCp860(text), bold, large});
            text.clear();
        } else if (b == 0x1B) {
            const unsigned char c = at(i + 1);
            if (c == '@') {
                current.initialised = true;
                bold = large = false;
                i += 1;
            } else if (c == 't') {
                current.codePage = at(i + 2);
                i += 2;
            } else if (c == 'E') {
                bold = at(i + 2) != 0;
                i += 2;
            } else if (c == 'd') {
                ++current.feeds;
                i += 2;
            } else if (c == 'p') {
                ++current.drawerPulses;
                i += 4;
            } else {
                current.unknown += QStringLiteral("1B %1 ").arg(c, 2, 16, QLatin1Char('0'));
                i += 1;
            }
        } else if (b == 0x1D) {
            const unsigned char c = at(i + 1);
            if (c == '!') {
                large = at(i + 2) == 0x11;
                i += 2;
            } else if (c == 'V') {
                i += at(i + 2) >= 65 ? 3 : 2;
                current.cut = true;
                receipts.append(current);
                current = {};
                started = false;
            } else {
                current.unknown += QStringLiteral("1D %1 ").arg(c, 2, 16, QLatin1Char('0'));
                i += 1;
            }
        } else if (b == 0x10 && at(i + 1) == 0x04) {
            i += 2; // the status query prints nothing
        } else {
            text += char(b);
        }
    }
    if (started &&
        (!current.lines.isEmpty() || !text.isEmpty() || current.initialised || current.drawerPulses)) {
        if (!text.isEmpty())
            current.lines.append({EscPos::fromCp860(text), bold, large});
        receipts.append(current);
    }
    return receipts;
}

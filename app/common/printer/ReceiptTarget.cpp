#include "ReceiptTarget.h"

#include "EscPos.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

ReceiptTarget ReceiptTarget::parse(const QString& text)
{
    const QString t = text.trimmed();
    ReceiptTarget target;
    if (t.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive)) {
        target.kind = Kind::Network;
        QString rest = t.mid(6);
        if (rest.endsWith(QLatin1Char('/')))
            rest.chop(1);
        const int colon = rest.lastIndexOf(QLatin1Char(':'));
        bool numeric = false;
        const int port = colon > 0 ? rest.mid(colon + 1).toInt(&numeric) : 0;
        if (numeric && port > 0 && port < 65536) {
            target.host = rest.left(colon);
            target.port = port;
        } else {
            target.host = rest;
        }
    } else if (t.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        target.kind = Kind::File;
        target.path = t.mid(5);
    } else {
        target.path = t;
    }
    return target;
}

namespace {

QString named(const ReceiptTarget& t)
{
    return t.kind == ReceiptTarget::Kind::Network ? QStringLiteral("tcp://%1:%2").arg(t.host).arg(t.port)
                                                  : QStringLiteral("file:") + t.path;
}

// A device (or a pipe) is written without ever blocking: one that takes
// nothing within the write timeout has not printed the ticket.
bool sendToDevice(const ReceiptTarget& target, const QByteArray& bytes, QString& why,
                  const RawTimeouts& timeouts)
{
    const int fd = ::open(QFile::encodeName(target.path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = QStringLiteral("a impressora ") + named(target) + QStringLiteral(" não atende");
        return false;
    }
    QElapsedTimer writing;
    writing.start();
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + sent, size_t(bytes.size() - sent));
        if (n > 0) {
            sent += n;
            continue;
        }
        const int left = timeouts.writeMs - int(writing.elapsed());
        pollfd wait{fd, POLLOUT, 0};
        if ((n < 0 && errno != EAGAIN && errno != EINTR) || left <= 0 || ::poll(&wait, 1, left) <= 0 ||
            (wait.revents & (POLLERR | POLLHUP))) {
            ::close(fd);
            why = QStringLiteral("a impressora ") + named(target) + QStringLiteral(" parou de receber");
            return false;
        }
    }
    ::close(fd);
    return true;
}

bool sendToFile(const ReceiptTarget& target, const QByteArray& bytes, QString& why,
                const RawTimeouts& timeouts)
{
    const QFileInfo info(target.path);
    if (info.exists() && !info.isFile())
        return sendToDevice(target, bytes, why, timeouts);
    // A plain file keeps every ticket.
    QFile file(target.path);
    if (!file.open(QIODevice::Append)) {
        why = QStringLiteral("a impressora ") + named(target) + QStringLiteral(" não pôde ser aberta");
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        why = QStringLiteral("a impressora ") + named(target) + QStringLiteral(" não aceitou o envio");
        return false;
    }
    return true;
}

bool sendToNetwork(const ReceiptTarget& target, const QByteArray& bytes, QString& why,
                   const RawTimeouts& timeouts)
{
    QTcpSocket socket;
    socket.connectToHost(target.host, quint16(target.port));
    if (!socket.waitForConnected(timeouts.connectMs)) {
        why = QStringLiteral("a impressora ") + named(target) + QStringLiteral(" não atende");
        return false;
    }
    socket.write(bytes);
    socket.write(EscPos::StatusQuery, sizeof EscPos::StatusQuery);
    QElapsedTimer writing;
    writing.start();
    while (socket.bytesToWrite() > 0) {
        const int left = timeouts.writeMs - int(writing.elapsed());
        if (left <= 0 || !socket.waitForBytesWritten(left)) {
            why = QStringLiteral("a impressora ") + named(target) + QStringLiteral(" parou de receber");
            socket.abort();
            return false;
        }
    }
    // The answer comes only after everything before the query was taken in.
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(timeouts.answerMs)) {
        why = QStringLiteral("a impressora ") + named(target) + QStringLiteral(" não respondeu");
        socket.abort();
        return false;
    }
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(timeouts.answerMs);
    return true;
}

} // namespace

bool sendRaw(const ReceiptTarget& target, const QByteArray& bytes, QString& why, const RawTimeouts& timeouts)
{
    switch (target.kind) {
    case ReceiptTarget::Kind::Network:
        return sendToNetwork(target, bytes, why, timeouts);
    case ReceiptTarget::Kind::File:
        return sendToFile(target, bytes, why, timeouts);
    case ReceiptTarget::Kind::Queue:
        break;
    }
    why = QStringLiteral("a impressora não fala diretamente");
    return false;
}

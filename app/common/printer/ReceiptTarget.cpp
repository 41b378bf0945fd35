#include "ReceiptTarget.h"

#include "EscPos.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>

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

bool sendToFile(const ReceiptTarget& target, const QByteArray& bytes, QString& why)
{
    QFile file(target.path);
    // A plain file keeps every ticket; a device takes them as they come.
    const bool device = QFileInfo(target.path).exists() && !QFileInfo(target.path).isFile();
    if (!file.open(device ? QIODevice::WriteOnly : QIODevice::Append)) {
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
        return sendToFile(target, bytes, why);
    case ReceiptTarget::Kind::Queue:
        break;
    }
    why = QStringLiteral("a impressora não fala diretamente");
    return false;
}

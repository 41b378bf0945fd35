#pragma once

#include <QAtomicInt>
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>

class QTcpServer;

// A receipt printer standing in on 127.0.0.1: a listener on a thread of its
// own (the sending side may block the test's thread) that keeps the bytes
// of every connection and answers the status query as a printer does.
class ReceiptListener
{
public:
    enum class Mode
    {
        Print,       // takes everything and answers the status query
        Refuse,      // nobody listens on the port: the connection is refused
        NeverRead,   // accepts, then reads nothing and answers nothing
        CloseMidway, // reads the first bytes, then hangs up
    };

    ReceiptListener();
    ~ReceiptListener();

    // "tcp://127.0.0.1:PORT"
    QString target() const;
    int port() const { return m_port; }
    void setMode(Mode mode);
    // A printer busy printing answers the status query this much later.
    void setAnswerDelay(int ms) { m_answerDelayMs.storeRelaxed(ms); }

    // Everything received, connection after connection.
    QByteArray bytes() const;
    // What each connection had sent when its status query was answered: the
    // tickets the sender was told were printed.
    QList<QByteArray> answered() const;
    int connections() const;
    void clear();

private:
    void listen();
    void unlisten();

    QThread m_thread;
    QObject* m_context = nullptr; // lives on the thread
    QTcpServer* m_server = nullptr;
    int m_port = 0;
    Mode m_mode = Mode::Print;
    mutable QMutex m_mutex;
    QByteArray m_bytes;
    QList<QByteArray> m_answered;
    int m_connections = 0;
    QAtomicInt m_answerDelayMs = 0;
};

// What a receipt printer would make of the bytes, one entry per ticket (up
// to each cut); bytes after the last cut make a ticket without its cut.
struct DecodedLine
{
    QString text;
    bool bold = false;
    bool large = false; // double width and height

    friend bool operator==(const DecodedLine&, const DecodedLine&) = default;
};
struct DecodedReceipt
{
    bool initialised = false;
    int codePage = -1;
    QList<DecodedLine> lines;
    bool cut = false;
    int drawerPulses = 0;
    int feeds = 0;
    QString unknown; // commands this decoder does not know, in hex

    QStringList texts() const;
};
QList<DecodedReceipt> decodeEscPos(const QByteArray& bytes);

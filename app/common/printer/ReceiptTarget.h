#pragma once

#include <QByteArray>
#include <QString>

// Where a receipt printer is reached, as a station or BillPrinter= names it:
// "tcp://HOST[:PORT]" (a network printer on its raw port), "file:PATH" (a
// device such as /dev/usb/lp0, or a file), else a queue of the print server;
// empty is the PDF folder when one is set, else the default queue.
struct ReceiptTarget
{
    enum class Kind
    {
        Network,
        File,
        Queue
    };
    static constexpr int RawPort = 9100;

    Kind kind = Kind::Queue;
    QString host;
    int port = RawPort;
    QString path; // the file, or the queue's name

    static ReceiptTarget parse(const QString& text);
    // Spoken to in its own language: the bytes go out as built.
    bool raw() const { return kind != Kind::Queue; }
};

// How long a printer may keep the program waiting.
struct RawTimeouts
{
    int connectMs = 2000;
    int writeMs = 5000;
    int answerMs = 3000;
};

// Sends the bytes to a raw target and waits until it has taken them: a
// network printer must answer the status query sent after them, so one
// that stops reading or closes half-way has not printed the ticket. False
// with the reason ("a impressora tcp://... não respondeu").
bool sendRaw(const ReceiptTarget& target, const QByteArray& bytes, QString& why,
             const RawTimeouts& timeouts = {});

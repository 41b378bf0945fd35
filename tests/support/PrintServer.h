#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class Listener;

// In a test function: the test program's print server in `server` (a
// std::unique_ptr<PrintServer>), started at its first use, without the
// queues of the cases before. Skips the test where CUPS is not installed.
#define USE_PRINT_SERVER(server)                                                                             \
    do {                                                                                                     \
        const QString missing_ = PrintServer::missing();                                                     \
        if (!missing_.isEmpty())                                                                             \
            QSKIP(qPrintable(missing_));                                                                     \
        QString error_;                                                                                      \
        if (!server) {                                                                                       \
            server = std::make_unique<PrintServer>();                                                        \
            QVERIFY2(server->start(&error_), qPrintable(error_));                                            \
        }                                                                                                    \
        QVERIFY2(server->removeQueues(&error_), qPrintable(error_));                                         \
    } while (false)

// One page of a PDF as pdftotext reads it: its size and its words, in points.
struct PdfWord
{
    QString text;
    double left = 0;
    double right = 0;
};
struct PdfPage
{
    double width = 0;
    double height = 0;
    QList<PdfWord> words;
};
// The pages of a PDF, read by pdftotext (poppler-utils, which CUPS brings);
// the scratch file goes in the folder. Empty when it cannot be read.
QList<PdfPage> pdfPages(const QByteArray& pdf, const QString& folder);

// A private CUPS scheduler for one test program, as the server tests have a
// private PostgreSQL: its own folder holding its cupsd.conf and
// cups-files.conf, its spool, cache, state and logs, and its own socket,
// which CUPS_SERVER hands to the program (HOME and CUPS_SERVERROOT point
// into the folder too, so that no lpoptions of the machine chooses a
// default). Its queues print to a TCP listener of the test on 127.0.0.1
// that keeps every document as it arrives.
class PrintServer
{
public:
    // What is missing to run one; empty when CUPS is installed.
    static QString missing();

    PrintServer();
    ~PrintServer();
    PrintServer(const PrintServer&) = delete;
    PrintServer& operator=(const PrintServer&) = delete;

    // Starts the scheduler; false with its log when it would not.
    bool start(QString* error);

    enum class Paper
    {
        A4,
        Letter,
        Roll80, // an 80 mm roll, 200 mm a page, 72 mm printable
    };
    // A queue printing to the listener, enabled and accepting, with this
    // default paper; the default queue when asked. A command given
    // ("cupsreject", "cupsdisable") is then run on it.
    bool addQueue(const QString& name, Paper paper, bool isDefault, QString* error, const QString& then = {});
    // Runs one of CUPS's commands (cupsreject, cupsdisable...) on this server.
    bool command(const QString& program, const QStringList& arguments, QString* error);
    // Removes every queue, and with them the default.
    bool removeQueues(QString* error);

    // The documents received so far, in the order they came; waits for at
    // least `count` (a minute at most, so that a lost job fails rather than hangs).
    QList<QByteArray> received(int count);
    // An attribute of the newest job of the queue ("media"); empty without one.
    QString lastJob(const QString& queue, const char* attribute) const;

    QString folder() const { return m_dir.path(); }
    QString log() const;

private:
    QTemporaryDir m_dir;
    QProcess m_cupsd;
    std::unique_ptr<Listener> m_listener;
    QStringList m_queues;
};

#pragma once

#include <QPageLayout>
#include <QString>

#include <optional>

// The print server's queues (CUPS), asked afresh every time. Qt tells
// nothing of a queue that refuses jobs, nor of what became of a job once
// sent, so documents go out through the server's own library.
//
// The reasons given back are phrases for the second line of a message:
// "a impressora CAIXA está pausada".
namespace PrintQueue {

// A queue as it was when asked, able to take a job, and its paper.
struct Queue
{
    QString name;
    // The default media: its name goes with the job, so that the server
    // feeds the paper the pages were laid out for.
    QString media;
    QPageLayout layout; // its size and printable area
};

// The paper of a queue that tells none (a raw queue), and of PDF files
// unless set: A4 with 5 mm margins.
QPageLayout fallbackPaper();

// The queues installed; 0 as well when the server cannot be reached.
int count();

// The queue named, or the default one when the name is empty; nothing, with
// the reason, when there is none, or when it is paused or refuses jobs.
std::optional<Queue> find(const QString& name, QString& why);

// Sends a PDF file as one job, then watches it for a moment: false, with
// the reason, when the server refused the job or cancelled or aborted it
// within that moment. A job still waiting behind others is a job sent.
bool submit(const Queue& queue, const QString& title, const QString& pdfFile, QString& why);

// What a job's state says once the watch is over: nullopt while the
// server may still print it, else whether it was printed.
std::optional<bool> settled(int ippJobState);

} // namespace PrintQueue

#include "PrintQueue.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSizeF>
#include <QThread>

#include <cups/cups.h>

#include <memory>

namespace PrintQueue {

namespace {

// Long enough for the server to turn down a job it cannot print (a device
// or filter failing at once), short enough not to hold the screen up.
constexpr int WatchMs = 1500;
constexpr int PollMs = 50;

struct Free
{
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
template <class T> using Owned = std::unique_ptr<T, Free>;

bool failed(ipp_status_t status)
{
    return status > IPP_STATUS_OK_EVENTS_COMPLETE;
}

QString lastError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

QString option(const cups_dest_t& dest, const char* name)
{
    return QString::fromUtf8(cupsGetOption(name, dest.num_options, dest.options));
}

QString unreachable()
{
    return QStringLiteral("o servidor de impressão não responde (%1)").arg(lastError());
}

bool serverDown()
{
    return cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ||
           cupsLastError() == IPP_STATUS_ERROR_INTERNAL;
}

// The words for a job the server would not take.
QString refusal(const QString& queue, ipp_status_t status)
{
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("a impressora %1 não aceita trabalhos").arg(queue);
    case IPP_STATUS_ERROR_NOT_FOUND:
        return QStringLiteral("a impressora %1 não existe").arg(queue);
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return unreachable();
    default:
        return QStringLiteral("a impressora %1 recusou o documento (%2)").arg(queue, lastError());
    }
}

Owned<cups_dest_t> namedDest(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    return Owned<cups_dest_t>(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.isEmpty() ? nullptr : utf8.constData(), nullptr));
}

QPageLayout paper(cups_dest_t& dest, QString& media)
{
    const Owned<cups_dinfo_t> info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, &dest));
    if (!info)
        return fallbackPaper();
    // The user's own choice (lpoptions -o media=...), else the queue's;
    // cupsGetDestMediaDefault would take US Letter over the queue's default.
    QByteArray name = cupsGetOption(CUPS_MEDIA, dest.num_options, dest.options);
    if (name.isEmpty())
        if (ipp_attribute_t* fallback = cupsFindDestDefault(CUPS_HTTP_DEFAULT, &dest, info.get(), CUPS_MEDIA))
            name = ippGetString(fallback, 0, nullptr);
    cups_size_t size{};
    if (name.isEmpty() ||
        !cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, &dest, info.get(), name.constData(),
                                CUPS_MEDIA_FLAGS_DEFAULT, &size) ||
        size.width <= 0 || size.length <= 0)
        return fallbackPaper(); // a raw queue tells no paper
    media = QString::fromUtf8(size.media);
    // cups_size_t counts hundredths of a millimetre.
    return QPageLayout(
        QPageSize(QSizeF(size.width / 100.0, size.length / 100.0), QPageSize::Millimeter),
        QPageLayout::Portrait,
        QMarginsF(size.left / 100.0, size.top / 100.0, size.right / 100.0, size.bottom / 100.0),
        QPageLayout::Millimeter);
}

struct JobState
{
    int state = 0;
    QString message;
};

JobState jobState(http_t* http, int job)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", job);
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const wanted[] = {"job-state", "job-printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    const Owned<ipp_t> response(cupsDoRequest(http, request, "/"));
    JobState result;
    if (!response)
        return result;
    if (ipp_attribute_t* state = ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM))
        result.state = ippGetInteger(state, 0);
    if (ipp_attribute_t* message =
            ippFindAttribute(response.get(), "job-printer-state-message", IPP_TAG_TEXT))
        result.message = QString::fromUtf8(ippGetString(message, 0, nullptr));
    return result;
}

// Streams the file into the document begun on the connection.
bool send(http_t* http, QFile& file)
{
    char buffer[64 * 1024];
    for (qint64 read; (read = file.read(buffer, sizeof buffer)) > 0;)
        if (cupsWriteRequestData(http, buffer, size_t(read)) != HTTP_STATUS_CONTINUE)
            return false;
    return file.atEnd();
}

} // namespace

QPageLayout fallbackPaper()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                       QPageLayout::Millimeter);
}

int count()
{
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    cupsFreeDests(n, dests);
    return n;
}

std::optional<Queue> find(const QString& name, QString& why)
{
    const Owned<cups_dest_t> dest = namedDest(name);
    if (!dest) {
        if (serverDown())
            why = unreachable();
        else if (!name.isEmpty())
            why = QStringLiteral("a impressora %1 não existe").arg(name);
        else if (count() > 0)
            why = QStringLiteral("não há impressora padrão — escolha uma em Configurações > Impressoras "
                                 "ou com lpadmin -d NOME");
        else
            why = QStringLiteral("não há impressora instalada");
        return std::nullopt;
    }
    Queue queue;
    queue.name = QString::fromUtf8(dest->name);
    // A refused job is lost: that comes first. A paused queue would keep the
    // job, but nobody would get the paper while the table waits for it.
    if (option(*dest, "printer-is-accepting-jobs") == u"false") {
        why = QStringLiteral("a impressora %1 não aceita trabalhos").arg(queue.name);
        return std::nullopt;
    }
    if (option(*dest, "printer-state").toInt() == IPP_PSTATE_STOPPED) {
        why = QStringLiteral("a impressora %1 está pausada").arg(queue.name);
        return std::nullopt;
    }
    queue.layout = paper(*dest, queue.media);
    return queue;
}

std::optional<bool> settled(int ippJobState)
{
    switch (ippJobState) {
    case IPP_JSTATE_COMPLETED:
        return true;
    case IPP_JSTATE_CANCELED:
    case IPP_JSTATE_ABORTED:
        return false;
    default:
        return std::nullopt;
    }
}

bool submit(const Queue& queue, const QString& title, const QString& pdfFile, QString& why)
{
    QFile file(pdfFile);
    if (!file.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("o documento não pôde ser lido: %1").arg(file.errorString());
        return false;
    }
    const Owned<cups_dest_t> dest = namedDest(queue.name);
    if (!dest) {
        why = serverDown() ? unreachable() : QStringLiteral("a impressora %1 não existe").arg(queue.name);
        return false;
    }
    // The default connection: the one to the server of CUPS_SERVER and
    // client.conf, which holds the queues it lists.
    http_t* const http = CUPS_HTTP_DEFAULT;
    const Owned<cups_dinfo_t> info(cupsCopyDestInfo(http, dest.get()));
    if (!info) {
        why = unreachable();
        return false;
    }
    cups_option_t* options = nullptr;
    int optionCount = 0;
    if (!queue.media.isEmpty())
        optionCount = cupsAddOption(CUPS_MEDIA, queue.media.toUtf8().constData(), optionCount, &options);
    int job = 0;
    const QByteArray name = title.toUtf8();
    const ipp_status_t created =
        cupsCreateDestJob(http, dest.get(), info.get(), &job, name.constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (failed(created) || job <= 0) {
        why = refusal(queue.name, created);
        qWarning("print job for %s refused: %s", qPrintable(queue.name), cupsLastErrorString());
        return false;
    }
    qInfo("print job %s-%d created (%s, %s)", qPrintable(queue.name), job, name.constData(),
          qPrintable(queue.media));
    const bool sent = cupsStartDestDocument(http, dest.get(), info.get(), job, name.constData(),
                                            CUPS_FORMAT_PDF, 0, nullptr, 1) == HTTP_STATUS_CONTINUE &&
                      send(http, file);
    const ipp_status_t finished = cupsFinishDestDocument(http, dest.get(), info.get());
    if (!sent || failed(finished)) {
        why = refusal(queue.name, failed(finished) ? finished : IPP_STATUS_ERROR_INTERNAL);
        cupsCancelDestJob(http, dest.get(), job);
        return false;
    }
    QElapsedTimer watch;
    watch.start();
    for (;;) {
        const JobState now = jobState(http, job);
        if (const std::optional<bool> done = settled(now.state)) {
            if (*done)
                return true;
            why = QStringLiteral("a impressora %1 %2 o trabalho %3")
                      .arg(queue.name, now.state == IPP_JSTATE_CANCELED ? QStringLiteral("cancelou")
                                                                        : QStringLiteral("interrompeu"))
                      .arg(job);
            if (!now.message.isEmpty())
                why += QStringLiteral(" (%1)").arg(now.message);
            qWarning("print job %s-%d ended unprinted, state %d", qPrintable(queue.name), job, now.state);
            return false;
        }
        if (watch.elapsed() >= WatchMs)
            return true;
        QThread::msleep(PollMs);
    }
}

} // namespace PrintQueue

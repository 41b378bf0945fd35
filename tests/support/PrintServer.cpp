#include "PrintServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <cups/cups.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QStringList AdminFolders = {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")};
const QString Backend = QStringLiteral("/usr/lib/cups/backend/socket");

QString program(const QString& name)
{
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(name, AdminFolders) : found;
}

bool writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A test printer that takes PDF as it comes ("-": no filter), so that what
// reaches the listener is the program's own document; its paper is all it has.
QByteArray ppd(PrintServer::Paper paper)
{
    const char* choice = paper == PrintServer::Paper::A4       ? "A4"
                         : paper == PrintServer::Paper::Letter ? "Letter"
                                                               : "X80MMY200MM";
    QByteArray text = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TAVTEST.PPD"
*Manufacturer: "Tavolaria"
*Product: "(Test printer)"
*ModelName: "Tavolaria test printer"
*ShortNickName: "Tavolaria test printer"
*NickName: "Tavolaria test printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*cupsFilter: "application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: @
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize X80MMY200MM/Roll 80 x 200 mm: "<</PageSize[226.77 566.93]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: @
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*PageRegion X80MMY200MM/Roll 80 x 200 mm: "<</PageSize[226.77 566.93]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: @
*ImageableArea A4/A4: "14 14 581 828"
*ImageableArea Letter/Letter: "14 14 598 778"
*ImageableArea X80MMY200MM/Roll 80 x 200 mm: "11.34 0 215.43 566.93"
*DefaultPaperDimension: @
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/Letter: "612 792"
*PaperDimension X80MMY200MM/Roll 80 x 200 mm: "226.77 566.93"
)ppd";
    return text.replace('@', choice);
}

} // namespace

// Takes connections on 127.0.0.1, each one document, read to its end.
class Listener
{
public:
    Listener()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_socket, 8) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~Listener()
    {
        if (m_socket >= 0) {
            ::shutdown(m_socket, SHUT_RDWR);
            if (m_thread.joinable())
                m_thread.join();
            ::close(m_socket);
        }
    }

    int port() const { return m_port; }

    QList<QByteArray> received(int count)
    {
        std::unique_lock lock(m_mutex);
        m_arrived.wait_for(lock, std::chrono::minutes(1), [&] { return m_documents.size() >= count; });
        return m_documents;
    }

private:
    void run()
    {
        for (;;) {
            const int peer = ::accept(m_socket, nullptr, nullptr);
            if (peer < 0)
                return;
            QByteArray document;
            char buffer[64 * 1024];
            for (ssize_t n; (n = ::read(peer, buffer, sizeof buffer)) > 0;)
                document.append(buffer, n);
            ::close(peer);
            std::lock_guard lock(m_mutex);
            m_documents.append(document);
            m_arrived.notify_all();
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    QList<QByteArray> m_documents;
};

QString PrintServer::missing()
{
    QStringList absent;
    for (const QString& name : {QStringLiteral("cupsd"), QStringLiteral("lpadmin"),
                                QStringLiteral("cupsreject"), QStringLiteral("cupsdisable")})
        if (program(name).isEmpty())
            absent << name;
    if (!QFileInfo(Backend).isExecutable())
        absent << Backend;
    if (absent.isEmpty())
        return {};
    return QStringLiteral("CUPS is not installed (no %1): apt-get install cups")
        .arg(absent.join(QStringLiteral(", ")));
}

PrintServer::PrintServer() : m_listener(std::make_unique<Listener>())
{
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
}

PrintServer::~PrintServer()
{
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(30000))
            m_cupsd.kill();
        m_cupsd.waitForFinished();
    }
}

bool PrintServer::start(QString* error)
{
    const QDir dir(m_dir.path());
    if (!m_dir.isValid() || m_listener->port() == 0) {
        *error = QStringLiteral("no folder or no listener for the print server");
        return false;
    }
    // Run as root, the scheduler hands the jobs to its backends as the lp
    // user, who must reach the spool inside the folder.
    if (geteuid() == 0)
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                              QFile::ExeOther);
    for (const char* sub : {"conf", "spool", "spool/tmp", "cache", "state", "log", "home"})
        dir.mkpath(QString::fromLatin1(sub));
    const QString socket = dir.filePath(QStringLiteral("cups.sock"));
    const QByteArray conf =
        "Listen " + socket.toUtf8() +
        "\nLogLevel debug\nBrowsing Off\nDefaultAuthType None\nWebInterface No\n"
        "<Location />\nOrder Allow,Deny\nAllow All\n</Location>\n"
        "<Policy default>\n<Limit All>\nOrder Allow,Deny\nAllow All\n</Limit>\n</Policy>\n";
    QByteArray files;
    for (const auto& [key, sub] : {std::pair{"ServerRoot", "conf"},
                                   {"RequestRoot", "spool"},
                                   {"TempDir", "spool/tmp"},
                                   {"CacheDir", "cache"},
                                   {"StateDir", "state"},
                                   {"ErrorLog", "log/error_log"},
                                   {"AccessLog", "log/access_log"},
                                   {"PageLog", "log/page_log"}})
        files += QByteArray(key) + ' ' + dir.filePath(QString::fromLatin1(sub)).toUtf8() + '\n';
    files += "FileDevice No\n";
    const QString cupsdConf = dir.filePath(QStringLiteral("conf/cupsd.conf"));
    const QString filesConf = dir.filePath(QStringLiteral("conf/cups-files.conf"));
    if (!writeFile(cupsdConf, conf) || !writeFile(filesConf, files)) {
        *error = QStringLiteral("the print server's configuration cannot be written in %1").arg(dir.path());
        return false;
    }

    qputenv("CUPS_SERVER", socket.toUtf8());
    qputenv("CUPS_SERVERROOT", dir.filePath(QStringLiteral("conf")).toUtf8());
    qputenv("HOME", dir.filePath(QStringLiteral("home")).toUtf8());
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    cupsSetServer(socket.toUtf8().constData());

    m_cupsd.start(program(QStringLiteral("cupsd")),
                  {QStringLiteral("-f"), QStringLiteral("-c"), cupsdConf, QStringLiteral("-s"), filesConf});
    if (!m_cupsd.waitForStarted()) {
        *error = QStringLiteral("cupsd did not start: %1").arg(m_cupsd.errorString());
        return false;
    }
    // Ready once it answers on its socket.
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && m_cupsd.state() == QProcess::Running) {
        if (command(QStringLiteral("lpstat"), {QStringLiteral("-r")}, nullptr))
            return true;
        m_cupsd.waitForFinished(100);
    }
    *error =
        QStringLiteral("cupsd did not answer: %1\n%2").arg(QString::fromLocal8Bit(m_cupsd.readAll()), log());
    return false;
}

bool PrintServer::command(const QString& name, const QStringList& arguments, QString* error)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program(name), arguments);
    const bool ran = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
                     process.exitCode() == 0;
    // lpstat -r says so with 0 when the scheduler is not running.
    const QString output = QString::fromLocal8Bit(process.readAll());
    const bool ok = ran && !(name == u"lpstat" && output.contains(QStringLiteral("not running")));
    if (!ok && error)
        *error = QStringLiteral("%1 %2: %3").arg(name, arguments.join(QLatin1Char(' ')), output);
    return ok;
}

bool PrintServer::addQueue(const QString& name, Paper paper, bool isDefault, QString* error,
                           const QString& then)
{
    const QString model = QDir(m_dir.path()).filePath(name + QStringLiteral(".ppd"));
    if (!writeFile(model, ppd(paper))) {
        *error = QStringLiteral("no PPD for %1").arg(name);
        return false;
    }
    // No SNMP: nothing answers it on the loopback, and the backend would wait for it.
    if (!command(QStringLiteral("lpadmin"),
                 {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                  QStringLiteral("socket://127.0.0.1:%1/?snmp=false").arg(m_listener->port()),
                  QStringLiteral("-P"), model},
                 error))
        return false;
    m_queues << name;
    return (!isDefault || command(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name}, error)) &&
           (then.isEmpty() || command(then, {name}, error));
}

bool PrintServer::removeQueues(QString* error)
{
    while (!m_queues.isEmpty())
        if (!command(QStringLiteral("lpadmin"), {QStringLiteral("-x"), m_queues.takeLast()}, error))
            return false;
    return true;
}

QList<QByteArray> PrintServer::received(int count)
{
    return m_listener->received(count);
}

QString PrintServer::lastJob(const QString& queue, const char* attribute) const
{
    cups_job_t* jobs = nullptr;
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    int newest = 0;
    for (int i = 0; i < count; ++i)
        newest = std::max(newest, jobs[i].id);
    cupsFreeJobs(count, jobs);
    if (newest == 0)
        return {};
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d",
                     newest);
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QString value;
    if (ipp_attribute_t* found = ippFindAttribute(response, attribute, IPP_TAG_ZERO)) {
        char text[1024];
        ippAttributeString(found, text, sizeof text);
        value = QString::fromUtf8(text);
    }
    ippDelete(response);
    return value;
}

QString PrintServer::log() const
{
    QFile file(QDir(m_dir.path()).filePath(QStringLiteral("log/error_log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll().right(8000)) : QString();
}

QList<PdfPage> pdfPages(const QByteArray& pdf, const QString& folder)
{
    const QString file = QDir(folder).filePath(QStringLiteral("received.pdf"));
    if (!writeFile(file, pdf))
        return {};
    QProcess reader;
    reader.start(program(QStringLiteral("pdftotext")), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(reader.readAllStandardOutput());
    static const QRegularExpression tag(QStringLiteral(
        // A word reaching past the top of the page has a negative yMin.
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="(-?[\d.]+)" yMin="-?[\d.]+" xMax="(-?[\d.]+)" yMax="-?[\d.]+">([^<]*)</word>)re"));
    QList<PdfPage> pages;
    for (const QRegularExpressionMatch& m : tag.globalMatch(html)) {
        if (!m.captured(1).isEmpty())
            pages.append({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        else if (!pages.isEmpty())
            pages.last().words.append({m.captured(5), m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return pages;
}

#include "PaintedPrinter.h"

#include "Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr double TwipsPerInch = 1440;
// Box outlines: a fine rule, 1/144 inch.
constexpr double RuleWidth = 10;

QString fileStem(const QString& kind)
{
    QString safe;
    for (const QChar c : kind.trimmed())
        safe += c.isLetterOrNumber() || c == u'-' || c == u'_' ? c : QChar(u'-');
    if (safe.isEmpty())
        safe = QStringLiteral("Documento");
    const QDate today = Platform::clock().today();
    const QTime now = Platform::clock().now();
    return QStringLiteral("%1_%2_%3")
        .arg(today.toString(QStringLiteral("yyyy-MM-dd")), now.toString(QStringLiteral("HH-mm-ss")), safe);
}

} // namespace

QString printFamily(const QString& name)
{
    const QString key = name.trimmed().toLower();
    if (key == u"courier new" || key == u"courier")
        return QStringLiteral("Liberation Mono");
    if (key == u"arial" || key == u"helvetica")
        return QStringLiteral("Liberation Sans");
    if (key == u"times new roman" || key == u"times")
        return QStringLiteral("Liberation Serif");
    return name.trimmed();
}

QFont printQFont(const PrintFont& font)
{
    QFont result(printFamily(font.name));
    result.setPixelSize(std::max(1, qRound(font.size * 20)));
    result.setBold(font.bold);
    // Outline advances, not ones rounded for a screen: columns must add up.
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

void paintPage(QPainter& painter, const PrintedDocument& document, int page)
{
    QPaintDevice* device = painter.device();
    painter.save();
    painter.scale(device->logicalDpiX() / TwipsPerInch * document.scale,
                  device->logicalDpiY() / TwipsPerInch * document.scale);
    painter.setRenderHint(QPainter::Antialiasing);

    for (const auto& box : document.boxes) {
        if (box.page != page)
            continue;
        const QRectF rect = QRectF(QPointF(box.from), QPointF(box.to)).normalized();
        if (box.style == BoxStyle::Filled) {
            painter.fillRect(rect, Qt::black);
        } else {
            painter.setPen(QPen(Qt::black, RuleWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
        }
    }

    painter.setPen(Qt::black);
    for (const auto& line : document.lines) {
        if (line.page != page)
            continue;
        const QFont font = printQFont(line.font);
        painter.setFont(font);
        const double baseline = line.y + QFontMetricsF(font, device).ascent();
        for (const auto& text : line.texts)
            painter.drawText(QPointF(text.x, baseline), text.text);
    }
    painter.restore();
}

void PaintedPrinter::attach(QPagedPaintDevice& device)
{
    m_device = &device;
    setPaper(device.pageLayout().paintRect(QPageLayout::Point).size() * (TwipsPerInch / 72));
}

bool PaintedPrinter::paint(const PrintedDocument& document, QString& error)
{
    QPainter painter;
    if (!painter.begin(m_device)) {
        error = QStringLiteral("Não foi possível iniciar a impressão.");
        return false;
    }
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0 && !m_device->newPage()) {
            painter.end();
            error = QStringLiteral("Não foi possível passar à página %1.").arg(page + 1);
            return false;
        }
        paintPage(painter, document, page);
    }
    if (!painter.end()) {
        error = QStringLiteral("Não foi possível concluir a impressão.");
        return false;
    }
    return true;
}

double PaintedPrinter::averageCharWidth(const PrintFont& font) const
{
    return QFontMetricsF(printQFont(font), m_device).averageCharWidth();
}

double PaintedPrinter::measure(const PrintFont& font, const QString& text) const
{
    return QFontMetricsF(printQFont(font), m_device).horizontalAdvance(text);
}

double PaintedPrinter::lineHeight(const PrintFont& font) const
{
    return QFontMetricsF(printQFont(font), m_device).height();
}

PdfFilePrinter::PdfFilePrinter(const QString& kind, const QString& folder, const QPageLayout& layout)
    : PaintedPrinter(kind), m_file(QDir(folder).filePath(QStringLiteral(".tavolaria-XXXXXX.part"))),
      m_writer(&m_file)
{
    m_file.open();
    m_writer.setPageLayout(layout);
    m_writer.setTitle(kind);
    m_writer.setCreator(QStringLiteral("Tavolaria"));
    attach(m_writer);
}

bool PdfFilePrinter::write(const PrintedDocument& document, QString& error)
{
    if (!paint(document, error))
        return false;
    if (!m_file.flush()) {
        error = QStringLiteral("Não foi possível gravar o PDF: %1").arg(m_file.errorString());
        return false;
    }
    return true;
}

void PdfFilePrinter::discard()
{
    m_file.remove();
}

std::unique_ptr<SystemPrinter> SystemPrinter::open(const QString& queue, const QString& kind, QString& error)
{
    const std::optional<PrintQueue::Queue> found = PrintQueue::find(queue, error);
    if (!found)
        return nullptr;
    std::unique_ptr<SystemPrinter> printer(new SystemPrinter(*found, kind));
    if (!printer->fileOpen()) {
        error = QStringLiteral("o documento não pôde ser gravado em %1: %2")
                    .arg(QDir::toNativeSeparators(QDir::tempPath()), printer->m_file.errorString());
        return nullptr;
    }
    return printer;
}

SystemPrinter::SystemPrinter(const PrintQueue::Queue& queue, const QString& kind)
    : PdfFilePrinter(kind, QDir::tempPath(), queue.layout), m_queue(queue)
{
}

bool SystemPrinter::deliver(const PrintedDocument& document, QString& error)
{
    return write(document, error) && PrintQueue::submit(m_queue, document.kind, m_file.fileName(), error);
}

std::unique_ptr<PdfPrinter> PdfPrinter::open(const QString& folder, const QString& kind,
                                             const QPageLayout& layout, QString& error)
{
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(folder));
        return nullptr;
    }
    std::unique_ptr<PdfPrinter> printer(new PdfPrinter(folder, kind, layout));
    if (!printer->fileOpen()) {
        error = QStringLiteral("Não foi possível gravar na pasta %1: %2")
                    .arg(QDir::toNativeSeparators(folder), printer->m_file.errorString());
        return nullptr;
    }
    return printer;
}

PdfPrinter::PdfPrinter(const QString& folder, const QString& kind, const QPageLayout& layout)
    : PdfFilePrinter(kind, folder, layout), m_folder(folder)
{
    if (fileOpen())
        // 0600 suits a temporary file, not a document to hand round.
        m_file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

bool PdfPrinter::deliver(const PrintedDocument& document, QString& error)
{
    if (!write(document, error))
        return false;
    const QString stem = QDir(m_folder).filePath(fileStem(document.kind));
    for (int n = 1;; ++n) {
        const QString path =
            n == 1 ? stem + QStringLiteral(".pdf") : QStringLiteral("%1_%2.pdf").arg(stem).arg(n);
        if (QFileInfo::exists(path))
            continue;
        // Never replaces a file: one that appeared meanwhile sends us on to the next number.
        if (m_file.rename(path)) {
            m_file.setAutoRemove(false); // it would remove the file under its new name
            m_filePath = path;
            return true;
        }
        if (!QFileInfo::exists(path)) {
            error = QStringLiteral("Não foi possível gravar o PDF %1: %2")
                        .arg(QDir::toNativeSeparators(path), m_file.errorString());
            return false;
        }
    }
}

#pragma once

#include "Printer.h"

#include <QSizeF>

struct PrintFont
{
    QString name;
    double size = 10; // points
    bool bold = false;

    friend bool operator==(const PrintFont&, const PrintFont&) = default;
};

struct PrintedText
{
    std::optional<int> tab; // as given
    QString text;
    double x = 0; // where it starts, in twips of the frame
};

struct PrintedLine
{
    int page = 0;
    int x = 0; // current X and Y when it was drawn
    int y = 0;
    PrintFont font;
    QList<PrintedText> texts;
};

struct PrintedBox
{
    int page = 0;
    QPoint from;
    QPoint to;
    BoxStyle style = BoxStyle::Outlined;
};

// Everything drawn on a document, in the order it was drawn.
struct PrintedDocument
{
    QString kind;
    double width = 0;  // the frame, in twips
    double height = 0; // of one page, in twips of the frame
    double scale = 1;  // paper twips per frame twip; below 1 on narrow paper
    QList<PrintedLine> lines;
    QList<PrintedBox> boxes;

    bool isEmpty() const { return lines.isEmpty() && boxes.isEmpty(); }
    // Up to the last page drawn on; a new page left blank at the end is no page.
    int pageCount() const;
};

// A printer that keeps the drawing and hands it over whole at endDocument(),
// so that a killed document never lets anything out. Subclasses measure text
// in their fonts and deliver the pages.
class DocumentPrinter : public Printer
{
public:
    enum class State
    {
        Open,
        Ended,
        Killed
    };

    // The frame is never narrower than this many columns of 9-point Courier.
    // On an 80 mm roll (72 mm printable) that makes 1.5 mm a column, the
    // pitch of the receipt printers' own font: 12 dots at 203 dpi, 48 a line.
    static constexpr int ReceiptColumns = 48;

    void setFontName(const QString& name) override;
    QString fontName() const override;
    void setFontSize(double points) override;
    double fontSize() const override;
    void setBold(bool bold) override;
    bool bold() const override;

    int currentX() const override;
    void setCurrentX(int twips) override;
    int currentY() const override;
    void setCurrentY(int twips) override;

    void fitColumns(int columns, double points) override;
    int scaleWidth() const override;
    int pageHeight() const override;
    int textWidth(const QString& text) const override;

    void print(const QList<PrintItem>& items) override;
    void box(QPoint from, QPoint to, BoxStyle style) override;
    void newPage() override;

    bool endDocument() override;
    void killDocument() override;
    QString errorString() const override;

    State state() const { return m_state; }
    const PrintedDocument& document() const { return m_document; }

protected:
    explicit DocumentPrinter(const QString& kind);

    // The printable area of the paper in twips. Call once from the subclass
    // constructor, when measuring works.
    void setPaper(QSizeF printable);

    virtual double averageCharWidth(const PrintFont& font) const = 0;
    virtual double measure(const PrintFont& font, const QString& text) const = 0;
    virtual double lineHeight(const PrintFont& font) const = 0;
    // Sends the whole document; false with the error when it could not.
    virtual bool deliver(const PrintedDocument& document, QString& error) = 0;
    // The document is abandoned: drop whatever deliver() or the device began.
    virtual void discard() {}

private:
    bool isOpen() const { return m_state == State::Open; }

    PrintedDocument m_document;
    PrintFont m_font{QStringLiteral("Courier new")};
    int m_x = 0;
    int m_y = 0;
    int m_page = 0;
    State m_state = State::Open;
    QString m_error;
};

#pragma once

#include "Bill.h"
#include "Catalogue.h"
#include "ChangeWatcher.h"
#include "Form.h"
#include "OrderLines.h"
#include "OrderSession.h"
#include "ProductEntry.h"

#include <QColor>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class PictureButton;
class TypingLimit;

// The order of one table drawn from its OrderSession: the window shows
// the session's facts and forwards keys and focus changes to it; it reads
// no label back to decide anything.
class frmMesa : public Form
{
    Q_OBJECT
public:
    static constexpr int ListRows = 25;
    // Characters a discount may be typed with.
    static constexpr int DiscountTyped = 8;

    // The table (1-80) the map chose.
    frmMesa(int table, QWidget* opener);

    // Reads the table, its waiter, the catalogue and the order. Then showScreen().
    void load();

    const OrderSession& session() const { return m_session; }
    // The model alone, for a benchmark's baseline of the screen's own work.
    OrderSession& session() { return m_session; }
    const OrderLines& lines() const { return m_session.lines(); }
    const Bill& bill() const { return m_session.bill(); }
    bool isOpen() const { return m_session.isOpen(); }
    bool orderChanged() const { return m_session.changed(); }
    bool deductionEntry() const { return m_session.deductionEntry(); }
    int firstVisibleLine() const { return m_first; }
    bool inPageMode() const { return m_entry.pageMode(); }
    int currentGroup() const { return m_entry.group(); }
    int currentPage() const { return m_entry.page(); }
    int stripPicture() const { return m_strip; }
    QColor watermarkColour() const { return m_watermark; }

    // The four colours the large table number is drawn in.
    static const std::array<QColor, 4>& watermarkColours();

protected:
    // Back from a screen it opened: the order as stored now.
    void activated() override { otherTerminalChanged(); }
    bool handleKey(QKeyEvent* event) override;
    // Whatever asked for the frame, it shows the state as it is now.
    void beforeFrame() override { drawPending(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Direction
    {
        Up,
        Down
    };

    void buildWidgets();
    void loadTable(bool first);
    void drawTable();
    void drawBill();

    // Tells the outcome's notice, and a denial opens the access-denied
    // screen; true when the operation was done.
    bool settle(const Outcome& outcome);
    // Another terminal's work met: a table gone back to the map (true), an
    // order read again drawn anew.
    bool followElsewhere(const Outcome& outcome);
    // Another terminal changed a table: this one's order is shown as stored,
    // unless an entry is under way (its recording reads the order anyway).
    void otherTerminalChanged();

    void showWaiterList();
    void waiterChanged();
    void waiterLeft();
    void productGotFocus();
    void productChanged();
    void productLeft();
    void quantityLeft();
    void valueLeft();
    void responsibleChanged();
    void discountLeft();
    void deductionLeft();
    // What the screen does once an item was recorded.
    void afterRecording();

    void MostrarLinhas();
    void MostrarPaginaProdutos();
    // The next page after the last is the first, and the other way round.
    void MudarPagina(bool next);
    void RolarLinhas(Direction direction, int by = 1);
    void arrow(int i);
    void removeLine(int screenLine);

    void button(int i);
    void EncerrarMesa();
    // The payment step handed over what was paid: the table closes.
    void closeTable(const std::vector<Payment>& payments);
    void ImprimirNota();
    void AbaterConta();
    void TransferirMesa();
    // The stations get what is new on the order (leaving the screen, F5);
    // a failure is told, and what was not queued goes with the next send.
    void EnviarPedido();
    void Reimprimir();

    void blankList();
    void switchStrips();

    // The list, the order lines, the pad and the product's description are
    // drawn from the screen's state once the keys already queued are
    // handled: a code and its quantity typed in one burst draw their end
    // state once, not each step.
    enum Part
    {
        ListPart = 1,
        LinesPart = 2,
        PadPart = 4,
        DescriptionPart = 8,
    };
    void drawLater(int parts);
    // The colour goes with a description shown; a blank keeps the last one.
    void showDescription(const QString& text, const QColor& colour = {});
    // Draws what is waiting to be drawn now.
    void drawPending();
    void drawList();
    void drawLines();

    const int m_table;
    OrderSession m_session;
    ProductEntry m_entry{m_session.catalogue()};
    ChangeWatcher* m_watcher = nullptr;

    // Widgets, named as their objectName.
    QLabel* lblidMesa = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblDataAbertura = nullptr;
    QLabel* lblHoraAbertura = nullptr;
    QLabel* lblIdPedido = nullptr;
    QLineEdit* txtIdGarcom = nullptr;
    QLabel* lblIdGarcom = nullptr;
    QLabel* lblGarcom = nullptr;
    QLineEdit* txtIdProduto = nullptr;
    QLabel* lblDescricao = nullptr;
    QLineEdit* txtQtde = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text1 = nullptr;
    std::array<QLabel*, 7> lblLinha1{};
    std::array<QLabel*, 7> lblLinha2{};
    QLabel* lblSubTotal = nullptr;
    QLabel* lblValorGarcom = nullptr;
    QLabel* lblValorCover = nullptr;
    QLabel* lblAbatimento = nullptr;
    QLineEdit* txtAbatimento = nullptr;
    QLineEdit* txtDesconto = nullptr;
    TypingLimit* m_discountLimit = nullptr;
    QLabel* lblTotalaPagar = nullptr;
    QLabel* lblItens = nullptr;
    QLabel* lblService = nullptr;   // lbl(14)
    QLabel* lblCover = nullptr;     // lbl(15)
    QLabel* lblDeduction = nullptr; // lbl(16)
    std::array<QLabel*, ListRows> lblIdItem{};
    std::array<QLabel*, ListRows> lblItem{};
    QLabel* lblListHeader = nullptr; // lblBarra(1)
    QLabel* lblPagina = nullptr;
    std::array<QLabel*, 10> lblIdGrupo{};
    std::array<QLabel*, 10> lblGrupo{};
    std::array<PictureButton*, 5> imgBotao{};
    QFrame* fraSetas = nullptr;
    std::array<PictureButton*, 4> imgSeta{};
    std::array<QLabel*, 3> lblIdMesaG{};
    std::array<QLabel*, 4> imgForm{};

    // The discount as the box was last given it.
    QString m_discountShown;

    int m_strip = 0;
    QColor m_watermark;

    // List and entry state of the window.
    enum class ListShows
    {
        Blank,
        Waiters,
        Page,
    };
    ListShows m_listShows = ListShows::Blank;
    int m_first = 1;
    bool m_highlight = false; // the first line drawn red: the product is on it
    bool m_firstRed = false;  // as the first line is to be drawn
    int m_pendingParts = 0;
    QString m_description;
    QColor m_descriptionColour;
    bool m_loading = false;
    bool m_closing = false;
};

#pragma once

#include "Bill.h"
#include "Catalogue.h"
#include "Form.h"
#include "OrderLines.h"
#include "OrderStore.h"

#include <QColor>
#include <QPointer>
#include <array>

class DbError;
class EntryBox;
class QFrame;
class QLabel;
class QLineEdit;
class PictureButton;

// The order of one table: opening it with a waiter, recording what it
// consumes, its bill, and the hand-over to the transfer. Every recording is
// stored at once (lines, stock, sales counter, the day's sales), so the
// order survives a crash; closing the screen stores what else changed.
class frmMesa : public Form
{
    Q_OBJECT
public:
    static constexpr int ListRows = 25;

    // The table (1-80) the map chose.
    frmMesa(int table, QWidget* opener);

    // Reads the table, its waiter, the catalogue and the order. Then showScreen().
    void load();

    // What the screen holds now.
    const OrderLines& lines() const { return m_lines; }
    const Bill& bill() const { return m_bill; }
    bool isOpen() const { return m_open; }
    int firstVisibleLine() const { return m_first; }
    bool inPageMode() const { return m_pageMode; }
    int currentGroup() const { return m_group; }
    int currentPage() const { return m_page; }
    bool orderChanged() const { return m_changed; }
    bool deductionEntry() const { return m_deductionEntry; }
    int stripPicture() const { return m_strip; }
    QColor watermarkColour() const { return m_watermark; }

    // The four colours the large table number is drawn in.
    static const std::array<QColor, 4>& watermarkColours();

protected:
    bool handleKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Direction { Up, Down };

    void buildWidgets();
    void loadTable(bool first);

    void CarregarGarcons();
    void CarregarMesa();
    void CarregarProdutos();
    void CarregarItens();
    void CalcularConta();

    // Runs the box's handlers as it gets and loses the focus within the window.
    void watchFocus(EntryBox* box);
    // Focus events of the entry boxes, as the boxes' own handlers.
    void gotFocus(QWidget* box);
    void lostFocus(QWidget* box);
    // Puts the focus back from inside a focus handler: the box left on the
    // way runs no handler of its own.
    void refocus(QWidget* box);

    void showWaiterList();
    void waiterChanged();
    void waiterLeft();
    void productGotFocus();
    void productChanged();
    void productLeft();
    // True when the quantity was recorded.
    bool quantityLeft();
    void valueLeft();
    void responsibleChanged();
    void discountLeft();
    void deductionLeft();

    // Why recording this quantity at this price must be refused; empty when it may go.
    QString refusal(int quantity, Money unitPrice) const;
    bool LancarItem(int quantity);
    void MostrarLinhas();
    void showLineTexts();
    void MostrarPaginaProdutos();
    // The next page after the last is the first, and the other way round.
    void MudarPagina(bool next);
    void RolarLinhas(Direction direction, int by = 1);
    void arrow(int i);
    void removeLine(int screenLine);
    void GravarPedido();

    void button(int i);
    void EncerrarMesa();
    void ImprimirNota();
    void AbaterConta();
    void TransferirMesa();

    void blankList();
    void setPageMode(bool on);
    void switchStrips();
    void showDbError(const DbError& error);
    OrderSnapshot snapshot(const OrderLines& lines) const;

    const int m_table;
    const QString m_tableCode;
    OrderStore m_store;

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
    QLabel* lblTotalaPagar = nullptr;
    QLabel* lblItens = nullptr;
    QLabel* lblService = nullptr; // lbl(14)
    QLabel* lblCover = nullptr;   // lbl(15)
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

    // One opening of the screen.
    QList<Waiter> m_waiters;
    Catalogue m_catalogue;
    OrderLines m_lines;
    Bill m_bill;
    Money m_deduction;
    bool m_open = false;
    QString m_orderNumber;
    bool m_deductionEntry = false;
    int m_strip = 0;
    QColor m_watermark;

    // Entry and list state.
    int m_first = 1;
    bool m_inOrder = false;
    int m_foundLine = 0;
    int m_currentQuantity = 0;
    Money m_unitPrice;
    int m_group = 0;
    int m_page = 1;
    bool m_awaitingDigit = true;
    bool m_pageMode = false;

    bool m_changed = false;
    bool m_askedName = false;
    bool m_loading = false;
    bool m_closing = false;
    QPointer<QWidget> m_focused;
    int m_refocusing = 0;
};

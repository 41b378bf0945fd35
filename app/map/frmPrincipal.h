#pragma once

#include "AuditStore.h"
#include "Form.h"
#include "MapKeys.h"
#include "Navigator.h"
#include "TablesStore.h"

#include <QPixmap>
#include <array>
#include <vector>

class QLabel;
class PictureButton;

// The table map, the program's main window: the 80 tables with their state,
// the counters, the logged-in user and the toolbar to every other screen.
// When it becomes active again it acts on the requests other screens left
// in the application state.
class frmPrincipal : public Form, public TableMap
{
    Q_OBJECT
public:
    static constexpr int Tables = 80;

    frmPrincipal();
    ~frmPrincipal() override;

    // Reads the cover charge, the tables' states and the user; raises DbError.
    void load();
    // The map's own way to show: it fills the screen and has no opener.
    // Then it becomes active, as after every screen it opened.
    void showScreen();

    void ShowTableOpen(int table) override;
    void ShowTableFree(int table) override;
    void ShowUserName(const QString& name, bool administrator) override;

    void selectTable(int table);
    void openCurrentTable();
    void toolbarButton(int i);

    bool isShownOpen(int table) const;
    int pictureSet() const { return m_pictureSet; }
    const MapTypedBuffers& typed() const { return m_typed; }

protected:
    void activated() override;
    bool handleKey(QKeyEvent* event) override;
    bool usesEnter() const override { return true; }
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildWidgets();
    // The open / free state of every table from its row; the counters follow.
    void takeStates(const std::vector<TableRow>& rows);
    void updateCounters();
    // The picture set from the parameters, then every table's picture.
    void readPictures(const std::vector<TableRow>& rows);
    // Every table's state and picture from its row.
    void showStates(const std::vector<TableRow>& rows);
    void takePictures();
    void showTips(const std::vector<TableRow>& rows);
    void showState(int table, bool open);
    void openScreen(Screen screen);
    // Another terminal opened, changed or closed a table: shown as stored.
    void otherTerminalChanged();
    void auditChecked(const AuditCheck& check);

    std::array<PictureButton*, 8> m_buttons{};
    std::array<PictureButton*, Tables + 1> m_tables{};
    std::array<QLabel*, Tables + 1> m_responsible{};
    // Index 0 unused; the counters are counted from here, never read from a label.
    std::array<bool, Tables + 1> m_open{};
    QLabel* m_lblDisponiveis = nullptr;
    QLabel* m_lblAbertas = nullptr;
    QLabel* m_lblUsuario = nullptr;
    QLabel* m_lblConexao = nullptr;

    // Shown only when the audit trail's chain does not fit.
    QLabel* m_lblAuditoria = nullptr;
    std::array<QLabel*, 2> m_status{};
    QPixmap m_freePicture;
    QPixmap m_openPicture;
    int m_pictureSet = 1;
    MapTypedBuffers m_typed;
    bool m_closing = false;
};

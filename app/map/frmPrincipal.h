#pragma once

#include "Form.h"
#include "MapKeys.h"
#include "Navigator.h"

#include <QPixmap>
#include <array>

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

    // Reads the tables, shows the window maximised and becomes active.
    void load();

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

private:
    void buildWidgets();
    void readPictures();
    void readTips();
    void setCounters(int open);
    void openScreen(Screen screen);

    std::array<PictureButton*, 8> m_buttons{};
    std::array<PictureButton*, Tables + 1> m_tables{};
    std::array<QLabel*, Tables + 1> m_responsible{};
    std::array<bool, Tables + 1> m_open{};
    QLabel* m_lblDisponiveis = nullptr;
    QLabel* m_lblAbertas = nullptr;
    QLabel* m_lblUsuario = nullptr;
    std::array<QLabel*, 2> m_status{};
    QPixmap m_freePicture;
    QPixmap m_openPicture;
    int m_pictureSet = 1;
    MapTypedBuffers m_typed;
    bool m_closing = false;
};

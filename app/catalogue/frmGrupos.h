#pragma once

#include "Form.h"
#include "GroupList.h"

#include <array>

class QCheckBox;
class QLineEdit;
class PictureButton;

// The ten product groups drawn from their GroupList: the window shows the
// rows, hands typing and focus changes to the list and shows its messages.
class frmGrupos : public Form
{
    Q_OBJECT
public:
    explicit frmGrupos(QWidget* opener);

    // Reads the groups. Then showScreen().
    void load();

    const GroupList& list() const { return m_list; }

protected:
    bool handleKey(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWidgets();
    void draw();
    QLineEdit* boxAt(const BoxRef& ref) const;
    // Shows the reply, answers its question, redraws and moves the focus where it says.
    void follow(const Reply& reply);

    void button(int i);
    void PrintMenu();
    void DeleteGroup();

    GroupList m_list;

    std::array<QLineEdit*, GroupList::Rows> txtIdGrupo{};
    std::array<QLineEdit*, GroupList::Rows> txtDigito{};
    std::array<QLineEdit*, GroupList::Rows> txtDescricao{};
    std::array<QCheckBox*, GroupList::Rows> chkImprimir{};
    QCheckBox* chkComPreco = nullptr;
    std::array<PictureButton*, 3> imgBotao{};
    bool m_closing = false;
};

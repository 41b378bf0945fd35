#pragma once

#include "ColourNumber.h"

#include <QComboBox>
#include <QPersistentModelIndex>
#include <QWidget>
#include <functional>

class QLineEdit;
class QListView;
class QStandardItemModel;

// One of the control's two boxes: an edit field over a list of items, each
// with a 32-bit datum, and at most one selected item. List changes keep the
// selected item and the edit text as they were, as the old platform's combo
// boxes did; a bad index raises the box's ControlError.
class InnerCombo
{
public:
    virtual ~InnerCombo();

    virtual QWidget* widget() = 0;
    // The widget that takes the focus and the keys.
    virtual QWidget* keyTarget() = 0;
    virtual QLineEdit* edit() const = 0;
    virtual QAbstractItemModel* items() const = 0;
    virtual int selected() const = 0;
    // The height the box keeps whatever height it is given.
    virtual int boxHeight() const = 0;
    virtual void setLocked(bool locked) = 0;
    bool locked() const { return m_locked; }

    int count() const;
    QString itemText(int row) const;
    void setItemText(int row, const QString& text);
    qint32 itemData(int row) const;
    void setItemData(int row, qint32 value);
    void insertItem(int row, const QString& text);
    void removeItem(int row);
    // Empties the list and the edit field.
    void clear();
    // Selects row (−1 for none) and shows its text in the edit field.
    void select(int row);
    // The first row from the top whose text begins with prefix, letter case aside.
    int findPrefix(const QString& prefix) const;

    quint32 backColour() const { return m_back; }
    quint32 foreColour() const { return m_fore; }
    void setBackColour(quint32 number);
    void setForeColour(quint32 number);

    // Told of each item the user picks, by mouse or arrow keys.
    std::function<void(int)> onPicked;

protected:
    // Marks row as selected without touching the edit text.
    virtual void markSelected(int row) = 0;
    void picked(int row);
    bool m_locked = false;

private:
    void checkRow(int row, int last, quint32 error) const;
    // Runs a list change, then puts back the selection it should leave and the edit text.
    void keeping(int selectedAfter, const std::function<void()>& change);
    void applyColours();

    quint32 m_back = ColourNumber::WindowBackground;
    quint32 m_fore = ColourNumber::WindowText;
};

// Combo(0): an edit field with a drop-down list.
class DropDownCombo final : public QComboBox, public InnerCombo
{
    Q_OBJECT

public:
    explicit DropDownCombo(QWidget* parent);

    QWidget* widget() override { return this; }
    QWidget* keyTarget() override { return this; }
    QLineEdit* edit() const override { return lineEdit(); }
    QAbstractItemModel* items() const override { return model(); }
    int selected() const override { return currentIndex(); }
    int boxHeight() const override { return sizeHint().height(); }
    void setLocked(bool locked) override;
    void showPopup() override;

protected:
    void markSelected(int row) override { setCurrentIndex(row); }
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

// Combo(1): an edit field above a list that is always shown.
class SimpleCombo final : public QWidget, public InnerCombo
{
    Q_OBJECT

public:
    explicit SimpleCombo(QWidget* parent);

    QWidget* widget() override { return this; }
    QWidget* keyTarget() override;
    QLineEdit* edit() const override { return m_edit; }
    QAbstractItemModel* items() const override;
    int selected() const override;
    int boxHeight() const override;
    void setLocked(bool locked) override;

    QListView* list() const { return m_list; }

protected:
    void markSelected(int row) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showSelected();

    QLineEdit* m_edit;
    QListView* m_list;
    QStandardItemModel* m_model;
    QPersistentModelIndex m_selected;
};

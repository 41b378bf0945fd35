#include "InnerCombo.h"

#include "ColourNumber.h"
#include "ControlError.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>

InnerCombo::~InnerCombo() = default;

int InnerCombo::count() const
{
    return items()->rowCount();
}

void InnerCombo::checkRow(int row, int last, quint32 error) const
{
    if (row < 0 || row > last)
        throw ControlError::box(error);
}

QString InnerCombo::itemText(int row) const
{
    checkRow(row, count() - 1, ControlError::InvalidIndex);
    return items()->index(row, 0).data(Qt::DisplayRole).toString();
}

void InnerCombo::setItemText(int row, const QString& text)
{
    checkRow(row, count() - 1, ControlError::InvalidIndex);
    keeping(selected(), [&] { items()->setData(items()->index(row, 0), text, Qt::DisplayRole); });
}

qint32 InnerCombo::itemData(int row) const
{
    checkRow(row, count() - 1, ControlError::InvalidIndex);
    return items()->index(row, 0).data(Qt::UserRole).toInt();
}

void InnerCombo::setItemData(int row, qint32 value)
{
    checkRow(row, count() - 1, ControlError::InvalidIndex);
    items()->setData(items()->index(row, 0), value, Qt::UserRole);
}

void InnerCombo::insertItem(int row, const QString& text)
{
    checkRow(row, count(), ControlError::InvalidCall);
    const int before = selected();
    const int after = before < 0 ? -1 : (row <= before ? before + 1 : before);
    keeping(after, [&] {
        items()->insertRow(row);
        const QModelIndex index = items()->index(row, 0);
        items()->setData(index, text, Qt::DisplayRole);
        items()->setData(index, qint32(0), Qt::UserRole);
    });
}

void InnerCombo::removeItem(int row)
{
    checkRow(row, count() - 1, ControlError::InvalidCall);
    const int before = selected();
    const int after = before == row ? -1 : (before > row ? before - 1 : before);
    keeping(after, [&] { items()->removeRow(row); });
}

void InnerCombo::clear()
{
    keeping(-1, [&] { items()->removeRows(0, count()); });
    // Outside the list change, so that the control hears the text go.
    edit()->clear();
}

void InnerCombo::select(int row)
{
    if (row < -1 || row >= count())
        throw ControlError::box(ControlError::InvalidValue);
    markSelected(row);
    edit()->setText(row >= 0 ? itemText(row) : QString());
}

int InnerCombo::findPrefix(const QString& prefix) const
{
    const int n = count();
    for (int row = 0; row < n; ++row)
        if (items()->index(row, 0).data(Qt::DisplayRole).toString().startsWith(prefix, Qt::CaseInsensitive))
            return row;
    return -1;
}

void InnerCombo::keeping(int selectedAfter, const std::function<void()>& change)
{
    QLineEdit* field = edit();
    const QString text = field->text();
    const int cursor = field->cursorPosition();
    const int selStart = field->selectionStart();
    const int selLength = field->selectionLength();
    const QSignalBlocker quiet(field);
    change();
    markSelected(selectedAfter);
    if (field->text() != text) {
        field->setText(text);
        if (selLength > 0)
            field->setSelection(selStart, selLength);
        else
            field->setCursorPosition(cursor);
    }
}

void InnerCombo::picked(int row)
{
    if (onPicked)
        onPicked(row);
}

void InnerCombo::setBackColour(quint32 number)
{
    m_back = number;
    applyColours();
}

void InnerCombo::setForeColour(quint32 number)
{
    m_fore = number;
    applyColours();
}

void InnerCombo::applyColours()
{
    QWidget* box = widget();
    const QPalette system = QApplication::palette(box);
    QPalette palette = box->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, ColourNumber::toColor(m_back, system));
        palette.setColor(group, QPalette::Text, ColourNumber::toColor(m_fore, system));
    }
    box->setPalette(palette);
}

// --- Combo(0)

DropDownCombo::DropDownCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // The control completes by itself, and the list changes only when told.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this](int row) { picked(row); });
}

void DropDownCombo::setLocked(bool locked)
{
    m_locked = locked;
    lineEdit()->setReadOnly(locked);
}

void DropDownCombo::showPopup()
{
    if (!m_locked)
        QComboBox::showPopup();
}

void DropDownCombo::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter belongs to the window that holds the control, never to the list.
        event->ignore();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (m_locked) {
            event->ignore();
            return;
        }
        break;
    default:
        break;
    }
    QComboBox::keyPressEvent(event);
}

void DropDownCombo::wheelEvent(QWheelEvent* event)
{
    if (m_locked) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

// --- Combo(1)

namespace {

constexpr int VisibleRows = 5;

int rowHeight(const QListView* list)
{
    return QFontMetrics(list->font()).height() + 4;
}

} // namespace

SimpleCombo::SimpleCombo(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_list(new QListView(this)),
      m_model(new QStandardItemModel(0, 1, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
    layout->addWidget(m_list, 1);

    m_list->setModel(m_model);
    // The edit field keeps the focus; the list shows and takes clicks only,
    // and its highlight is the box's selection and nothing else.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusProxy(m_edit);

    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (m_locked || !index.isValid())
            return;
        select(index.row());
        picked(index.row());
    });
}

QWidget* SimpleCombo::keyTarget()
{
    return m_edit;
}

QAbstractItemModel* SimpleCombo::items() const
{
    return m_model;
}

int SimpleCombo::selected() const
{
    return m_selected.isValid() ? m_selected.row() : -1;
}

int SimpleCombo::boxHeight() const
{
    return m_edit->sizeHint().height() + VisibleRows * rowHeight(m_list) + 2 * m_list->frameWidth();
}

void SimpleCombo::setLocked(bool locked)
{
    m_locked = locked;
    m_edit->setReadOnly(locked);
}

void SimpleCombo::markSelected(int row)
{
    m_selected = row >= 0 ? QPersistentModelIndex(m_model->index(row, 0)) : QPersistentModelIndex();
    showSelected();
}

void SimpleCombo::showSelected()
{
    QItemSelectionModel* selection = m_list->selectionModel();
    if (m_selected.isValid()) {
        selection->setCurrentIndex(m_selected, QItemSelectionModel::ClearAndSelect);
        m_list->scrollTo(m_selected);
    } else {
        selection->clear();
    }
}

void SimpleCombo::keyPressEvent(QKeyEvent* event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Down:
        step = 1;
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int page = qMax(1, m_list->viewport()->height() / rowHeight(m_list) - 1);
        step = event->key() == Qt::Key_PageUp ? -page : page;
        break;
    }
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (m_locked || count() == 0) {
        event->ignore();
        return;
    }
    const int row = selected() < 0 ? 0 : qBound(0, selected() + step, count() - 1);
    if (row != selected()) {
        select(row);
        picked(row);
    }
    event->accept();
}

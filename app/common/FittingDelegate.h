#pragma once

#include <QStyledItemDelegate>

// Draws a cell whose text is wider than its column in a smaller font,
// every digit shown, where the plain delegate would cut it with "…".
class FittingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The option the cell is drawn with.
    QStyleOptionViewItem drawnWith(const QStyleOptionViewItem& option, const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

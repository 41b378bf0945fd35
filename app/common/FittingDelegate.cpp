/*
 * Fills a cell's style option as the base delegate does, then swaps in a font chosen for the width
 * left to the text.
 */
#include "FittingDelegate.h"

#include "WidgetLook.h"

#include <QApplication>
#include <QStyle>

QStyleOptionViewItem FittingDelegate::drawnWith(const QStyleOptionViewItem& option,
                                                const QModelIndex& index) const
{
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    return o;
}

void FittingDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->text.isEmpty())
        return;
    const QStyle* style = option->widget ? option->widget->style() : QApplication::style();
    // The room the style leaves the text inside the cell.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option->widget) + 1;
    // With a focus margin of 2, a 100-pixel cell leaves 100 - 2 * 3 = 94 for the text.
    option->font = fittedFont(option->font, option->text, option->rect.width() - 2 * margin);
    // The option keeps its metrics apart from its font, so they would still measure the old one.
    option->fontMetrics = QFontMetrics(option->font);
}

/*
 * Keeps the base delegate's width hint but gives every row the fixed height set at construction.
 */
#include "ui/widgets/RowHeightDelegate.h"

RowHeightDelegate::RowHeightDelegate(int rowHeight, QObject* parent)
    : QStyledItemDelegate(parent)
    , RowHeight(rowHeight)
{
}

QSize RowHeightDelegate::sizeHint(
    const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(RowHeight);
    return size;
}

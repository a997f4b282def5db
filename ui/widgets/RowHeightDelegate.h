#pragma once

#include <QStyledItemDelegate>

// Draws list rows a fixed distance apart, whatever the font's own line height.
class RowHeightDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    RowHeightDelegate(int rowHeight, QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int RowHeight;
};

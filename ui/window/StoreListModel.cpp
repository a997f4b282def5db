/*
 * Turns two callbacks into a Qt list model: the row count and the row text are asked of the store
 * on every call. A change to the store is wrapped in a reset, a row insertion or a dataChanged
 * signal, so the views learn of it.
 */
#include "ui/window/StoreListModel.h"

#include "ui/widgets/DeskLook.h"
#include "ui/widgets/RowHeightDelegate.h"

#include <QListView>

StoreListModel::StoreListModel(RowCount rowCount, RowText rowText, QObject* parent)
    : QAbstractListModel(parent)
    , Count(std::move(rowCount))
    , Text(std::move(rowText))
{
}

void StoreListModel::reset(const std::function<void()>& change)
{
    // A one-element array lets a single model's reset go through resetTogether.
    StoreListModel* const self[] = { this };
    resetTogether(self, change);
}

void StoreListModel::resetTogether(
    std::span<StoreListModel* const> models, const std::function<void()>& change)
{
    // All models begin their reset before the change and end it only after, so no view reads a
    // half-rewritten store. A null change still resets the models.
    for (StoreListModel* model : models)
        model->beginResetModel();
    if (change)
        change();
    for (StoreListModel* model : models)
        model->endResetModel();
}

void StoreListModel::appendRow(const std::function<void()>& append)
{
    // The new row's index is the old count: with 5 rows, row 5 is inserted. The assert checks that
    // exactly one row was added.
    const int row = Count();
    beginInsertRows(QModelIndex(), row, row);
    append();
    Q_ASSERT(Count() == row + 1);
    endInsertRows();
}

void StoreListModel::refreshRow(int row)
{
    // A row outside the list is ignored.
    if (row < 0 || row >= Count())
        return;
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed, { Qt::DisplayRole });
}

QModelIndex StoreListModel::index(int row, int column, const QModelIndex& parent) const
{
    // Only column 0 under the invalid root, within the count, gives an index; any other request
    // gives an invalid index.
    const bool inList = column == 0 && !parent.isValid() && row >= 0 && row < Count();
    return inList ? createIndex(row, 0) : QModelIndex();
}

int StoreListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

QVariant StoreListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    return Text(index.row());
}

void StoreListModel::showIn(QListView& view, const QFont& font)
{
    view.setModel(this);
    view.setFont(font);
    // The delegate is parented to the view, which owns it.
    view.setItemDelegate(new RowHeightDelegate(DeskLook::RowHeight(font), &view));
    view.setUniformItemSizes(true);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
}

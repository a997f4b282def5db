/*
 * A table model over a list of book numbers, which looks up each row's author, title and year in
 * the Catalogue by number at display time. The model holds only the numbers, and show replaces
 * them inside a model reset. A number the catalogue lacks still shows its number, with the other
 * columns empty. Books is a reference, so the catalogue must outlive the model.
 */
#include "ui/window/CatalogueListModel.h"

#include "store/catalogue/Catalogue.h"

#include <algorithm>
#include <utility>

CatalogueListModel::CatalogueListModel(const Catalogue& catalogue, QObject* parent)
    : QAbstractTableModel(parent)
    , Books(catalogue)
{
}

void CatalogueListModel::show(std::vector<int32_t> numbers)
{
    // The reset makes attached views drop their rows and selection before the new list is used.
    beginResetModel();
    Shown = std::move(numbers);
    endResetModel();
}

const std::vector<int32_t>& CatalogueListModel::shown() const
{
    return Shown;
}

int CatalogueListModel::rowOf(int32_t number) const
{
    // A linear search that returns the first matching row, or -1 when the number is not shown.
    const auto row = std::find(Shown.begin(), Shown.end(), number);
    return row == Shown.end() ? -1 : static_cast<int>(row - Shown.begin());
}

int CatalogueListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(Shown.size());
}

int CatalogueListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CatalogueListModel::data(const QModelIndex& index, int role) const
{
    // Only display text is given; other roles and indexes that fail the check get an empty
    // QVariant.
    if (role != Qt::DisplayRole
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    // checkIndex has already confirmed that the row is within Shown.
    const int32_t number = Shown[static_cast<size_t>(index.row())];
    // find may return null for a number that is not in the catalogue.
    const CatalogueBook* book = Books.find(number);
    switch (index.column()) {
    case Number:
        return QString::number(number);
    case Author:
        return book ? book->Author : QString();
    case Title:
        return book ? book->Title : QString();
    case Year:
        return book ? book->Year : QString();
    default:
        return QVariant();
    }
}

QVariant CatalogueListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Number:
        return QStringLiteral("Numer");
    case Author:
        return QStringLiteral("Autor");
    case Title:
        return QStringLiteral("Tytuł");
    case Year:
        return QStringLiteral("Rok");
    default:
        return QVariant();
    }
}

#include "ui/desktop/PolishFileDetails.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>

namespace {
// The columns of Qt's file list.
constexpr int SizeColumn = 1;
constexpr int DateColumn = 3;
} // namespace

void ShowFileDetailsInPolish(QFileDialog& dialog)
{
    // Only Qt's own dialog has a file list to show through a proxy; a native one follows the
    // desktop's language.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new PolishFileDetails(&dialog));
}

QVariant PolishFileDetails::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (index.column() == SizeColumn && !files->isDir(source))
        return QLocale().formattedDataSize(files->size(source));
    if (index.column() == DateColumn)
        return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    return QIdentityProxyModel::data(index, role);
}

#pragma once

#include <QIdentityProxyModel>

class QFileDialog;

// The file dialogs' sizes and dates in the program's language: Qt's file list writes them
// in the system's regional format ("382 bytes", "17 Dec 2026"), whatever the translations.
void ShowFileDetailsInPolish(QFileDialog& dialog);

// The file list of a file dialog with its size and date columns in the default locale
// (Polish, set at start) instead of the system's.
class PolishFileDetails final : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

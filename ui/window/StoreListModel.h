#pragma once

#include <QAbstractListModel>

#include <functional>
#include <span>

class QFont;
class QListView;

// A list box's rows as a view over one of the store's lists (reader numbers, member
// order, loan numbers, years). The rows are read from the store every time, so rows and
// numbers cannot drift apart; every change of the list's length goes through here so
// that the views hear of it.
class StoreListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    using RowCount = std::function<int()>;
    using RowText = std::function<QString(int row)>;

    StoreListModel(RowCount rowCount, RowText rowText, QObject* parent);

    // `change` rewrites the store's list; the views see one reset around it.
    void reset(const std::function<void()>& change = {});
    // Several lists rewritten by one store operation (a reload empties them all).
    static void resetTogether(
        std::span<StoreListModel* const> models, const std::function<void()>& change);
    // The rows as a list box shows them: in `font`, rows a fixed distance apart, all of
    // one height (a first paint of 200,000 rows would take a second otherwise), one row
    // selected at a time.
    void showIn(QListView& view, const QFont& font);
    // `append` adds exactly one entry at the end of the store's list.
    void appendRow(const std::function<void()>& append);
    // The entry behind `row` changed its text.
    void refreshRow(int row);

    // The view asks for every row's index on each refill; answered without the base
    // class's round of virtual row and column counts.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    RowCount Count;
    RowText Text;
};

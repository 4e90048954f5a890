/*
 * Wraps a selection model over a NameListModel so the store can work with plain row numbers,
 * reading and setting the same selection the list view uses.
 */
#include "ListSelection.h"

#include "NameListModel.h"

#include <algorithm>

namespace quorvel {

ListSelection::ListSelection(NameListModel *model) : QItemSelectionModel(model, model) {}

int ListSelection::currentRow() const
{
    QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

std::vector<int> ListSelection::selectedRowsAscending() const
{
    std::vector<int> rows;
    for (const QModelIndex &index : selectedIndexes())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

bool ListSelection::isRowSelected(int row) const
{
    return isSelected(model()->index(row, 0));
}

void ListSelection::selectOnly(int row)
{
    setCurrentIndex(model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

void ListSelection::clearAll()
{
    clearSelection();
    // clearSelection leaves the current index in place. Resetting it with NoUpdate makes
    // currentRow answer -1 without selecting anything.
    setCurrentIndex({}, QItemSelectionModel::NoUpdate);
}

} // namespace quorvel

#pragma once

#include <QItemSelectionModel>

#include <vector>

namespace quorvel {

class NameListModel;

// The selection of one list: its current row (the selected website or article) and, for the
// Website List, the further selected rows. The list view shares this selection model, so a
// click in the view and an operation of the store change the same state.
class ListSelection : public QItemSelectionModel {
    Q_OBJECT

public:
    explicit ListSelection(NameListModel *model);

    int currentRow() const; // -1 when there is none
    std::vector<int> selectedRowsAscending() const;
    bool isRowSelected(int row) const;

    // The row becomes the current row and the only selected one.
    void selectOnly(int row);
    void clearAll();
};

} // namespace quorvel

#pragma once

#include "TextFile.h"

#include <QAbstractListModel>

#include <string>
#include <vector>

namespace quorvel {

// The entries of one of the program's lists (website names or article names), as bytes in
// the user's 8-bit encoding. The list views show this model; the store keeps it in step
// with the names file.
class NameListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const Lines &names() const { return m_names; }
    int count() const { return static_cast<int>(m_names.size()); }
    const std::string &name(int row) const { return m_names.at(static_cast<size_t>(row)); }

    void setNames(Lines names);
    void append(std::string name);
    void insert(int row, std::string name);
    void rename(int row, std::string name);
    // Rows in ascending order.
    void removeRowsAt(const std::vector<int> &rows);

private:
    Lines m_names;
};

} // namespace quorvel

/*
 * Holds the list's names in a vector and reports each change through the model's begin/end
 * notifications, so attached views and selections stay in step. Changes come as a whole reset,
 * single insertions, renames in place, or removal of runs of rows.
 */
#include "NameListModel.h"

namespace quorvel {

int NameListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant NameListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole)
        return {};
    return QString::fromLocal8Bit(name(index.row()));
}

void NameListModel::setNames(Lines names)
{
    beginResetModel();
    m_names = std::move(names);
    endResetModel();
}

void NameListModel::append(std::string name)
{
    insert(count(), std::move(name));
}

void NameListModel::insert(int row, std::string name)
{
    beginInsertRows({}, row, row);
    m_names.insert(m_names.begin() + row, std::move(name));
    endInsertRows();
}

void NameListModel::rename(int row, std::string name)
{
    m_names.at(static_cast<size_t>(row)) = std::move(name);
    emit dataChanged(index(row), index(row));
}

void NameListModel::removeRowsAt(const std::vector<int> &rows)
{
    // From the end, one contiguous run at a time, so earlier rows keep their positions.
    auto run = rows.rbegin();
    while (run != rows.rend()) {
        int last = *run;
        int first = last;
        // Extends the run while the next row down is one less. For rows {2,3,4,7}, 7 is removed
        // alone, then 2..4 as one run.
        while (++run != rows.rend() && *run == first - 1)
            first = *run;
        beginRemoveRows({}, first, last);
        m_names.erase(m_names.begin() + first, m_names.begin() + last + 1);
        endRemoveRows();
    }
}

} // namespace quorvel

#pragma once

#include "SubmissionOverview.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <vector>

namespace quorvel {

// The rows of the submissions view as a table: the website (or article), its state ("not yet"
// without a record), the date, the page and published addresses and the reason.
class SubmissionTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        NameColumn,
        StateColumn,
        DateColumn,
        PageColumn,
        SentColumn,
        PublishedColumn,
        ReasonColumn
    };
    enum Role {
        SortRole = Qt::UserRole, // a value that sorts as the user expects (dates as dates)
        PositionRole,            // the row's position in its list
        RecordedRole,            // whether the row has a record
    };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<SubmissionRow> rows, const QString &nameHeading);
    const std::vector<SubmissionRow> &rows() const { return m_rows; }
    // The row at a position of the list, or -1.
    int rowAtPosition(int position) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QVariant displayed(const SubmissionRow &row, int column) const;
    QVariant sortKey(const SubmissionRow &row, int column) const;

    std::vector<SubmissionRow> m_rows;
    QString m_nameHeading;
};

// The table as shown: sorted by any column, and narrowed to the rows without a record when
// "Not yet" is on.
class SubmissionFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit SubmissionFilter(QObject *parent = nullptr);

    void setNotYetOnly(bool notYetOnly);
    bool notYetOnly() const { return m_notYetOnly; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool m_notYetOnly = false;
};

} // namespace quorvel

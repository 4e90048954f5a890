/*
 * Turns submission rows into a seven-column table and wraps it in a proxy that sorts and filters
 * it. setRows replaces every row under a model reset, and data() answers the display, tooltip,
 * sort, position and recorded roles from the same row. The sort role gives the state column a
 * stage number and the date column the raw date, so neither sorts as displayed text.
 * SubmissionFilter sorts by that role, case-insensitively and by locale, and while "Not yet" is on
 * keeps only the rows whose RecordedRole is false.
 */
#include "SubmissionTableModel.h"
#include "LocalText.h"

#include <QLocale>

namespace quorvel {

namespace {

// "Not yet" sorts first, then the states in the order a submission goes through them.
int stageOf(const SubmissionRow &row)
{
    if (!row.record)
        return 0;
    switch (row.record->state) {
    case SubmissionState::Pasted:
        return 1;
    case SubmissionState::Submitted:
        return 2;
    case SubmissionState::Published:
        return 3;
    case SubmissionState::Rejected:
        return 4;
    }
    // Reached only by a state value outside the four cases; such a row then sorts with the rows
    // that have no record.
    return 0;
}

} // namespace

void SubmissionTableModel::setRows(std::vector<SubmissionRow> rows, const QString &nameHeading)
{
    // A reset rather than row signals: the whole list is swapped, so views and the filter drop
    // their indexes and selection.
    beginResetModel();
    m_rows = std::move(rows);
    m_nameHeading = nameHeading;
    endResetModel();
}

int SubmissionTableModel::rowAtPosition(int position) const
{
    // A linear scan in which the first row whose position matches wins.
    for (size_t row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].position == position)
            return static_cast<int>(row);
    }
    return -1;
}

int SubmissionTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int SubmissionTableModel::columnCount(const QModelIndex &parent) const
{
    // Reason is the last column, so this gives 7 columns.
    return parent.isValid() ? 0 : ReasonColumn + 1;
}

QVariant SubmissionTableModel::data(const QModelIndex &index, int role) const
{
    // Rows past the end answer nothing.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SubmissionRow &row = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return displayed(row, index.column());
    case Qt::ToolTipRole:
        // Addresses and reasons are often longer than their column.
        return index.column() >= PageColumn ? displayed(row, index.column()) : QVariant();
    // SubmissionFilter sets this role as its sort role.
    case SortRole:
        return sortKey(row, index.column());
    case PositionRole:
        return row.position;
    case RecordedRole:
        // Read by SubmissionFilter::filterAcceptsRow to narrow the table to "Not yet".
        return row.record.has_value();
    default:
        return {};
    }
}

QVariant SubmissionTableModel::displayed(const SubmissionRow &row, int column) const
{
    if (column == NameColumn)
        return fromBytes(row.name);
    // A row without a record shows only its name and "not yet" in the State column; its other
    // cells are empty.
    if (!row.record)
        return column == StateColumn ? tr("not yet") : QString();
    const Submission &record = *row.record;
    switch (column) {
    case StateColumn:
        return fromBytes(submissionStateName(record.state));
    case DateColumn:
        // The stored time is converted to local time before it is formatted in the locale's short
        // form.
        return QLocale().toString(record.when.toLocalTime(), QLocale::ShortFormat);
    case PageColumn:
        return fromBytes(record.pageAddress);
    case SentColumn:
        return fromBytes(record.sentAddress);
    case PublishedColumn:
        return fromBytes(record.publishedAddress);
    case ReasonColumn:
        return fromBytes(record.reason);
    default:
        return {};
    }
}

QVariant SubmissionTableModel::sortKey(const SubmissionRow &row, int column) const
{
    switch (column) {
    case StateColumn:
        // Example: a row without a record sorts as 0, a pasted one as 1 and a rejected one as 4,
        // so ascending order puts the "not yet" rows first.
        return stageOf(row);
    case DateColumn:
        // The date itself, so a January date sorts after a December date of the year before, which
        // short-format text might not do.
        return row.record ? row.record->when : QDateTime();
    default:
        // Other columns sort by their shown text, case-insensitively as the filter is set.
        return displayed(row, column);
    }
}

QVariant SubmissionTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn:
        // The heading that setRows was given, "Website" or "Article" in the submissions window.
        return m_nameHeading;
    case StateColumn:
        return tr("State");
    case DateColumn:
        return tr("Date");
    case PageColumn:
        return tr("Page address");
    case SentColumn:
        return tr("Form sent to");
    case PublishedColumn:
        return tr("Published address");
    case ReasonColumn:
        return tr("Reason");
    default:
        return {};
    }
}

SubmissionFilter::SubmissionFilter(QObject *parent) : QSortFilterProxyModel(parent)
{
    setSortRole(SubmissionTableModel::SortRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setSortLocaleAware(true);
}

void SubmissionFilter::setNotYetOnly(bool notYetOnly)
{
    // Skips re-filtering when the flag does not change.
    if (notYetOnly == m_notYetOnly)
        return;
    m_notYetOnly = notYetOnly;
    // Runs filterAcceptsRow again over every source row.
    invalidateFilter();
}

bool SubmissionFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!m_notYetOnly)
        return true;
    // Column 0 is enough, because RecordedRole answers the same for every column of a row.
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return !index.data(SubmissionTableModel::RecordedRole).toBool();
}

} // namespace quorvel

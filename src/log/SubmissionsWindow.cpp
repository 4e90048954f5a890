/*
 * Shows, for the article or website current in the main window's lists, one row per website or
 * article with its submission state, and changes the log for the selected row. The table is a
 * SubmissionTableModel behind a SubmissionFilter; refresh() rebuilds its rows from a SubmissionLog
 * built for the call and from the workspace lists, then selects a row again. Every change to the
 * log goes through store(), which writes and then refreshes, and the record editor writes through
 * store() only once accepted. m_shownScope holds the kind of row on screen, so a selected row's
 * position is read as a website or an article correctly even after the scope box has changed.
 */
#include "SubmissionsWindow.h"
#include "LocalText.h"

#include "AtomicFile.h"
#include "FlowRowLayout.h"
#include "ObjectName.h"
#include "StoreError.h"
#include "SubmissionCsv.h"
#include "SubmissionRecordDialog.h"
#include "SubmissionTableModel.h"
#include "WindowFit.h"
#include "Workspace.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// Reads a list entry's name and turns its stored bytes into text.
QString nameIn(NameListModel *names, int position)
{
    return fromBytes(names->name(position));
}

} // namespace

SubmissionsWindow::SubmissionsWindow(Workspace &workspace, QWidget *parent)
    : QDialog(parent), m_workspace(workspace)
{
    setObjectName("FrmSubmissions");
    setWindowTitle(tr("Submissions"));
    // The default confirm and file choice are public members, so they can be replaced, for example
    // to answer without a dialog.
    confirm = [this](const QString &question) {
        return QMessageBox::question(this, windowTitle(), question) == QMessageBox::Yes;
    };
    chooseCsvFile = [this] {
        return QFileDialog::getSaveFileName(this, tr("Export Submissions"),
                                            QDir::homePath() + "/submissions.csv",
                                            tr("CSV files (*.csv)"));
    };
    // The interface comes first, because watchLists and refresh use the widgets and models it
    // creates.
    buildInterface();
    watchLists();
    WindowFit::install(this, QSize(900, 560));
}

void SubmissionsWindow::buildInterface()
{
    m_model = new SubmissionTableModel(this);
    m_filter = new SubmissionFilter(this);
    m_filter->setSourceModel(m_model);

    // Item order matters: scope() and setScope() read index 0 as Article and 1 as Website.
    CbScope = named(new QComboBox, "CbScope");
    CbScope->setAccessibleName(tr("Show"));
    CbScope->addItem(tr("Websites for this article"));
    CbScope->addItem(tr("Articles on this website"));
    LblSubject = named(new QLabel, "LblSubject");
    // Plain text, so a list name containing markup shows as typed.
    LblSubject->setTextFormat(Qt::PlainText);
    BtnNotYet = named(new QPushButton(tr("&Not yet")), "BtnNotYet");
    BtnNotYet->setCheckable(true);
    BtnNotYet->setToolTip(tr("Show only where there is no record yet"));
    auto *top = new QHBoxLayout;
    top->addWidget(CbScope);
    top->addWidget(LblSubject, 1);
    top->addWidget(BtnNotYet);

    buildTable();

    LblSummary = named(new QLabel, "LblSummary");
    LblStatus = named(new QLabel, "LblStatus");
    LblStatus->setTextFormat(Qt::PlainText);
    LblStatus->setWordWrap(true);

    BtnSubmitted = named(new QPushButton(tr("&Submitted")), "BtnSubmitted");
    BtnPublished = named(new QPushButton(tr("&Published...")), "BtnPublished");
    BtnRejected = named(new QPushButton(tr("&Rejected...")), "BtnRejected");
    BtnEdit = named(new QPushButton(tr("&Edit...")), "BtnEdit");
    BtnDelete = named(new QPushButton(tr("&Delete")), "BtnDelete");
    BtnExportCsv = named(new QPushButton(tr("E&xport CSV...")), "BtnExportCsv");
    // Close is kept local; it only closes the dialog.
    auto *BtnClose = named(new QPushButton(tr("Close")), "BtnClose");
    auto *buttons = new FlowRowLayout;
    for (QPushButton *button :
         {BtnSubmitted, BtnPublished, BtnRejected, BtnEdit, BtnDelete, BtnExportCsv, BtnClose})
        buttons->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(GridSubmissions, 1);
    layout->addWidget(LblSummary);
    layout->addWidget(LblStatus);
    layout->addLayout(buttons);
    // Enter opens the selected row's website; it must not press a button that changes a
    // record or the filter.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);

    connect(CbScope, &QComboBox::currentIndexChanged, this, &SubmissionsWindow::refresh);
    // The button drives the filter directly; the flag it sets lives in SubmissionFilter.
    connect(BtnNotYet, &QPushButton::toggled, m_filter, &SubmissionFilter::setNotYetOnly);
    // A double click or Enter, as the platform activates items.
    connect(GridSubmissions, &QTableView::activated, this, &SubmissionsWindow::chooseRow);
    connect(GridSubmissions->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SubmissionsWindow::updateButtons);
    // Sorting rearranges rows and a reset clears the selection, so the buttons are checked again
    // after both.
    connect(m_filter, &QAbstractItemModel::layoutChanged, this, &SubmissionsWindow::updateButtons);
    connect(m_filter, &QAbstractItemModel::modelReset, this, &SubmissionsWindow::updateButtons);
    connect(BtnSubmitted, &QPushButton::clicked, this, &SubmissionsWindow::markSubmitted);
    connect(BtnPublished, &QPushButton::clicked, this, &SubmissionsWindow::markPublished);
    connect(BtnRejected, &QPushButton::clicked, this, &SubmissionsWindow::markRejected);
    connect(BtnEdit, &QPushButton::clicked, this, &SubmissionsWindow::editRecord);
    connect(BtnDelete, &QPushButton::clicked, this, &SubmissionsWindow::deleteRecord);
    connect(BtnExportCsv, &QPushButton::clicked, this, &SubmissionsWindow::exportCsv);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::close);
    // Sets the starting state with nothing selected, which disables every record button.
    updateButtons();
}

void SubmissionsWindow::buildTable()
{
    GridSubmissions = named(new QTableView, "GridSubmissions");
    // The view shows the proxy, so its row numbers are proxy rows; source rows go through
    // mapFromSource.
    GridSubmissions->setModel(m_filter);
    GridSubmissions->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time: selectedPair() reads only the first selected row.
    GridSubmissions->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells cannot be edited in place; records change only through the buttons and the editor.
    GridSubmissions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridSubmissions->setWordWrap(false);
    GridSubmissions->verticalHeader()->hide();
    // List order until the user sorts by a column.
    GridSubmissions->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    GridSubmissions->setSortingEnabled(true);
    // The Reason column gets no set width; it stretches over the remaining room.
    GridSubmissions->horizontalHeader()->setStretchLastSection(true);
    // Measured once from the font, never from the rows: a log may hold thousands.
    const QFontMetrics metrics = GridSubmissions->fontMetrics();
    const auto room = [&metrics](const QString &sample) {
        // Each width is the sample's width plus two average characters of margin.
        return metrics.horizontalAdvance(sample) + 2 * metrics.averageCharWidth();
    };
    const QString longDate =
        QLocale().toString(QDateTime(QDate(2026, 12, 28), QTime(23, 59, 59)), QLocale::ShortFormat);
    GridSubmissions->setColumnWidth(SubmissionTableModel::NameColumn,
                                    room("www.example-directory.com"));
    GridSubmissions->setColumnWidth(SubmissionTableModel::StateColumn, room(tr("published")));
    GridSubmissions->setColumnWidth(SubmissionTableModel::DateColumn, room(longDate));
    GridSubmissions->setColumnWidth(SubmissionTableModel::PageColumn,
                                    room("https://example.com/submit"));
    GridSubmissions->setColumnWidth(SubmissionTableModel::SentColumn,
                                    room("https://example.com/submit"));
    GridSubmissions->setColumnWidth(SubmissionTableModel::PublishedColumn,
                                    room("https://example.com/submit"));
    // Row height is the font height plus 8 pixels, not measured from the content.
    GridSubmissions->verticalHeader()->setDefaultSectionSize(metrics.height() + 8);
}

// The view follows the lists: their entries, their current rows and the log they carry.
void SubmissionsWindow::watchLists()
{
    for (QAbstractItemModel *names :
         {static_cast<QAbstractItemModel *>(m_workspace.websites().names()),
          static_cast<QAbstractItemModel *>(m_workspace.articles().names())}) {
        // Inserting, removing, renaming or resetting entries in either list, and moving either
        // current row, all lead to one coalesced refresh.
        connect(names, &QAbstractItemModel::modelReset, this, &SubmissionsWindow::refreshSoon);
        connect(names, &QAbstractItemModel::rowsInserted, this, &SubmissionsWindow::refreshSoon);
        connect(names, &QAbstractItemModel::rowsRemoved, this, &SubmissionsWindow::refreshSoon);
        connect(names, &QAbstractItemModel::dataChanged, this, &SubmissionsWindow::refreshSoon);
    }
    for (QItemSelectionModel *selection :
         {static_cast<QItemSelectionModel *>(m_workspace.websites().selection()),
          static_cast<QItemSelectionModel *>(m_workspace.articles().selection())})
        connect(selection, &QItemSelectionModel::currentRowChanged, this,
                &SubmissionsWindow::refreshSoon);
}

SubmissionsWindow::Scope SubmissionsWindow::scope() const
{
    // Any index but 1, including -1 with no item, counts as Article.
    return CbScope->currentIndex() == 1 ? Scope::Website : Scope::Article;
}

void SubmissionsWindow::setScope(Scope scope)
{
    CbScope->setCurrentIndex(scope == Scope::Website ? 1 : 0);
}

void SubmissionsWindow::showEvent(QShowEvent *event)
{
    // Refreshes on every show, since refreshSoon does nothing while the window is hidden.
    refresh();
    QDialog::showEvent(event);
}

void SubmissionsWindow::refreshSoon()
{
    // A refresh already queued covers this change too; a hidden window waits for showEvent.
    if (m_refreshPending || !isVisible())
        return;
    m_refreshPending = true;
    // A zero timeout runs after the current event is handled, so a burst of list signals costs one
    // refresh.
    QTimer::singleShot(0, this, [this] {
        // Cleared before refresh, so a change made during the refresh can queue another.
        m_refreshPending = false;
        refresh();
    });
}

void SubmissionsWindow::refresh()
{
    // Read before m_shownScope is updated, so the selection is decoded by the scope of the rows
    // still on screen.
    const auto selected = selectedPair();
    int keptPosition = -1;
    // A kept position means something only within the same scope: in Article scope it is a website
    // position, in Website scope an article position. When refresh runs from the scope box's
    // signal, scope() has already changed while m_shownScope still names the old rows, so the old
    // selection is dropped.
    if (selected && m_shownScope == scope())
        keptPosition = scope() == Scope::Article ? selected->website : selected->article;
    m_shownScope = scope();
    const SubmissionLog log(m_workspace.settings(), m_workspace.dataFolder());
    NameListModel *websites = m_workspace.websites().names();
    NameListModel *articles = m_workspace.articles().names();
    const int article = m_workspace.articles().currentIndex();
    const int website = m_workspace.websites().currentIndex();
    std::vector<SubmissionRow> rows;
    if (scope() == Scope::Article) {
        // An index of -1 or one past the end, as after the list shrinks, shows no rows and a
        // message instead.
        const bool shown = article >= 0 && article < articles->count();
        LblSubject->setText(shown ? tr("Article: %1").arg(nameIn(articles, article))
                                  : tr("No article is selected."));
        if (shown)
            rows = websitesOfArticle(log, article, websites->names());
        // The summary is computed from the rows before they are moved into the model.
        LblSummary->setText(fromBytes(submissionSummary(rows, "sites")));
        m_model->setRows(std::move(rows), tr("Website"));
    } else {
        const bool shown = website >= 0 && website < websites->count();
        LblSubject->setText(shown ? tr("Website: %1").arg(nameIn(websites, website))
                                  : tr("No website is selected."));
        if (shown)
            rows = articlesOnWebsite(log, website, articles->names());
        LblSummary->setText(fromBytes(submissionSummary(rows, "articles")));
        m_model->setRows(std::move(rows), tr("Article"));
    }
    // The table is announced by what it lists: "Websites for this article".
    GridSubmissions->setAccessibleName(CbScope->currentText());
    // At first the row of the website (or article) selected in the main window.
    selectPosition(keptPosition >= 0           ? keptPosition
                   : scope() == Scope::Article ? website
                                               : article);
}

// After a refresh, position is the kept row or else the main window's current website in Article
// scope (current article in Website scope); for example, with website 4 current and nothing
// selected before, the row with position 4 is selected.
void SubmissionsWindow::selectPosition(int position)
{
    const int row = m_model->rowAtPosition(position);
    if (row < 0)
        return;
    // Translates to the proxy's row; the index is invalid when "Not yet" hides that row, and then
    // nothing is selected.
    const QModelIndex shown = m_filter->mapFromSource(m_model->index(row, 0));
    if (shown.isValid())
        GridSubmissions->selectRow(shown.row());
}

std::optional<SubmissionsWindow::Pair> SubmissionsWindow::selectedPair() const
{
    const QModelIndexList rows = GridSubmissions->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    // The position is the row's index in its own list; the other half of the pair is the current
    // index of the other list.
    const int position = rows.first().data(SubmissionTableModel::PositionRole).toInt();
    if (m_shownScope == Scope::Article)
        return Pair{position, m_workspace.articles().currentIndex()};
    return Pair{m_workspace.websites().currentIndex(), position};
}

QString SubmissionsWindow::selectedRowName() const
{
    const QModelIndexList rows = GridSubmissions->selectionModel()->selectedRows();
    // Column 0's display text: the website or article name of the row.
    return rows.isEmpty() ? QString() : rows.first().data().toString();
}

std::optional<Submission> SubmissionsWindow::recordOf(Pair pair) const
{
    // The log is built from the workspace's settings and data folder on each lookup.
    return SubmissionLog(m_workspace.settings(), m_workspace.dataFolder())
        .record(pair.website, pair.article);
}

void SubmissionsWindow::updateButtons()
{
    const auto pair = selectedPair();
    // recordOf is asked only when a row is selected.
    const bool recorded = pair && recordOf(*pair).has_value();
    for (QPushButton *button : {BtnSubmitted, BtnPublished, BtnRejected, BtnEdit})
        button->setEnabled(pair.has_value());
    BtnDelete->setEnabled(recorded);
}

void SubmissionsWindow::chooseRow(const QModelIndex &index)
{
    // The position comes through the proxy's index, so it names the list entry whatever the sort
    // order.
    const int position = index.data(SubmissionTableModel::PositionRole).toInt();
    // In Article scope the rows are websites, so choosing one asks for that website.
    if (m_shownScope == Scope::Article)
        emit websiteChosen(position);
    else
        emit articleChosen(position);
}

void SubmissionsWindow::store(const std::function<void(SubmissionLog &)> &write)
{
    // The write runs on a log built for this call; a StoreError from it becomes a warning box.
    try {
        SubmissionLog log(m_workspace.settings(), m_workspace.dataFolder());
        write(log);
    } catch (const StoreError &error) {
        QMessageBox::warning(
            this, windowTitle(),
            tr("The submission log could not be saved: %1").arg(fromBytes(error.what())));
    }
    // Refreshes even after a failure, so the table shows what the log holds rather than what was
    // attempted.
    refresh();
}

void SubmissionsWindow::markSubmitted()
{
    mark(SubmissionState::Submitted);
}

void SubmissionsWindow::markPublished()
{
    mark(SubmissionState::Published);
}

void SubmissionsWindow::markRejected()
{
    mark(SubmissionState::Rejected);
}

// Marking a state keeps the record's addresses and dates it to now. "submitted" is stored at
// once; "published" asks for the published address, proposing the one the browser shows, and
// "rejected" for the reason.
void SubmissionsWindow::mark(SubmissionState state)
{
    const auto pair = selectedPair();
    if (!pair)
        return;
    // A row without a record starts from an empty Submission, so only the state and date are set;
    // otherwise the existing addresses and reason carry over.
    Submission record = recordOf(*pair).value_or(Submission{});
    record.state = state;
    record.when = QDateTime::currentDateTime();
    if (state == SubmissionState::Submitted) {
        // "submitted" is written without opening the editor.
        store([&](SubmissionLog &log) { log.setRecord(pair->website, pair->article, record); });
        return;
    }
    const QString shown = shownAddress ? shownAddress() : QString();
    // An empty browser address, or no shownAddress to ask, leaves the published address already
    // recorded.
    if (state == SubmissionState::Published && !shown.isEmpty())
        record.publishedAddress = toBytes(shown);
    // Published and rejected go to the editor; nothing is stored unless the editor is accepted.
    openRecordEditor(*pair, record);
}

void SubmissionsWindow::editRecord()
{
    const auto pair = selectedPair();
    if (!pair)
        return;
    // For a row without a record, the editor proposes "submitted" dated now.
    Submission fresh;
    fresh.state = SubmissionState::Submitted;
    fresh.when = QDateTime::currentDateTime();
    openRecordEditor(*pair, recordOf(*pair).value_or(fresh));
}

// The editor is window-modal, so the lists cannot renumber the pair while it is open.
void SubmissionsWindow::openRecordEditor(Pair pair, const Submission &proposed)
{
    const QString website = nameIn(m_workspace.websites().names(), pair.website);
    const QString article = nameIn(m_workspace.articles().names(), pair.article);
    // The caption puts the article in quotes before the website, e.g. "Guide" on example.org.
    m_recordDialog =
        new SubmissionRecordDialog(tr("\"%1\" on %2").arg(article, website), proposed, this);
    // The dialog deletes itself when closed; the destroyed connection then sets m_recordDialog to
    // null, so recordDialog() returns null once the editor is gone.
    m_recordDialog->setAttribute(Qt::WA_DeleteOnClose);
    // The pair is captured by value when the editor opens, and the record is read from this dialog
    // rather than from m_recordDialog.
    connect(m_recordDialog, &QDialog::accepted, this, [this, pair, dialog = m_recordDialog] {
        const Submission record = dialog->record();
        store([&](SubmissionLog &log) { log.setRecord(pair.website, pair.article, record); });
    });
    connect(m_recordDialog, &QObject::destroyed, this, [this] { m_recordDialog = nullptr; });
    // open() returns at once; the record is stored later by the accepted handler.
    m_recordDialog->open();
}

void SubmissionsWindow::deleteRecord()
{
    const auto pair = selectedPair();
    // There is nothing to delete for a row without a record, even when this is called while Delete
    // is disabled.
    if (!pair || !recordOf(*pair))
        return;
    // The row names a website in Article scope and an article in Website scope, hence the two
    // wordings.
    const QString question =
        m_shownScope == Scope::Article
            ? tr("Delete the record of this article on %1?").arg(selectedRowName())
            : tr("Delete the record of \"%1\" on this website?").arg(selectedRowName());
    // confirm may be replaced; a false answer leaves the log untouched.
    if (!confirm(question))
        return;
    store([&](SubmissionLog &log) { log.removeRecord(pair->website, pair->article); });
}

void SubmissionsWindow::exportCsv()
{
    // An empty path means the choice was cancelled.
    const QString path = chooseCsvFile();
    if (path.isEmpty())
        return;
    const SubmissionLog log(m_workspace.settings(), m_workspace.dataFolder());
    // The whole log is exported with both lists' names, not only the rows shown.
    const std::string csv = submissionLogCsv(log, m_workspace.articles().names()->names(),
                                             m_workspace.websites().names()->names());
    try {
        // QFile::encodeName gives the path in the local file-system encoding.
        writeFileAtomically(QFile::encodeName(path).toStdString(), csv);
        // The outcome goes to the status line rather than to a message box.
        LblStatus->setText(tr("The log was exported to %1.").arg(QDir::toNativeSeparators(path)));
    } catch (const StoreError &error) {
        LblStatus->setText(tr("The log could not be exported: %1").arg(fromBytes(error.what())));
    }
}

} // namespace quorvel

#pragma once

#include "SubmissionLog.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QModelIndex;
class QPushButton;
class QTableView;

namespace quorvel {

class SubmissionFilter;
class SubmissionRecordDialog;
class SubmissionTableModel;
class Workspace;

// The "Submissions" view: for the current article, every website of the list with its state
// and date; or, for the current website, every article. It follows the lists' current rows and
// the log as they change, marks the selected row submitted, published or rejected, edits and
// deletes records, and exports the whole log as CSV. A double click on a row asks for that
// website (or article) to be selected in its list.
class SubmissionsWindow : public QDialog {
    Q_OBJECT

public:
    enum class Scope { Article, Website };

    explicit SubmissionsWindow(Workspace &workspace, QWidget *parent = nullptr);

    Scope scope() const;
    void setScope(Scope scope);
    // Reads the lists and the log again now; refreshSoon() does so once after a run of
    // changes.
    void refresh();
    void refreshSoon();

    // The address the browser shows: proposed as the published address.
    std::function<QString()> shownAddress;
    // Asked before a record is deleted; the default asks with a message box.
    std::function<bool(const QString &question)> confirm;
    // The file the CSV export writes; empty cancels. The default asks with a file dialog.
    std::function<QString()> chooseCsvFile;

    // Commands on the selected row.
    void markSubmitted();
    void markPublished();
    void markRejected();
    void editRecord();
    void deleteRecord();
    void exportCsv();

    SubmissionTableModel *tableModel() const { return m_model; }
    SubmissionFilter *filter() const { return m_filter; }
    // The record editor while it is open.
    SubmissionRecordDialog *recordDialog() const { return m_recordDialog; }

    QComboBox *CbScope = nullptr;
    QLabel *LblSubject = nullptr;
    QPushButton *BtnNotYet = nullptr;
    QTableView *GridSubmissions = nullptr;
    QLabel *LblSummary = nullptr;
    QLabel *LblStatus = nullptr;
    QPushButton *BtnSubmitted = nullptr;
    QPushButton *BtnPublished = nullptr;
    QPushButton *BtnRejected = nullptr;
    QPushButton *BtnEdit = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnExportCsv = nullptr;

signals:
    void websiteChosen(int position);
    void articleChosen(int position);

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Pair {
        int website;
        int article;
    };

    void buildInterface();
    void buildTable();
    void watchLists();
    std::optional<Pair> selectedPair() const;
    QString selectedRowName() const;
    std::optional<Submission> recordOf(Pair pair) const;
    void selectPosition(int position);
    void updateButtons();
    void mark(SubmissionState state);
    void openRecordEditor(Pair pair, const Submission &proposed);
    void store(const std::function<void(SubmissionLog &)> &write);
    void chooseRow(const QModelIndex &index);

    Workspace &m_workspace;
    SubmissionTableModel *m_model = nullptr;
    SubmissionFilter *m_filter = nullptr;
    SubmissionRecordDialog *m_recordDialog = nullptr;
    Scope m_shownScope = Scope::Article; // what the rows shown are
    bool m_refreshPending = false;
};

} // namespace quorvel

// The submissions view from the main window: what it lists, how the writer marks, edits and
// deletes records, and that everything it changes is in the data folder.
#include "SubmissionsWindow.h"
#include "BrowserTabs.h"
#include "DataExchange.h"
#include "EngineSetup.h"
#include "MainWindowFixture.h"
#include "SettingsFile.h"
#include "SubmissionCsv.h"
#include "SubmissionLog.h"
#include "SubmissionRecordDialog.h"
#include "SubmissionTableModel.h"
#include "TFrmMain.h"
#include "TWebbrowser.h"
#include "TextFile.h"
#include "Workspace.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace quorvel;

namespace {

// Each site gets a distinct address to the same fixture page, told apart by its query. For
// example, siteUrl(2) ends in "site.html?site=2".
QString siteUrl(int number)
{
    return QUrl::fromLocalFile(QString(QUORVEL_FIXTURES) + "/site.html").toString() +
           "?site=" + QString::number(number);
}

// The time stored in the sample records. Gamma's record is one day later, which puts Alpha before
// Gamma when sorted by date.
const QDateTime someTime(QDate(2026, 4, 2), QTime(10, 30, 0));

} // namespace

// One main window is opened for the whole run. init rebuilds the records and reopens the view
// before each case, so cases do not depend on each other's changes.
class SubmissionsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void listsEveryWebsiteSortsAndFiltersToNotYet();
    void marksStatesAndStoresThem();
    void editsAndDeletesRecords();
    void exportsTheLogAsCsv();
    void doubleClickOpensTheWebsite();
    void followsTheListsAndShowsTheArticlesOfAWebsite();
    void recordsFollowTheirEntriesThroughRemovalUndoExportAndImport();

private:
    // With no point given, or with the point (0,0), the click lands at the widget's centre. The
    // release follows 60 ms after the press.
    void click(QWidget *widget, QPoint at = {});
    // A double click through the window, which makes it of press and release events as the
    // platform delivers them.
    void doubleClick(QWidget *widget, QPoint at);
    // The names in the view from top to bottom, with their states.
    QStringList shownRows() const;
    // Clicks the first row whose first column equals name and checks that it became selected. The
    // test fails if no row matches.
    void selectShownRow(const QString &name);
    // The record as a new start of the program would read it.
    std::optional<Submission> storedRecord(int website, int article) const;
    // Returns null both when the view has no record dialog and when the dialog never became
    // exposed, so callers need only QVERIFY the result.
    SubmissionRecordDialog *openedRecordDialog();
    // Presses Ok, then waits until the view no longer holds a dialog, so the record is stored
    // before the caller reads it.
    void accept(QDialog *dialog);

    // Holds the whole data folder and removes it at the end of the run.
    QTemporaryDir m_dir;
    // The data folder with a trailing slash, so file names can be appended directly.
    std::string m_folder;
    test::OpenWindow m_window;
    // Set anew in each init; null until the first case.
    SubmissionsWindow *m_view = nullptr;
};

// Writes three sites and two articles, then opens the window and waits up to 10 seconds for its
// start to finish.
void SubmissionsWindowTest::initTestCase()
{
    m_folder = m_dir.path().toStdString() + "/Config/";
    QDir().mkpath(QString::fromStdString(m_folder));
    SettingsFile settings(m_folder + "defualt.ini");
    // Sections "0" to "2" line up with Alpha, Beta and Gamma, their positions in SDUrl.txt.
    for (int site = 0; site < 3; ++site)
        settings.writeString(std::to_string(site), "url", siteUrl(site).toStdString());
    settings.writeString("defualt", "EditCurURL", siteUrl(0).toStdString());
    SaveListToFile({"Alpha", "Beta", "Gamma"}, m_folder + "SDUrl.txt");
    SaveListToFile({"First", "Second"}, m_folder + "articles.txt");

    m_window.open(QString::fromStdString(m_folder));
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isStarting(), 10000);
}

// Closes the window first, then the holder.
void SubmissionsWindowTest::cleanupTestCase()
{
    m_window->close();
    m_window.close();
}

// Every case starts from the first article and website, with Alpha's record published and
// Gamma's pasted, and the view open on the article.
void SubmissionsWindowTest::init()
{
    Workspace &workspace = m_window->workspace();
    SubmissionLog log(workspace.settings(), workspace.dataFolder());
    // Removes every record of the three sites and two articles, so records left by an earlier case
    // do not carry over.
    for (int site = 0; site < 3; ++site)
        for (int article = 0; article < 2; ++article)
            log.removeRecord(site, article);
    // The fields are, in order: time, page address, state, published address and reason.
    log.setRecord(0, 0,
                  {someTime, siteUrl(0).toStdString(), SubmissionState::Published,
                   "https://alpha.example/articles/1", ""});
    log.setRecord(2, 0,
                  {someTime.addDays(1), siteUrl(2).toStdString(), SubmissionState::Pasted, "", ""});
    workspace.articles().selection()->selectOnly(0);
    workspace.websites().selection()->selectOnly(0);

    // The view exists only after its action has been triggered, so it is looked up after the
    // trigger.
    test::widgets(*m_window).submissions->trigger();
    m_view = m_window->submissionsWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    // Resets what earlier cases may have changed. The scope goes back to the article, the not-yet
    // filter is switched off, and the sort is cleared so rows come in list order.
    m_view->setScope(SubmissionsWindow::Scope::Article);
    m_view->BtnNotYet->setChecked(false);
    m_view->GridSubmissions->sortByColumn(-1, Qt::AscendingOrder);
    m_view->refresh();
}

void SubmissionsWindowTest::click(QWidget *widget, QPoint at)
{
    if (at.isNull())
        at = widget->rect().center();
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at, 60);
}

// Maps the point into the top-level window and sends the double click to its QWindow, with a 40 ms
// delay.
void SubmissionsWindowTest::doubleClick(QWidget *widget, QPoint at)
{
    QWindow *window = widget->window()->windowHandle();
    const QPoint inWindow = widget->mapTo(widget->window(), at);
    QTest::mouseDClick(window, Qt::LeftButton, {}, inWindow, 40);
}

// Each entry is the name and the state joined by a space, for example "Beta not yet".
QStringList SubmissionsWindowTest::shownRows() const
{
    QStringList rows;
    const QAbstractItemModel *model = m_view->GridSubmissions->model();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, SubmissionTableModel::NameColumn).data().toString() + " " +
                    model->index(row, SubmissionTableModel::StateColumn).data().toString();
    return rows;
}

void SubmissionsWindowTest::selectShownRow(const QString &name)
{
    QTableView *grid = m_view->GridSubmissions;
    const QAbstractItemModel *model = grid->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data().toString() == name) {
            click(grid->viewport(), grid->visualRect(index).center());
            QVERIFY(grid->selectionModel()->isRowSelected(row));
            return;
        }
    }
    QFAIL(qPrintable("no row " + name));
}

// Reads a fresh settings file from disk, so it sees only what the view has actually written.
std::optional<Submission> SubmissionsWindowTest::storedRecord(int website, int article) const
{
    SettingsFile stored(m_folder + "defualt.ini");
    return SubmissionLog(stored, m_folder).record(website, article);
}

SubmissionRecordDialog *SubmissionsWindowTest::openedRecordDialog()
{
    SubmissionRecordDialog *dialog = m_view->recordDialog();
    if (dialog && !QTest::qWaitForWindowExposed(dialog))
        return nullptr;
    return dialog;
}

void SubmissionsWindowTest::accept(QDialog *dialog)
{
    click(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok));
    QTRY_VERIFY(!m_view->recordDialog());
}

void SubmissionsWindowTest::listsEveryWebsiteSortsAndFiltersToNotYet()
{
    QCOMPARE(m_view->LblSubject->text(), QString("Article: First"));
    QCOMPARE(shownRows(), (QStringList{"Alpha published", "Beta not yet", "Gamma pasted"}));
    // Only rows with a record count toward the first number: Alpha and Gamma make 2 of 3.
    QCOMPARE(m_view->LblSummary->text(), QString("2 of 3 sites: 1 published, 1 pasted"));

    click(m_view->BtnNotYet);
    QCOMPARE(shownRows(), (QStringList{"Beta not yet"}));
    click(m_view->BtnNotYet);
    QCOMPARE(shownRows().size(), 3);

    // Sorted by a click on a column's heading: dates as dates, states in their order.
    QHeaderView *header = m_view->GridSubmissions->horizontalHeader();
    const auto headingAt = [header](int column) {
        return QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                      header->height() / 2);
    };
    // Ascending by date, Beta comes first because it has no record. Alpha comes next, and Gamma, a
    // day later, comes last.
    click(header->viewport(), headingAt(SubmissionTableModel::DateColumn));
    QCOMPARE(shownRows(), (QStringList{"Beta not yet", "Alpha published", "Gamma pasted"}));
    // The first click on the state heading sorts not yet, pasted, published. The second click
    // reverses that order.
    click(header->viewport(), headingAt(SubmissionTableModel::StateColumn));
    QCOMPARE(shownRows(), (QStringList{"Beta not yet", "Gamma pasted", "Alpha published"}));
    click(header->viewport(), headingAt(SubmissionTableModel::StateColumn));
    QCOMPARE(shownRows(), (QStringList{"Alpha published", "Gamma pasted", "Beta not yet"}));

    // Keys move the selection; only a row with a record can be deleted.
    selectShownRow("Alpha");
    QVERIFY(m_view->BtnDelete->isEnabled());
    // In the last order (Alpha, Gamma, Beta), two presses of Down from Alpha reach Beta. Beta has
    // no record, so Delete turns off while Submitted stays on.
    QTest::keyClick(m_view->GridSubmissions, Qt::Key_Down);
    QTest::keyClick(m_view->GridSubmissions, Qt::Key_Down);
    QCOMPARE(m_view->GridSubmissions->currentIndex().data().toString(), QString("Beta"));
    QVERIFY(!m_view->BtnDelete->isEnabled());
    QVERIFY(m_view->BtnSubmitted->isEnabled());
}

void SubmissionsWindowTest::marksStatesAndStoresThem()
{
    // Beta by hand: submitted, then published at the address the browser shows.
    selectShownRow("Beta");
    // The stored time must be no earlier than one second before the click.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    click(m_view->BtnSubmitted);
    QCOMPARE(storedRecord(1, 0)->state, SubmissionState::Submitted);
    QVERIFY(storedRecord(1, 0)->when >= before);
    // Beta now has a record, so all 3 sites count.
    QCOMPARE(m_view->LblSummary->text(),
             QString("3 of 3 sites: 1 published, 1 submitted, 1 pasted"));

    TWebbrowser *browser = m_window->currentBrowser();
    // The view keeps Beta current while the browser moves to another page; the wait allows up to
    // 30 seconds.
    browser->navigate(siteUrl(1) + "&article=7");
    QTRY_VERIFY_WITH_TIMEOUT(browser->locationUrl().endsWith("article=7"), 30000);
    QCOMPARE(m_view->GridSubmissions->currentIndex().data().toString(), QString("Beta"));
    // Published opens the dialog with the browser's current address already filled in. Pressing
    // End before typing appends "#top" to that address.
    click(m_view->BtnPublished);
    SubmissionRecordDialog *dialog = openedRecordDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->EdtPublishedAddress->text(), browser->locationUrl());
    QTRY_VERIFY(dialog->EdtPublishedAddress->hasFocus());
    QTest::keyClick(dialog->EdtPublishedAddress, Qt::Key_End);
    QTest::keyClicks(dialog->EdtPublishedAddress, "#top");
    accept(dialog);
    std::optional<Submission> published = storedRecord(1, 0);
    QCOMPARE(published->state, SubmissionState::Published);
    QCOMPARE(QString::fromStdString(published->publishedAddress), browser->locationUrl() + "#top");

    // Gamma rejected, with a reason typed into the field that takes the focus.
    selectShownRow("Gamma");
    click(m_view->BtnRejected);
    dialog = openedRecordDialog();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->EdtReason->hasFocus());
    // The reason is typed into the field that has the focus and must be stored exactly as typed,
    // quotes included.
    QTest::keyClicks(dialog->EdtReason, "too short, says \"the editor\"");
    accept(dialog);
    std::optional<Submission> rejected = storedRecord(2, 0);
    QCOMPARE(rejected->state, SubmissionState::Rejected);
    QCOMPARE(rejected->reason, std::string("too short, says \"the editor\""));
    QCOMPARE(rejected->pageAddress, siteUrl(2).toStdString()); // kept from the paste
    // Alpha and Beta are both published now, and Gamma is rejected.
    QCOMPARE(m_view->LblSummary->text(), QString("3 of 3 sites: 2 published, 1 rejected"));

    // A cancelled editor changes nothing.
    click(m_view->BtnEdit);
    dialog = openedRecordDialog();
    QVERIFY(dialog);
    dialog->EdtReason->clear();
    click(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel));
    QTRY_VERIFY(!m_view->recordDialog());
    QCOMPARE(storedRecord(2, 0), rejected);
}

void SubmissionsWindowTest::editsAndDeletesRecords()
{
    selectShownRow("Alpha");
    click(m_view->BtnEdit);
    SubmissionRecordDialog *dialog = openedRecordDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->CbState->currentText(), QString("published"));
    dialog->EdtDate->setFocus();
    dialog->EdtDate->setDateTime(QDateTime(QDate(2025, 12, 24), QTime(18, 0)));
    dialog->CbState->setFocus();
    // The edited date and state are stored, while the published address survives the change back
    // to submitted.
    QTest::keyClick(dialog->CbState, Qt::Key_Up); // published -> submitted
    accept(dialog);
    std::optional<Submission> edited = storedRecord(0, 0);
    QCOMPARE(edited->state, SubmissionState::Submitted);
    QCOMPARE(edited->when, QDateTime(QDate(2025, 12, 24), QTime(18, 0)));
    QCOMPARE(edited->publishedAddress, std::string("https://alpha.example/articles/1"));

    QString asked;
    // Stands in for the question box and records the question. Answering no must keep the record.
    m_view->confirm = [&asked](const QString &question) {
        asked = question;
        return false;
    };
    click(m_view->BtnDelete);
    QVERIFY(asked.contains("Alpha"));
    QVERIFY(storedRecord(0, 0));
    // Answering yes removes the record. Alpha then shows not yet, and Delete turns off.
    m_view->confirm = [](const QString &) { return true; };
    click(m_view->BtnDelete);
    QCOMPARE(storedRecord(0, 0), std::nullopt);
    QCOMPARE(shownRows().first(), QString("Alpha not yet"));
    QVERIFY(!m_view->BtnDelete->isEnabled());
}

void SubmissionsWindowTest::exportsTheLogAsCsv()
{
    Workspace &workspace = m_window->workspace();
    // Beta's record for the second article has a reason with a comma, a line break and quotes,
    // which CSV must quote.
    SubmissionLog(workspace.settings(), workspace.dataFolder())
        .setRecord(1, 1,
                   {someTime, siteUrl(1).toStdString(), SubmissionState::Rejected, "",
                    "off topic,\nand \"thin\""});
    const QString path = m_dir.path() + "/log.csv";
    // The file chooser is replaced by a lambda returning a fixed path. An empty string stands for
    // a cancelled choice.
    m_view->chooseCsvFile = [path] { return path; };
    click(m_view->BtnExportCsv);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::string expected =
        submissionLogCsv(SubmissionLog(workspace.settings(), workspace.dataFolder()),
                         {"First", "Second"}, {"Alpha", "Beta", "Gamma"});
    QCOMPARE(file.readAll().toStdString(), expected);
    // The field is wrapped in quotes and each inner quote is doubled, so "thin" becomes ""thin"".
    QVERIFY(expected.find("\"off topic,\nand \"\"thin\"\"\"") != std::string::npos);
    QVERIFY(m_view->LblStatus->text().contains("log.csv"));

    m_view->chooseCsvFile = [] { return QString(); }; // cancelled: nothing written
    QFile::remove(path);
    click(m_view->BtnExportCsv);
    QVERIFY(!QFile::exists(path));
}

void SubmissionsWindowTest::doubleClickOpensTheWebsite()
{
    QTableView *grid = m_view->GridSubmissions;
    // Row 2 is Gamma, because init cleared the sort.
    const QPoint gamma = grid->visualRect(grid->model()->index(2, 0)).center();
    doubleClick(grid->viewport(), gamma);
    // The double click makes Gamma current in the main window's website list and loads its page
    // there.
    QTRY_COMPARE(m_window->workspace().websites().currentIndex(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentBrowser()->locationUrl(), siteUrl(2), 30000);
    QCOMPARE(test::widgets(*m_window).websiteList->currentIndex().row(), 2);

    // Enter on a row does the same, and presses no button of the view.
    const Submission alpha = *storedRecord(0, 0);
    selectShownRow("Beta");
    // Up from Beta reaches Alpha. Return must change the current website without touching any
    // record, the filter or the view's visibility.
    QTest::keyClick(m_view->GridSubmissions, Qt::Key_Up);
    QTest::keyClick(m_view->GridSubmissions, Qt::Key_Return);
    QTRY_COMPARE(m_window->workspace().websites().currentIndex(), 0);
    QCOMPARE(storedRecord(0, 0), alpha);
    QCOMPARE(storedRecord(1, 0), std::nullopt);
    QVERIFY(!m_view->BtnNotYet->isChecked());
    QVERIFY(m_view->isVisible());
}

void SubmissionsWindowTest::followsTheListsAndShowsTheArticlesOfAWebsite()
{
    // Down in the Article List: the view shows the second article.
    m_window->activateWindow();
    test::widgets(*m_window).articleList->setFocus();
    // Down in the article list makes Second current, and the view follows it. No site has a record
    // for Second.
    QTest::keyClick(test::widgets(*m_window).articleList, Qt::Key_Down);
    QTRY_COMPARE(m_view->LblSubject->text(), QString("Article: Second"));
    QCOMPARE(shownRows(), (QStringList{"Alpha not yet", "Beta not yet", "Gamma not yet"}));

    // Index 1 is the website scope. It lists the articles of the current website, Alpha.
    m_view->CbScope->setCurrentIndex(1);
    QCOMPARE(m_view->LblSubject->text(), QString("Website: Alpha"));
    // The row of the article the main window shows is the one selected.
    const QModelIndexList selected = m_view->GridSubmissions->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().data().toString(), QString("Second"));
    QCOMPARE(shownRows(), (QStringList{"First published", "Second not yet"}));
    QCOMPARE(m_view->LblSummary->text(), QString("1 of 2 articles: 1 published"));

    QTableView *grid = m_view->GridSubmissions;
    // Double-clicking First makes article 0 current in the main window.
    doubleClick(grid->viewport(), grid->visualRect(grid->model()->index(0, 0)).center());
    QTRY_COMPARE(m_window->workspace().articles().currentIndex(), 0);

    // A website added to the list shows at once.
    Workspace &workspace = m_window->workspace();
    // The website scope still lists Alpha's two articles. The new site appears only in the article
    // scope, as the last row.
    workspace.websites().names()->append("Delta");
    QTRY_COMPARE(m_view->tableModel()->rowCount(), 2); // still the articles of Alpha
    m_view->CbScope->setCurrentIndex(0);
    QCOMPARE(shownRows().last(), QString("Delta not yet"));
    // Removes Delta again, leaving the three sites the later cases expect.
    workspace.websites().names()->removeRowsAt({3});
}

// Records follow their website and article wherever the list commands and the data exchange
// move them, and the open view shows them where they went.
void SubmissionsWindowTest::recordsFollowTheirEntriesThroughRemovalUndoExportAndImport()
{
    Workspace &workspace = m_window->workspace();
    // Gives Alpha a record for the second article too, so the article removal below has a record
    // to move.
    SubmissionLog(workspace.settings(), workspace.dataFolder())
        .setRecord(0, 1, {someTime, siteUrl(0).toStdString(), SubmissionState::Submitted, "", ""});
    const std::optional<Submission> alphaFirst = storedRecord(0, 0);
    const std::optional<Submission> gammaFirst = storedRecord(2, 0);
    const std::optional<Submission> alphaSecond = storedRecord(0, 1);
    m_window->activateWindow();

    // Alpha removed with the Delete key: Gamma's record moves up with Gamma.
    QListView *websites = test::widgets(*m_window).websiteList;
    click(websites->viewport(), websites->visualRect(websites->model()->index(0, 0)).center());
    QTest::keyClick(websites, Qt::Key_Delete);
    // After Alpha is removed, Gamma is at index 1, and its record moves there with it. Index 2 is
    // left empty.
    QTRY_COMPARE(shownRows(), (QStringList{"Beta not yet", "Gamma pasted"}));
    QCOMPARE(storedRecord(1, 0), gammaFirst);
    QCOMPARE(storedRecord(2, 0), std::nullopt);
    // Ctrl+Z in the list restores Alpha and its record, and Gamma's record returns to index 2.
    QTest::keyClick(websites, Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(shownRows(), (QStringList{"Alpha published", "Beta not yet", "Gamma pasted"}));
    QCOMPARE(storedRecord(0, 0), alphaFirst);
    QCOMPARE(storedRecord(2, 0), gammaFirst);

    // The first article removed: the second's records take its place, and come back with it.
    QListView *articles = test::widgets(*m_window).articleList;
    click(articles->viewport(), articles->visualRect(articles->model()->index(0, 0)).center());
    QTest::keyClick(articles, Qt::Key_Delete);
    QTRY_COMPARE(m_view->LblSubject->text(), QString("Article: Second"));
    // With First gone, Second is at index 0, so Alpha's submitted record for Second is now stored
    // as (0,0).
    QTRY_COMPARE(shownRows(), (QStringList{"Alpha submitted", "Beta not yet", "Gamma not yet"}));
    QCOMPARE(storedRecord(0, 0), alphaSecond);
    QTest::keyClick(articles, Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(workspace.articles().count(), 2);
    QCOMPARE(storedRecord(0, 0), alphaFirst);
    QCOMPARE(storedRecord(0, 1), alphaSecond);

    // Exported, changed, imported back: the exported log is the one shown.
    const QString exported = m_dir.path() + "/exported";
    QDir().mkpath(exported);
    // The folder picker answers the export and then the import with the same folder. Any further
    // request gets an empty string.
    QStringList folders{exported, exported};
    DataExchange &exchange = m_window->dataExchange();
    exchange.setFolderPicker([&folders](const QString &, const QString &) {
        return folders.isEmpty() ? QString() : folders.takeFirst();
    });
    // Every question is answered yes, and the exported folder is never opened.
    exchange.setQuestion([](const QString &) { return true; });
    exchange.setFolderOpener([](const QString &) {});
    exchange.exportData();
    QTRY_VERIFY(!exchange.isBusy());
    // The removed record must come back from the import, which shows that the exported log
    // replaced the changed one.
    SubmissionLog(workspace.settings(), workspace.dataFolder()).removeRecord(0, 0);
    exchange.importData();
    QTRY_VERIFY(!exchange.isBusy());
    // Selecting article 0 again shows that the view displays the imported records.
    workspace.articles().selection()->selectOnly(0);
    QTRY_COMPARE(shownRows(), (QStringList{"Alpha published", "Beta not yet", "Gamma pasted"}));
    QCOMPARE(storedRecord(0, 0), alphaFirst);
    QCOMPARE(storedRecord(0, 1), alphaSecond);
}

int main(int argc, char **argv)
{
    // As in the screenshot program, the web engine is set up before the QApplication is created.
    setUpWebEngine();
    QApplication app(argc, argv);
    SubmissionsWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SubmissionsWindowTest.moc"

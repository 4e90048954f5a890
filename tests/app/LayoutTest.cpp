// Every window on the screen it runs on: the main window and each dialog are opened, then
// made as small as they allow, and each time every control must lie inside its window, the
// window inside the screen, and every caption must read whole. CTest runs this program on
// screens of several sizes and scales (tests/app/CMakeLists.txt).
#include "LayoutCheck.h"

#include "ArticleEditing.h"
#include "EngineSetup.h"
#include "ListCommands.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "Scrambler.h"
#include "SettingsFile.h"
#include "SubmissionRecordDialog.h"
#include "SubmissionsWindow.h"
#include "TFrmArticleEdit.h"
#include "TFrmImage.h"
#include "TFrmLink.h"
#include "TFrmMain.h"
#include "TFrmURLEdit.h"
#include "TextFile.h"
#include "TfrmWebPagePreview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Clause names as long as users give them.
const char *longName = "A rather long name for a clause";

// Fills the data folder the main window opens on: two websites with user names and scrambled
// passwords, one article with its title and body, fifteen short and three detail clause names
// built from longName so the article editor has long captions to fit, and a few stored view
// settings.
void makeWorkspace(const std::string &folder)
{
    SettingsFile settings(folder + "defualt.ini");
    // Every setting below goes through this batch, which is committed at the end once all of them
    // are written; the list and body files are saved directly.
    SettingsFile::Batch batch(settings);
    // The second website name is long, so the website list has a wide entry to lay out.
    SaveListToFile({"example.org", "a-site-with-a-long-name.example.com"}, folder + "SDUrl.txt");
    // Sections "0" and "1" each hold one website; for i = 1 the user is "writer1" and the stored
    // password is ScrambleText("secret1").
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i);
        settings.writeString(n, "url", "about:blank");
        settings.writeString(n, "User", "writer" + n);
        settings.writeString(n, "JMPassword", ScrambleText("secret" + n));
    }
    // One article: its name in articles.txt, its title under the key ArticleTitle0.txt and its
    // body in html0.txt.
    SaveListToFile({"Ten Tips for Better Sleep"}, folder + "articles.txt");
    settings.writeString("defualt", "ArticleTitle0.txt", "Ten Tips for Better Sleep");
    SaveListToFile({"<p>Sleep well.</p>"}, folder + "html0.txt");
    // Keys ShowClauseDisplay1 to ShowClauseDisplay15 under software0; i = 13 gives "A rather long
    // name for a clause 13", the row articleEditorFitsWithLongClauseNames reads as shortRows[12].
    for (int i = 1; i <= 15; ++i)
        settings.writeString("software0", "ShowClauseDisplay" + std::to_string(i),
                             std::string(longName) + " " + std::to_string(i));
    // For j = 2 the name is "A rather long name for a clause for the details, number 2", longer
    // still than the short ones.
    for (int j = 1; j <= 3; ++j)
        settings.writeString("software0", "DetailClauseDisplay" + std::to_string(j),
                             std::string(longName) + " for the details, number " +
                                 std::to_string(j));
    settings.writeBool("defualt", "CbWebsites", true);
    settings.writeBool("defualt", "CbEditURL", true);
    settings.writeString("default", "EdtAppTitle", "Sleep Project");
    // The current address is a blank page, so the first navigation needs no network.
    settings.writeString("defualt", "EditCurURL", "about:blank");
    batch.commit();
}

// Runs the pending events, waits 50 ms while further events are handled, such as layouts and
// resizes the window system sends back, then runs what they posted, so the checks see the widgets
// after layout.
void settle()
{
    QApplication::processEvents();
    QTest::qWait(50);
    QApplication::processEvents();
}

// What is wrong with the window as it opened and when made as small as it allows.
QStringList problemsOpenedAndSmallest(QWidget *window)
{
    // Each problem is prefixed with "opened: " or "smallest: ", so a failure message tells which
    // state it was found in.
    QStringList problems;
    settle();
    for (const QString &problem : layoutProblems(window))
        problems << QStringLiteral("opened: ") + problem;
    const QSize opened = window->size();
    // The least size is the larger of the set minimum and the layout's hint in each dimension; a
    // minimum of 400x0 with a hint of 320x250 gives 400x250.
    const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
    window->resize(least);
    // The window system applies a resize later or may refuse it, so this waits up to 2000 ms for
    // the size to match before checking the smallest layout.
    if (!QTest::qWaitFor([&] { return window->size() == least; }, 2000))
        problems << QStringLiteral("smallest: the window did not take its least size");
    settle();
    for (const QString &problem : layoutProblems(window))
        problems << QStringLiteral("smallest: ") + problem;
    // The window goes back to its opened size so later checks and tests start from the size it
    // had.
    window->resize(opened);
    settle();
    return problems;
}

// Logged once at start, so each run's output names the screen size, in device-independent pixels,
// and the scale it was checked on, such as "1920x1080 at scale 1.5".
QString screenName()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return QStringLiteral("%1x%2 at scale %3")
        .arg(screen->geometry().width())
        .arg(screen->geometry().height())
        .arg(screen->devicePixelRatio());
}

} // namespace

// QTest runs the private slots in declaration order between initTestCase and cleanupTestCase;
// every test works on the one main window opened in initTestCase, and dialogs are reached through
// its parts.
class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void mainWindowFits();
    void websiteEditorFitsInBothModes();
    void articleEditorFitsWithLongClauseNames();
    void linkAndImageDialogsFit();
    void previewAndAboutFit();
    void submissionsViewAndRecordEditorFit();
    void dialogsKeepTheUsersSizeWithinTheSession();
    void captionsStandAlone();
    void passwordsMaskWithAsterisks();

private:
    // Opens a modal dialog with `open` and returns what is wrong with it.
    QStringList checkModal(const std::function<void()> &open, QString *caption = nullptr);

    // Holds the data folder; QTemporaryDir removes it when the test object is destroyed.
    QTemporaryDir m_dir;
    // The main window shared by every test, opened in initTestCase and closed in cleanupTestCase.
    test::OpenWindow m_window;
};

void LayoutTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The folder ends with "/" because the workspace's file names are appended to it directly.
    const std::string folder = m_dir.path().toStdString() + "/Config/";
    QDir().mkpath(QString::fromStdString(folder));
    makeWorkspace(folder);
    m_window.open(QString::fromStdString(folder));
    // The layout is only checked once the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The view check boxes show after the first navigation.
    QTRY_VERIFY_WITH_TIMEOUT(test::widgets(*m_window).showAddressRow->isVisible(), 20000);
    // Both view check boxes must be visible before any test measures the window.
    QVERIFY(test::widgets(*m_window).viewArticleDetail->isVisible());
    qInfo().noquote() << "Screen" << screenName();
}

void LayoutTest::cleanupTestCase()
{
    m_window.close();
}

// The checks run inside the callback while the dialog shows, which is while open() has not yet
// returned; shown tells afterwards whether any dialog came up, since otherwise problems would stay
// empty and the check would pass.
QStringList LayoutTest::checkModal(const std::function<void()> &open, QString *caption)
{
    QStringList problems;
    bool shown = false;
    onNextModal([&](QDialog *dialog) {
        shown = true;
        // The caption is read from the dialog itself while it is shown.
        if (caption)
            *caption = dialog->windowTitle();
        problems = problemsOpenedAndSmallest(dialog);
    });
    open();
    if (!shown)
        problems << QStringLiteral("the dialog did not open");
    return problems;
}

void LayoutTest::mainWindowFits()
{
    // Both parts must be shown, so the layout check below covers them.
    QVERIFY(test::widgets(*m_window).loginPanel->isVisible());
    QVERIFY(test::widgets(*m_window).listColumn->isVisible());
    qInfo() << "Main window opened at" << m_window->size() << "least" << m_window->minimumSize();
    const QStringList problems = problemsOpenedAndSmallest(m_window.get());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    // The list column keeps its room at the window's least width.
    m_window->resize(m_window->minimumSize());
    QTRY_COMPARE(m_window->size(), m_window->minimumSize());
    QVERIFY(test::widgets(*m_window).listColumn->width() >=
            test::widgets(*m_window).listColumn->minimumSizeHint().width());
    // A floor in pixels of its own, so a minimum hint that shrank to almost nothing could not
    // pass.
    QVERIFY(test::widgets(*m_window).listColumn->width() > 100);
    // The address field has the room to show an address.
    QVERIFY(test::widgets(*m_window).address->width() >=
            test::widgets(*m_window).address->fontMetrics().horizontalAdvance(
                "https://www.example.org/"));
    // A fixed working size, so the tests after this one start from the same window.
    m_window->resize(1200, 820);
}

void LayoutTest::websiteEditorFitsInBothModes()
{
    TFrmURLEdit *editor = m_window->listCommands().websiteEditor();
    // Both modes open the same dialog; each gets a fresh problem list, filled while
    // OpenWebsiteEditor is still showing it and checked once it returns.
    for (auto mode : {TFrmURLEdit::Mode::Add, TFrmURLEdit::Mode::Edit}) {
        QStringList problems;
        onNextModal([&](QDialog *dialog) {
            settle();
            // The whole body shows at once: its scroll box is only for a screen too small.
            if (editor->PnlMain->verticalScrollBar()->isVisible())
                problems << QStringLiteral("the website editor scrolls");
            // It opens wide enough for its captions, which a scroll box does not ask for.
            for (QLabel *label : {editor->LblUserName, editor->LblPassword})
                if (label->property("displayedText").toString() != label->text())
                    problems << QStringLiteral("%1 opens elided").arg(describe(label));
            // The general layout checks run after the editor's own checks, on the same opening of
            // the dialog.
            problems << problemsOpenedAndSmallest(dialog);
        });
        editor->OpenWebsiteEditor(mode, QStringLiteral("https://example.org/"));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }
}

void LayoutTest::articleEditorFitsWithLongClauseNames()
{
    ArticleEditing &editing = m_window->articleEditing();
    // Editing an existing article and adding a new one open the same dialog with different
    // contents; both must fit.
    for (bool editExisting : {true, false}) {
        const QStringList problems =
            checkModal([&] { editing.openArticleEditor(editExisting, true); });
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }
    // The long names are elided, their shortcuts not.
    const TFrmArticleEdit *dialog = editing.articleEditor();
    QVERIFY(dialog->shortRows[12].shortcut->text().startsWith(longName));
    // The text is the clause name followed by its shortcut; the name may be shortened, but
    // "(Ctrl+K)" must still end the text.
    QVERIFY(dialog->shortRows[12].shortcut->text().endsWith("(Ctrl+K)"));
}

void LayoutTest::linkAndImageDialogsFit()
{
    ArticleEditing &editing = m_window->articleEditing();
    QStringList problems = checkModal([&] { editing.BtnAddLinkClick(); });
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    problems = checkModal([&] { editing.BtnImageClick(); });
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

void LayoutTest::submissionsViewAndRecordEditorFit()
{
    // The submissions view is a separate window rather than a modal dialog, so it is opened
    // through its action and checked directly.
    test::widgets(*m_window).submissions->trigger();
    SubmissionsWindow *view = m_window->submissionsWindow();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QStringList problems = problemsOpenedAndSmallest(view);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));

    // A row is selected first so the record editor has a record to show.
    view->GridSubmissions->selectRow(0);
    view->editRecord();
    QWidget *editor = view->recordDialog();
    QVERIFY(editor);
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    problems = problemsOpenedAndSmallest(editor);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    // The editor is closed before the view it belongs to.
    editor->close();
    view->close();
}

void LayoutTest::previewAndAboutFit()
{
    ArticleEditing &editing = m_window->articleEditing();
    // The preview is a separate window too, shown with a short body and checked directly.
    editing.showHtmlPreview(QStringLiteral("<p>Sleep well.</p>"));
    QWidget *preview = static_cast<QWidget *>(editing.previewWindow());
    QVERIFY(preview);
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    QStringList problems = problemsOpenedAndSmallest(preview);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    preview->close();

    // The About box is modal, so it goes through checkModal.
    problems = checkModal([&] { m_window->showAboutBox(); });
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

void LayoutTest::dialogsKeepTheUsersSizeWithinTheSession()
{
    // The user drags the frame, through the window system rather than the program.
    TFrmURLEdit *editor = m_window->listCommands().websiteEditor();
    QSize chosen;
    onNextModal([&](QDialog *dialog) {
        // The dialog grows by 40x30 but stays 20x40 short of the screen's free area; a 500x400
        // dialog on a 1280x800 area becomes 540x430, while on a 520x420 area it is held to
        // 500x380.
        const QSize room = dialog->screen()->availableGeometry().size();
        chosen = (dialog->size() + QSize(40, 30)).boundedTo(room - QSize(20, 40));
        // Resizing the window handle, not the widget, makes the change arrive as a window-system
        // event, as a drag of the frame does.
        dialog->windowHandle()->resize(chosen);
        // The widget follows the window's new size only after the window system's event is
        // handled.
        QTRY_COMPARE(dialog->size(), chosen);
    });
    editor->OpenWebsiteEditor(TFrmURLEdit::Mode::Add);
    QSize reopened;
    onNextModal([&](QDialog *dialog) { reopened = dialog->size(); });
    // The same dialog object reopened in the other mode must come up at the size the user chose.
    editor->OpenWebsiteEditor(TFrmURLEdit::Mode::Edit);
    QCOMPARE(reopened, chosen);
}

void LayoutTest::captionsStandAlone()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Quorvel 2.1"));
    // The window system appends a set application display name to every caption.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());

    ArticleEditing &editing = m_window->articleEditing();
    QString caption;
    // Only the caption is compared here; the layout problems checkModal also returns are left to
    // the other tests.
    checkModal([&] { editing.openArticleEditor(true, true); }, &caption);
    QCOMPARE(caption, QStringLiteral("Article Editor"));
    TFrmURLEdit *editor = m_window->listCommands().websiteEditor();
    checkModal([&] { editor->OpenWebsiteEditor(TFrmURLEdit::Mode::Add); }, &caption);
    QCOMPARE(caption, QStringLiteral("Add URL"));
    checkModal([&] { editor->OpenWebsiteEditor(TFrmURLEdit::Mode::Edit); }, &caption);
    QCOMPARE(caption, QStringLiteral("Edit website"));
    checkModal([&] { editing.BtnAddLinkClick(); }, &caption);
    QCOMPARE(caption, QStringLiteral("Add Link"));
    // The preview opens even for an empty body; it is closed after its title is read.
    editing.showHtmlPreview(QString());
    QCOMPARE(static_cast<QWidget *>(editing.previewWindow())->windowTitle(),
             QStringLiteral("Html Preview"));
    static_cast<QWidget *>(editing.previewWindow())->close();
}

void LayoutTest::passwordsMaskWithAsterisks()
{
    // The mask character comes from the field's style, asked with a style option built from the
    // field as it would be for drawing, so the test sees the character the user sees.
    auto maskOf = [](QLineEdit *field) {
        QStyleOptionFrame option;
        option.initFrom(field);
        return QChar(
            field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &option, field));
    };
    // Hiding the password switches the main window's field to password echo.
    test::widgets(*m_window).hidePassword->setChecked(true);
    QCOMPARE(test::widgets(*m_window).password->echoMode(), QLineEdit::Password);
    QCOMPARE(maskOf(test::widgets(*m_window).password), QChar('*'));
    TFrmURLEdit *editor = m_window->listCommands().websiteEditor();
    QCOMPARE(editor->EdtPassword->echoMode(), QLineEdit::Password);
    QCOMPARE(maskOf(editor->EdtPassword), QChar('*'));
    // The box is unchecked again so the window is left as the test found it.
    test::widgets(*m_window).hidePassword->setChecked(false);
}

int main(int argc, char *argv[])
{
    // Runs before the QApplication object exists; qExec then runs the slots with the command-line
    // arguments and returns non-zero if any test failed.
    setUpWebEngine();
    QApplication application(argc, argv);
    LayoutTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LayoutTest.moc"

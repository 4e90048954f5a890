// The paste shortcuts for real: keys into the main window, the real clipboard, values
// landing in the fields of a web page loaded from a fixture.
#include "BrowserTabs.h"
#include "ContentEditor.h"
#include "EngineSetup.h"
#include "EventFilterSlot.h"
#include "KeyRouter.h"
#include "ListCommands.h"
#include "MainWindowFixture.h"
#include "PageScript.h"
#include "PasteCommands.h"
#include "PasteFolder.h"
#include "Scrambler.h"
#include "SecretClipboard.h"
#include "Session.h"
#include "SettingsFile.h"
#include "ShortcutKeys.h"
#include "SubmissionLog.h"
#include "SubmissionsWindow.h"
#include "TFrmMain.h"
#include "TWebbrowser.h"
#include "TextFile.h"
#include "Workspace.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

using namespace quorvel;
using Command = Shortcut::Command;

namespace {

// Counts the addresses the program asks the desktop to open.
class HelpRequests : public QObject {
    Q_OBJECT
public:
    // The number of URLs the program asked the desktop to open.
    int opened = 0;
public slots:
    void open(const QUrl &) { ++opened; }
};

// In the page's own world; the content editor's surface runs only the program's scripts.
QVariant evaluate(TWebbrowser *browser, const QString &script,
                  test::ScriptWorld world = test::ScriptWorld::Main)
{
    // Waits up to ten seconds for the script's result. On no result it gives an empty QVariant, so
    // toString() is empty and toBool() is false, and QTRY loops keep trying.
    return test::runJavaScriptAndWait(browser->page(), script, std::chrono::seconds(10), world)
        .value_or(QVariant());
}

// A secret taken off leaves an empty selection in its place: a released one would let a
// clipboard keeper offer its own copy of the secret again.
bool clipboardHoldsAnEmptySelection()
{
    // Null mime data counts as false; only data present with no format at all counts as an empty
    // selection.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->formats().isEmpty();
}

} // namespace

// One window serves every case. It is opened in initTestCase, and the cases run in the order
// declared, later ones using the state earlier ones left, such as the login name. The last case
// closes the window, so cleanup and cleanupTestCase check it first.
class PasteTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void shortcutTable_data();
    void shortcutTable();
    void valuesLandInEveryKindOfPageField_data();
    void valuesLandInEveryKindOfPageField();
    void titleShortcutInAPageDoesNotOpenTheHelp();
    void passwordIsMarkedSecretOnTheClipboard();
    void keysAndClicksDuringAPasteWaitForItsEnd();
    void bodyIsPastedFormattedFromEitherPage();
    void bodyPastedIntoAPageIsLogged();
    void keysWithoutCommandGoTheirUsualWay();
    void shortcutsWorkInTheProgramsOwnFields();
    void tabAndEnterStayInThePage();
    void loginPanelStoresWhatIsTyped();
    void shortcutsPauseWhileADialogShows();
    void shortcutKeysByPlaceOnAnyLayout_data();
    void shortcutKeysByPlaceOnAnyLayout();
    void tabAndShiftTabWrapAtBothEndsOfThePage();
    void secretLeavesOnlyItsOwnCopy();
    void pastedPasswordLeavesTheClipboardAfterTenSeconds();
    void pastedPasswordLeavesTheClipboardWhenTheProgramEnds();

private:
    void focusPageField(const QString &script);
    // Empties the page's rich-text field, focuses it and pastes the body with Ctrl+F2.
    void pasteBodyIntoEmptiedRichField();
    void pressNative(int key, quint32 evdev, Qt::KeyboardModifiers modifiers, const QString &text);

    // Holds the data folder for the whole run, since the window keeps using it until the end.
    QTemporaryDir m_dir;
    test::OpenWindow m_window;
    // The first browser tab, holding the form fixture; set in initTestCase.
    TWebbrowser *m_browser = nullptr;
};

void PasteTest::initTestCase()
{
    // writePasteFolder expects a path ending with a slash.
    const std::string folder = m_dir.path().toStdString() + "/Config/";
    writePasteFolder(folder);

    m_window.open(QString::fromStdString(folder));
    // Keys go to the focus widget of the active window, so the window must be active before any
    // case sends keys.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_browser = m_window->browserTabs()->firstBrowser();
    // The saved address opens shortly after the window shows; the fields are used after that.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isStarting(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->title(), QString("Submission form"), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(m_browser->readyState() == TWebbrowser::ReadyState::Complete, 60000);
    // The design surface runs only the program's scripts, so the body is read in the application
    // world until it shows the bold text.
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(m_window->contentEditor()->designSurface(),
                                      "document.body ? document.body.innerHTML : ''",
                                      test::ScriptWorld::Application)
                                 .toString()
                                 .contains("Bold"),
                             30000);
}

// A paste lands in its own time; the next test starts once it has.
void PasteTest::cleanup()
{
    // Waits for a paste to finish, so the next case does not receive its late keystrokes.
    if (m_window)
        QTRY_VERIFY(!m_window->session().paste().isBusy());
}

void PasteTest::cleanupTestCase()
{
    // The last case may already have closed the window; OpenWindow::close then runs with nothing
    // left to close.
    if (m_window)
        m_window->close();
    m_window.close();
}

void PasteTest::shortcutTable_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("number");
    const int ctrl = Qt::ControlModifier;
    // Ctrl plus a digit from 1 to 7 pastes a short clause, except 5, which has no command.
    QTest::newRow("Ctrl+1") << int(Qt::Key_1) << ctrl << int(Command::ShortClause) << 1;
    QTest::newRow("Ctrl+7") << int(Qt::Key_7) << ctrl << int(Command::ShortClause) << 7;
    QTest::newRow("Ctrl+5 has none") << int(Qt::Key_5) << ctrl << int(Command::None) << 0;
    // Ctrl+E maps to short clause 5 and Ctrl+N to clause 15.
    QTest::newRow("Ctrl+E") << int(Qt::Key_E) << ctrl << int(Command::ShortClause) << 5;
    QTest::newRow("Ctrl+N") << int(Qt::Key_N) << ctrl << int(Command::ShortClause) << 15;
    // Ctrl+8, 9 and 0 paste detail clauses 1 to 3.
    QTest::newRow("Ctrl+8") << int(Qt::Key_8) << ctrl << int(Command::DetailClause) << 1;
    QTest::newRow("Ctrl+0") << int(Qt::Key_0) << ctrl << int(Command::DetailClause) << 3;
    // The same digit from the keypad is not a shortcut.
    QTest::newRow("keypad Ctrl+7")
        << int(Qt::Key_7) << int(ctrl | Qt::KeypadModifier) << int(Command::None) << 0;
    QTest::newRow("Ctrl+Shift+U") << int(Qt::Key_U) << int(ctrl | Qt::ShiftModifier)
                                  << int(Command::LoginName) << 0;
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << ctrl << int(Command::Password) << 0;
    QTest::newRow("Ctrl+O") << int(Qt::Key_O) << ctrl << int(Command::SiteArticleId) << 0;
    QTest::newRow("Ctrl+F1") << int(Qt::Key_F1) << ctrl << int(Command::Title) << 0;
    QTest::newRow("Ctrl+F2") << int(Qt::Key_F2) << ctrl << int(Command::Body) << 0;
    // Ctrl+V carries no command and is left to the ordinary paste.
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << ctrl << int(Command::None) << 0;
    QTest::newRow("U alone") << int(Qt::Key_U) << 0 << int(Command::None) << 0;
    QTest::newRow("F11") << int(Qt::Key_F11) << 0 << int(Command::FullScreen) << 0;
    QTest::newRow("F4") << int(Qt::Key_F4) << 0 << int(Command::FillForm) << 0;
    QTest::newRow("Alt+F4 is the window's")
        << int(Qt::Key_F4) << int(Qt::AltModifier) << int(Command::None) << 0;
}

void PasteTest::shortcutTable()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, command);
    QFETCH(int, number);
    // Only the key table is exercised; the window plays no part.
    Shortcut shortcut = shortcutForKey(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(int(shortcut.command), command);
    QCOMPARE(shortcut.number, number);
}

void PasteTest::pasteBodyIntoEmptiedRichField()
{
    focusPageField("document.getElementById('rich').innerHTML = '';"
                   "document.getElementById('rich').focus()");
    // The Ctrl+F2 key goes to the engine's widget that holds the focus, as a real key press would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2, Qt::ControlModifier);
    // The markup must keep the <b> tag, which shows that the body was pasted formatted and not as
    // plain text.
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(m_browser, "document.getElementById('rich').innerHTML")
                                 .toString()
                                 .contains("<b>Bold</b>"),
                             10000);
}

void PasteTest::focusPageField(const QString &script)
{
    // A dialog of an earlier case may have taken the activation.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Focusing the view hands the focus on to the engine's own child widget.
    m_browser->setFocus();
    // The page has the keyboard once the engine's own widget inside the view holds the focus.
    QTRY_VERIFY(m_browser->isAncestorOf(QApplication::focusWidget()));
    QTRY_VERIFY(evaluate(m_browser, "document.hasFocus()").toBool());
    // The page moves its focus to where it was when it gets the keyboard, so focus the
    // field only once the page has it.
    QTRY_VERIFY(
        evaluate(m_browser, script + "; document.activeElement !== document.body").toBool());
}

void PasteTest::valuesLandInEveryKindOfPageField_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("read");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("input, login name")
        << "document.getElementById('login').focus()"
        << "document.getElementById('login').value" << int(Qt::Key_U) << "ann.writer";
    QTest::newRow("password input, password")
        << "document.getElementById('password').focus()"
        << "document.getElementById('password').value" << int(Qt::Key_W) << " pass word";
    // Ctrl+9 is detail clause 2, the two lines of Content0_2.txt, which the text area joins with a
    // newline.
    QTest::newRow("text area, detail clause")
        << "document.getElementById('body').focus()"
        << "document.getElementById('body').value" << int(Qt::Key_9) << "first line\nsecond line";
    QTest::newRow("rich editor, title")
        << "document.getElementById('rich').focus()"
        << "document.getElementById('rich').innerText" << int(Qt::Key_F1) << "My Title";
    // The frame is focused before the input inside it, so the paste has to reach into a nested
    // document.
    QTest::newRow("input in a frame, clause 5")
        << "document.getElementById('frame').focus();"
           "document.getElementById('frame').contentDocument.getElementById('inner').focus()"
        << "document.getElementById('frame').contentDocument.getElementById('inner').value"
        << int(Qt::Key_E) << "clause 5";
}

void PasteTest::valuesLandInEveryKindOfPageField()
{
    QFETCH(QString, focus);
    QFETCH(QString, read);
    QFETCH(int, key);
    QFETCH(QString, expected);
    focusPageField(focus);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(m_browser, read).toString(), expected, 10000);
    // Empties the login field after every row, so that cases using it later start blank.
    evaluate(m_browser, "document.getElementById('login').value = ''");
    // The pasted value also stays on the clipboard; line ends are turned to "\n" before comparing.
    QCOMPARE(QGuiApplication::clipboard()->text().replace("\r\n", "\n"), expected);
}

void PasteTest::titleShortcutInAPageDoesNotOpenTheHelp()
{
    HelpRequests help;
    QDesktopServices::setUrlHandler("https", &help, "open");
    focusPageField("document.getElementById('login').value = '';"
                   "document.getElementById('login').focus()");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1, Qt::ControlModifier);
    QTRY_COMPARE(evaluate(m_browser, "document.getElementById('login').value").toString(),
                 QString("My Title"));
    // A key the page leaves unhandled comes back later, so the case waits before checking that no
    // help was requested.
    QTest::qWait(300); // a key the page leaves unhandled comes back to the window later
    QDesktopServices::unsetUrlHandler("https");
    QCOMPARE(help.opened, 0);
}

void PasteTest::passwordIsMarkedSecretOnTheClipboard()
{
    focusPageField("document.getElementById('login').focus()");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    // Read straight after the key, before the paste lands: the clipboard already holds the
    // password.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(data->text(), QString(" pass word"));
    // The KDE password-manager hint marks the text as secret for clipboard keepers.
    QCOMPARE(data->data("x-kde-passwordManagerHint"), QByteArray("secret"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::ControlModifier);
    // The login name replaces it once the password has landed.
    QTRY_VERIFY(!QGuiApplication::clipboard()->mimeData()->hasFormat("x-kde-passwordManagerHint"));
}

void PasteTest::keysAndClicksDuringAPasteWaitForItsEnd()
{
    // As fast as keys come: a paste, Tab to the next field, the next paste, a typed key.
    focusPageField("document.getElementById('login').value = '';"
                   "document.getElementById('password').value = '';"
                   "document.getElementById('login').focus()");
    QWidget *page = QApplication::focusWidget();
    // Four keys with no pause: the second paste and the typed X must wait for the paste before
    // them.
    QTest::keyClick(page, Qt::Key_U, Qt::ControlModifier);
    QTest::keyClick(page, Qt::Key_Tab);
    QTest::keyClick(page, Qt::Key_W, Qt::ControlModifier);
    QTest::keyClick(page, Qt::Key_X);
    // A click on a field of the window, pressed and released apart, as the window system
    // delivers it (to the window first), also waits its turn.
    QLineEdit *address = test::widgets(*m_window).address;
    QWindow *window = m_window->windowHandle();
    const QPoint at = address->mapTo(m_window.get(), address->rect().center());
    // The press and release go to the QWindow, as the window system delivers a click, rather than
    // to the widget.
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    // Right after the click the address has no focus yet: the click waits for the pastes.
    QVERIFY(!address->hasFocus());
    QTRY_VERIFY(!m_window->session().paste().isBusy());
    QTRY_COMPARE(evaluate(m_browser, "document.getElementById('login').value").toString(),
                 QString("ann.writer"));
    // The X typed after Ctrl+W lands after the pasted password.
    QTRY_COMPARE(evaluate(m_browser, "document.getElementById('password').value").toString(),
                 QString(" pass wordx"));
    QTRY_VERIFY(address->hasFocus());
    address->end(false);
}

void PasteTest::bodyIsPastedFormattedFromEitherPage()
{
    ContentEditor *editor = m_window->contentEditor();
    // Page 0 and page 1 of the editor both give the same formatted body, and the paste leaves the
    // selected page as it was.
    for (int page : {0, 1}) {
        editor->setSelectedPage(page);
        pasteBodyIntoEmptiedRichField();
        QCOMPARE(editor->selectedPage(), page);
    }
}

void PasteTest::bodyPastedIntoAPageIsLogged()
{
    Workspace &workspace = m_window->workspace();
    SubmissionLog log(workspace.settings(), workspace.dataFolder());
    // Removes any record left for website 0 and article 0 by earlier cases.
    log.removeRecord(0, 0);

    // Into the program's own address field: no website page got the article.
    QLineEdit *address = test::widgets(*m_window).address;
    address->setFocus();
    QTRY_VERIFY(address->hasFocus());
    const QString shownAddress = address->text();
    QTest::keyClick(address, Qt::Key_F2, Qt::ControlModifier);
    // Pasted into a line edit, the body arrives as plain text and is appended after the cursor.
    QTRY_COMPARE(address->text(), shownAddress + "Bold body");
    QTRY_VERIFY(!m_window->session().paste().isBusy());
    // A paste into the program's own field leaves no record.
    QCOMPARE(log.record(0, 0), std::nullopt);
    address->setText(shownAddress);

    // The submissions view, open beside the browser, shows the paste as it happens.
    test::widgets(*m_window).submissions->trigger();
    SubmissionsWindow *view = m_window->submissionsWindow();
    QCOMPARE(view->LblSummary->text(), QString("0 of 1 sites"));
    // The submissions view took the activation; the page paste needs the main window active again.
    m_window->activateWindow();

    // One second of slack on each side allows for a clock that stores whole seconds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    pasteBodyIntoEmptiedRichField();
    QTRY_VERIFY(!m_window->session().paste().isBusy());
    // Read back from the file, as the next start of the program would.
    SettingsFile stored(workspace.settings().path());
    std::optional<Submission> record = SubmissionLog(stored, workspace.dataFolder()).record(0, 0);
    QVERIFY(record);
    QCOMPARE(record->state, SubmissionState::Pasted);
    QCOMPARE(QString::fromStdString(record->pageAddress), pasteFormUrl());
    QVERIFY(record->when >= before && record->when <= QDateTime::currentDateTime().addSecs(1));
    QTRY_COMPARE(view->LblSummary->text(), QString("1 of 1 sites: 1 pasted"));
    view->close();
}

void PasteTest::keysWithoutCommandGoTheirUsualWay()
{
    QLineEdit *address = test::widgets(*m_window).address;
    address->setFocus();
    QTRY_VERIFY(address->hasFocus());
    QGuiApplication::clipboard()->setText("untouched");
    // Ctrl+5, keypad Ctrl+7 and Alt+F have no command, so the clipboard keeps its text and full
    // screen stays off.
    QTest::keyClick(address, Qt::Key_5, Qt::ControlModifier);
    QTest::keyClick(address, Qt::Key_7, Qt::ControlModifier | Qt::KeypadModifier);
    QTest::keyClick(address, Qt::Key_F, Qt::AltModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("untouched"));
    QVERIFY(!m_window->isFullScreenMode());
}

void PasteTest::shortcutsWorkInTheProgramsOwnFields()
{
    QLineEdit *address = test::widgets(*m_window).address;
    address->setFocus();
    QTRY_VERIFY(address->hasFocus());
    address->clear();
    // Ctrl+7 pastes short clause 7 into the emptied address field.
    QTest::keyClick(address, Qt::Key_7, Qt::ControlModifier);
    QTRY_COMPARE(address->text(), QString("clause 7"));

    QLineEdit *login = test::widgets(*m_window).loginName;
    login->setFocus();
    QTRY_VERIFY(login->hasFocus());
    login->clear();
    QTest::keyClick(login, Qt::Key_U, Qt::ControlModifier);
    QTRY_COMPARE(login->text(), QString("ann.writer"));
    // The paste must end before F11, or the key would wait behind it.
    QTRY_VERIFY(!m_window->session().paste().isBusy());

    // F11 from anywhere toggles full screen once per press.
    QTest::keyClick(login, Qt::Key_F11);
    QVERIFY(m_window->isFullScreenMode());
    QTest::keyClick(test::widgets(*m_window).address, Qt::Key_F11);
    QVERIFY(!m_window->isFullScreenMode());
}

void PasteTest::tabAndEnterStayInThePage()
{
    focusPageField("document.getElementById('login').focus()");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Tab moves within the page's fields and does not leave the browser for the window's widgets.
    QTRY_COMPARE(evaluate(m_browser, "document.activeElement.id").toString(), QString("password"));
    QVERIFY(m_browser->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    // Backspace and Return are handled by the page, and the focus stays inside the browser.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(m_browser->isAncestorOf(QApplication::focusWidget()));
}

void PasteTest::loginPanelStoresWhatIsTyped()
{
    Workspace &workspace = m_window->workspace();
    QLineEdit *login = test::widgets(*m_window).loginName;
    QLineEdit *password = test::widgets(*m_window).password;
    login->setFocus();
    QTRY_VERIFY(login->hasFocus());
    // Pressing Return stores the name with the surrounding spaces removed.
    login->setText("  new.name  ");
    QTest::keyClick(login, Qt::Key_Return);
    QCOMPARE(workspace.settings().readString("0", "User", ""), std::string("new.name"));
    QCOMPARE(workspace.websites().currentWebsite().loginName, std::string("new.name"));

    password->setFocus();
    QTRY_VERIFY(password->hasFocus());
    // While the password field has the focus, its background is green.
    QCOMPARE(password->palette().color(QPalette::Base), QColor(0, 128, 0));
    password->setText(" spaced ");
    // Moving the focus away stores the password scrambled, with its spaces kept.
    test::widgets(*m_window).address->setFocus(); // leaving stores it
    QTRY_VERIFY(!password->hasFocus());
    QCOMPARE(UnscrambleText(workspace.settings().readString("0", "JMPassword", "")),
             std::string(" spaced "));
    QVERIFY(password->palette().color(QPalette::Base) != QColor(0, 128, 0));
}

void PasteTest::shortcutsPauseWhileADialogShows()
{
    QObject *router = EventFilterSlot::current();
    QVERIFY(router);
    bool dialogHeldTheSlot = false;
    // Escape closes the website editor; while it shows, its Escape filter holds the slot.
    QTimer::singleShot(300, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        dialogHeldTheSlot = EventFilterSlot::current() != router;
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
    });
    m_window->listCommands().BtnUpdateURLClick();
    QVERIFY(dialogHeldTheSlot);
    // Once the dialog has closed, the key router holds the slot again.
    QCOMPARE(EventFilterSlot::current(), router);

    // The offscreen platform does not hand activation back by itself.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    focusPageField("document.getElementById('login').value = '';"
                   "document.getElementById('login').focus()");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::ControlModifier);
    // The expected name is taken at run time, because an earlier case may have changed the stored
    // login.
    QTRY_COMPARE(
        evaluate(m_browser, "document.getElementById('login').value").toString(),
        QString::fromStdString(m_window->workspace().websites().currentWebsite().loginName));
}

void PasteTest::pressNative(int key, quint32 evdev, Qt::KeyboardModifiers modifiers,
                            const QString &text)
{
    // As the window system delivers a key: the shortcut check first, then the press and the
    // release, each with the scan code of the key's place on the keyboard.
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target);
    // Turns the Linux input code into the scan code the platform reports, so the shortcut is found
    // by the key's place on the keyboard.
    const quint32 scanCode = nativeScanCodeOfEvdev(evdev);
    // The shortcut check is sent first, as the window system does before the press.
    QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, scanCode, 0, 0, text);
    QApplication::sendEvent(target, &override);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text);
    QApplication::sendEvent(target, &press);
    // A short gap between press and release, as real typing has.
    QTest::qWait(20);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, scanCode, 0, 0, text);
    QApplication::sendEvent(target, &release);
}

void PasteTest::shortcutKeysByPlaceOnAnyLayout_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<uint>("evdev");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const int ctrl = Qt::ControlModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // Linux input codes: 2 is the "1" key, 8 the "7" key, 22 U, 17 W, 18 E, 44 the US Z place.
    QTest::newRow("French 1 key (&)") << int(Qt::Key_Ampersand) << 2u << ctrl << "&"
                                      << "clause 1";
    QTest::newRow("French 7 key (è)") << int(Qt::Key_Egrave) << 8u << ctrl << "è"
                                      << "clause 7";
    // The "<login>" and "<password>" placeholders are replaced at run time with the current
    // website's values.
    QTest::newRow("French U") << int(Qt::Key_U) << 22u << ctrl << "u"
                              << "<login>";
    QTest::newRow("French W, on the US Z place") << int(Qt::Key_W) << 44u << ctrl << "w"
                                                 << "<password>";
    QTest::newRow("Russian U key (Г)") << 0x0413 << 22u << ctrl << "г"
                                       << "<login>";
    QTest::newRow("Russian W key (Ц)") << 0x0426 << 17u << ctrl << "ц"
                                       << "<password>";
    QTest::newRow("Russian E key (У)") << 0x0423 << 18u << ctrl << "у"
                                       << "clause 5";
    // Shift does not stop the digit's place from meaning short clause 1.
    QTest::newRow("Ctrl+Shift+1 (!)") << int(Qt::Key_Exclam) << 2u << ctrlShift << "!"
                                      << "clause 1";
}

void PasteTest::shortcutKeysByPlaceOnAnyLayout()
{
    QFETCH(int, key);
    QFETCH(uint, evdev);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Read when the case runs, so it sees any login changed by earlier cases.
    const TMyURL &site = m_window->workspace().websites().currentWebsite();
    if (expected == "<login>")
        expected = QString::fromStdString(site.loginName);
    else if (expected == "<password>")
        expected = QString::fromStdString(site.password);
    focusPageField("document.getElementById('login').value = '';"
                   "document.getElementById('login').focus()");
    pressNative(key, evdev, Qt::KeyboardModifiers(modifiers), text);
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(m_browser, "document.getElementById('login').value").toString(), expected, 10000);
}

void PasteTest::tabAndShiftTabWrapAtBothEndsOfThePage()
{
    // The form's first field is the login; its last stop is the field inside the frame.
    focusPageField("document.getElementById('login').focus()");
    // Shift+Tab from the first field wraps round to the last stop, the frame.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_COMPARE(evaluate(m_browser, "document.activeElement.id").toString(), QString("frame"));
    QVERIFY(m_browser->isAncestorOf(QApplication::focusWidget()));

    // Tab from the last stop wraps round to the login field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(evaluate(m_browser, "document.activeElement.id").toString(), QString("login"));
    QVERIFY(m_browser->isAncestorOf(QApplication::focusWidget()));

    // And on in the page's own order from there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(evaluate(m_browser, "document.activeElement.id").toString(), QString("password"));
}

void PasteTest::secretLeavesOnlyItsOwnCopy()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    {
        // The user copies something else before the delay ends: it stays.
        SecretClipboard secret;
        // A 200 ms delay instead of the usual one keeps the case short.
        secret.setDelay(std::chrono::milliseconds(200));
        secret.put("s3cret");
        QCOMPARE(clipboard->text(), QString("s3cret"));
        // The user's copy replaces the secret before the delay ends, and the secret stops
        // watching.
        clipboard->setText("the user's own copy");
        QTRY_VERIFY(!secret.isWatching());
        QCOMPARE(clipboard->text(), QString("the user's own copy"));
    }
    // Destroying the SecretClipboard leaves the user's copy alone.
    QCOMPARE(clipboard->text(), QString("the user's own copy"));
    {
        // The same text copied by the user carries no secret marker: theirs too.
        SecretClipboard secret;
        secret.put("same text");
        // The same text without the secret marker counts as the user's, so the destructor leaves
        // it.
        clipboard->setText("same text");
    }
    QCOMPARE(clipboard->text(), QString("same text"));
    {
        SecretClipboard secret;
        // Destroyed while the secret is still on the clipboard, it puts an empty selection in its
        // place.
        secret.put("s3cret");
    }
    QVERIFY(clipboardHoldsAnEmptySelection());
    {
        SecretClipboard secret;
        secret.setDelay(std::chrono::milliseconds(200));
        secret.put("s3cret");
        // After the delay, the secret is already replaced by an empty selection.
        QTRY_VERIFY(!secret.isWatching());
        QVERIFY(clipboardHoldsAnEmptySelection());
        // Nothing of ours is left to take: the user's next copy stays at exit.
        clipboard->setText("copied after");
    }
    // With nothing of its own left, the destructor does not touch the user's later copy.
    QCOMPARE(clipboard->text(), QString("copied after"));
}

void PasteTest::pastedPasswordLeavesTheClipboardAfterTenSeconds()
{
    const QString password =
        QString::fromStdString(m_window->workspace().websites().currentWebsite().password);
    focusPageField("document.getElementById('login').value = '';"
                   "document.getElementById('login').focus()");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    // Timed from the key press, as the paste begins.
    QElapsedTimer since;
    since.start();
    QTRY_COMPARE(evaluate(m_browser, "document.getElementById('login').value").toString(),
                 password);
    QCOMPARE(QGuiApplication::clipboard()->text(), password);
    // Waits well past ten seconds for the clipboard to empty.
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), QString(), 30000);
    // At least nine seconds must pass; the clipboard must not empty early.
    QVERIFY2(since.elapsed() >= 9000, qPrintable(QString::number(since.elapsed())));
    QVERIFY(clipboardHoldsAnEmptySelection());
}

void PasteTest::pastedPasswordLeavesTheClipboardWhenTheProgramEnds()
{
    focusPageField("document.getElementById('login').value = '';"
                   "document.getElementById('login').focus()");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString::fromStdString(m_window->workspace().websites().currentWebsite().password));
    // The last case ends the program's window. Closing the widget and then releasing it must leave
    // the clipboard empty.
    m_window->close();
    m_window.close();
    QVERIFY(clipboardHoldsAnEmptySelection());
}

int main(int argc, char *argv[])
{
    // Engine set-up runs before the QApplication is made, as in the other test program.
    setUpWebEngine();
    QApplication application(argc, argv);
    PasteTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PasteTest.moc"

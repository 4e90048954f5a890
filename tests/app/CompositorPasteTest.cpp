// The paste shortcuts under a real Wayland compositor: keys typed by the compositor's virtual
// keyboard (wtype), the clipboard read back by another client (wl-paste), as a user's desktop
// would see it. scripts/test-wayland.sh runs it under sway, and under weston nested in sway,
// whose clipboard keeper re-offers a copy of every selection its owner releases.
//
// QUORVEL_KEYS_DISPLAY names the compositor that takes the typed keys when it is not the one
// the window is on (the outer one of a nested compositor).
#include "BrowserTabs.h"
#include "EngineSetup.h"
#include "MainWindowFixture.h"
#include "PageScript.h"
#include "PasteFolder.h"
#include "TFrmMain.h"
#include "TWebbrowser.h"
#include "Workspace.h"

#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace quorvel;

namespace {

// Runs a tool to its end while the event loop keeps serving the clipboard (wl-paste reads it
// from this very process). Its standard output, or nothing when it failed.
std::optional<QByteArray> runTool(const QString &program, const QStringList &arguments,
                                  const QByteArray &display = qgetenv("WAYLAND_DISPLAY"))
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WAYLAND_DISPLAY", QString::fromLocal8Bit(display));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted() ||
        !QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// What another program pastes from the clipboard now, as text; empty when it holds none.
QString pastedElsewhere()
{
    // wl-paste fails when nothing is offered as text: an empty clipboard to its reader.
    return QString::fromUtf8(runTool("wl-paste", {"--no-newline"}).value_or(QByteArray()));
}

QByteArray keysDisplay()
{
    const QByteArray keys = qgetenv("QUORVEL_KEYS_DISPLAY");
    return keys.isEmpty() ? qgetenv("WAYLAND_DISPLAY") : keys;
}

QVariant evaluate(TWebbrowser *browser, const QString &script)
{
    return test::runJavaScriptAndWait(browser->page(), script, std::chrono::seconds(10))
        .value_or(QVariant());
}

} // namespace

class CompositorPasteTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void typedShortcutsPasteIntoEveryKindOfField_data();
    void typedShortcutsPasteIntoEveryKindOfField();
    void passwordLeavesTheClipboardAfterItsDelay();
    void copyOfTheUserStaysPastTheDelay();
    void passwordLeavesTheClipboardWhenTheWindowCloses();

private:
    // Ctrl and the key, typed by the compositor's keyboard; then the Ctrl key going up.
    void pressShortcut(const QStringList &key);
    void releaseCtrl();
    void focusPageField(const QString &id);
    QString password() const;

    QTemporaryDir m_dir;
    test::OpenWindow m_window;
    TWebbrowser *m_browser = nullptr;
};

void CompositorPasteTest::initTestCase()
{
    if (QGuiApplication::platformName() != "wayland")
        QSKIP("needs a Wayland compositor: scripts/test-wayland.sh starts one");
    for (const char *tool : {"wtype", "wl-paste", "wl-copy"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(QString("%1 is not installed (scripts/setup.sh)").arg(tool)));
    }
    const std::string folder = m_dir.path().toStdString() + "/Config/";
    writePasteFolder(folder);
    m_window.open(QString::fromStdString(folder));
    // The compositor gives the keyboard to a new window by itself; clients cannot ask for it.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), 30000));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isActiveWindow(), 10000);
    m_browser = m_window->browserTabs()->firstBrowser();
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isStarting(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->title(), QString("Submission form"), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(m_browser->readyState() == TWebbrowser::ReadyState::Complete, 60000);
}

void CompositorPasteTest::cleanupTestCase()
{
    m_window.close();
}

void CompositorPasteTest::pressShortcut(const QStringList &key)
{
    // wtype holds Ctrl as a modifier only, and places each key it types at the first places
    // of its own layout (the second place is the "1" key's): the shortcut's key alone.
    QVERIFY2(runTool("wtype", QStringList{"-M", "ctrl"} + key + QStringList{"-m", "ctrl"},
                     keysDisplay()),
             "wtype could not type into the compositor");
}

void CompositorPasteTest::releaseCtrl()
{
    // The Ctrl key itself going up, as a keyboard's does after the shortcut: input after the
    // paste, which a compositor wants before the selection is replaced again.
    QVERIFY(runTool("wtype", {"-P", "Control_L", "-p", "Control_L"}, keysDisplay()));
}

void CompositorPasteTest::focusPageField(const QString &id)
{
    // Another client (wl-paste, wl-copy) may have held the keyboard for a moment.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isActiveWindow(), 10000);
    m_browser->setFocus();
    QTRY_VERIFY(m_browser->isAncestorOf(QApplication::focusWidget()));
    QTRY_VERIFY(evaluate(m_browser, "document.hasFocus()").toBool());
    const QString field = QString("document.getElementById('%1')").arg(id);
    QTRY_VERIFY(
        evaluate(m_browser, field + ".focus(); document.activeElement === " + field).toBool());
}

QString CompositorPasteTest::password() const
{
    return QString::fromStdString(m_window->workspace().websites().currentWebsite().password);
}

void CompositorPasteTest::typedShortcutsPasteIntoEveryKindOfField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QStringList>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("input, Ctrl+U") << "login"
                                   << "value" << QStringList{"u"} << "ann.writer";
    QTest::newRow("password field, Ctrl+W") << "password"
                                            << "value" << QStringList{"w"} << " pass word";
    QTest::newRow("text area, Ctrl+F2") << "body"
                                        << "value" << QStringList{"-k", "F2"} << "Bold body";
    QTest::newRow("contenteditable, Ctrl+F2")
        << "rich"
        << "innerHTML" << QStringList{"-k", "F2"} << "<b>Bold</b> body";
}

void CompositorPasteTest::typedShortcutsPasteIntoEveryKindOfField()
{
    QFETCH(QString, field);
    QFETCH(QString, read);
    QFETCH(QStringList, key);
    QFETCH(QString, expected);
    const QString element = QString("document.getElementById('%1')").arg(field);
    evaluate(m_browser, element + (read == "value" ? ".value = ''" : ".innerHTML = ''"));
    focusPageField(field);
    pressShortcut(key);
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(m_browser, element + "." + read).toString().contains(expected), 10000);
    releaseCtrl();
    // Once, not twice: a key the page leaves unhandled must not paste again.
    QTest::qWait(300);
    QCOMPARE(evaluate(m_browser, element + "." + read).toString().count(expected), 1);
}

void CompositorPasteTest::passwordLeavesTheClipboardAfterItsDelay()
{
    focusPageField("login");
    pressShortcut({"w"});
    // Ctrl goes up before another client reads the clipboard: weston hands the keyboard of
    // that client's window on to no one.
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), password());
    releaseCtrl();
    QTRY_COMPARE_WITH_TIMEOUT(pastedElsewhere(), password(), 5000);
    // Taken off 10 s after the paste; a keeper of released selections gets nothing back.
    QTRY_COMPARE_WITH_TIMEOUT(pastedElsewhere(), QString(), 20000);
    QTest::qWait(500);
    QCOMPARE(pastedElsewhere(), QString());
}

void CompositorPasteTest::copyOfTheUserStaysPastTheDelay()
{
    focusPageField("login");
    pressShortcut({"w"});
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), password());
    releaseCtrl();
    QTRY_COMPARE_WITH_TIMEOUT(pastedElsewhere(), password(), 5000);
    QVERIFY(runTool("wl-copy", {"the user's own copy"}));
    QTRY_COMPARE_WITH_TIMEOUT(pastedElsewhere(), QString("the user's own copy"), 5000);
    QTest::qWait(11000);
    QCOMPARE(pastedElsewhere(), QString("the user's own copy"));
    QVERIFY(runTool("wl-copy", {"--clear"}));
}

void CompositorPasteTest::passwordLeavesTheClipboardWhenTheWindowCloses()
{
    focusPageField("login");
    pressShortcut({"w"});
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), password());
    releaseCtrl();
    QTRY_COMPARE_WITH_TIMEOUT(pastedElsewhere(), password(), 5000);
    m_window->close();
    m_window.close();
    QTest::qWait(500);
    QCOMPARE(pastedElsewhere(), QString());
}

int main(int argc, char *argv[])
{
    setUpWebEngine();
    QApplication application(argc, argv);
    CompositorPasteTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CompositorPasteTest.moc"

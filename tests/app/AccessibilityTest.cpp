// Every window as a screen reader meets it: each window is opened for real and its tree is
// walked through QAccessible, as the accessibility bridge walks it. Every visible control a
// user can reach or press must say what it is; Tab must go through the controls in the order
// they are read.
#include "ArticleEditing.h"
#include "BrowserTabs.h"
#include "ContentEditor.h"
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
#include "TWebbrowser.h"
#include "TextFile.h"
#include "TfrmWebPagePreview.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include <functional>
#include <memory>

using namespace quorvel;

namespace {

void makeWorkspace(const std::string &folder)
{
    SettingsFile settings(folder + "defualt.ini");
    SettingsFile::Batch batch(settings);
    SaveListToFile({"example.org", "example.com"}, folder + "SDUrl.txt");
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i);
        settings.writeString(n, "url", "about:blank");
        settings.writeString(n, "User", "writer" + n);
        settings.writeString(n, "JMPassword", ScrambleText("secret" + n));
    }
    SaveListToFile({"Ten Tips for Better Sleep"}, folder + "articles.txt");
    settings.writeString("defualt", "ArticleTitle0.txt", "Ten Tips for Better Sleep");
    SaveListToFile({"<p>Sleep well.</p>"}, folder + "html0.txt");
    settings.writeBool("defualt", "CbWebsites", true);
    settings.writeBool("defualt", "CbEditURL", true);
    settings.writeString("defualt", "EditCurURL", "about:blank");
    batch.commit();
}

// What a screen reader offers to act on: a control it announces and the user can operate.
bool isControlRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::PageTab:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

bool isWebView(const QObject *object)
{
    return qobject_cast<const QWebEngineView *>(object) != nullptr;
}

// The control and the nearest ancestors with object names: "BtnColor in TsDesign".
QString describe(const QAccessibleInterface *node)
{
    QObject *object = node->object();
    if (!object)
        return QStringLiteral("(%1 without an object)")
            .arg(QString::fromLatin1(qAccessibleRoleString(node->role())));
    QString text = QString::fromLatin1(object->metaObject()->className());
    if (!object->objectName().isEmpty())
        text += QStringLiteral(" ") + object->objectName();
    for (QObject *up = object->parent(); up; up = up->parent()) {
        if (!up->objectName().isEmpty()) {
            text += QStringLiteral(" in ") + up->objectName();
            break;
        }
    }
    return text;
}

// On Linux a combo box's accessible name is the item it shows, which says nothing of what
// it chooses: what it is comes from its own name or from a label tied to it.
bool saysWhatItIs(QAccessibleInterface *node)
{
    if (node->role() == QAccessible::ComboBox) {
        const auto *widget = qobject_cast<const QWidget *>(node->object());
        return (widget && !widget->accessibleName().trimmed().isEmpty()) ||
               !node->relations(QAccessible::Label).isEmpty();
    }
    return !node->text(QAccessible::Name).trimmed().isEmpty();
}

void collectUnnamed(QAccessibleInterface *node, const QString &window, QStringList &unnamed)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        if (!child || child->state().invisible)
            continue;
        const QAccessible::Role role = child->role();
        // A label's name is the text it shows; a selectable one takes the focus by click.
        const bool reachable = isControlRole(role) || isWebView(child->object()) ||
                               (child->state().focusable && role != QAccessible::StaticText);
        if (reachable && !saysWhatItIs(child))
            unnamed << QStringLiteral("%1: %2 %3")
                           .arg(window, QString::fromLatin1(qAccessibleRoleString(role)),
                                describe(child));
        // The rows of a list and the fields of a web page are the data's and the page's own.
        const bool holdsData = role == QAccessible::List || role == QAccessible::Table ||
                               role == QAccessible::Tree || role == QAccessible::ComboBox;
        if (!holdsData && !isWebView(child->object()))
            collectUnnamed(child, window, unnamed);
    }
}

// Every visible control of the window that a screen reader would announce without a name.
QStringList unnamedControls(QWidget *window)
{
    QApplication::processEvents();
    QStringList unnamed;
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window);
    if (!root)
        return {window->objectName() + QStringLiteral(": no accessible interface")};
    const QString name = window->objectName().isEmpty()
                             ? QString::fromLatin1(window->metaObject()->className())
                             : window->objectName();
    collectUnnamed(root, name, unnamed);
    return unnamed;
}

// The object name of the control that has the keyboard focus; a web view's input widget
// stands for its view.
QString focusedName()
{
    QWidget *focused = QApplication::focusWidget();
    for (QWidget *widget = focused; widget; widget = widget->parentWidget())
        if (isWebView(widget))
            return widget->objectName();
    if (focused && focused->objectName().isEmpty())
        return QString::fromLatin1(focused->metaObject()->className());
    return focused ? focused->objectName() : QStringLiteral("(nothing)");
}

// The controls Tab reaches from `start`, in order, `steps` presses long.
QStringList tabWalk(QWidget *start, int steps, Qt::Key key = Qt::Key_Tab)
{
    start->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(start->window()))
        return {QStringLiteral("the window is not active")};
    start->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QStringList walked{focusedName()};
    for (int i = 0; i < steps; ++i) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
        walked << focusedName();
    }
    return walked;
}

// Lists the controls in the log (a failure message is cut short) and names their number.
QByteArray report(const QStringList &unnamed)
{
    for (const QString &control : unnamed)
        qWarning().noquote() << "without a name:" << control;
    return QByteArray::number(unnamed.size()) + " controls without a name";
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void mainWindowNamesEveryControl();
    void websiteEditorNamesEveryControlInBothModes();
    void articleEditorNamesEveryControl();
    void linkAndImageDialogsNameEveryControl();
    void previewAndAboutNameEveryControl();
    void submissionsViewAndRecordEditorNameEveryControl();
    void labelsAreTiedToTheirFields();
    void tabFollowsTheMainWindowsLayout();
    void f6LeavesThePageForTheAddressBar();
    void tabFollowsTheWebsiteEditorsLayout();

private:
    QTemporaryDir m_dir;
    test::OpenWindow m_window;
};

void AccessibilityTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const std::string folder = m_dir.path().toStdString() + "/Config/";
    QDir().mkpath(QString::fromStdString(folder));
    makeWorkspace(folder);
    m_window.open(QString::fromStdString(folder));
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // The view check boxes show after the first navigation.
    QTRY_VERIFY_WITH_TIMEOUT(test::widgets(*m_window).showAddressRow->isVisible(), 20000);
}

void AccessibilityTest::cleanupTestCase()
{
    m_window.close();
}

void AccessibilityTest::mainWindowNamesEveryControl()
{
    // Before and after the design surface is made, and with the Source page in front.
    ContentEditor *editor = m_window->contentEditor();
    QStringList unnamed = unnamedControls(m_window.get());
    editor->designSurface();
    unnamed << unnamedControls(m_window.get());
    editor->setSelectedPage(ContentEditor::SourcePage);
    unnamed << unnamedControls(m_window.get());
    editor->setSelectedPage(ContentEditor::DesignPage);
    unnamed.removeDuplicates();
    QVERIFY2(unnamed.isEmpty(), report(unnamed).constData());
}

void AccessibilityTest::websiteEditorNamesEveryControlInBothModes()
{
    TFrmURLEdit *editor = m_window->listCommands().websiteEditor();
    QStringList unnamed;
    for (auto mode : {TFrmURLEdit::Mode::Add, TFrmURLEdit::Mode::Edit}) {
        onNextModal([&](QDialog *dialog) { unnamed << unnamedControls(dialog); });
        editor->OpenWebsiteEditor(mode, QStringLiteral("https://example.org/"));
    }
    unnamed.removeDuplicates();
    QVERIFY2(unnamed.isEmpty(), report(unnamed).constData());
}

void AccessibilityTest::articleEditorNamesEveryControl()
{
    QStringList unnamed;
    bool shown = false;
    onNextModal([&](QDialog *dialog) {
        shown = true;
        unnamed = unnamedControls(dialog);
    });
    m_window->articleEditing().openArticleEditor(true, true);
    QVERIFY(shown);
    QVERIFY2(unnamed.isEmpty(), report(unnamed).constData());
}

void AccessibilityTest::linkAndImageDialogsNameEveryControl()
{
    ArticleEditing &editing = m_window->articleEditing();
    QStringList unnamed;
    onNextModal([&](QDialog *dialog) { unnamed << unnamedControls(dialog); });
    editing.BtnAddLinkClick();
    QVERIFY(editing.linkDialog());
    onNextModal([&](QDialog *dialog) { unnamed << unnamedControls(dialog); });
    editing.BtnImageClick();
    QVERIFY(editing.imageDialog());
    QVERIFY2(unnamed.isEmpty(), report(unnamed).constData());
}

void AccessibilityTest::previewAndAboutNameEveryControl()
{
    ArticleEditing &editing = m_window->articleEditing();
    editing.showHtmlPreview(QStringLiteral("<p>Sleep well.</p>"));
    auto *preview = static_cast<QWidget *>(editing.previewWindow());
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    QStringList unnamed = unnamedControls(preview);
    preview->close();

    bool shown = false;
    onNextModal([&](QDialog *dialog) {
        shown = true;
        unnamed << unnamedControls(dialog);
    });
    m_window->showAboutBox();
    QVERIFY(shown);
    QVERIFY2(unnamed.isEmpty(), report(unnamed).constData());
}

void AccessibilityTest::submissionsViewAndRecordEditorNameEveryControl()
{
    test::widgets(*m_window).submissions->trigger();
    SubmissionsWindow *view = m_window->submissionsWindow();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QStringList unnamed = unnamedControls(view);

    view->GridSubmissions->selectRow(0);
    view->editRecord();
    QWidget *editor = view->recordDialog();
    QVERIFY(editor);
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    unnamed << unnamedControls(editor);
    editor->close();
    view->close();
    QVERIFY2(unnamed.isEmpty(), report(unnamed).constData());
}

void AccessibilityTest::labelsAreTiedToTheirFields()
{
    // A label beside a field is its buddy: the field is announced with it, and the label's
    // mnemonic, where it has one, moves to the field.
    const std::pair<QLabel *, QWidget *> mainWindow[] = {
        {test::child<QLabel>(*m_window, "LblUser"), test::widgets(*m_window).loginName},
        {test::child<QLabel>(*m_window, "LblIHPassword"), test::widgets(*m_window).password},
        {test::child<QLabel>(*m_window, "LblIHSiteArtID"), test::widgets(*m_window).siteArticleId}};
    for (const auto &[label, field] : mainWindow)
        QCOMPARE(label->buddy(), field);

    TFrmURLEdit *editor = m_window->listCommands().websiteEditor();
    const std::pair<QLabel *, QWidget *> websiteEditor[] = {
        {editor->LblWebsiteURL, editor->EditURL},
        {editor->LblWebsiteName, editor->EdtSiteName},
        {editor->LblUserName, editor->EdtUserName},
        {editor->LblPassword, editor->EdtPassword}};
    for (const auto &[label, field] : websiteEditor)
        QCOMPARE(label->buddy(), field);

    // Every label of a dialog that names a field has it as its buddy.
    onNextModal([&](QDialog *dialog) {
        const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
        for (const char *name : {"EdtLinkText", "EdtLinkURL", "CbTarget", "Edit3", "EdtLink"}) {
            QWidget *field = dialog->findChild<QWidget *>(name);
            QVERIFY2(std::any_of(labels.begin(), labels.end(),
                                 [field](QLabel *label) { return label->buddy() == field; }),
                     name);
        }
    });
    m_window->articleEditing().BtnAddLinkClick();
}

void AccessibilityTest::tabFollowsTheMainWindowsLayout()
{
    // The list column from top to bottom, each list followed by its buttons.
    QCOMPARE(tabWalk(test::widgets(*m_window).projectName, 8),
             (QStringList{"EdtAppTitle", "LtSubmitUrl", "BtnAddURL", "BtnUpdateURL", "BtnDeleteURL",
                          "LbArticleName", "BtnAddArticle2", "BtnUpdateArticleCont",
                          "BtnDeleteArticleCont"}));
    // Shift+Tab goes the same way back.
    QCOMPARE(
        tabWalk(test::widgets(*m_window).articleList, 4, Qt::Key_Backtab),
        (QStringList{"LbArticleName", "BtnDeleteURL", "BtnUpdateURL", "BtnAddURL", "LtSubmitUrl"}));
    // The address bar, its view check boxes and the login panel from left to right (the site
    // article ID field shows only in the full login panel), then the browser's tabs.
    QCOMPARE(tabWalk(test::widgets(*m_window).address, 12),
             (QStringList{"EditCurURL", "BtnRun", "BtnSaveAsNewWebsite", "CbWebsites", "CbEditURL",
                          "CbViewArticleDetail", "EdtUserName", "EdtPassword", "CbHideChar",
                          "BtnAddUrlBtn", "BtnUpdateASite", "BtnDeleteASite",
                          "quorvel::BrowserTabBar"}));
    // The article panel: the title, the page tabs, then the page in front, whose editor takes
    // Tab itself.
    ContentEditor *editor = m_window->contentEditor();
    editor->setSelectedPage(ContentEditor::DesignPage);
    QTRY_VERIFY_WITH_TIMEOUT(editor->designSurfaceInStep(), 20000);
    QCOMPARE(tabWalk(editor->titleField(), 2),
             (QStringList{"EdtArticleTitle", "quorvel::ContentTabBar", "WbContent"}));
    editor->setSelectedPage(ContentEditor::SourcePage);
    QCOMPARE(tabWalk(editor->titleField(), 2),
             (QStringList{"EdtArticleTitle", "quorvel::ContentTabBar", "MmContent"}));
    editor->setSelectedPage(ContentEditor::DesignPage);
}

void AccessibilityTest::f6LeavesThePageForTheAddressBar()
{
    // Tab goes round the page's own fields; F6 is the way out, as in a browser.
    QWidget *page = m_window->browserTabs()->firstBrowser();
    QCOMPARE(tabWalk(page, 2), (QStringList{"WebBrowser1", "WebBrowser1", "WebBrowser1"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QCOMPARE(focusedName(), QString("EditCurURL"));
    QCOMPARE(test::widgets(*m_window).address->selectedText(),
             test::widgets(*m_window).address->text());
}

void AccessibilityTest::tabFollowsTheWebsiteEditorsLayout()
{
    TFrmURLEdit *editor = m_window->listCommands().websiteEditor();
    QStringList walked;
    onNextModal([&](QDialog *) { walked = tabWalk(editor->EditURL, 10); });
    editor->OpenWebsiteEditor(TFrmURLEdit::Mode::Edit);
    // Confirm follows the fields the writer fills in; the remembered fields come last.
    QCOMPARE(walked, (QStringList{"EditURL", "EdtSiteName", "EdtUserName", "EdtPassword",
                                  "SpnMinWords", "SpnMaxTitleChars", "SpnMaxBodyChars",
                                  "BtnConfirm", "BtnClose", "LvRememberedFields", "EditURL"}));
}

int main(int argc, char *argv[])
{
    setUpWebEngine();
    QApplication application(argc, argv);
    AccessibilityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "AccessibilityTest.moc"

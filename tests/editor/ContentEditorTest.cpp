/*
 * Drives a ContentEditor placed in a real window beside a QLineEdit, on a real web engine page. It
 * covers the switch between design surface and source text, formatting commands, the edit menu,
 * save requests raised by focus changes, content and title round trips, preview, and how far
 * article scripts and fetches are confined. initTestCase builds the window once and installs a
 * colour chooser that is answered from m_nextColor and counted in m_colorRequests. Before every
 * case, init resets the editor to the design page with kContent loaded and focus outside the
 * editor. Selections and DOM edits go through inPage, which runs script on the surface's page and
 * waits for its answer. Many checks poll with QTRY because the surface applies loads and commands
 * after the call returns.
 */
#include "ContentEditor.h"
#include "ContentTabWidget.h"
#include "EngineSetup.h"
#include "LocalHttpServer.h"
#include "PageScript.h"
#include "TWebbrowser.h"
#include "TfrmWebPagePreview.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace quorvel;

// The editor panel in a real window with a real engine page. Selections on
// the design surface are made by scripts in the page's own world, as a
// user's mouse would leave them.
class ContentEditorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void userSwitchToSourceReadsTheSurface();
    void userSwitchToDesignLoadsTheSourceText();
    void emptySurfaceGivesEmptySource();
    void restoringThePageDoesNotSynchronise();

    void formattingWrapsTheSelectedText_data();
    void formattingWrapsTheSelectedText();
    void formattingWithoutEffect_data();
    void formattingWithoutEffect();

    void editMenuOnDesignPageActsOnSurface();
    void editMenuOnSourcePageActsOnSourceText();
    void editMenuOpensOnBothControls();
    void ctrlASelectsAllSourceText();

    void savePoints_data();
    void savePoints();
    void titleFocusHighlight();

    void articleSurfaceRoundTrip_data();
    void articleSurfaceRoundTrip();
    void titleRoundTrip();
    void savingOnSourcePageKeepsTypedText();
    void largeContentIsShownAndSavedFromTheSurface();
    void previewBringsSourceUpToDate();
    void insertHtmlReplacesSelection();
    void everyLoadedDocumentIsEditable();
    void tabsShowTheContentShortcut();
    void articleScriptsDoNotRunAndNothingLeavesTheArticle();

private:
    // Runs a script on the design surface's page and returns its value; if no value arrives it
    // returns the string "<no answer>".
    QVariant inPage(const QString &script);
    QString paragraph();
    QString paragraphText();
    void clickTab(int index);
    void focusOn(QWidget *widget);
    // Looks a descendant of the editor up by object name and ends the whole run with qFatal if it
    // is absent, so a renamed control stops the suite at once.
    template <typename T> T *child(const char *name);

    std::unique_ptr<QWidget> m_window;
    ContentEditor *m_editor = nullptr;
    QLineEdit *m_outside = nullptr;
    // Counts calls to the colour chooser installed in initTestCase; init sets it back to zero
    // before each case.
    int m_colorRequests = 0;
    // The colour the chooser hands back; init empties it, so a case that sets nothing gets an
    // empty answer, which the cancelled-dialog row relies on.
    std::optional<QColor> m_nextColor;
};

namespace {

// The paragraph every case starts from; the selection scripts below all find it by its id p1.
const char *const kContent = "<p id=\"p1\">Hello brave world</p>";
// Selects "brave": offsets 6 to 11 of the text node "Hello brave world" cover the five characters
// at positions 6 through 10.
const char *const kSelectBrave =
    "var t = document.getElementById('p1').firstChild; var r = document.createRange();"
    "r.setStart(t, 6); r.setEnd(t, 11); var s = getSelection(); s.removeAllRanges(); "
    "s.addRange(r);";
// Selects everything inside p1, child elements included, so the formatting rows can check what
// happens to nested markup.
const char *const kSelectParagraph =
    "var r = document.createRange(); r.selectNodeContents(document.getElementById('p1'));"
    "var s = getSelection(); s.removeAllRanges(); s.addRange(r);";
// Collapses the selection to a caret at offset 6, just before "brave", so there is a position but
// no selected text.
const char *const kCaretOnly =
    "var t = document.getElementById('p1').firstChild; var r = document.createRange();"
    "r.setStart(t, 6); r.collapse(true); var s = getSelection(); s.removeAllRanges(); "
    "s.addRange(r);";

} // namespace

template <typename T> T *ContentEditorTest::child(const char *name)
{
    // findChild searches recursively by default, so controls nested anywhere below the editor are
    // found.
    T *found = m_editor->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

QVariant ContentEditorTest::inPage(const QString &script)
{
    const std::optional<QVariant> result = test::runJavaScriptAndWait(
        m_editor->designSurface()->page(), script, std::chrono::seconds(10),
        test::ScriptWorld::Application); // the surface runs no page scripts; the DOM is shared
    // A missing answer becomes a readable marker string, so a failed comparison shows "<no
    // answer>" rather than an empty value.
    return result ? *result : QVariant(QStringLiteral("<no answer>"));
}

QString ContentEditorTest::paragraph()
{
    return inPage(QStringLiteral("document.getElementById('p1').innerHTML")).toString();
}

// The paragraph's text, with the spaces editing turns into no-break spaces as spaces.
QString ContentEditorTest::paragraphText()
{
    return inPage(
               QStringLiteral("document.getElementById('p1').textContent.replace(/\\u00a0/g, ' ')"))
        .toString();
}

void ContentEditorTest::clickTab(int index)
{
    QTabBar *bar = m_editor->pageControl()->tabBar();
    // Clicks the centre of the tab's rectangle so the page change comes from the tab bar as a
    // user's click would, unlike setSelectedPage, which restoringThePageDoesNotSynchronise shows
    // does not synchronise.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

void ContentEditorTest::focusOn(QWidget *widget)
{
    widget->setFocus(Qt::OtherFocusReason);
    // Delivers the focus-in and focus-out events before the caller checks what they cause, such as
    // save requests or the title's colours.
    QApplication::processEvents();
}

void ContentEditorTest::initTestCase()
{
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    // The editor and the line edit are parented to the window, so resetting m_window in
    // cleanupTestCase deletes all of them.
    m_editor = new ContentEditor(m_window.get());
    m_outside = new QLineEdit(m_window.get());
    layout->addWidget(m_editor, 1);
    layout->addWidget(m_outside);
    // The chooser ignores its parent argument, counts the call and returns whatever m_nextColor
    // holds, so no real dialog ever opens.
    m_editor->setColorChooser([this](QWidget *) {
        ++m_colorRequests;
        return m_nextColor;
    });
    m_window->resize(800, 500);
    m_window->show();
    // The window is made active and awaited so that focus changes and key clicks reach its
    // widgets.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void ContentEditorTest::init()
{
    // A popup menu of an earlier case may have taken the activation.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Focus starts outside the editor, so a case's first focus step into the title, surface or
    // source counts as a real entry.
    focusOn(m_outside);
    m_editor->setSelectedPage(ContentEditor::DesignPage);
    m_editor->loadContent(kContent);
    // The surface takes the content without the editor waiting; it reports back once.
    QTRY_VERIFY(m_editor->designSurfaceInStep());
    // Confirms the surface shows the starting paragraph, so every case begins from "Hello brave
    // world".
    QCOMPARE(paragraph(), QStringLiteral("Hello brave world"));
    m_colorRequests = 0;
    m_nextColor.reset();
}

void ContentEditorTest::cleanupTestCase()
{
    m_window.reset();
}

void ContentEditorTest::userSwitchToSourceReadsTheSurface()
{
    // Changes the DOM directly, as typing on the surface would.
    inPage(QStringLiteral("document.getElementById('p1').append(' again')"));
    // The surface pushes every change; the switch reads the copy at once.
    QTRY_VERIFY(m_editor->designHtml().contains(QStringLiteral("again")));
    clickTab(ContentEditor::SourcePage);
    QCOMPARE(m_editor->selectedPage(), int(ContentEditor::SourcePage));
    // The expected text is the surface's serialized document, with html, head and body wrappers
    // that kContent itself lacks.
    QCOMPARE(m_editor->sourceEdit()->toPlainText(),
             QStringLiteral("<html><head></head><body><p id=\"p1\">Hello brave world again</p>"
                            "</body></html>"));
}

void ContentEditorTest::userSwitchToDesignLoadsTheSourceText()
{
    m_editor->setSelectedPage(ContentEditor::SourcePage);
    // Two paragraphs joined by a newline, so the later check also shows the newline reaching the
    // surface unchanged.
    m_editor->sourceEdit()->setPlainText(QStringLiteral("<p id=\"p1\">Typed</p>\n<p>Second</p>"));
    // Typing on the source page alone does not reach the surface.
    QCOMPARE(paragraph(), QStringLiteral("Hello brave world"));

    clickTab(ContentEditor::DesignPage);
    QCOMPARE(m_editor->selectedPage(), int(ContentEditor::DesignPage));
    QTRY_COMPARE(inPage(QStringLiteral("document.body.innerHTML")).toString(),
                 QStringLiteral("<p id=\"p1\">Typed</p>\n<p>Second</p>"));
    // designMode must be "on" after the switch, so the loaded text stays editable.
    QCOMPARE(inPage(QStringLiteral("document.designMode")).toString(), QStringLiteral("on"));
}

void ContentEditorTest::emptySurfaceGivesEmptySource()
{
    m_editor->loadContent("");
    // The source text is made stale on purpose; the tab switch must replace it with the empty
    // surface's empty text.
    m_editor->sourceEdit()->setPlainText(QStringLiteral("stale"));
    clickTab(ContentEditor::SourcePage);
    QCOMPARE(m_editor->sourceEdit()->toPlainText(), QString());
}

void ContentEditorTest::restoringThePageDoesNotSynchronise()
{
    inPage(QStringLiteral("document.getElementById('p1').textContent = 'changed'"));
    // setSelectedPage restores a page without synchronising, so the source still shows kContent as
    // loaded rather than the surface's "changed".
    m_editor->setSelectedPage(ContentEditor::SourcePage);
    QCOMPARE(m_editor->selectedPage(), int(ContentEditor::SourcePage));
    QCOMPARE(m_editor->sourceEdit()->toPlainText(), QString::fromLatin1(kContent));

    m_editor->sourceEdit()->setPlainText(QStringLiteral("<p id=\"p1\">other</p>"));
    m_editor->setSelectedPage(ContentEditor::DesignPage);
    // In the other direction, the typed source text does not reach the surface either.
    QCOMPARE(paragraph(), QStringLiteral("changed"));
}

void ContentEditorTest::formattingWrapsTheSelectedText_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("command"); // "bold", "color" or a font size index
    QTest::addColumn<QString>("expected");

    const QString plain = QString::fromLatin1(kContent);
    // Every expectation wraps the text in a font element with an inline style, not in b or span.
    QTest::newRow("bold") << plain << kSelectBrave << "bold"
                          << "Hello <font style=\"font-weight:Bold\">brave</font> world";
    QTest::newRow("colour") << plain << kSelectBrave << "color"
                            << "Hello <font style=\"color:#FF0000\">brave</font> world";
    // By these rows, list index 3 gives 14px and index 11 gives 64px.
    QTest::newRow("font size 14px") << plain << kSelectBrave << "3"
                                    << "Hello <font style=\"font-size:14px\">brave</font> world";
    QTest::newRow("font size 64px") << plain << kSelectBrave << "11"
                                    << "Hello <font style=\"font-size:64px\">brave</font> world";
    // The link and bold markup are dropped; only the text "Go there now" is wrapped, and the
    // wrapper takes the paragraph's whole content.
    QTest::newRow("markup in the selection keeps only its text")
        << "<p id=\"p1\">Go <a href=\"x.html\">there</a> <b>now</b></p>" << kSelectParagraph
        << "bold"
        << "<font style=\"font-weight:Bold\">Go there now</font>";
    // The escaped "<b>" typed as text is gone from the result, leaving "a c" inside the wrapper.
    QTest::newRow("angle brackets typed as text are removed")
        << "<p id=\"p1\">a &lt;b&gt;c</p>" << kSelectParagraph << "bold"
        << "<font style=\"font-weight:Bold\">a c</font>";
}

void ContentEditorTest::formattingWrapsTheSelectedText()
{
    QFETCH(QString, content);
    QFETCH(QString, selection);
    QFETCH(QString, command);
    QFETCH(QString, expected);

    // Each row loads its own content over the kContent that init loaded.
    m_editor->loadContent(content.toStdString());
    inPage(selection);
    if (command == QLatin1String("bold")) {
        QTest::mouseClick(child<QToolButton>("BtnB"), Qt::LeftButton);
    } else if (command == QLatin1String("color")) {
        // Set before the click because the count is checked right after it, which shows the
        // chooser has already been asked by the time the click returns.
        m_nextColor = QColor(255, 0, 0);
        QTest::mouseClick(child<QToolButton>("BtnColor"), Qt::LeftButton);
        QCOMPARE(m_colorRequests, 1);
    } else {
        auto *sizes = child<QComboBox>("CbFontSize");
        const int index = command.toInt();
        sizes->setCurrentIndex(index); // as the user's pick in the list does
        // setCurrentIndex does not emit activated, which QComboBox sends only for user picks, so
        // the signal is emitted by hand.
        emit sizes->activated(index);
        // The list must stay on the chosen index after the command has been handled.
        QCOMPARE(sizes->currentIndex(), index);
    }
    // The command returns at once; the surface applies it in turn.
    QTRY_COMPARE(paragraph(), expected);
}

void ContentEditorTest::formattingWithoutEffect_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("command");

    QTest::newRow("bold with only a caret") << kCaretOnly << "bold";
    // Clears every range, so the editor has neither a selection nor a caret to work with.
    QTest::newRow("bold with no selection") << "getSelection().removeAllRanges();"
                                            << "bold";
    // By this row, index 0 changes nothing even with "brave" selected.
    QTest::newRow("font size heading") << kSelectBrave << "0";
    // m_nextColor stays empty from init, so the chooser answers with no colour.
    QTest::newRow("colour dialog cancelled") << kSelectBrave << "color";
}

void ContentEditorTest::formattingWithoutEffect()
{
    QFETCH(QString, selection);
    QFETCH(QString, command);

    inPage(selection);
    // Snapshots the whole serialized document, so any change anywhere, not only in p1, would fail
    // the comparison.
    const QString before = inPage(QStringLiteral("document.documentElement.outerHTML")).toString();
    if (command == QLatin1String("bold")) {
        QTest::mouseClick(child<QToolButton>("BtnB"), Qt::LeftButton);
    } else if (command == QLatin1String("color")) {
        QTest::mouseClick(child<QToolButton>("BtnColor"), Qt::LeftButton);
        // The chooser must still be asked exactly once even though the answer leads to no change.
        QCOMPARE(m_colorRequests, 1); // asked, and the user said no
    } else {
        auto *sizes = child<QComboBox>("CbFontSize");
        // Index 0 is set and activated as in the formatting cases.
        sizes->setCurrentIndex(0);
        emit sizes->activated(0);
    }
    // One round trip more than a command takes (it reads the selection, then changes the
    // document), so a change would be there now.
    inPage(QStringLiteral("0"));
    QCOMPARE(inPage(QStringLiteral("document.documentElement.outerHTML")).toString(), before);
}

void ContentEditorTest::editMenuOnDesignPageActsOnSurface()
{
    // The source text is given a selection, so a command sent to the wrong control would have
    // something to act on.
    m_editor->sourceEdit()->setPlainText(QStringLiteral("source words"));
    m_editor->sourceEdit()->selectAll();
    auto *menu = m_editor->editMenu();
    auto trigger = [menu](const char *name) {
        menu->findChild<QAction *>(QString::fromLatin1(name))->trigger();
    };
    QClipboard *clipboard = QApplication::clipboard();

    clipboard->clear();
    trigger("SelectAll2");
    // Select-all on the surface followed by copy puts the paragraph's full text on the clipboard.
    trigger("Copy2");
    QTRY_COMPARE(clipboard->text(), QStringLiteral("Hello brave world"));

    inPage(kSelectBrave);
    trigger("Cut2");
    // Two spaces remain because only the five letters of "brave" were cut.
    QTRY_COMPARE(paragraphText(), QStringLiteral("Hello  world"));
    QTRY_COMPARE(clipboard->text(), QStringLiteral("brave"));

    clipboard->setText(QStringLiteral("pasted"));
    // The caret sits at offset 6, so the pasted word lands between "Hello " and " world".
    inPage(kCaretOnly);
    trigger("Paste2");
    QTRY_COMPARE(paragraphText(), QStringLiteral("Hello pasted world"));

    // The source text was neither copied, cut nor pasted into.
    QCOMPARE(m_editor->sourceEdit()->toPlainText(), QStringLiteral("source words"));
}

void ContentEditorTest::editMenuOnSourcePageActsOnSourceText()
{
    m_editor->setSelectedPage(ContentEditor::SourcePage);
    QPlainTextEdit *memo = m_editor->sourceEdit();
    memo->setPlainText(QStringLiteral("source words"));
    // A surface selection exists, so a command wrongly sent to the surface would show in the final
    // checks.
    inPage(kSelectBrave);
    auto *menu = m_editor->editMenu();
    auto trigger = [menu](const char *name) {
        menu->findChild<QAction *>(QString::fromLatin1(name))->trigger();
    };
    QClipboard *clipboard = QApplication::clipboard();

    trigger("SelectAll2");
    // Each step below builds on the last: select-all makes copy take the whole text, cut then
    // empties it, and paste into the empty text leaves only the clipboard's text.
    QCOMPARE(memo->textCursor().selectedText(), QStringLiteral("source words"));
    trigger("Copy2");
    QCOMPARE(clipboard->text(), QStringLiteral("source words"));
    trigger("Cut2");
    QCOMPARE(memo->toPlainText(), QString());
    clipboard->setText(QStringLiteral("from the clipboard"));
    trigger("Paste2");
    QCOMPARE(memo->toPlainText(), QStringLiteral("from the clipboard"));

    // The surface kept its text and its selection.
    QCOMPARE(paragraph(), QStringLiteral("Hello brave world"));
    QCOMPARE(inPage(QStringLiteral("getSelection().toString()")).toString(),
             QStringLiteral("brave"));
}

void ContentEditorTest::editMenuOpensOnBothControls()
{
    QMenu *menu = m_editor->editMenu();
    // The menu's name, action order and captions are fixed; & marks each caption's mnemonic
    // letter.
    QCOMPARE(menu->objectName(), QStringLiteral("PmEditWB"));
    QStringList captions;
    for (QAction *action : menu->actions())
        captions << action->objectName() + QLatin1Char('=') + action->text();
    QCOMPARE(captions,
             (QStringList{"Cut2=&Cut", "Copy2=&Copy", "Paste2=&Paste", "SelectAll2=&Select All"}));

    // Both the surface and the source text must use a custom context menu and open this same menu.
    for (QWidget *target : {static_cast<QWidget *>(m_editor->designSurface()),
                            static_cast<QWidget *>(m_editor->sourceEdit())}) {
        QCOMPARE(target->contextMenuPolicy(), Qt::CustomContextMenu);
        // Emitting the signal directly stands in for a right click at that point.
        emit target->customContextMenuRequested(QPoint(5, 5));
        QTRY_VERIFY(menu->isVisible());
        // The menu is hidden and awaited, so the next control starts with it closed.
        menu->hide();
        QTRY_VERIFY(!menu->isVisible());
    }
}

void ContentEditorTest::ctrlASelectsAllSourceText()
{
    // A window-wide Ctrl+A shortcut competes for the key; the spy must stay at zero, showing that
    // the source text itself handled the key.
    QShortcut windowShortcut(QKeySequence(Qt::CTRL | Qt::Key_A), m_window.get());
    QSignalSpy shortcutUsed(&windowShortcut, &QShortcut::activated);

    m_editor->setSelectedPage(ContentEditor::SourcePage);
    QPlainTextEdit *memo = m_editor->sourceEdit();
    memo->setPlainText(QStringLiteral("first line\nsecond line"));
    focusOn(memo);
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(memo->textCursor().selectionStart(), 0);
    // "first line\nsecond line" has 10 + 1 + 11 = 22 characters, so the selection must run from 0
    // to 22.
    QCOMPARE(memo->textCursor().selectionEnd(), memo->toPlainText().size());
    QCOMPARE(shortcutUsed.count(), 0);
}

void ContentEditorTest::savePoints_data()
{
    // Steps: a control to give the focus to, or "save" to click the save button.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("saves");

    QTest::newRow("leaving the title field") << QStringList{"title", "outside"} << 1;
    QTest::newRow("title field to the surface") << QStringList{"title", "surface"} << 1;
    QTest::newRow("leaving the surface") << QStringList{"surface", "outside"} << 1;
    QTest::newRow("surface to the title field") << QStringList{"surface", "title"} << 1;
    // Moving from the surface to the tab bar and back stays inside the page control and must raise
    // no save.
    QTest::newRow("within the page control") << QStringList{"surface", "tabs", "surface"} << 0;
    QTest::newRow("leaving the source text") << QStringList{"source", "outside"} << 1;
    QTest::newRow("save button") << QStringList{"save"} << 1;
    QTest::newRow("save button while in the title field") << QStringList{"title", "save"} << 1;
    // Only entering the title field raises no save; the save comes when focus leaves it.
    QTest::newRow("entering only") << QStringList{"title"} << 0;
}

void ContentEditorTest::savePoints()
{
    QFETCH(QStringList, steps);
    QFETCH(int, saves);

    // The spy is created after init, so focus moves made there are not counted.
    QSignalSpy saved(m_editor, &ContentEditor::saveRequested);
    for (const QString &step : steps) {
        if (step == QLatin1String("title")) {
            focusOn(m_editor->titleField());
        } else if (step == QLatin1String("outside")) {
            focusOn(m_outside);
        } else if (step == QLatin1String("surface")) {
            m_editor->setSelectedPage(ContentEditor::DesignPage);
            // The page is selected first, so the widget that gets focus is on the page being
            // shown.
            focusOn(m_editor->designSurface());
        } else if (step == QLatin1String("source")) {
            m_editor->setSelectedPage(ContentEditor::SourcePage);
            focusOn(m_editor->sourceEdit());
        } else if (step == QLatin1String("tabs")) {
            focusOn(m_editor->pageControl()->tabBar());
        } else if (step == QLatin1String("save")) {
            QTest::mouseClick(child<QToolButton>("BtnSaveHtml"), Qt::LeftButton);
        }
    }
    QCOMPARE(saved.count(), saves);
}

void ContentEditorTest::titleFocusHighlight()
{
    QLineEdit *title = m_editor->titleField();
    // The title field's background while it does not have focus.
    const QColor ownBackground(0xF7, 0xFF, 0xEE);
    QCOMPARE(title->palette().color(QPalette::Base), ownBackground);

    focusOn(title);
    // While focused, the field is expected to show white text on green.
    QCOMPARE(title->palette().color(QPalette::Base), QColor(0, 128, 0));
    QCOMPARE(title->palette().color(QPalette::Text), QColor(Qt::white));

    focusOn(m_outside);
    QCOMPARE(title->palette().color(QPalette::Base), ownBackground);
    // After focus leaves, the text colour is only required not to be white, not to match a
    // particular colour.
    QVERIFY(title->palette().color(QPalette::Text) != QColor(Qt::white));
}

void ContentEditorTest::articleSurfaceRoundTrip_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("saved");

    QTest::newRow("source page stores the text as given")
        << int(ContentEditor::SourcePage) << "<p>one</p>\r\n<p>two</p>"
        << "<p>one</p>\n<p>two</p>";
    QTest::newRow("design page stores the surface's document")
        << int(ContentEditor::DesignPage) << "<p>one</p>\r\n<p>two</p>"
        << "<html><head></head><body><p>one</p>\n<p>two</p></body></html>";
    QTest::newRow("design page, empty content") << int(ContentEditor::DesignPage) << ""
                                                << "<html><head></head><body></body></html>";
    QTest::newRow("non-ASCII text, source page")
        << int(ContentEditor::SourcePage) << "<p>Grüße €</p>"
        << "<p>Grüße €</p>";
    QTest::newRow("non-ASCII text, design page")
        << int(ContentEditor::DesignPage) << "<p>Grüße €</p>"
        << "<html><head></head><body><p>Grüße €</p></body></html>";
}

void ContentEditorTest::articleSurfaceRoundTrip()
{
    QFETCH(int, page);
    QFETCH(QString, content);
    QFETCH(QString, saved);

    m_editor->setSelectedPage(page);
    // The editor's API takes and returns std::string, so the test converts with toLocal8Bit and
    // compares in the same encoding.
    const std::string bytes = content.toLocal8Bit().toStdString();
    m_editor->loadContent(bytes);
    // Right after loading, before the surface reports back, the source text already holds the
    // content with CRLF turned into LF.
    QCOMPARE(m_editor->sourceText(), content.toLocal8Bit().replace("\r\n", "\n").toStdString());
    QTRY_VERIFY(m_editor->designSurfaceInStep());
    // On the design page the stored text comes from the surface, so the comparison waits until
    // designSurfaceInStep is true.
    QCOMPARE(QString::fromLocal8Bit(m_editor->contentForSaving()), saved);
    // What was stored is also what the source text now holds.
    QCOMPARE(QString::fromLocal8Bit(m_editor->sourceText()), saved);
    QCOMPARE(inPage(QStringLiteral("document.designMode")).toString(), QStringLiteral("on"));
}

void ContentEditorTest::titleRoundTrip()
{
    const std::string title = QStringLiteral("Grüße, a title").toLocal8Bit().toStdString();
    m_editor->setArticleTitle(title);
    // The field shows the decoded text, and articleTitle returns the same local 8-bit bytes that
    // were passed in.
    QCOMPARE(m_editor->titleField()->text(), QStringLiteral("Grüße, a title"));
    QCOMPARE(m_editor->articleTitle(), title);
}

void ContentEditorTest::savingOnSourcePageKeepsTypedText()
{
    m_editor->setSelectedPage(ContentEditor::SourcePage);
    m_editor->sourceEdit()->setPlainText(QStringLiteral("<p>typed</p>"));
    // Saving on the source page returns the typed text as it stands and does not push it to the
    // surface.
    QCOMPARE(m_editor->contentForSaving(), std::string("<p>typed</p>"));
    QCOMPARE(paragraph(), QStringLiteral("Hello brave world"));
}

void ContentEditorTest::largeContentIsShownAndSavedFromTheSurface()
{
    // Larger than the engine takes as a loaded page; the surface is handed the text by its
    // own script instead, so it shows and saves it like any other.
    QString huge;
    // Thirty thousand paragraphs numbered from 0 to 29999, each followed by a fixed run of dots
    // and a newline.
    for (int i = 0; i < 30000; ++i)
        huge += QStringLiteral("<p>line %1 ........................................................"
                               "........................</p>\n")
                    .arg(i);
    // Drops the final newline, so the exact comparison below matches the text as built.
    huge.chop(1);
    m_editor->loadContent(huge.toStdString());
    // Before the surface is in step, saving returns the loaded text unchanged.
    QCOMPARE(QString::fromStdString(m_editor->contentForSaving()), huge);
    // Loading this much text can take far longer than the default QTRY timeout, so up to thirty
    // seconds are allowed.
    QTRY_VERIFY_WITH_TIMEOUT(m_editor->designSurfaceInStep(), 30000);
    QCOMPARE(m_editor->selectedPage(), int(ContentEditor::DesignPage));
    // The last element on the surface must be the last line, which shows the whole text arrived.
    QVERIFY(inPage(QStringLiteral("document.body.lastElementChild.textContent"))
                .toString()
                .startsWith(QStringLiteral("line 29999")));
    QVERIFY(QString::fromStdString(m_editor->contentForSaving()).contains("line 29999"));
}

void ContentEditorTest::previewBringsSourceUpToDate()
{
    QSignalSpy preview(m_editor, &ContentEditor::previewRequested);
    inPage(QStringLiteral("document.getElementById('p1').textContent = 'edited'"));
    // Preview must emit previewRequested exactly once, carrying the surface's serialized document,
    // and must update the source text to match.
    QTest::mouseClick(child<QToolButton>("BtnPreview"), Qt::LeftButton);
    QCOMPARE(preview.count(), 1);
    const QString expected =
        QStringLiteral("<html><head></head><body><p id=\"p1\">edited</p></body></html>");
    QCOMPARE(preview.at(0).at(0).toString(), expected);
    QCOMPARE(m_editor->sourceEdit()->toPlainText(), expected);
}

void ContentEditorTest::insertHtmlReplacesSelection()
{
    inPage(kSelectBrave);
    // The second argument is passed as true; the checks expect the selected "brave" to be replaced
    // by the link.
    m_editor->insertHtmlAtCaret(QStringLiteral("<a href=\"https://example.org/\">link</a>"), true);
    QCOMPARE(paragraph(), QStringLiteral("Hello <a href=\"https://example.org/\">link</a> world"));
    // Focus must end on the surface or on a widget inside it.
    QVERIFY(m_editor->designSurface()->isAncestorOf(QApplication::focusWidget()) ||
            QApplication::focusWidget() == m_editor->designSurface());
}

void ContentEditorTest::everyLoadedDocumentIsEditable()
{
    TWebbrowser *surface = m_editor->designSurface();
    QSignalSpy loaded(surface, &TWebbrowser::documentComplete);
    // setHtml bypasses loadContent; the surface must still put the newly loaded document into
    // design mode.
    surface->setHtml(QStringLiteral("<p id=\"p1\">loaded some other way</p>"));
    QVERIFY(loaded.wait(10000));
    QTRY_COMPARE(inPage(QStringLiteral("document.designMode")).toString(), QStringLiteral("on"));
}

namespace {

// An article body as an attacker would write it: a script, inline handlers, a refresh that
// navigates, a frame, an external script, and a link. Only the image and the style sheet
// may be fetched.
QString hostileArticle(const test::LocalHttpServer &server)
{
    // Builds an absolute URL on the local server for each path, so every fetch, wanted or not,
    // shows up in the server's request log.
    const auto at = [&](const char *path) {
        return server.url(QString::fromLatin1(path)).toString();
    };
    // Placeholders %1 to %8 are filled in order; each unwanted action targets its own path, so a
    // failure names the element that acted.
    return QStringLiteral(
               "<p id=\"art\">Article text</p>"
               "<script>document.title = 'SCRIPT-RAN'; document.body.dataset.marker = 'script';"
               " new Image().src = '%1';</script>"
               "<img src=\"%2\" onload=\"document.body.dataset.marker = 'handler';"
               " new Image().src = '%3'\">"
               "<link rel=\"stylesheet\" href=\"%4\">"
               "<meta http-equiv=\"refresh\" content=\"0; url=%5\">"
               "<iframe src=\"%6\"></iframe><script src=\"%7\"></script>"
               "<p><a id=\"link\" href=\"%8\" style=\"font-size:40px\">a link</a></p>")
        .arg(at("/script-beacon"), at("/image.png"), at("/handler-beacon"), at("/style.css"),
             at("/away"), at("/frame"), at("/external.js"), at("/linked"));
}

// Reads the requests received so far; callers call it again while polling, so they see requests
// that arrive later.
QStringList requestedPaths(const test::LocalHttpServer &server)
{
    QStringList paths;
    for (const auto &request : server.requests())
        paths << QString::fromLatin1(request.path);
    return paths;
}

QVariant inWorld(TWebbrowser *browser, const QString &script)
{
    // Unlike inPage, no world argument is passed; an absent answer becomes the same marker string.
    return test::runJavaScriptAndWait(browser->page(), script, std::chrono::seconds(10))
        .value_or(QVariant(QStringLiteral("<no answer>")));
}

// The article is shown, its image and style sheet were fetched, and nothing else happened.
void checkConfined(TWebbrowser *browser, const test::LocalHttpServer &server)
{
    // Waits up to twenty seconds for the two permitted fetches, which shows the article was
    // rendered.
    QTRY_VERIFY_WITH_TIMEOUT(requestedPaths(server).contains(QStringLiteral("/image.png")), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(requestedPaths(server).contains(QStringLiteral("/style.css")), 20000);
    // Time for a refresh, a handler or a script to act had any of them run.
    QTest::qWait(1500);
    // String() turns an unset data attribute into "undefined"; the marker would read "script" or
    // "handler" had the inline script or the onload handler run.
    QCOMPARE(inWorld(browser, QStringLiteral("String(document.body.dataset.marker)")).toString(),
             QStringLiteral("undefined"));
    QVERIFY(browser->title() != QStringLiteral("SCRIPT-RAN"));
    QCOMPARE(
        inWorld(browser, QStringLiteral("document.getElementById('art').textContent")).toString(),
        QStringLiteral("Article text"));
    // A URL that is still not http means the refresh never navigated to the server's /away.
    QVERIFY2(browser->url().scheme() != QStringLiteral("http"),
             qPrintable(browser->url().toString()));
    const QStringList paths = requestedPaths(server);
    // None of the six unwanted paths may appear in the request log.
    for (const char *forbidden :
         {"/script-beacon", "/handler-beacon", "/away", "/frame", "/external.js", "/linked"})
        QVERIFY2(!paths.contains(QString::fromLatin1(forbidden)), forbidden);
}

} // namespace

void ContentEditorTest::articleScriptsDoNotRunAndNothingLeavesTheArticle()
{
    // The server answers only the image and the style sheet, the two fetches the article is
    // allowed to make.
    test::LocalHttpServer server;
    test::LocalHttpServer::Response image;
    image.head = "HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\n";
    image.body =
        QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==");
    server.respond("/image.png", image);
    test::LocalHttpServer::Response css;
    css.head = "HTTP/1.1 200 OK\r\nContent-Type: text/css\r\n";
    css.body = "p { color: #123456; }";
    server.respond("/style.css", css);
    const QString article = hostileArticle(server);

    m_editor->loadContent(article.toStdString());
    checkConfined(m_editor->designSurface(), server);
    // A failed check inside checkConfined returns only from that helper, so the case stops here
    // explicitly.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(inPage(QStringLiteral("document.designMode")).toString(), QStringLiteral("on"));
    // Saving stores the article as written, from the surface.
    const QString saved = QString::fromStdString(m_editor->contentForSaving());
    // The saved text must still contain "SCRIPT-RAN", so the script element is kept as written
    // rather than removed.
    QVERIFY2(saved.contains(QStringLiteral("Article text")) &&
                 saved.contains(QStringLiteral("SCRIPT-RAN")),
             qPrintable(saved));

    TfrmWebPagePreview preview;
    preview.resize(600, 400);
    // The preview window gets the same article and must confine it the same way.
    preview.ShowHtmlPreview(article);
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    checkConfined(preview.browser(), server);
    if (QTest::currentTestFailed())
        return;

    // A click on the link opens nothing in the preview.
    const QVariantList box =
        inWorld(preview.browser(),
                QStringLiteral("var r = document.getElementById('link')"
                               ".getBoundingClientRect(); [r.left + 5, r.top + 5]"))
            .toList();
    QCOMPARE(box.size(), 2);
    // Mouse events go to the browser's focus proxy, the widget that receives input for the page.
    QWidget *input = preview.browser()->focusProxy();
    QVERIFY(input);
    const QPoint where(box.at(0).toInt(), box.at(1).toInt());
    // Press and release are sent with a pause between them, as a user's click would be, then time
    // is left for any navigation to start.
    QTest::mousePress(input, Qt::LeftButton, Qt::NoModifier, where);
    QTest::qWait(100);
    QTest::mouseRelease(input, Qt::LeftButton, Qt::NoModifier, where);
    QTest::qWait(1500);
    QVERIFY(!requestedPaths(server).contains(QStringLiteral("/linked")));
    QCOMPARE(
        inWorld(preview.browser(), QStringLiteral("document.getElementById('art').textContent"))
            .toString(),
        QStringLiteral("Article text"));
}

void ContentEditorTest::tabsShowTheContentShortcut()
{
    // The hint is compared exactly, trailing spaces included.
    QCOMPARE(ContentTabWidget::shortcutHint(), QStringLiteral("ShortCut(Ctrl+F2)              "));
    QTabBar *bar = m_editor->pageControl()->tabBar();
    QCOMPARE(bar->tabText(0), QStringLiteral("Design"));
    QCOMPARE(bar->tabText(1), QStringLiteral("Source"));

    // The hint is painted in red beside the tabs.
    const QImage image = m_editor->pageControl()->grab().toImage();
    // The scan starts at x = 143 or six pixels past the tab bar's right edge, whichever is larger,
    // and covers 40 pixels across and one font height down from y = 5.
    const int left = std::max(143, bar->geometry().right() + 6);
    bool red = false;
    for (int y = 5; y < 5 + bar->fontMetrics().height() && !red; ++y)
        for (int x = left; x < left + 40 && !red; ++x) {
            const QColor pixel =
                image.pixelColor(x * image.devicePixelRatio(), y * image.devicePixelRatio());
            // A pixel counts as red when its red channel is above 200 and its green and blue
            // channels are below 100.
            red = pixel.red() > 200 && pixel.green() < 100 && pixel.blue() < 100;
        }
    QVERIFY(red);
}

int main(int argc, char **argv)
{
    // Engine setup runs before the QApplication is constructed.
    quorvel::setUpWebEngine();
    QApplication app(argc, argv);
    ContentEditorTest test;
    // qExec runs each private slot of the test object as a case, calling init before each one and
    // running initTestCase and cleanupTestCase once around them all.
    return QTest::qExec(&test, argc, argv);
}

#include "ContentEditorTest.moc"

/*
 * GUI tests of `ContentEditor`'s counts and spell checking, run in a shown window with a real web
 * engine page, typing as a user does. `initTestCase` makes one `SpellChecking` and one window with
 * the editor, and every test shares them. A later test therefore starts from the editor's state
 * left by an earlier one, which is why each sets its page and content first. `inPage` runs script
 * in the design surface's page. `spellingItemsAt` right-clicks an element and reads the edit menu.
 * `main` sets up the engine before the application object exists.
 */
#include "ArticleCounter.h"
#include "ContentEditor.h"
#include "ContentTabWidget.h"
#include "EngineSetup.h"
#include "FieldSpelling.h"
#include "PageScript.h"
#include "SpellChecking.h"
#include "TWebbrowser.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEngineContextMenuRequest>

#include <memory>

using namespace quorvel;

// The counts of the editor panel in a real window with a real engine page, as a user types.
class WritingAidsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void countsFollowTypingOnBothPages();
    void misspeltWordGetsTheEnginesSuggestions();
    void ownFieldsAreCheckedToo();
    void languageFollowsTheLocale_data();
    void languageFollowsTheLocale();

private:
    QVariant inPage(const QString &script);
    QString shownCounts() const;
    QStringList spellingItemsAt(const QString &elementId);

    // Holds the converted dictionaries and the user's word list, words.txt; all of it is deleted
    // with the test object.
    QTemporaryDir m_folders;
    std::unique_ptr<SpellChecking> m_spelling;
    std::unique_ptr<QWidget> m_window;
    ContentEditor *m_editor = nullptr;
};

QVariant WritingAidsTest::inPage(const QString &script)
{
    const std::optional<QVariant> result = test::runJavaScriptAndWait(
        m_editor->designSurface()->page(), script, std::chrono::seconds(10),
        test::ScriptWorld::Application); // the surface runs no page scripts
    // A run that fails or times out gives this marker string; `toList()` on it is empty, and a
    // comparison prints the marker.
    return result ? *result : QVariant(QStringLiteral("<no answer>"));
}

QString WritingAidsTest::shownCounts() const
{
    // Looked up by object name each time, so the text is the one the label shows at that moment.
    return m_editor->findChild<QLabel *>(QStringLiteral("LblCounts"))->text();
}

void WritingAidsTest::initTestCase()
{
    // The system's dictionaries, converted into a folder of the test's own before any page.
    m_spelling = std::make_unique<SpellChecking>(SpellingDictionaries::Folders{
        QStringLiteral("/usr/share/hunspell"), m_folders.filePath(QStringLiteral("converted")),
        m_folders.filePath(QStringLiteral("words.txt"))});
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    m_editor = new ContentEditor(m_window.get());
    layout->addWidget(m_editor);
    m_window->resize(900, 500);
    m_window->show();
    // The window must be active before the test types, or key clicks would not reach the focused
    // widget.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void WritingAidsTest::cleanupTestCase()
{
    // Torn down in the reverse order of creation: the editor's window first, then the spell
    // checker.
    m_window.reset();
    m_spelling.reset();
}

// Right-clicks the middle of the element's text as a user would and reads the spelling items
// the edit menu then shows; the menu is closed again.
QStringList WritingAidsTest::spellingItemsAt(const QString &elementId)
{
    // The centre of the element's text, in the page's viewport coordinates, which are used below
    // as coordinates on the surface's focus proxy.
    const QVariantList box =
        inPage(QStringLiteral("var r = document.createRange();"
                              "r.selectNodeContents(document.getElementById('%1'));"
                              "var b = r.getBoundingClientRect(); [b.left + b.width / 2,"
                              " b.top + b.height / 2]")
                   .arg(elementId))
            .toList();
    // A missing element or no answer gives an empty list, so a QTRY loop around this call simply
    // tries again.
    if (box.size() != 2)
        return {};
    // The focus proxy is the widget that receives the surface's mouse and key input.
    QWidget *target = m_editor->designSurface()->focusProxy();
    const QPoint at(int(box.at(0).toDouble()), int(box.at(1).toDouble()));
    QTest::mousePress(target, Qt::RightButton, {}, at);
    QTest::mouseRelease(target, Qt::RightButton, {}, at, 60);
    QMenu *menu = m_editor->editMenu();
    // Up to three seconds for the edit menu to appear; if it does not, nothing is read.
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 3000))
        return {};
    QStringList items;
    // The spelling items come first in the menu; reading stops at the first separator, before the
    // ordinary edit actions.
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            break;
        items << action->text();
    }
    // Hidden again so the next call opens the menu afresh.
    menu->hide();
    return items;
}

void WritingAidsTest::countsFollowTypingOnBothPages()
{
    m_editor->setSelectedPage(ContentEditor::DesignPage);
    m_editor->setArticleTitle("Ten tips");
    m_editor->loadContent("<p id=\"p1\">Hello <b>brave</b> world</p><script>not text</script>");
    // The page loads asynchronously, hence the wait. "Ten tips" is 8 characters, "Hello brave
    // world" is 3 words and 17 characters, and the script's text is not counted.
    QTRY_COMPARE_WITH_TIMEOUT(
        shownCounts(), QStringLiteral("Title 8 characters \u00B7 Body 3 words, 17 characters"),
        10000);

    // Typed on the design surface, with the caret put at the paragraph's end by the keyboard.
    TWebbrowser *surface = m_editor->designSurface();
    surface->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(surface->focusProxy() && surface->focusProxy()->hasFocus());
    // The script puts the caret at the end of p1, and End keeps it there via the keyboard, so "
    // again" is typed after "world": 4 words, 17+6 = 23 characters.
    inPage(QStringLiteral("var p = document.getElementById('p1'); var r = document.createRange();"
                          "r.selectNodeContents(p); r.collapse(false); var s = getSelection();"
                          "s.removeAllRanges(); s.addRange(r);"));
    QTest::keyClick(surface->focusProxy(), Qt::Key_End);
    QTest::keyClicks(surface->focusProxy(), QStringLiteral(" again"));
    QTRY_COMPARE_WITH_TIMEOUT(m_editor->counter()->bodyCounts(), (TextCounts{4, 23}), 10000);
    QVERIFY(shownCounts().endsWith(QStringLiteral("Body 4 words, 23 characters")));

    // "Ten tips!" is now 9 characters; the title count is updated synchronously, so no wait is
    // needed.
    QTest::keyClicks(m_editor->titleField(), QStringLiteral("!"));
    QCOMPARE(m_editor->counter()->titleCharacters(), 9);

    // On the source page the source text is counted as it is typed.
    QTabBar *tabs = m_editor->pageControl()->tabBar();
    // The tab is clicked as a user would; the source page shows the same content, so the counts
    // stay 4 and 23.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(ContentEditor::SourcePage).center());
    QCOMPARE(m_editor->selectedPage(), int(ContentEditor::SourcePage));
    QTRY_COMPARE(m_editor->counter()->bodyCounts(), (TextCounts{4, 23}));
    QPlainTextEdit *source = m_editor->sourceEdit();
    source->setFocus(Qt::OtherFocusReason);
    source->moveCursor(QTextCursor::End);
    // "Hallo Welt" adds 2 words, and 10 characters plus the separating space: 34.
    QTest::keyClicks(source, QStringLiteral("<p>Hallo Welt</p>"));
    QTRY_COMPARE(m_editor->counter()->bodyCounts(), (TextCounts{6, 34}));
}

void WritingAidsTest::misspeltWordGetsTheEnginesSuggestions()
{
    if (!m_spelling->engineChecksSpelling())
        QSKIP("this copy of Qt WebEngine was built without its spell checker");
    QVERIFY2(m_spelling->languages().contains(QStringLiteral("en-US")),
             "no en-US dictionary: scripts/setup.sh installs hunspell-en-us");
    m_spelling->setLanguage(QStringLiteral("en-US"));

    m_editor->setSelectedPage(ContentEditor::DesignPage);
    m_editor->loadContent("<p>This is fine.</p><p id=\"bad\">recieve</p>");
    // Waits until the design surface reports being in step before it is focused.
    QTRY_VERIFY(m_editor->designSurfaceInStep());
    TWebbrowser *surface = m_editor->designSurface();
    surface->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(surface->focusProxy() && surface->focusProxy()->hasFocus());
    // The engine checks text as the writer edits it: a word typed at the end has it check the
    // paragraph.
    inPage(QStringLiteral("var r = document.createRange();"
                          "r.selectNodeContents(document.getElementById('bad')); r.collapse(false);"
                          "getSelection().removeAllRanges(); getSelection().addRange(r);"));
    // The typed space makes the engine check the paragraph that holds the caret.
    QTest::keyClicks(surface->focusProxy(), QStringLiteral(" "));

    QStringList items;
    // Each try opens and closes the menu; the spell checker's verdict can arrive late, so tries
    // repeat for up to 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(
        (items = spellingItemsAt(QStringLiteral("bad"))).contains(QStringLiteral("receive")),
        20000);
    QVERIFY(items.contains(QStringLiteral("Add to dictionary")));
    QCOMPARE(surface->lastContextMenuRequest()->misspelledWord(), QStringLiteral("recieve"));

    // Added to the dictionary, the word is kept in the user's list and no longer marked.
    QAction *add = m_editor->editMenu()->findChild<QAction *>(QStringLiteral("AddToDictionary"));
    QVERIFY(add);
    add->trigger();
    QFile words(m_folders.filePath(QStringLiteral("words.txt")));
    QVERIFY(words.open(QIODevice::ReadOnly));
    // The user's list holds exactly the added word and a newline.
    QCOMPARE(words.readAll(), QByteArray("recieve\n"));
    // Another edit makes the engine check the paragraph again, so its mark can go.
    QTest::keyClicks(surface->focusProxy(), QStringLiteral(" "));
    QTRY_VERIFY_WITH_TIMEOUT(
        !spellingItemsAt(QStringLiteral("bad")).contains(QStringLiteral("Add to dictionary")),
        20000);

    // A word spelt well offers nothing of the kind.
    inPage(QStringLiteral("document.getElementById('bad').id = ''; "
                          "document.querySelector('p').id = 'good';"));
    QVERIFY(!spellingItemsAt(QStringLiteral("good")).contains(QStringLiteral("Add to dictionary")));
}

void WritingAidsTest::ownFieldsAreCheckedToo()
{
    QVERIFY2(m_spelling->languages().contains(QStringLiteral("en-US")),
             "no en-US dictionary: scripts/setup.sh installs hunspell-en-us");
    m_spelling->setLanguage(QStringLiteral("en-US"));
    // The fields' dictionary is read in the background.
    QTRY_VERIFY(!m_spelling->fields()->isReading());
    QLineEdit *title = m_editor->titleField();
    title->setFocus(Qt::OtherFocusReason);
    // Cleared because the title still holds the text typed by an earlier test.
    title->setText(QString());
    QTest::keyClicks(title, QStringLiteral("How to definately win"));

    // Right-clicking the misspelt word, as a user does.
    title->setCursorPosition(10); // inside "definately"
    const QPoint at = title->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    // A context menu event is sent straight to the field at the caret's rectangle, the point a
    // mouse right-click there would give.
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, title->mapToGlobal(at));
    QApplication::sendEvent(title, &click);
    QMenu *menu = nullptr;
    // The spelling menu is found as a child of the title field by its object name.
    QTRY_VERIFY((menu = title->findChild<QMenu *>(QStringLiteral("FieldSpellingMenu"))) &&
                menu->isVisible());
    QStringList items;
    QAction *definitely = nullptr;
    for (QAction *action : menu->actions()) {
        items << action->text();
        if (action->text() == QStringLiteral("definitely"))
            definitely = action;
    }
    // On failure, the message lists every item the menu held, joined by "|".
    QVERIFY2(definitely, qPrintable(items.join(QLatin1Char('|'))));
    QVERIFY(items.contains(QStringLiteral("Add to dictionary")));
    definitely->trigger();
    menu->close();
    // Choosing the suggestion replaces the whole misspelt word in the field.
    QCOMPARE(title->text(), QStringLiteral("How to definitely win"));
}

void WritingAidsTest::languageFollowsTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("expected");

    // In these rows the earliest listed match wins: en_AU gets en-GB before en-US, and pl_PL, with
    // no Polish installed, gets the first entry, de-DE.
    const QStringList several{"de-DE", "en-GB", "en-US", "fr"};
    QTest::newRow("exact") << "en_GB" << several << "en-GB";
    QTest::newRow("same language elsewhere") << "en_AU" << several << "en-GB";
    QTest::newRow("language without territory") << "fr_CA" << several << "fr";
    QTest::newRow("none of the locale's language") << "pl_PL" << several << "de-DE";
    QTest::newRow("C locale") << "C" << QStringList{"en-US"} << "en-US";
    // With nothing installed, the expected answer is an empty language.
    QTest::newRow("nothing installed") << "en_US" << QStringList{} << "";
}

void WritingAidsTest::languageFollowsTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, installed);
    QFETCH(QString, expected);
    QCOMPARE(SpellingDictionaries::languageForLocale(locale, installed), expected);
}

int main(int argc, char **argv)
{
    // Engine setup runs before the QApplication is constructed, the order in which the engine's
    // settings must be made.
    setUpWebEngine();
    QApplication app(argc, argv);
    WritingAidsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WritingAidsTest.moc"

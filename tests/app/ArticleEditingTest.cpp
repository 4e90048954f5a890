// The main window's article editing for real: the link, image and preview buttons of the
// content editor, the dialogs' memory across runs, and "View article detail".
#include "ArticleEditing.h"
#include "ArticleStore.h"
#include "BrowserTabs.h"
#include "ContentEditor.h"
#include "ContentTabWidget.h"
#include "EngineSetup.h"
#include "LocalHttpServer.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "PageScript.h"
#include "SettingsFile.h"
#include "TFrmArticleEdit.h"
#include "TFrmImage.h"
#include "TFrmLink.h"
#include "TFrmMain.h"
#include "TWebbrowser.h"
#include "TextFile.h"
#include "TfrmWebPagePreview.h"
#include "Workspace.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace quorvel;

namespace {

// A fresh temporary data folder for each test; settings() builds a new SettingsFile on every call,
// so a read after a window closes sees what the program wrote.
class DataFolder {
public:
    DataFolder() { QDir().mkpath(path()); }
    // The path ends in '/', so bytes("articles.txt") joins a file name without adding a separator.
    QString path() const { return m_dir.path() + "/Config/"; }
    std::string bytes(const char *name) const { return (path() + name).toStdString(); }
    SettingsFile settings() const { return SettingsFile(bytes("defualt.ini")); }

    // addArticles(2) lists "article0" and "article1" in articles.txt, titles them "Title 0" and
    // "Title 1", stores "clause of n" as ShowClause1 in section "softwaren" and writes "<p>Body
    // n</p>" to htmln.txt.
    void addArticles(int count)
    {
        SettingsFile file = settings();
        Lines names;
        for (int i = 0; i < count; ++i) {
            std::string n = std::to_string(i);
            names.push_back("article" + n);
            file.writeString("defualt", "ArticleTitle" + n + ".txt", "Title " + n);
            file.writeString("software" + n, "ShowClause1", "clause of " + n);
            SaveListToFile({"<p>Body " + n + "</p>"}, bytes(("html" + n + ".txt").c_str()));
        }
        SaveListToFile(names, bytes("articles.txt"));
    }

private:
    QTemporaryDir m_dir;
};

// Searches the content editor's children by object name; null when none has that name.
QToolButton *toolButton(TFrmMain &window, const char *name)
{
    return window.contentEditor()->findChild<QToolButton *>(QString::fromLatin1(name));
}

// A click as a mouse makes it: the press and the release arrive as separate events.
void click(QWidget *widget, QPoint where = {})
{
    // QPoint(0, 0) counts as null, so a click asked for at the exact top-left corner lands at the
    // centre instead.
    if (where.isNull())
        where = widget->rect().center();
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, where);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, where);
}

// Shows the Source page, where the article is plain text typed into the program itself.
QPlainTextEdit *showSourcePage(TFrmMain &window)
{
    // The page is switched by a click on its tab, as a user would, not by setting the page
    // directly.
    QTabBar *tabs = window.contentEditor()->pageControl()->tabBar();
    click(tabs, tabs->tabRect(ContentEditor::SourcePage).center());
    return window.contentEditor()->sourceEdit();
}

// Runs the script in the application's script world of the design surface's page, waiting up to
// ten seconds; with no answer the result is the text "<no answer>", so a failed comparison prints
// something readable.
QVariant inDesignPage(TFrmMain &window, const QString &script)
{
    std::optional<QVariant> result =
        test::runJavaScriptAndWait(window.contentEditor()->designSurface()->page(), script,
                                   std::chrono::seconds(10), test::ScriptWorld::Application);
    return result ? *result : QVariant(QStringLiteral("<no answer>"));
}

} // namespace

// Each test makes its own DataFolder and window, so no settings or articles carry over from one
// test to the next.
class ArticleEditingTest : public QObject {
    Q_OBJECT

private slots:
    void linkReplacesSelectedImageAndIsRememberedAcrossRuns();
    void imageIsInsertedAndRememberedAcrossRuns();
    void previewShowsTheContent();
    void previewTakesKeysAndClicksWhileTheEngineIsSlow();
    void previewSaysWhenTheArticleIsTooLarge();
    void viewArticleDetailEditsAndStoresTheSelectedArticle();
    void viewArticleDetailWithoutArticlesOpensNothing();
};

void ArticleEditingTest::linkReplacesSelectedImageAndIsRememberedAcrossRuns()
{
    DataFolder folder;
    {
        test::OpenWindow window(folder.path());
        ContentEditor *editor = window->contentEditor();
        QToolButton *button = toolButton(*window, "BtnAddLink");
        QVERIFY(button->isEnabled());
        // An image inside a paragraph, which the link is to replace.
        editor->loadContent("<p id=\"p1\">before <img id=\"i1\" src=\"x.png\"> after</p>");
        QTRY_VERIFY(editor->designSurfaceInStep()); // the surface shows it without a wait
        // Selects the whole image node, so the dialog's link is inserted in place of the
        // selection.
        inDesignPage(*window, "var r = document.createRange();"
                              "r.selectNode(document.getElementById('i1'));"
                              "getSelection().removeAllRanges(); getSelection().addRange(r);");

        // The dialog is made by the click; the driver finds it from inside its modal loop.
        QTimer::singleShot(0, window.get(), [&] {
            // Runs once the click's handler is waiting on the dialog, which exists by then.
            TFrmLink *link = window->articleEditing().linkDialog();
            QVERIFY(link);
            whenShown(link, [link] {
                link->EdtLinkText->setText("Last text");
                link->EdtLinkURL->setText("http://last.example/");
                // Index 3 of the target list, which the check below expects as target="_top".
                link->CbTarget->setCurrentIndex(3);
                link->EdtStyle->setText("color:red");
                QTest::mouseClick(link->BtnConfirm, Qt::LeftButton);
            });
        });
        button->click();
        const QString paragraph =
            inDesignPage(*window, "document.getElementById('p1').innerHTML").toString();
        // The selected image is gone and the anchor stands in its place, with text, URL, target
        // and style in that attribute order.
        QVERIFY2(!paragraph.contains("<img"), qPrintable(paragraph));
        QVERIFY2(paragraph.contains("<a href=\"http://last.example/\" target=\"_top\" "
                                    "style=\"color:red\">Last text</a>"),
                 qPrintable(paragraph));
        // The window closes before the scope ends, so its settings are written before the reads
        // below.
        window->close();
    }
    // The link dialog's text and URL are stored under section "Link".
    QCOMPARE(folder.settings().readString("Link", "Text", ""), std::string("Last text"));
    QCOMPARE(folder.settings().readString("Link", "URL", ""), std::string("http://last.example/"));

    test::OpenWindow window(folder.path());
    QToolButton *button = toolButton(*window, "BtnAddLink");
    QTimer::singleShot(0, window.get(), [&] {
        TFrmLink *link = window->articleEditing().linkDialog();
        QVERIFY(link);
        whenShown(link, [link] {
            QCOMPARE(link->EdtLinkText->text(), QString("Last text"));
            QCOMPARE(link->EdtLinkURL->text(), QString("http://last.example/"));
            // The target is back at its first entry and the style is empty: of the four fields
            // only text and URL are remembered.
            QCOMPARE(link->CbTarget->currentIndex(), 0);
            QVERIFY(link->EdtStyle->text().isEmpty());
            // Escape dismisses the dialog, so its confirmed flag stays false.
            QTest::keyClick(link->EdtLinkText, Qt::Key_Escape);
        });
    });
    button->click();
    QVERIFY(!window->articleEditing().linkDialog()->confirmed);
}

void ArticleEditingTest::imageIsInsertedAndRememberedAcrossRuns()
{
    DataFolder folder;
    {
        test::OpenWindow window(folder.path());
        window->contentEditor()->loadContent("<p id=\"p1\">text</p>");
        // The design surface must show the content before the image button can insert into it.
        QTRY_VERIFY(window->contentEditor()->designSurfaceInStep());
        QTimer::singleShot(0, window.get(), [&] {
            TFrmImage *image = window->articleEditing().imageDialog();
            QVERIFY(image);
            whenShown(image, [image] {
                image->EdtIMGSRC->setText("cat.png");
                image->EdtAlt->setText("Cat");
                image->EdtWidth->setText("40");
                QTest::mouseClick(image->BtnConfirm, Qt::LeftButton);
            });
        });
        toolButton(*window, "BtnImage")->click();
        // The image lands with its attributes in the order src, alt, width.
        QTRY_VERIFY(test::documentHtml(window->contentEditor()->designSurface())
                        .contains("<img src=\"cat.png\" alt=\"Cat\" width=\"40\">"));
        window->close();
    }
    test::OpenWindow window(folder.path());
    QTimer::singleShot(0, window.get(), [&] {
        TFrmImage *image = window->articleEditing().imageDialog();
        whenShown(image, [image] {
            QCOMPARE(image->EdtIMGSRC->text(), QString("cat.png"));
            QCOMPARE(image->EdtAlt->text(), QString("Cat"));
            // Width, height and style start empty on the next run: only the source and the
            // alternative text are remembered.
            QVERIFY(image->EdtWidth->text().isEmpty());
            QVERIFY(image->EdtHeight->text().isEmpty());
            QVERIFY(image->EdtStyle->text().isEmpty());
            // Close rather than Confirm, so nothing is inserted.
            QTest::mouseClick(image->BtnClose, Qt::LeftButton);
        });
    });
    toolButton(*window, "BtnImage")->click();
    QVERIFY(!window->articleEditing().imageDialog()->confirmed);
}

void ArticleEditingTest::previewShowsTheContent()
{
    DataFolder folder;
    test::OpenWindow window(folder.path());
    // Port 9 on the local host: the test checks only the URL the new tab asks for, never a loaded
    // page.
    window->contentEditor()->loadContent(
        "<p>Seen in the preview</p><p><a id=\"link\" href=\"http://127.0.0.1:9/linked\" "
        "style=\"font-size:40px\">a link</a></p>");
    QTRY_VERIFY(window->contentEditor()->designSurfaceInStep());
    toolButton(*window, "BtnPreview")->click();
    TfrmWebPagePreview *preview = window->articleEditing().previewWindow();
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    // The preview is not modal, so the main window keeps taking input while it is open.
    QVERIFY(!preview->isModal());
    QCOMPARE(preview->windowTitle(), QString("Html Preview"));
    QTRY_VERIFY(test::documentHtml(preview->browser()).contains("<p>Seen in the preview</p>"));

    // A click on the link opens it in a new browser tab; the preview stays on the article.
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    // A point five pixels inside the link's top-left corner, in the page's own coordinates.
    const QVariantList box = test::runJavaScriptAndWait(
                                 preview->browser()->page(),
                                 "var r = document.getElementById('link').getBoundingClientRect();"
                                 "[r.left + 5, r.top + 5]",
                                 std::chrono::seconds(10))
                                 .value_or(QVariant())
                                 .toList();
    QCOMPARE(box.size(), 2);
    BrowserTabs *tabs = window->browserTabs();
    const int tabsBefore = tabs->count();
    // The focus proxy is the widget that receives the mouse events for the web view.
    QWidget *input = preview->browser()->focusProxy();
    QVERIFY(input);
    const QPoint where(box.at(0).toInt(), box.at(1).toInt());
    QTest::mousePress(input, Qt::LeftButton, Qt::NoModifier, where);
    // The press and the release are kept apart, as with a real mouse.
    QTest::qWait(100);
    QTest::mouseRelease(input, Qt::LeftButton, Qt::NoModifier, where);
    QTRY_COMPARE_WITH_TIMEOUT(tabs->count(), tabsBefore + 1, 10000);
    // The engine makes the tab first and starts its navigation a moment later.
    QTRY_COMPARE_WITH_TIMEOUT(tabs->activeBrowser()->page()->requestedUrl(),
                              QUrl("http://127.0.0.1:9/linked"), 10000);
    QVERIFY(test::documentHtml(preview->browser()).contains("<p>Seen in the preview</p>"));
}

void ArticleEditingTest::previewTakesKeysAndClicksWhileTheEngineIsSlow()
{
    // The article's picture is held back by the server, so the first preview is still
    // loading while the writer goes on typing and asks for the preview twice more.
    test::LocalHttpServer server;
    // The server holds back its answer for this image until release() is called, so the page
    // cannot finish loading.
    server.holdImage("/held.gif");

    DataFolder folder;
    test::OpenWindow window(folder.path());
    // Counts each preview request the content editor sends, one per button click.
    QSignalSpy asked(window->contentEditor(), &ContentEditor::previewRequested);
    QPlainTextEdit *source = showSourcePage(*window);
    const QString first =
        QString("<p>First</p><img src=\"%1\">").arg(server.url("/held.gif").toString());
    source->setPlainText(first);
    QToolButton *previewButton = toolButton(*window, "BtnPreview");
    click(previewButton);
    TfrmWebPagePreview *preview = window->articleEditing().previewWindow();
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    QSignalSpy previewLoads(preview->browser()->page(), &QWebEnginePage::loadFinished);
    // The first preview has reached the held image and is still loading.
    QTRY_COMPARE_WITH_TIMEOUT(server.waitingCount("/held.gif"), 1, 20000);

    for (const char *paragraph : {"<p>Second</p>", "<p>Third</p>"}) {
        // Clicking the viewport gives the source editor the focus; Ctrl+End puts the cursor after
        // the last character.
        click(source->viewport());
        QTest::keyClick(source, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(source, paragraph);
        click(previewButton);
    }
    // Every key and click was taken at once, each once, while the first preview loads.
    QCOMPARE(source->toPlainText(), first + "<p>Second</p><p>Third</p>");
    QCOMPARE(asked.count(), 3);
    // No preview has finished yet: the held image keeps the first one open.
    QCOMPARE(previewLoads.count(), 0);

    server.release("/held.gif");
    // The first preview ends, then the last one is shown; the one asked for in between is not.
    QTRY_COMPARE_WITH_TIMEOUT(previewLoads.count(), 2, 20000);
    QTRY_VERIFY(test::documentHtml(preview->browser()).contains("<p>Second</p><p>Third</p>"));
    QTest::qWait(300);
    // After another 300 ms the count is still two, so the middle request never loaded.
    QCOMPARE(previewLoads.count(), 2);
    // The problem label stays hidden for an article of normal size.
    QVERIFY(preview->findChild<QLabel *>("LblPreviewProblem")->isHidden());
}

// An article too large for the preview engine shows a message in the preview, and a smaller one
// afterwards clears it.
void ArticleEditingTest::previewSaysWhenTheArticleIsTooLarge()
{
    DataFolder folder;
    test::OpenWindow window(folder.path());
    QPlainTextEdit *source = showSourcePage(*window);
    QToolButton *previewButton = toolButton(*window, "BtnPreview");

    // The engine shows a document in place only up to about 2 MB.
    source->setPlainText(QString("<p>%1</p>\n").arg(QString(100, 'x')).repeated(30000));
    click(previewButton);
    TfrmWebPagePreview *preview = window->articleEditing().previewWindow();
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    auto *problem = preview->findChild<QLabel *>("LblPreviewProblem");
    QVERIFY(problem);
    QTRY_VERIFY_WITH_TIMEOUT(problem->isVisible(), 20000);
    QVERIFY2(problem->text().contains("2 MB"), qPrintable(problem->text()));

    // A small article after the large one loads normally and hides the message again.
    source->setPlainText("<p>Small enough</p>");
    click(previewButton);
    QTRY_VERIFY(test::documentHtml(preview->browser()).contains("<p>Small enough</p>"));
    QTRY_VERIFY(problem->isHidden());
}

void ArticleEditingTest::viewArticleDetailEditsAndStoresTheSelectedArticle()
{
    DataFolder folder;
    folder.addArticles(2);
    // Index 1 makes the second article current, so the window opens on "Title 1".
    folder.settings().writeInteger("defualt", "SoftwareInd", 1);
    test::OpenWindow window(folder.path());
    QCOMPARE(window->contentEditor()->articleTitle(), std::string("Title 1"));

    QTimer::singleShot(0, window.get(), [&] {
        TFrmArticleEdit *dialog = window->articleEditing().articleEditor();
        QVERIFY(dialog);
        whenShown(dialog, [&, dialog] {
            // The article name cannot be changed in the dialog; it shows "article1", the current
            // article's entry in articles.txt.
            QVERIFY(!dialog->EdtArticleName->isEnabled());
            QCOMPARE(dialog->EdtArticleName->text(), QString("article1"));
            // The first short row holds ShowClause1 from section "software1".
            QCOMPARE(dialog->shortRows[0].text->text(), QString("clause of 1"));
            // Opening the detail view sets the advanced mode in the main window.
            QVERIFY(test::widgets(*window).advancedMode->isChecked());
            dialog->shortRows[0].text->setText("changed in the dialog");
            QTest::mouseClick(dialog->BtnConfirm, Qt::LeftButton);
        });
    });
    // Checking the box opens the dialog; when it closes the box is unchecked again.
    test::widgets(*window).viewArticleDetail->setChecked(true);
    QVERIFY(!test::widgets(*window).viewArticleDetail->isChecked());
    QVERIFY(!window->articleEditing().articleEditor()->isVisible());
    // Confirm updates the article in memory and its settings file alike.
    QCOMPARE(window->workspace().articles().currentArticle().shortClauses[0].text,
             std::string("changed in the dialog"));
    QCOMPARE(folder.settings().readString("software1", "ShowClause1", ""),
             std::string("changed in the dialog"));
    // The title and the body are not touched by the dialog.
    QCOMPARE(window->contentEditor()->articleTitle(), std::string("Title 1"));
    QVERIFY(
        QString::fromStdString(window->contentEditor()->sourceText()).contains("<p>Body 1</p>"));

    // Closed without Confirm: nothing changes.
    QTimer::singleShot(0, window.get(), [&] {
        TFrmArticleEdit *dialog = window->articleEditing().articleEditor();
        whenShown(dialog, [dialog] {
            dialog->shortRows[0].text->setText("thrown away");
            // Escape discards the edit: the file and the article in memory keep the confirmed
            // text.
            QTest::keyClick(dialog->shortRows[0].text, Qt::Key_Escape);
        });
    });
    test::widgets(*window).viewArticleDetail->setChecked(true);
    QVERIFY(!test::widgets(*window).viewArticleDetail->isChecked());
    QCOMPARE(folder.settings().readString("software1", "ShowClause1", ""),
             std::string("changed in the dialog"));
    QCOMPARE(window->workspace().articles().currentArticle().shortClauses[0].text,
             std::string("changed in the dialog"));
}

// With no articles the box stays checked and no article editor is ever made.
void ArticleEditingTest::viewArticleDetailWithoutArticlesOpensNothing()
{
    DataFolder folder;
    test::OpenWindow window(folder.path());
    test::widgets(*window).viewArticleDetail->setChecked(true);
    QVERIFY(test::widgets(*window).viewArticleDetail->isChecked());
    QVERIFY(!window->articleEditing().articleEditor());
    // Unchecks the box again before the window closes.
    test::widgets(*window).viewArticleDetail->setChecked(false);
}

int main(int argc, char *argv[])
{
    // Called before the application object is made.
    setUpWebEngine();
    QApplication application(argc, argv);
    ArticleEditingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ArticleEditingTest.moc"

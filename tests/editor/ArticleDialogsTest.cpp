// The article editor, link and image dialogs driven for real in offscreen windows with real
// engine pages.
#include "ArticleStore.h"
#include "ArticleSurface.h"
#include "ContentEditor.h"
#include "EngineSetup.h"
#include "LocalHttpServer.h"
#include "ModalDriver.h"
#include "PageScript.h"
#include "SettingsFile.h"
#include "TFrmArticleEdit.h"
#include "TFrmImage.h"
#include "TFrmLink.h"
#include "TWebbrowser.h"
#include "TagComposition.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWheelEvent>

#include <memory>

using namespace quorvel;

namespace {

// The main window's title and content as the article editor reads them.
class FakeMainEditor : public ArticleSurface {
public:
    // The editor reads and writes title and source through the overrides below; sourceText and
    // contentForSaving both return source.
    std::string title;
    std::string source;

    std::string articleTitle() const override { return title; }
    void setArticleTitle(const std::string &value) override { title = value; }
    std::string sourceText() const override { return source; }
    std::string contentForSaving() override { return source; }
    void loadContent(const std::string &html) override { source = html; }
};

void pressEscape(QWidget *widget)
{
    // Sends Escape as a press followed by a release to the given widget.
    QTest::keyClick(widget, Qt::Key_Escape);
}

// A click as a mouse makes it: the press and the release arrive as separate events.
void clickInto(QWidget *widget)
{
    // Aims at the widget's middle in its own coordinates, so the click lands on it and moves the
    // focus there.
    const QPoint where(widget->width() / 2, widget->height() / 2);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, where);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, where);
}

void wheel(QWidget *target, int angle)
{
    // An angle of 120 is one wheel notch, and negative values scroll down; sendEvent delivers the
    // event at once, so the scroll bar has moved by the time this returns.
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// Counts the Escape presses that reach a widget.
class EscapeCounter : public QObject {
public:
    int count = 0;

protected:
    // Returns false so the key still reaches the widget; the filter only counts it.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            ++count;
        return false;
    }
};

} // namespace

class ArticleDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void linkDialogComposesConfirmsAndRemembers();
    void linkDialogEnterConfirmsAndPreviewFieldFollowsComposition();
    void borderlessDialogsAreShapedToTitleAndBody();
    void dialogsOpenWithTheFocusInTheirFirstField();
    void escapeAnywhereClosesOnlyWhileShowing();
    void imageDialogComposesPreviewsAndKeepsHandEdit();
    void imageDialogTakesFastTypingWhileItsDrawingLoads();

    void newArticleShowsDefaults();
    void blankNameIsRefusedAndDialogStaysOpen();
    void confirmWritesCurrentArticleAndEscapeLaterReportsNotConfirmed();
    void closeLeavesCurrentArticleAlone();
    void enterConfirmsInLinesAndBreaksLinesInDetails();
    void contentPassesThroughEngineOnlyOnDesignPage_data();
    void contentPassesThroughEngineOnlyOnDesignPage();
    void rowsFollowTheStore();
    void wheelScrollsThirtyPixelsAndShowingScrollsToTop();

private:
    // Made on first use, so a test can fill the store and m_main before the editor is built;
    // showMessage collects messages in m_messages instead of displaying them.
    TFrmArticleEdit &editor();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsFile> m_settings;
    std::unique_ptr<ArticleStore> m_store;
    FakeMainEditor m_main;
    std::unique_ptr<TFrmArticleEdit> m_editor;
    QStringList m_messages;
};

// Each test gets its own temporary folder, a settings file inside it, a store reading those
// settings, and an empty main editor.
void ArticleDialogsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const std::string folder = m_dir->path().toStdString() + "/";
    m_settings = std::make_unique<SettingsFile>(folder + "defualt.ini");
    m_store = std::make_unique<ArticleStore>(*m_settings, folder);
    m_main = FakeMainEditor{};
    m_messages.clear();
}

// Destroyed in reverse order of use: the editor holds the store, the store holds the settings, and
// the settings file lives in the folder.
void ArticleDialogsTest::cleanup()
{
    m_editor.reset();
    m_store.reset();
    m_settings.reset();
    m_dir.reset();
}

TFrmArticleEdit &ArticleDialogsTest::editor()
{
    if (!m_editor) {
        m_editor = std::make_unique<TFrmArticleEdit>(*m_store, m_main);
        m_editor->showMessage = [this](const QString &text) { m_messages << text; };
    }
    return *m_editor;
}

// ---------------------------------------------------------------------------------------------
// Link and image dialogs

void ArticleDialogsTest::linkDialogComposesConfirmsAndRemembers()
{
    TFrmLink link;
    LinkMemory memory{"Old text", "http://old.example/"};

    // The checks passed to whenShown run while the dialog is shown by the OpenLinkDialog call that
    // follows.
    whenShown(&link, [&] {
        QCOMPARE(link.EdtLinkText->text(), QString("Old text"));
        QCOMPARE(link.EdtLinkURL->text(), QString("http://old.example/"));
        QCOMPARE(link.CbTarget->currentIndex(), 0);
        // With the empty target and no style, the tag keeps two spaces where those attributes
        // would stand.
        QCOMPARE(link.EdtLink->text(), QString("<a href=\"http://old.example/\"  >Old text</a>"));
        link.EdtLinkText->clear();
        QTest::keyClicks(link.EdtLinkText, "Home");
        link.EdtLinkURL->setText("http://example.org/");
        link.CbTarget->setCurrentIndex(2);
        QCOMPARE(link.EdtLink->text(),
                 QString("<a href=\"http://example.org/\" target=\"_blank\" >Home</a>"));
        link.CbTarget->setCurrentIndex(0); // the empty item takes the target away again
        link.EdtStyle->setText("color:red");
        QTest::mouseClick(link.BtnConfirm, Qt::LeftButton);
    });
    // Confirm returns true, and memory takes the new text and URL, as shown below.
    QVERIFY(link.OpenLinkDialog(memory));
    QCOMPARE(link.EdtLink->text(),
             QString("<a href=\"http://example.org/\"  style=\"color:red\">Home</a>"));
    QCOMPARE(memory.text, std::string("Home"));
    QCOMPARE(memory.url, std::string("http://example.org/"));

    // Reopened, it shows its previous values; Escape after the earlier Confirm is no confirm.
    memory = LinkMemory{"not shown", "not shown"};
    whenShown(&link, [&] {
        QCOMPARE(link.EdtLinkText->text(), QString("Home"));
        QCOMPARE(link.EdtStyle->text(), QString("color:red"));
        link.EdtLinkURL->setText("http://changed.example/");
        pressEscape(link.EdtLinkURL);
    });
    // Escape returns false, yet memory still takes the fields as they stand, including the changed
    // URL.
    QVERIFY(!link.OpenLinkDialog(memory));
    QVERIFY(!link.isVisible());
    QCOMPARE(memory.text, std::string("Home"));
    QCOMPARE(memory.url, std::string("http://changed.example/"));

    // The Close button returns false as well.
    whenShown(&link, [&] { QTest::mouseClick(link.BtnClose, Qt::LeftButton); });
    QVERIFY(!link.OpenLinkDialog(memory));
}

void ArticleDialogsTest::linkDialogEnterConfirmsAndPreviewFieldFollowsComposition()
{
    TFrmLink link;
    LinkMemory memory{"a", "b"};
    whenShown(&link, [&] {
        link.EdtLink->setFocus();
        QTest::keyClicks(link.EdtLink, "xyz");
        // The composed tag in EdtLink ignores the keys typed into it and keeps following the
        // fields.
        QCOMPARE(link.EdtLink->text(), QString("<a href=\"b\"  >a</a>"));
        // Return in the style field confirms the dialog.
        QTest::keyClick(link.EdtStyle, Qt::Key_Return);
    });
    QVERIFY(link.OpenLinkDialog(memory));
}

void ArticleDialogsTest::borderlessDialogsAreShapedToTitleAndBody()
{
    TFrmLink link;
    TFrmImage image;
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    // Each dialog paired with its designed size: 700 by 322 for the link dialog and 873 by 350 for
    // the image dialog.
    const std::pair<BorderlessDialog *, QSize> designs[] = {{&link, QSize(700, 322)},
                                                            {&image, QSize(873, 350)}};
    for (const auto &[dialog, design] : designs) {
        // The init-captures copy the bindings' values into the lambda, which runs later, inside
        // exec.
        whenShown(dialog, [dialog = dialog, design = design, screen] {
            QVERIFY(dialog->windowFlags() & Qt::FramelessWindowHint);
            // The designed size, or the screen's where that is smaller.
            QCOMPARE(dialog->size(), design.boundedTo(screen));
            const QRegion shape = dialog->mask();
            // The title image spans 222 by 32 at the top left; the shape keeps it and cuts away
            // the rest of that strip, down to y 32.
            QCOMPARE(dialog->Image6->geometry(), QRect(0, 0, 222, 32));
            QVERIFY(shape.contains(QPoint(10, 10)));                   // title image
            QVERIFY(!shape.contains(QPoint(400, 10)));                 // rest of the strip
            QVERIFY(shape.contains(QPoint(dialog->width() - 2, 40)));  // body
            QVERIFY(shape.contains(QPoint(10, dialog->height() - 2))); // body
            QVERIFY(!dialog->BtnConfirm->icon().isNull());
            QVERIFY(!dialog->BtnClose->icon().isNull());
            // A one-pixel edge in the palette's mid colour, so a white dialog shows over a
            // white page.
            const QImage picture = dialog->grab().toImage();
            const QRgb mid = dialog->palette().color(QPalette::Mid).rgb();
            const int right = dialog->width() - 1;
            const int bottom = dialog->height() - 1;
            // The edge points are the top, the left, the title image's right side at x 221, the
            // right, the bottom, and the body's top edge at y 32 beyond the title.
            for (const QPoint &edge : {QPoint(100, 0), QPoint(0, 100), QPoint(221, 16),
                                       QPoint(right, 100), QPoint(300, bottom), QPoint(300, 32)})
                QCOMPARE(picture.pixel(edge), mid);
            // One pixel inside the right edge is white again, so the edge is exactly one pixel
            // wide.
            QCOMPARE(picture.pixel(QPoint(right - 1, 100)), QColor(Qt::white).rgb());
            dialog->reject();
        });
        // exec is called directly, and the reject above ends it.
        dialog->exec();
    }
}

void ArticleDialogsTest::dialogsOpenWithTheFocusInTheirFirstField()
{
    // Typing goes into the first field; Space types a blank there instead of pressing a
    // button; Enter in a link field confirms.
    TFrmLink link;
    LinkMemory memory{"text", "url"};
    whenShown(&link, [&] {
        QCOMPARE(link.focusWidget(), link.EdtLinkText);
        // Space goes into the text field as a blank and presses no button, so the dialog stays
        // open.
        QTest::keyClick(link.focusWidget(), Qt::Key_Space);
        QVERIFY(link.isVisible());
        QVERIFY(link.EdtLinkText->text().endsWith(' '));
        // Return in the first field confirms, and the blank typed before is kept in memory.text.
        QTest::keyClick(link.focusWidget(), Qt::Key_Return);
    });
    QVERIFY(link.OpenLinkDialog(memory));
    QVERIFY(QString::fromStdString(memory.text).endsWith(' '));
    // Every opening, not only the first.
    whenShown(&link, [&] {
        QCOMPARE(link.focusWidget(), link.EdtLinkText);
        // The keypad's Enter confirms just as Return does.
        QTest::keyClick(link.focusWidget(), Qt::Key_Enter);
    });
    QVERIFY(link.OpenLinkDialog(memory));

    TFrmImage image;
    ImageMemory pictures{"pic.png", ""};
    whenShown(&image, [&] {
        QCOMPARE(image.focusWidget(), image.EdtIMGSRC);
        QTest::keyClick(image.focusWidget(), Qt::Key_Space);
        QVERIFY(image.isVisible());
        QVERIFY(image.EdtIMGSRC->text().endsWith(' '));
        // Escape from the image field makes OpenImageDialog return false.
        pressEscape(image.focusWidget());
    });
    QVERIFY(!image.OpenImageDialog(pictures));
}

void ArticleDialogsTest::escapeAnywhereClosesOnlyWhileShowing()
{
    QLineEdit elsewhere; // another window of the program
    EscapeCounter counter;
    elsewhere.installEventFilter(&counter);
    elsewhere.show();
    TFrmLink link;
    LinkMemory memory;
    whenShown(&link, [&] {
        // Escape pressed in another window closes the shown dialog, and the other widget never
        // receives it: the count stays 0.
        QTest::keyClick(&elsewhere, Qt::Key_Escape);
        QVERIFY(!link.isVisible());
    });
    QVERIFY(!link.OpenLinkDialog(memory));
    QCOMPARE(counter.count, 0);
    // Closed, the dialog no longer takes the key.
    QTest::keyClick(&elsewhere, Qt::Key_Escape);
    QCOMPARE(counter.count, 1);
}

void ArticleDialogsTest::imageDialogComposesPreviewsAndKeepsHandEdit()
{
    TFrmImage image;
    ImageMemory memory{"pic.png", "A pic"};
    whenShown(&image, [&] {
        QCOMPARE(image.EdtIMGSRC->text(), QString("pic.png"));
        QCOMPARE(image.EdtAlt->text(), QString("A pic"));
        QTest::keyClicks(image.EdtWidth, "100");
        // A height that is not a number leaves the height attribute out of the tag, as the
        // expected preview shows.
        image.EdtHeight->setText("tall");
        QCOMPARE(image.EdtPreview->text(),
                 QString("<IMG src=\"pic.png\" alt=\"A pic\" width=\"100\" />"));
        // The preview's tag is written as typed, but the engine's document returns the element
        // lowercased and without the closing slash.
        QTRY_VERIFY(test::documentHtml(image.WebPreview)
                        .contains("<img src=\"pic.png\" alt=\"A pic\" width=\"100\">"));
        // A tag edited by hand survives Confirm, while memory.source keeps the source field's
        // value, not the edited tag's.
        image.EdtPreview->setText("<IMG src=\"other.png\" />");
        QTest::mouseClick(image.BtnConfirm, Qt::LeftButton);
    });
    QVERIFY(image.OpenImageDialog(memory));
    QCOMPARE(image.EdtPreview->text(), QString("<IMG src=\"other.png\" />"));
    QCOMPARE(memory.source, std::string("pic.png"));

    whenShown(&image, [&] {
        // On reopening, the width typed earlier is still there, and Escape still writes the
        // changed alt text into memory.
        QCOMPARE(image.EdtWidth->text(), QString("100"));
        image.EdtAlt->setText("Another");
        pressEscape(image.EdtAlt);
    });
    QVERIFY(!image.OpenImageDialog(memory));
    QCOMPARE(memory.alt, std::string("Another"));
}

void ArticleDialogsTest::imageDialogTakesFastTypingWhileItsDrawingLoads()
{
    // The image of the first tag is held back by the server, so the dialog's drawing is still
    // loading while the writer types on, clicks from field to field and corrects a letter.
    test::LocalHttpServer server;
    server.holdImage("/held.gif");
    const QString source = server.url(QStringLiteral("/held.gif")).toString();

    TFrmImage image;
    QSignalSpy drawings(image.WebPreview->page(), &QWebEnginePage::loadFinished);
    ImageMemory memory{source.toStdString(), "Cat"};
    whenShown(&image, [&] {
        // Waits until the server holds the image request, so the first drawing is still loading
        // while the typing below happens.
        QTRY_COMPARE_WITH_TIMEOUT(server.waitingCount("/held.gif"), 1, 20000);

        QTest::keyClicks(image.EdtWidth, "120");
        clickInto(image.EdtAlt);
        QTest::keyClick(image.EdtAlt, Qt::Key_End);
        QTest::keyClicks(image.EdtAlt, " on a mat");
        QTest::keyClick(image.EdtAlt, Qt::Key_Backspace);
        clickInto(image.EdtHeight);
        QTest::keyClicks(image.EdtHeight, "80");

        // Each key counted once, in order, and the tag follows them, all while the first
        // drawing has not finished.
        QCOMPARE(image.EdtWidth->text(), QString("120"));
        // " on a mat" appended after End, then Backspace, gives "Cat on a ma".
        QCOMPARE(image.EdtAlt->text(), QString("Cat on a ma"));
        QCOMPARE(image.EdtHeight->text(), QString("80"));
        QCOMPARE(image.focusWidget(), image.EdtHeight);
        const QString last = composeImageTag(source, "Cat on a ma", "120", "80");
        QCOMPARE(image.EdtPreview->text(), last);
        // No drawing has finished yet, since the held image keeps the first one loading.
        QCOMPARE(drawings.count(), 0);

        server.release("/held.gif");
        // The first drawing ends, then the newest tag is drawn; none typed in between is.
        QTRY_COMPARE_WITH_TIMEOUT(drawings.count(), 2, 20000);
        QTRY_VERIFY(test::documentHtml(image.WebPreview)
                        .contains("alt=\"Cat on a ma\" width=\"120\" height=\"80\">"));
        // The 300 ms wait makes sure no third drawing follows.
        QTest::qWait(300);
        QCOMPARE(drawings.count(), 2);

        // Press and release sent as separate events, as a real click arrives.
        QTest::mousePress(image.BtnConfirm, Qt::LeftButton);
        QTest::mouseRelease(image.BtnConfirm, Qt::LeftButton);
    });
    QVERIFY(image.OpenImageDialog(memory));
    QCOMPARE(image.EdtPreview->text(), composeImageTag(source, "Cat on a ma", "120", "80"));
    QCOMPARE(memory.alt, std::string("Cat on a ma"));
}

// ---------------------------------------------------------------------------------------------
// Article editor

void ArticleDialogsTest::newArticleShowsDefaults()
{
    CurrentArticle &article = m_store->currentArticle();
    article.name = "Existing";
    article.shortClauses[4] = {"Five", "five text"};
    article.detailClauses[0] = {"First", "first text"};
    m_main.title = "Main title";
    m_main.source = "<p>main</p>";

    TFrmArticleEdit &dialog = editor();
    // No whenShown is set for this call; with false, false it returns false, and the fields are
    // checked afterwards.
    QVERIFY(!dialog.OpenArticleEditor(false, false));
    QVERIFY(dialog.EdtArticleName->isEnabled());
    QCOMPARE(dialog.EdtArticleName->text(), QString("My First Post"));
    // The labels are numbered from 1, while the rows are indexed from 0.
    for (int i = 1; i <= shortClauseCount; ++i) {
        QCOMPARE(dialog.shortRows[i - 1].displayName->text(), QString("phrase %1").arg(i));
        QVERIFY(dialog.shortRows[i - 1].text->text().isEmpty());
    }
    for (int j = 1; j <= detailClauseCount; ++j) {
        QCOMPARE(dialog.detailBlocks[j - 1].displayName->text(),
                 QString("paragraph name %1").arg(j));
        QVERIFY(dialog.detailBlocks[j - 1].text->toPlainText().isEmpty());
    }
    QVERIFY(dialog.editedTitle().isEmpty());
    QVERIFY(dialog.editedSource().isEmpty());
    QVERIFY(dialog.CbAdvance->isChecked());
    QVERIFY(!dialog.CbAdvance->isVisible());
    QVERIFY(!dialog.GbBase->isVisible());
    // The shortcut labels keep showing the loaded article's names.
    QCOMPARE(dialog.shortRows[4].shortcut->text(), QString("Five(Ctrl+E)"));
    QCOMPARE(dialog.detailBlocks[2].group->title(), QString("paragraph name 3( Shortcut Ctrl+0)"));
    QCOMPARE(dialog.detailBlocks[0].group->title(), QString("First(Ctrl+8)"));
    // Nothing of the new mode reached the store's article.
    QCOMPARE(article.name, std::string("Existing"));
    QCOMPARE(article.shortClauses[4].text, std::string("five text"));
}

void ArticleDialogsTest::blankNameIsRefusedAndDialogStaysOpen()
{
    m_store->currentArticle().name = "Kept";
    TFrmArticleEdit &dialog = editor();
    whenShown(&dialog, [&] {
        // A name of only blanks is refused: a message is shown, the dialog stays open, and the
        // focus returns to the name field.
        dialog.EdtArticleName->setText("   ");
        QTest::mouseClick(dialog.BtnConfirm, Qt::LeftButton);
        QCOMPARE(m_messages, QStringList{"Please fill in an article name"});
        QVERIFY(dialog.isVisible());
        QTRY_COMPARE(dialog.focusWidget(),
                     dialog.EdtArticleName); // the dialog's own focus, active or not
        pressEscape(dialog.EdtArticleName);
    });
    // Escape then returns false and leaves the store's article name as it was.
    QVERIFY(!dialog.OpenArticleEditor(false, true));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(m_store->currentArticle().name, std::string("Kept"));
}

void ArticleDialogsTest::confirmWritesCurrentArticleAndEscapeLaterReportsNotConfirmed()
{
    TFrmArticleEdit &dialog = editor();
    whenShown(&dialog, [&] {
        // The article name is trimmed to "Trip", while clause names and texts keep their blanks,
        // as the checks below show.
        dialog.EdtArticleName->setText("  Trip  ");
        dialog.shortRows[4].displayName->setText(" Five ");
        dialog.shortRows[4].text->setText(" five text ");
        dialog.detailBlocks[1].text->setPlainText("line 1\nline 2");
        dialog.detailBlocks[2].displayName->setText("Third");
        // Return in a short row's text line confirms; rows left unedited receive their default
        // names, such as "phrase 1".
        QTest::keyClick(dialog.shortRows[2].text, Qt::Key_Return);
    });
    QVERIFY(dialog.OpenArticleEditor(false, true));
    const CurrentArticle &article = m_store->currentArticle();
    QCOMPARE(article.name, std::string("Trip"));
    QCOMPARE(article.shortClauses[4].displayName, std::string(" Five "));
    QCOMPARE(article.shortClauses[4].text, std::string(" five text "));
    QCOMPARE(article.shortClauses[0].displayName, std::string("phrase 1"));
    QCOMPARE(article.detailClauses[1].text, std::string("line 1\nline 2"));
    QCOMPARE(article.detailClauses[2].displayName, std::string("Third"));

    // An edit opening shows the article as confirmed, with its name fixed.
    whenShown(&dialog, [&] {
        // When opened with true as the first argument, the name field is disabled and shows the
        // stored name.
        QVERIFY(!dialog.EdtArticleName->isEnabled());
        QCOMPARE(dialog.EdtArticleName->text(), QString("Trip"));
        QCOMPARE(dialog.shortRows[4].text->text(), QString(" five text "));
        QCOMPARE(dialog.detailBlocks[1].text->toPlainText(), QString("line 1\nline 2"));
        pressEscape(dialog.shortRows[0].text);
    });
    QVERIFY(!dialog.OpenArticleEditor(true, true));
    // Escape clears confirmed even though the dialog was confirmed earlier.
    QVERIFY(!dialog.confirmed);

    // Confirm in edit mode keeps the name.
    whenShown(&dialog, [&] { QTest::mouseClick(dialog.BtnConfirm, Qt::LeftButton); });
    QVERIFY(dialog.OpenArticleEditor(true, true));
    QCOMPARE(article.name, std::string("Trip"));
}

void ArticleDialogsTest::closeLeavesCurrentArticleAlone()
{
    m_store->currentArticle().shortClauses[0] = {"One", "first"};
    TFrmArticleEdit &dialog = editor();
    whenShown(&dialog, [&] {
        QCOMPARE(dialog.shortRows[0].text->text(), QString("first"));
        // The typed text is discarded on Close, and the next opening shows the store's value
        // again.
        dialog.shortRows[0].text->setText("typed, then closed");
        QTest::mouseClick(dialog.BtnClose, Qt::LeftButton);
    });
    QVERIFY(!dialog.OpenArticleEditor(true, true));
    QCOMPARE(m_store->currentArticle().shortClauses[0].text, std::string("first"));

    whenShown(&dialog, [&] {
        QCOMPARE(dialog.shortRows[0].text->text(), QString("first"));
        pressEscape(&dialog);
    });
    QVERIFY(!dialog.OpenArticleEditor(true, true));
}

void ArticleDialogsTest::enterConfirmsInLinesAndBreaksLinesInDetails()
{
    TFrmArticleEdit &dialog = editor();
    whenShown(&dialog, [&] {
        QPlainTextEdit *memo = dialog.detailBlocks[0].text;
        memo->setFocus();
        QTest::keyClicks(memo, "a");
        // Return inside a detail's text box adds a line break and leaves the dialog open.
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, "b");
        QVERIFY(dialog.isVisible());
        QCOMPARE(memo->toPlainText(), QString("a\nb"));
        // Enter in the detail's name line confirms, and the line break is stored as "\n".
        QTest::keyClick(dialog.detailBlocks[0].displayName, Qt::Key_Enter);
    });
    QVERIFY(dialog.OpenArticleEditor(false, true));
    QCOMPARE(m_store->currentArticle().detailClauses[0].text, std::string("a\nb"));

    // Return in the last row's name line confirms as well.
    whenShown(&dialog, [&] { QTest::keyClick(dialog.shortRows[14].displayName, Qt::Key_Return); });
    QVERIFY(dialog.OpenArticleEditor(true, true));
}

void ArticleDialogsTest::contentPassesThroughEngineOnlyOnDesignPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("expected");
    // Page 0, the design page, gives back the engine's whole document; page 1, the source page,
    // gives back the text as typed.
    QTest::newRow("design: the engine's document")
        << 0 << "<html><head></head><body><p>Hi</p></body></html>";
    QTest::newRow("source: as typed") << 1 << "<p>Hi</p>";
}

void ArticleDialogsTest::contentPassesThroughEngineOnlyOnDesignPage()
{
    QFETCH(int, page);
    QFETCH(QString, expected);
    m_main.title = "The title";
    m_main.source = "<p>Hi</p>";
    m_store->currentArticle().name = "A";
    TFrmArticleEdit &dialog = editor();
    // The content page is chosen before showing, and the checks confirm the dialog opens on it.
    dialog.setContentPage(page);
    whenShown(&dialog, [&] {
        QCOMPARE(dialog.PageControlContent->currentIndex(), page);
        // Confirm takes what the hidden surface reported; it does not wait for it.
        auto *surface = dialog.findChild<ContentEditor *>("PnlBaseContent");
        // Waits until the design surface reports that it is in step, because Confirm only reads
        // what has already been reported.
        QTRY_VERIFY(surface->designSurfaceInStep());
        QTest::mouseClick(dialog.BtnConfirm, Qt::LeftButton);
    });
    QVERIFY(dialog.OpenArticleEditor(true, true));
    QCOMPARE(dialog.editedTitle(), QString("The title"));
    QCOMPARE(dialog.editedSource(), expected);

    // An empty document becomes an empty text, not the engine's wrapper.
    m_main.source.clear();
    whenShown(&dialog, [&] { QTest::mouseClick(dialog.BtnConfirm, Qt::LeftButton); });
    QVERIFY(dialog.OpenArticleEditor(true, true));
    QCOMPARE(dialog.editedSource(), QString());
}

void ArticleDialogsTest::rowsFollowTheStore()
{
    TFrmArticleEdit &dialog = editor();
    // Before any clauses are loaded, a label shows only its shortcut: (Ctrl+1) for row 1 and
    // (Ctrl+N) for row 15.
    QCOMPARE(dialog.shortRows[0].shortcut->text(), QString("(Ctrl+1)"));
    QCOMPARE(dialog.shortRows[14].shortcut->text(), QString("(Ctrl+N)"));
    QCOMPARE(dialog.detailBlocks[1].group->title(), QString("paragraph name 2( Shortcut Ctrl+9)"));
    // Each row reads name, shortcut, text; the rows and the detail blocks stand in order.
    dialog.show();
    // Waits until layout has placed the rows before comparing positions.
    QTRY_VERIFY(dialog.shortRows[14].text->y() > dialog.shortRows[0].text->y());
    for (int i = 0; i < 15; ++i) {
        const auto &row = dialog.shortRows[i];
        QVERIFY(row.displayName->geometry().right() < row.shortcut->x());
        QVERIFY(row.shortcut->geometry().right() < row.text->x());
        // Each text field is at least 220 pixels wide, and detail groups are fixed at 440 by 120.
        QVERIFY(row.text->width() >= 220);
        if (i > 0)
            QVERIFY(row.text->y() > dialog.shortRows[i - 1].text->geometry().bottom());
    }
    for (int j = 0; j < 3; ++j) {
        const auto &block = dialog.detailBlocks[j];
        QCOMPARE(block.group->size(), QSize(440, 120));
        QCOMPARE(block.displayName->width(), 200);
        QVERIFY(block.label->geometry().bottom() < block.group->y());
        QVERIFY(block.label->geometry().right() < block.displayName->x());
        if (j > 0)
            QVERIFY(block.label->y() > dialog.detailBlocks[j - 1].group->geometry().bottom());
    }
    dialog.hide();

    // The scratch article's clauses, loaded by the store.
    m_settings->writeString("softwaredefault", "ShowClause5", "from the store");
    m_settings->writeString("softwaredefault", "ShowClauseDisplay8", "Eight");
    m_store->LoadArticleClauses();
    QCOMPARE(dialog.shortRows[4].text->text(), QString("from the store"));
    QCOMPARE(dialog.shortRows[4].shortcut->text(), QString("Phrases5(Ctrl+E)"));
    QCOMPARE(dialog.shortRows[4].shortcut->toolTip(), QString("Phrases5(Ctrl+E)"));
    QCOMPARE(dialog.shortRows[7].shortcut->text(), QString("Eight(Ctrl+D)"));
    QCOMPARE(dialog.shortRows[6].shortcut->text(), QString("Phrases7(Ctrl+7)"));
    QCOMPARE(dialog.detailBlocks[2].group->title(), QString("Paragraph3(Ctrl+0)"));
    QCOMPARE(dialog.detailBlocks[0].displayName->text(), QString("Paragraph1"));

    // A display name that looks like markup is shown as written, in the label and its tip.
    m_settings->writeString("softwaredefault", "ShowClauseDisplay9", "<b>Nine</b>");
    m_store->LoadArticleClauses();
    QLabel *label = dialog.shortRows[8].shortcut;
    const QString caption("<b>Nine</b>(Ctrl+G)");
    QCOMPARE(label->text(), caption);
    // Its whole width, not the least one at which the name is elided.
    QVERIFY(label->sizeHint().width() >= label->fontMetrics().horizontalAdvance(caption));
    QTextDocument tip;
    tip.setHtml(label->toolTip());
    QCOMPARE(tip.toPlainText(), caption);
}

void ArticleDialogsTest::wheelScrollsThirtyPixelsAndShowingScrollsToTop()
{
    TFrmArticleEdit &dialog = editor();
    // 300 pixels tall, so the content scrolls further than three notches.
    dialog.resize(984, 300);
    QScrollBar *bar = dialog.SbArticleContent->verticalScrollBar();
    whenShown(&dialog, [&] {
        QWidget *viewport = dialog.SbArticleContent->viewport();
        QVERIFY(bar->maximum() > 90);
        // Each notch moves the bar 30 pixels: down to 30, down to 60, then back up to 30.
        wheel(viewport, -120);
        QCOMPARE(bar->value(), 30);
        wheel(viewport, -120);
        QCOMPARE(bar->value(), 60);
        wheel(viewport, 120);
        QCOMPARE(bar->value(), 30);
        pressEscape(viewport);
    });
    dialog.OpenArticleEditor(false, true);
    // After closing, the bar stays where it was left, and the next opening scrolls it back to 0.
    QCOMPARE(bar->value(), 30);
    whenShown(&dialog, [&] {
        QCOMPARE(bar->value(), 0);
        pressEscape(&dialog);
    });
    dialog.OpenArticleEditor(false, true);
}

int main(int argc, char *argv[])
{
    // Called before the QApplication is constructed, as the engine setup has to come first here.
    setUpWebEngine();
    QApplication application(argc, argv);
    ArticleDialogsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ArticleDialogsTest.moc"

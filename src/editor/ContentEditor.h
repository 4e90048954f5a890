#pragma once

#include "ArticleSurface.h"
#include "FieldHighlight.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace quorvel {

class ArticleCounter;
class ContentTabWidget;
class DocumentMirror;
class TWebbrowser;

// The editor panel of the main window (PnlPostEditor): the article's title
// field and its HTML content on two pages, a design surface with a small
// formatting toolbar and the source text. It is the window side of the
// article store (ArticleSurface); saving itself is left to whoever connects
// saveRequested().
//
// The design surface pushes its document to the editor after every change, so the content is
// always known here at once: nothing that reads or saves it waits for the engine. Loading new
// content hands it to the surface and returns.
class ContentEditor : public QWidget, public ArticleSurface {
    Q_OBJECT
public:
    enum Page { DesignPage = 0, SourcePage = 1 };

    // Asks the user for a colour; no value when the user cancels.
    using ColorChooser = std::function<std::optional<QColor>(QWidget *parent)>;

    // When the design surface, a page of the browser engine, is made: at once, or when
    // startDesignSurface() is called or the surface is first needed.
    enum class SurfaceStart { AtOnce, Later };

    explicit ContentEditor(QWidget *parent = nullptr,
                           SurfaceStart surfaceStart = SurfaceStart::AtOnce);
    ~ContentEditor() override;

    // ArticleSurface
    std::string articleTitle() const override;
    void setArticleTitle(const std::string &title) override;
    std::string sourceText() const override;
    std::string contentForSaving() override;
    void loadContent(const std::string &html) override;
    bool hasUnsavedChanges() const override;
    void markSaved() override;

    // The content as the page that holds it shows it: the design surface's document while the
    // Design page is in front, else the source text.
    QString currentContent() const;
    // The design surface's document as last pushed (or as last loaded, before its first push).
    QString designHtml() const;
    // True once the design surface has reported on the content loaded last.
    bool designSurfaceInStep() const;
    // At shutdown only: asks the design surface for its document and waits, bounded, so an
    // edit whose push is still on its way is not lost.
    void refreshDesignCopyBlocking();

    // The page shown, DesignPage or SourcePage. Setting it only shows the
    // page (used to restore the saved page); a user's switch synchronises.
    int selectedPage() const;
    void setSelectedPage(int page);

    QLineEdit *titleField() const { return m_edtArticleTitle; }
    // Makes the design surface and hands it the content, unless it is made already. Until
    // then the Design page shows an empty sheet, and the content is the source text and the
    // copy of the design document: nothing reads or stores a surface that has not loaded.
    void startDesignSurface();
    bool designSurfaceStarted() const { return m_wbContent != nullptr; }
    // The design surface, made now if it was not yet.
    TWebbrowser *designSurface();
    QPlainTextEdit *sourceEdit() const { return m_mmContent; }
    ContentTabWidget *pageControl() const { return m_pageControlContent; }
    QMenu *editMenu() const { return m_pmEditWB; }
    // Live counts of the title and body; shown beside the page tabs.
    ArticleCounter *counter() const { return m_counter; }

    // Replaces the colour dialog, e.g. in tests.
    void setColorChooser(ColorChooser chooser);

    // Inserts markup at the design surface's caret, replacing a selection;
    // for the link and image dialogs. Returns at once; the surface applies it in turn.
    void insertHtmlAtCaret(const QString &fragment, bool focusSurface);
    // The link and image buttons stay disabled until their dialogs are connected.
    void setInsertButtonsEnabled(bool enabled);

public slots:
    // Formatting of the selected text on the design surface.
    void BtnBClick();
    void BtnColorClick();
    void CbFontSizeChange(int index);
    // Brings the source text up to date from the design surface and emits
    // previewRequested with it.
    void BtnPreviewClick();

    // The edit menu's commands; they act on the page shown.
    void Cut2Click();
    void Copy2Click();
    void Paste2Click();
    void SelectAll2Click();

signals:
    // The title and content should be stored now: the title field or the
    // page control lost the focus to another control, or the save button.
    void saveRequested();
    void addLinkRequested();
    void addImageRequested();
    void previewRequested(const QString &html);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *createTitleRow();
    QWidget *createDesignPage();
    void layOutTitleRow();
    void createEditMenu();
    void createCounts();
    // The spelling suggestions at the top of the edit menu when it opens on the surface.
    void showSpellingItems(bool onSurface);
    void attachEditMenu(QWidget *target);

    void PageControlContentChange();
    // The design surface's document, cleaned, as the source text.
    void copyDesignToSource();
    void setSourceLines(const QString &text);
    void wrapSelection(const QString &pattern);
    // Runs an engine editing command (a QWebEnginePage::WebAction) on the surface.
    void surfaceCommand(int action);
    void onFocusChanged(QWidget *old, QWidget *now);

    QWidget *m_titleRow = nullptr;
    QLabel *m_lblArtTitle = nullptr;
    QLabel *m_lblTitleShortcut = nullptr;
    QLineEdit *m_edtArticleTitle = nullptr;
    QToolButton *m_btnSaveHtml = nullptr;
    ContentTabWidget *m_pageControlContent = nullptr;
    QWidget *m_tsDesign = nullptr;
    QWidget *m_tsSource = nullptr;
    QToolButton *m_btnB = nullptr;
    QToolButton *m_btnColor = nullptr;
    QToolButton *m_btnAddLink = nullptr;
    QToolButton *m_btnImage = nullptr;
    QComboBox *m_cbFontSize = nullptr;
    QToolButton *m_btnPreview = nullptr;
    TWebbrowser *m_wbContent = nullptr;
    // Holds the surface's place on the Design page until the surface is made.
    QWidget *m_surfaceSheet = nullptr;
    QPlainTextEdit *m_mmContent = nullptr;
    QMenu *m_pmEditWB = nullptr;
    ArticleCounter *m_counter = nullptr;
    QLabel *m_lblCounts = nullptr;
    QAction *m_cut2 = nullptr;
    QAction *m_copy2 = nullptr;
    QAction *m_paste2 = nullptr;
    QAction *m_selectAll2 = nullptr;

    DocumentMirror *m_designMirror = nullptr;
    ColorChooser m_colorChooser;
    bool m_restoringPage = false;
    // The page whose control holds the content. It changes only once a switch has carried
    // the content over, so a save during the switch reads the page being left.
    int m_contentPage = DesignPage;
    bool m_settingSource = false;
    // Changes to the content since it was loaded or saved; the title is compared with the
    // one loaded or saved.
    bool m_unsavedChanges = false;
    QString m_savedTitle;
    bool m_focusInPageControl = false;
    FieldHighlight m_titleHighlight;
};

} // namespace quorvel

#pragma once

#include "WindowSettings.h"

#include <QObject>

class QCheckBox;
class QUrl;

namespace quorvel {

class CommandHost;
class ContentEditor;
class TFrmArticleEdit;
class TFrmImage;
class TFrmLink;
class TfrmWebPagePreview;
class Workspace;

// The main window's article editing: the article editor dialog, the link and image buttons
// and the preview of the content editor, and the "View article detail" box. The dialogs are
// made at their first use and kept, children of the host's window; what they remember between
// openings is kept here and stored with the window's settings.
class ArticleEditing : public QObject {
    Q_OBJECT
public:
    ArticleEditing(Workspace &workspace, ContentEditor &editor, QCheckBox *detailBox,
                   CommandHost &host, QObject *parent);
    ~ArticleEditing() override;

    // Fills the article editor for the selected article (editExisting) or for a new one and,
    // when `show` is set, runs it modally; returns whether it was confirmed. After a
    // confirmed opening CurrentArticle holds the name and clauses the user confirmed; the
    // title and content are still in the dialog: call applyEditedTitleAndContent() before
    // the article store's CommitArticle. Without `show` it only fills the dialog.
    bool openArticleEditor(bool editExisting, bool show);

    // Copies the article editor's title and content into the main window's title field and
    // content editor (source text and design surface). Does nothing before the editor's
    // first opening.
    void applyEditedTitleAndContent();

    // "View article detail" changed state: when checked with an article selected, opens
    // that article's editor, stores what is confirmed there and unchecks the box again;
    // when unchecked, closes the editor.
    void CbViewArticleDetailClick();

    // The content editor's link, image and preview buttons.
    void BtnAddLinkClick();
    void BtnImageClick();
    void showHtmlPreview(const QString &html);

    // The link and image dialogs' last entries.
    DialogMemory &dialogMemory() { return m_dialogMemory; }
    // The page the article editor's content editor opens on (0 Design, 1 Source).
    int contentPage() const { return m_contentPage; }
    void setContentPage(int page) { m_contentPage = page; }

    // The windows, once made (else null).
    TFrmArticleEdit *articleEditor() const { return m_articleEditor; }
    TFrmLink *linkDialog() const { return m_link; }
    TFrmImage *imageDialog() const { return m_image; }
    TfrmWebPagePreview *previewWindow() const { return m_preview; }

private:
    Workspace &m_workspace;
    ContentEditor &m_editor;
    QCheckBox *m_detailBox;
    CommandHost &m_host;
    DialogMemory m_dialogMemory;
    int m_contentPage = 0;
    TFrmArticleEdit *m_articleEditor = nullptr;
    TFrmLink *m_link = nullptr;
    TFrmImage *m_image = nullptr;
    TfrmWebPagePreview *m_preview = nullptr;
};

} // namespace quorvel

#include "ArticleEditing.h"
#include "LocalText.h"

#include "ArticleStore.h"
#include "CommandHost.h"
#include "ContentEditor.h"
#include "StoreError.h"
#include "TFrmArticleEdit.h"
#include "TFrmImage.h"
#include "TFrmLink.h"
#include "TfrmWebPagePreview.h"
#include "Workspace.h"

#include <QCheckBox>
#include <QLineEdit>

namespace quorvel {

ArticleEditing::ArticleEditing(Workspace &workspace, ContentEditor &editor, QCheckBox *detailBox,
                               CommandHost &host, QObject *parent)
    : QObject(parent), m_workspace(workspace), m_editor(editor), m_detailBox(detailBox),
      m_host(host)
{
    connect(&editor, &ContentEditor::addLinkRequested, this, &ArticleEditing::BtnAddLinkClick);
    connect(&editor, &ContentEditor::addImageRequested, this, &ArticleEditing::BtnImageClick);
    connect(&editor, &ContentEditor::previewRequested, this, &ArticleEditing::showHtmlPreview);
    editor.setInsertButtonsEnabled(true);
}

ArticleEditing::~ArticleEditing() = default;

bool ArticleEditing::openArticleEditor(bool editExisting, bool show)
{
    if (!m_articleEditor)
        m_articleEditor =
            new TFrmArticleEdit(m_workspace.articles(), m_editor, m_host.dialogParent());
    // An existing article is shown under its name in the list: with the name field
    // disabled, an empty name could never be confirmed.
    ArticleStore &articles = m_workspace.articles();
    const int index = articles.currentIndex();
    if (editExisting && index >= 0 && index < articles.count())
        articles.currentArticle().name = articles.names()->name(index);
    m_articleEditor->setContentPage(m_contentPage);
    m_host.checkAdvancedMode();
    return m_articleEditor->OpenArticleEditor(editExisting, show);
}

void ArticleEditing::applyEditedTitleAndContent()
{
    if (!m_articleEditor)
        return;
    m_editor.setArticleTitle(toBytes(m_articleEditor->editedTitle()));
    m_editor.loadContent(toBytes(m_articleEditor->editedSource()));
}

void ArticleEditing::CbViewArticleDetailClick()
{
    QCheckBox *box = m_detailBox;
    if (!box->isChecked()) {
        if (m_articleEditor)
            m_articleEditor->reject();
        return;
    }
    ArticleStore &articles = m_workspace.articles();
    const int index = articles.currentIndex();
    // With no article selected there is nothing to open; the box stays checked.
    if (articles.count() == 0 || index < 0 || index >= articles.count())
        return;
    m_host.storeEdits();
    if (openArticleEditor(true, true)) {
        // What the user confirmed is stored at once, as the update command would store it;
        // otherwise the clauses would be lost at the next selection.
        applyEditedTitleAndContent();
        try {
            articles.CommitArticle(true);
        } catch (const StoreError &error) {
            m_host.showHint(fromBytes(error.what()));
        }
    }
    box->setChecked(false);
}

void ArticleEditing::BtnAddLinkClick()
{
    if (!m_link)
        m_link = new TFrmLink(m_host.dialogParent());
    DialogMemory &remembered = m_dialogMemory;
    LinkMemory memory{remembered.linkText, remembered.linkUrl};
    const bool confirmed = m_link->OpenLinkDialog(memory);
    remembered.linkText = memory.text;
    remembered.linkUrl = memory.url;
    if (confirmed)
        m_editor.insertHtmlAtCaret(m_link->EdtLink->text(), true);
}

void ArticleEditing::BtnImageClick()
{
    if (!m_image)
        m_image = new TFrmImage(m_host.dialogParent());
    DialogMemory &remembered = m_dialogMemory;
    ImageMemory memory{remembered.imageSource, remembered.imageAlt};
    const bool confirmed = m_image->OpenImageDialog(memory);
    remembered.imageSource = memory.source;
    remembered.imageAlt = memory.alt;
    if (confirmed)
        m_editor.insertHtmlAtCaret(m_image->EdtPreview->text(), false);
}

void ArticleEditing::showHtmlPreview(const QString &html)
{
    if (!m_preview) {
        m_preview = new TfrmWebPagePreview(m_host.dialogParent());
        // A link in the article opens in the browser, beside the writer's other pages.
        connect(m_preview, &TfrmWebPagePreview::linkClicked, this,
                [this](const QUrl &url) { m_host.openInNewTab(url); });
    }
    m_preview->ShowHtmlPreview(html);
}

} // namespace quorvel

#include "PasteCommands.h"
#include "LocalText.h"

#include "ContentEditor.h"
#include "PageFiller.h"
#include "TFrmMain.h"
#include "TWebbrowser.h"
#include "Workspace.h"

#include <QLineEdit>

namespace quorvel {

namespace {

constexpr int designPage = 0;
constexpr int sourcePage = 1;

} // namespace

void PasteCommands::pasteShortClause(int number)
{
    const auto &clauses = m_window.workspace().articles().currentArticle().shortClauses;
    PageFiller::WriteText(fromBytes(clauses.at(static_cast<size_t>(number - 1)).text));
}

void PasteCommands::pasteDetailClause(int number)
{
    const auto &clauses = m_window.workspace().articles().currentArticle().detailClauses;
    QString text = fromBytes(clauses.at(static_cast<size_t>(number - 1)).text);
    PageFiller::WriteText(text.replace('\n', "\r\n"));
}

void PasteCommands::pasteLoginName()
{
    PageFiller::WriteText(fromBytes(m_window.workspace().websites().currentWebsite().loginName));
}

void PasteCommands::pastePassword()
{
    PageFiller::WriteSecret(m_secretClipboard,
                            fromBytes(m_window.workspace().websites().currentWebsite().password));
}

void PasteCommands::pasteSiteArticleId()
{
    PageFiller::WriteText(m_window.EdtSiteArtID->text());
}

void PasteCommands::pasteTitle()
{
    PageFiller::WriteText(m_window.contentEditor()->titleField()->text());
}

void PasteCommands::pasteBody()
{
    PastHTMLContnt();
}

void PasteCommands::PastHTMLContnt()
{
    ContentEditor *editor = m_window.contentEditor();
    bool sourceShown = editor->selectedPage() == sourcePage;
    if (sourceShown)
        editor->setSelectedPage(designPage);
    try {
        PageFiller::pasteWholeDocumentOf(editor->designSurface());
    } catch (...) {
    }
    if (sourceShown)
        editor->setSelectedPage(sourcePage);
}

void PasteCommands::toggleFullScreen()
{
    m_window.BtnFullScreenClick();
}

} // namespace quorvel

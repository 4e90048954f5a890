#include "PasteCommands.h"
#include "LocalText.h"

#include "ContentEditor.h"
#include "LoginPanel.h"
#include "Markup.h"
#include "PageFiller.h"
#include "SubmissionLog.h"
#include "TFrmMain.h"
#include "TWebbrowser.h"
#include "Workspace.h"

#include <QApplication>
#include <QLineEdit>

namespace quorvel {

void PasteCommands::write(const QString &text, bool secret)
{
    // Pasted into the login panel's own login name or password field, the value takes the
    // field's place rather than joining what it holds.
    QWidget *focused = QApplication::focusWidget();
    if (m_window.loginPanel().isOwnField(focused))
        static_cast<QLineEdit *>(focused)->selectAll();
    if (secret)
        PageFiller::WriteSecret(m_secretClipboard, text);
    else
        PageFiller::WriteText(text);
}

void PasteCommands::pasteShortClause(int number)
{
    const auto &clauses = m_window.workspace().articles().currentArticle().shortClauses;
    write(fromBytes(clauses.at(static_cast<size_t>(number - 1)).text));
}

void PasteCommands::pasteDetailClause(int number)
{
    const auto &clauses = m_window.workspace().articles().currentArticle().detailClauses;
    QString text = fromBytes(clauses.at(static_cast<size_t>(number - 1)).text);
    write(text.replace('\n', "\r\n"));
}

void PasteCommands::pasteLoginName()
{
    write(fromBytes(m_window.workspace().websites().currentWebsite().loginName));
}

void PasteCommands::pastePassword()
{
    write(fromBytes(m_window.workspace().websites().currentWebsite().password), true);
}

void PasteCommands::pasteSiteArticleId()
{
    write(m_window.EdtSiteArtID->text());
}

void PasteCommands::pasteTitle()
{
    write(m_window.contentEditor()->titleField()->text());
}

void PasteCommands::pasteBody()
{
    if (PastHTMLContnt())
        recordBodyPaste();
}

bool PasteCommands::PastHTMLContnt()
{
    // The body as the page in front shows it, built here rather than copied by the engine:
    // the editor's pages and focus stay as they are.
    const QString markup = bodyMarkup(m_window.contentEditor()->currentContent());
    if (markup.trimmed().isEmpty())
        return false; // nothing to paste, and the clipboard keeps what it holds
    PageFiller::WriteHtml(markup, plainTextOfMarkup(markup));
    return true;
}

void PasteCommands::recordBodyPaste()
{
    TWebbrowser *browser = m_window.currentBrowser();
    QWidget *focused = QApplication::focusWidget();
    if (!browser || !focused || !browser->isAncestorOf(focused))
        return; // pasted into the program's own fields, not into a website's page
    Workspace &workspace = m_window.workspace();
    const int website = workspace.websites().shownIndex();
    const int article = workspace.articles().currentIndex();
    if (website < 0 || article < 0 || article >= workspace.articles().count())
        return;
    const std::string address = browser->locationUrl().toStdString();
    m_window.runStoreOperation([&] {
        SubmissionLog(workspace.settings(), workspace.dataFolder())
            .recordPaste(website, article, address);
    });
    m_window.noteSubmissionLogChanged();
}

void PasteCommands::toggleFullScreen()
{
    m_window.BtnFullScreenClick();
}

} // namespace quorvel

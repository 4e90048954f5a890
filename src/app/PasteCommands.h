#pragma once

#include "SecretClipboard.h"
#include "ShortcutCommands.h"

class QString;

namespace quorvel {

class TFrmMain;

// The values the paste shortcuts write: the selected website's login and password, the
// selected article's title, body and clauses, and the site article ID field.
class PasteCommands : public ShortcutCommands {
public:
    explicit PasteCommands(TFrmMain &window) : m_window(window) {}

    void pasteShortClause(int number) override;
    void pasteDetailClause(int number) override;
    void pasteLoginName() override;
    void pastePassword() override;
    void pasteSiteArticleId() override;
    void pasteTitle() override;
    void pasteBody() override;
    void toggleFullScreen() override;

    // The article body, formatted, as the editor's page in front shows it. False when there
    // was nothing to paste.
    bool PastHTMLContnt();

private:
    // The body went into a page of the browser: the submission log notes it for the
    // selected article and the current website.
    void recordBodyPaste();
    void write(const QString &text, bool secret = false);

    TFrmMain &m_window;
    SecretClipboard m_secretClipboard; // the pasted password, taken off the clipboard again
};

} // namespace quorvel

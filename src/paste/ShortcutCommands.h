#pragma once

namespace quorvel {

// What the key router's shortcuts run; the main window provides them.
class ShortcutCommands {
public:
    virtual ~ShortcutCommands() = default;

    virtual void pasteShortClause(int number) = 0;  // 1..15
    virtual void pasteDetailClause(int number) = 0; // 1..3
    virtual void pasteLoginName() = 0;
    virtual void pastePassword() = 0;
    virtual void pasteSiteArticleId() = 0;
    virtual void pasteTitle() = 0;
    virtual void pasteBody() = 0;
    virtual void toggleFullScreen() = 0;
    // F4: fills the page's remembered form fields.
    virtual void fillForm() {}
};

} // namespace quorvel

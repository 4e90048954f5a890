#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

namespace quorvel {

class BrowserTabs;
class PasteSequence;
class ShortcutCommands;

// The main window's application-wide event filter. For every event it keeps CurrentBrowser in
// step with the active tab; for key presses it runs the paste shortcuts and F11, drops
// Alt+F, and makes sure that keys meant for a web page (Tab, Enter, Backspace, Left, Right,
// Delete and every Ctrl key) reach the page once and never trigger the window's shortcuts.
//
// Shortcuts: Ctrl+1..4, 6, 7 short clauses 1..4, 6, 7; Ctrl+E clause 5; Ctrl+D, G, H, I, J,
// K, L, N clauses 8..15; Ctrl+8, 9, 0 detail clauses 1..3; Ctrl+U login name; Ctrl+W
// password; Ctrl+O site article ID; Ctrl+F1 title; Ctrl+F2 body; F4 (without Ctrl or Alt)
// fills the page's remembered form fields. Only the digits of the main keyboard count;
// Shift and Alt are not looked at; Ctrl+5 is left alone. Keys are recognised by their place
// on the keyboard, whatever the layout (ShortcutKeys.h).

// One entry of the shortcut table.
struct Shortcut {
    enum class Command {
        None,
        ShortClause,
        DetailClause,
        LoginName,
        Password,
        SiteArticleId,
        Title,
        Body,
        FullScreen,
        FillForm
    };
    Command command = Command::None;
    int number = 0; // the clause number for clause commands

    bool operator==(const Shortcut &) const = default;
};

// The shortcut of a key press, or Command::None. `key` is the key as the table names it
// (shortcutKeyOf).
Shortcut shortcutForKey(int key, Qt::KeyboardModifiers modifiers);

class KeyRouter : public QObject {
    Q_OBJECT

public:
    KeyRouter(BrowserTabs *tabs, ShortcutCommands *commands, QObject *parent = nullptr);

    // Runs the command of a shortcut; false when it is Command::None.
    bool run(const Shortcut &shortcut);
    // Input arriving while a paste holds waits for its end there.
    void setPasteSequence(PasteSequence *sequence) { m_pasteSequence = sequence; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isInsideCurrentBrowser(QObject *watched) const;

    BrowserTabs *m_tabs;
    ShortcutCommands *m_commands;
    PasteSequence *m_pasteSequence = nullptr;
};

} // namespace quorvel

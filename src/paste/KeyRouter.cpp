/*
 * Routes the window's key events. The application-wide event filter first lets a running paste
 * hold input, then refreshes the current browser. For key events at their first receiver, it maps
 * the key through shortcutKeyOf and shortcutForKey to a Shortcut and runs that through
 * ShortcutCommands. ShortcutOverride is accepted for page keys and for shortcuts, so the window's
 * own shortcuts never take them and the key comes back as a KeyPress, where run does the work.
 */
#include "KeyRouter.h"

#include "BrowserTabs.h"
#include "PasteSequence.h"
#include "ShortcutCommands.h"
#include "ShortcutKeys.h"
#include "TWebbrowser.h"

#include <QApplication>
#include <QKeyEvent>

namespace quorvel {

namespace {

// True for the listed editing and navigation keys and for any key held with Ctrl, whatever else is
// pressed. The caller also requires the receiver to sit inside the current browser.
bool isMeantForPage(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Delete:
        return true;
    default:
        return key.modifiers().testFlag(Qt::ControlModifier);
    }
}

} // namespace

// F11 and F4 are tested before Ctrl because neither needs it. F11 matches with any modifiers, F4
// only without Ctrl and Alt. Without Ctrl, every other key gives Command::None.
Shortcut shortcutForKey(int key, Qt::KeyboardModifiers modifiers)
{
    using Command = Shortcut::Command;
    if (key == Qt::Key_F11)
        return {Command::FullScreen};
    if (key == Qt::Key_F4 && !modifiers.testFlag(Qt::ControlModifier) &&
        !modifiers.testFlag(Qt::AltModifier))
        return {Command::FillForm};
    if (!modifiers.testFlag(Qt::ControlModifier))
        return {};
    // Keypad digits carry KeypadModifier and get an empty Shortcut, so Ctrl+keypad 1 runs nothing.
    bool mainKeyboard = !modifiers.testFlag(Qt::KeypadModifier);
    switch (key) {
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
    case Qt::Key_4:
    case Qt::Key_6:
    case Qt::Key_7:
        // The number is the digit itself: Ctrl+6 gives Key_6 - Key_0 = 6, short clause 6.
        return mainKeyboard ? Shortcut{Command::ShortClause, key - Qt::Key_0} : Shortcut{};
    case Qt::Key_8:
    case Qt::Key_9:
        // Ctrl+8 gives Key_8 - Key_7 = 1 and Ctrl+9 gives 2; Ctrl+0 below completes the run as
        // detail clause 3.
        return mainKeyboard ? Shortcut{Command::DetailClause, key - Qt::Key_7} : Shortcut{};
    case Qt::Key_0:
        return mainKeyboard ? Shortcut{Command::DetailClause, 3} : Shortcut{};
    case Qt::Key_F1:
        return {Command::Title};
    case Qt::Key_F2:
        return {Command::Body};
    // Letters fill the short clause numbers the digit row leaves free: 5 here, 8 to 15 below.
    case Qt::Key_E:
        return {Command::ShortClause, 5};
    case Qt::Key_D:
        return {Command::ShortClause, 8};
    case Qt::Key_G:
        return {Command::ShortClause, 9};
    case Qt::Key_H:
        return {Command::ShortClause, 10};
    case Qt::Key_I:
        return {Command::ShortClause, 11};
    case Qt::Key_J:
        return {Command::ShortClause, 12};
    case Qt::Key_K:
        return {Command::ShortClause, 13};
    case Qt::Key_L:
        return {Command::ShortClause, 14};
    case Qt::Key_N:
        return {Command::ShortClause, 15};
    case Qt::Key_U:
        return {Command::LoginName};
    case Qt::Key_W:
        return {Command::Password};
    case Qt::Key_O:
        return {Command::SiteArticleId};
    default:
        return {};
    }
}

KeyRouter::KeyRouter(BrowserTabs *tabs, ShortcutCommands *commands, QObject *parent)
    : QObject(parent), m_tabs(tabs), m_commands(commands)
{
}

bool KeyRouter::run(const Shortcut &shortcut)
{
    using Command = Shortcut::Command;
    switch (shortcut.command) {
    case Command::None:
        return false;
    case Command::ShortClause:
        m_commands->pasteShortClause(shortcut.number);
        break;
    case Command::DetailClause:
        m_commands->pasteDetailClause(shortcut.number);
        break;
    case Command::LoginName:
        m_commands->pasteLoginName();
        break;
    case Command::Password:
        m_commands->pastePassword();
        break;
    case Command::SiteArticleId:
        m_commands->pasteSiteArticleId();
        break;
    case Command::Title:
        m_commands->pasteTitle();
        break;
    case Command::Body:
        m_commands->pasteBody();
        break;
    case Command::FullScreen:
        m_commands->toggleFullScreen();
        break;
    case Command::FillForm:
        m_commands->fillForm();
        break;
    }
    // Every command other than None counts as handled, and the number is passed on unchecked.
    return true;
}

bool KeyRouter::isInsideCurrentBrowser(QObject *watched) const
{
    TWebbrowser *browser = m_tabs->currentBrowser();
    auto *widget = qobject_cast<QWidget *>(watched);
    // A null current browser, or a receiver that is not a widget, counts as outside.
    return browser && widget && (widget == browser || browser->isAncestorOf(widget));
}

bool KeyRouter::eventFilter(QObject *watched, QEvent *event)
{
    // Input a paste holds is taken before any routing. Its later replay passes through this filter
    // again and is routed then, while the paste's own posted keys are let through by holdInput.
    if (m_pasteSequence && m_pasteSequence->holdInput(watched, event))
        return true;
    // Done for every event, not only keys, so the checks below see the active tab's browser.
    m_tabs->refreshCurrentBrowser();
    // With no current browser no key is routed, shortcuts included.
    if (!m_tabs->currentBrowser())
        return false;

    QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    // A key travels up the parents while nobody takes it; act on its first receiver only.
    if (watched != QApplication::focusWidget() && QApplication::focusWidget())
        return false;

    auto *key = static_cast<QKeyEvent *>(event);
    // Alt+F is swallowed for press, release and ShortcutOverride alike, so neither the window nor
    // the page sees it.
    if (key->modifiers().testFlag(Qt::AltModifier) && key->key() == Qt::Key_F) {
        key->accept(); // claimed, so no menu mnemonic takes it either
        return true;
    }

    bool forPage = isMeantForPage(*key) && isInsideCurrentBrowser(watched);
    Shortcut shortcut = shortcutForKey(shortcutKeyOf(*key), key->modifiers());
    if (type == QEvent::ShortcutOverride) {
        // Claiming the key keeps the window's shortcuts from taking it from the page. Our own
        // shortcuts are claimed too, so that they arrive here as key presses.
        if (forPage || shortcut.command != Shortcut::Command::None) {
            key->accept();
            return true;
        }
        return false;
    }
    // Key releases are never run. Example: Ctrl+U in a page field has forPage and LoginName, so
    // run pastes and the filter returns false, letting the page see Ctrl+U too; in a widget
    // outside the browser it returns true and stops there.
    if (type != QEvent::KeyPress)
        return false;

    // A Ctrl shortcut typed in a page runs its command and still goes to the page, as any
    // Ctrl key does; elsewhere it stops here.
    return run(shortcut) && !forPage;
}

} // namespace quorvel

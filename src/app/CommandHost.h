#pragma once

#include <QString>

class QUrl;
class QWidget;

namespace quorvel {

// What the window's command helpers (the list commands, the article editing, the login panel)
// ask of the window that shows them: a parent and a title for their dialogs, the hint strip,
// and the steps a command runs before or after it. They never see the window's widgets.
class CommandHost {
public:
    virtual QWidget *dialogParent() = 0;
    // The project name when one is set, else "Quorvel": the title of message boxes.
    virtual QString applicationTitle() const = 0;
    virtual void showHint(const QString &text) = 0;
    // Stores what the login panel and the editor hold into the website and article they show.
    virtual void storeEdits() = 0;
    // Shows the Website List and the Article List when they are hidden.
    virtual void showLists() = 0;
    // Opens the selected website's page, as Enter in the Website List does.
    virtual void openCurrentWebsite() = 0;
    // The address the address bar shows, and the focus put there.
    virtual QString shownAddress() const = 0;
    virtual void focusAddress() = 0;
    // Opens the address in a new browser tab and brings the window forward.
    virtual void openInNewTab(const QUrl &address) = 0;
    // Checks "Advance Mode" in the View menu, as opening the article editor does; the login
    // panel is left as it is until the item is chosen.
    virtual void checkAdvancedMode() = 0;

protected:
    ~CommandHost() = default;
};

} // namespace quorvel

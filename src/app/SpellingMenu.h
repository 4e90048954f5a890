#pragma once

#include <QObject>

class QActionGroup;
class QMenu;

namespace quorvel {

class SettingsFile;
class SpellChecking;

// The View menu's "Spelling Language" submenu: the installed dictionaries, the one in use
// checked. The choice is kept in the settings file and applied at the next start; without one
// the language follows the locale.
class SpellingMenu : public QObject {
    Q_OBJECT
public:
    SpellingMenu(SpellChecking &spelling, QMenu *viewMenu, SettingsFile &settings,
                 QObject *parent = nullptr);

    QMenu *menu() const { return m_menu; }

private:
    void choose(const QString &language);

    SpellChecking &m_spelling;
    SettingsFile &m_settings;
    QMenu *m_menu;
    QActionGroup *m_group;
};

} // namespace quorvel

#pragma once

#include <QObject>

class QActionGroup;
class QMenu;
class QWidget;

namespace quorvel {

class SettingsFile;
class SpellChecking;

// The "Spelling Language" menu (the window places it in its View menu): the installed
// dictionaries, the one in use checked. The choice is kept in the settings file and applied at the
// next start; without one the language follows the locale.
class SpellingMenu : public QObject {
    Q_OBJECT
public:
    // The menu is a child of the parent widget given.
    SpellingMenu(SpellChecking &spelling, SettingsFile &settings, QWidget *parent);

    QMenu *menu() const { return m_menu; }

private:
    void choose(const QString &language);

    SpellChecking &m_spelling;
    SettingsFile &m_settings;
    QMenu *m_menu;
    QActionGroup *m_group;
};

} // namespace quorvel

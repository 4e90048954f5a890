/*
 * Builds one checkable, mutually exclusive action for each installed dictionary. The saved
 * language is applied to the spell checker before the list is read, so the check mark follows it.
 * Picking an entry switches the checker at once and then tries to store the code. The menu is
 * disabled when the engine does not check spelling or no languages are installed.
 */
#include "SpellingMenu.h"

#include "LocalText.h"
#include "SettingsFile.h"
#include "SpellChecking.h"
#include "StoreError.h"
#include "WindowSettings.h"

#include <QAction>
#include <QActionGroup>
#include <QLocale>
#include <QMenu>

namespace quorvel {

namespace {

// "en-US" as "English (United States)", with the code for languages Qt does not name.
QString displayName(const QString &language)
{
    // QLocale expects an underscore, so "en-US" is parsed as "en_US"; QLocale::C is what it gives
    // for a code it does not know.
    const QLocale locale(QString(language).replace(QLatin1Char('-'), QLatin1Char('_')));
    if (locale.language() == QLocale::C)
        return language;
    const QString name = QLocale::languageToString(locale.language());
    // A bare code such as "de" shows only the language name.
    if (!language.contains(QLatin1Char('-')))
        return name;
    return QStringLiteral("%1 (%2)").arg(name, QLocale::territoryToString(locale.territory()));
}

} // namespace

SpellingMenu::SpellingMenu(SpellChecking &spelling, SettingsFile &settings, QWidget *parent)
    : QObject(parent), m_spelling(spelling), m_settings(settings),
      m_menu(new QMenu(tr("Spelling Language"), parent)), m_group(new QActionGroup(m_menu))
{
    m_menu->setObjectName(QStringLiteral("MnSpellingLanguage"));

    const QString saved = fromBytes(readSpellingLanguage(m_settings));
    if (!saved.isEmpty())
        m_spelling.setLanguage(saved);

    const QStringList languages = m_spelling.languages();
    m_menu->setEnabled(m_spelling.engineChecksSpelling() && !languages.isEmpty());
    for (const QString &language : languages) {
        QAction *action = m_menu->addAction(displayName(language));
        action->setData(language);
        action->setCheckable(true);
        action->setChecked(language == m_spelling.language());
        m_group->addAction(action);
        connect(action, &QAction::triggered, this, [this, language] { choose(language); });
    }
}

void SpellingMenu::choose(const QString &language)
{
    m_spelling.setLanguage(language);
    try {
        storeSpellingLanguage(m_settings, toBytes(language));
    } catch (const StoreError &) {
        // The language is in use for this run; the next start follows the locale again.
    }
}

} // namespace quorvel

/*
 * Runs spelling in the web engine and in the program's own fields from one language and one
 * personal word list. The constructor prepares the dictionaries, picks the installed language
 * closest to the system locale, sets up the default profile and loads a FieldSpelling for plain Qt
 * fields; later profiles join through addProfile. setLanguage and addWord carry each change to
 * both sides: profiles get their language list again, and FieldSpelling is reloaded or given the
 * new word. A file-scope pointer makes the most recently built instance reachable through
 * current().
 */
#include "SpellChecking.h"

#include "FieldSpelling.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QSaveFile>
#include <QWebEngineContextMenuRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace quorvel {

namespace {

SpellChecking *g_current = nullptr;

QStringList readWords(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

SpellChecking::SpellChecking(const SpellingDictionaries::Folders &folders, QObject *parent)
    : QObject(parent), m_folders(folders), m_dictionaries(SpellingDictionaries::prepare(folders))
{
    // languageForLocale gives an empty string when no dictionary is installed, and addProfile then
    // leaves spell checking off.
    m_language =
        SpellingDictionaries::languageForLocale(QLocale().name(), m_dictionaries.languages());
    addProfile(QWebEngineProfile::defaultProfile());
    m_fields = new FieldSpelling(this);
    m_fields->load(m_folders.hunspell, m_language, readWords(m_folders.personalWords));
    connect(m_fields, &FieldSpelling::addRequested, this, &SpellChecking::addWord);
    // The newest instance wins; an older one's destructor then leaves the pointer alone.
    g_current = this;
}

SpellChecking::~SpellChecking()
{
    if (g_current == this)
        g_current = nullptr;
}

SpellChecking *SpellChecking::current()
{
    return g_current;
}

void SpellChecking::addProfile(QWebEngineProfile *profile)
{
    m_profiles.append(profile);
    profile->setSpellCheckLanguages(m_language.isEmpty() ? QStringList() : QStringList{m_language});
    profile->setSpellCheckEnabled(!m_language.isEmpty());
    // An engine without the spell checker keeps it off whatever it is told.
    if (!m_language.isEmpty() && !profile->isSpellCheckEnabled())
        m_engineChecks = false;
}

QString SpellChecking::unavailableReason() const
{
    if (!m_engineChecks)
        return tr("Spelling is not checked: this copy of Qt WebEngine was built without its "
                  "spell checker.");
    if (m_dictionaries.languages().isEmpty())
        return tr("Spelling is not checked: %1").arg(m_dictionaries.problem());
    return {};
}

void SpellChecking::setLanguage(const QString &language)
{
    // A call with the current language returns early, so the engine does not reread the dictionary
    // and no languageChanged is emitted.
    if (!m_dictionaries.languages().contains(language) || language == m_language)
        return;
    m_language = language;
    applyLanguage();
    m_fields->load(m_folders.hunspell, m_language, readWords(m_folders.personalWords));
    emit languageChanged(m_language);
}

void SpellChecking::applyLanguage()
{
    for (const QPointer<QWebEngineProfile> &profile : std::as_const(m_profiles)) {
        if (!profile)
            continue;
        // A change of the language list makes the engine read the dictionary file again.
        profile->setSpellCheckLanguages({});
        profile->setSpellCheckLanguages({m_language});
        // Turned on here because a profile added while no language was known was switched off in
        // addProfile.
        profile->setSpellCheckEnabled(true);
    }
}

void SpellChecking::addMenuItems(QMenu *menu, QWebEngineView *view)
{
    const QWebEngineContextMenuRequest *request = view->lastContextMenuRequest();
    // Only editable content under a misspelt word gets items; elsewhere the menu stays as the
    // engine built it.
    if (!request || !request->isContentEditable() || request->misspelledWord().isEmpty())
        return;
    // Null for an empty menu; insertAction with a null anchor appends, so the items then go at the
    // end.
    QAction *first = menu->actions().value(0);
    // Held as a QPointer, so a click that comes after the page is gone does nothing.
    QPointer<QWebEnginePage> page = view->page();
    const QStringList suggestions = request->spellCheckerSuggestions();
    for (const QString &suggestion : suggestions) {
        auto *action = new QAction(suggestion, menu);
        QFont bold = action->font();
        bold.setBold(true);
        action->setFont(bold);
        connect(action, &QAction::triggered, this, [page, suggestion] {
            if (page)
                page->replaceMisspelledWord(suggestion);
        });
        menu->insertAction(first, action);
    }
    if (suggestions.isEmpty()) {
        auto *none = new QAction(tr("No suggestions"), menu);
        none->setEnabled(false);
        menu->insertAction(first, none);
    }
    const QString word = request->misspelledWord();
    auto *add = new QAction(tr("Add to dictionary"), menu);
    add->setObjectName(QStringLiteral("AddToDictionary"));
    connect(add, &QAction::triggered, this, [this, word] { addWord(word); });
    menu->insertAction(first, add);
    // With no earlier items there is nothing to separate, so no separator is added.
    if (first)
        menu->insertSeparator(first);
}

bool SpellChecking::addWord(const QString &word)
{
    const QString trimmed = word.trimmed();
    // A word holding a line break would break the list's one-word-per-line format; trimming keeps
    // surrounding spaces out of the list.
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char('\n')))
        return false;
    QStringList words = readWords(m_folders.personalWords);
    // A word already in the list is not added twice, but the file is still rewritten and the
    // dictionaries rebuilt.
    if (!words.contains(trimmed))
        words << trimmed;
    QDir().mkpath(QFileInfo(m_folders.personalWords).absolutePath());
    // QSaveFile replaces the list only on commit, so a failed write leaves the old list whole.
    QSaveFile file(m_folders.personalWords);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write((words.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!file.commit())
        return false;
    // The program's fields learn the word at once. Pages learn it only when rebuild reconverts the
    // dictionaries and applyLanguage makes the engine reread them. rebuild is false for a folder
    // taken from the environment or from beside the program, and when a conversion fails; in those
    // cases the profiles are left untouched.
    m_fields->addWord(trimmed);
    if (m_dictionaries.rebuild(m_folders))
        applyLanguage();
    return true;
}

void SpellChecking::watchField(QLineEdit *field)
{
    m_fields->watch(field);
}

void SpellChecking::watchField(QPlainTextEdit *field)
{
    m_fields->watch(field);
}

} // namespace quorvel

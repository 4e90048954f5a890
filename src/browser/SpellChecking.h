#pragma once

#include "SpellingDictionaries.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QWebEngineProfile;
class QWebEngineView;

namespace quorvel {

class FieldSpelling;

// The engine's spell checker for every page of the program: the design surfaces (the
// engine's default profile) and the fields of pages in the browser tabs (their profile).
// It sets the language, offers the engine's suggestions and "Add to dictionary" in context
// menus, and keeps the words the user added in a word list of its own.
//
// Set-up in main(), after the QApplication and before the first page:
//     quorvel::SpellChecking spelling(SpellingDictionaries::systemFolders(...));
// While it exists, SpellChecking::current() returns it.
class SpellChecking : public QObject {
    Q_OBJECT
public:
    explicit SpellChecking(const SpellingDictionaries::Folders &folders, QObject *parent = nullptr);
    ~SpellChecking() override;

    static SpellChecking *current();

    // Checks the pages of the profile from now on, in the chosen language.
    void addProfile(QWebEngineProfile *profile);

    // False when this copy of the engine was built without a spell checker.
    bool engineChecksSpelling() const { return m_engineChecks; }
    // What keeps spelling from working, for the About box; empty when it works.
    QString unavailableReason() const;

    QStringList languages() const { return m_dictionaries.languages(); }
    QString language() const { return m_language; }
    // One of languages(); anything else is ignored.
    void setLanguage(const QString &language);

    // Puts the suggestions for the misspelt word under the mouse, and "Add to dictionary", at
    // the top of a context menu of the view; nothing when the word there is spelt well.
    void addMenuItems(QMenu *menu, QWebEngineView *view);

    // Adds the word to the user's word list; the pages stop marking it once the dictionary
    // has been rebuilt with it. Returns false when the list could not be written.
    bool addWord(const QString &word);

    // The program's own text fields, checked in the same language with the same words.
    void watchField(QLineEdit *field);
    void watchField(QPlainTextEdit *field);
    FieldSpelling *fields() const { return m_fields; }

signals:
    void languageChanged(const QString &language);

private:
    void applyLanguage();

    SpellingDictionaries::Folders m_folders;
    SpellingDictionaries m_dictionaries;
    QList<QPointer<QWebEngineProfile>> m_profiles;
    FieldSpelling *m_fields = nullptr;
    QString m_language;
    bool m_engineChecks = true;
};

} // namespace quorvel

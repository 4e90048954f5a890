#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

// The dictionaries the engine's spell checker reads: Hunspell dictionaries of the system,
// converted to the engine's own format (.bdic) with Qt's converter, together with the words
// the user added. The engine reads them from one folder, named by the environment variable
// QTWEBENGINE_DICTIONARIES_PATH or found as "qtwebengine_dictionaries" beside the program.
class SpellingDictionaries {
public:
    // Where the dictionaries are looked for and made. Tests give folders of their own.
    struct Folders {
        QString hunspell;      // the system's .dic and .aff files
        QString converted;     // the converted dictionaries, made here when needed
        QString personalWords; // the user's own words, one a line; may be missing
    };

    // /usr/share/hunspell, the user's cache folder, and the given word list.
    static Folders systemFolders(const QString &personalWords);

    // Finds or makes the dictionaries and points the engine at them. Call after the
    // QApplication exists and before the first web page is made. A folder that the user
    // named in QTWEBENGINE_DICTIONARIES_PATH, or one beside the program, is used as it is;
    // otherwise each system dictionary is converted when its converted copy is missing or
    // older than it or the word list.
    static SpellingDictionaries prepare(const Folders &folders);

    // The folder the engine reads, and the languages found there ("en-US"), sorted.
    const QString &folder() const { return m_folder; }
    const QStringList &languages() const { return m_languages; }
    // Why there are none, for the user; empty when there are.
    const QString &problem() const { return m_problem; }

    // Converts the dictionaries of the system again with the word list, e.g. after the user
    // added a word. Returns false when a conversion failed.
    bool rebuild(const Folders &folders);

    // The language of the locale ("en_GB" → "en-GB") when installed, else one of the same
    // language ("en-US"), else the first installed, else none.
    static QString languageForLocale(const QString &localeName, const QStringList &installed);

    // The engine's name of a Hunspell dictionary ("en_US.dic" → "en-US").
    static QString languageOfDictionary(const QString &dicFileName);

    // Qt's converter program, or empty when it is not installed.
    static QString converterProgram();

private:
    static QStringList languagesIn(const QString &folder);
    bool convertAll(const Folders &folders, bool force);

    QString m_folder;
    QStringList m_languages;
    QString m_problem;
};

} // namespace quorvel

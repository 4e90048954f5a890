/*
 * Finds or builds the binary .bdic dictionaries the web engine reads, and names their folder in
 * QTWEBENGINE_DICTIONARIES_PATH. prepare first takes the folder named by that variable, then the
 * one beside the program, whichever holds .bdic files. Failing both, it converts each Hunspell
 * .dic of the system folder into the cache folder with qwebengine_convert_dict, adding the user's
 * words. rebuild later reconverts every dictionary, but only in that cache folder. m_problem keeps
 * the message of the last failed step.
 */
#include "SpellingDictionaries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace quorvel {

namespace {

constexpr const char *kPathVariable = "QTWEBENGINE_DICTIONARIES_PATH";
constexpr const char *kBesideProgram = "qtwebengine_dictionaries";

// The writable location with a "quorvel" folder under it, for example the generic cache location
// joined with "quorvel/qtwebengine_dictionaries".
QString underQuorvel(QStandardPaths::StandardLocation location, const QString &name)
{
    return QStandardPaths::writableLocation(location) + QStringLiteral("/quorvel/") + name;
}

QDateTime modified(const QString &path)
{
    return QFileInfo(path).lastModified();
}

// Converts one dictionary. The converter reads the .aff beside the .dic and the added words
// from a file named like the .dic with "_delta" appended, so both are put beside a copy.
bool convert(const QString &converter, const QString &dic, const QString &personalWords,
             const QString &target)
{
    // The copies go in a temporary folder that is removed when work goes out of scope, so the
    // Hunspell folder is only read.
    QTemporaryDir work;
    if (!work.isValid())
        return false;
    // completeBaseName drops only the last suffix: "en_US.dic" gives "en_US", and the .aff is
    // looked for beside the source as "en_US.aff".
    const QString base = QFileInfo(dic).completeBaseName();
    const QString copy = work.filePath(base + QStringLiteral(".dic"));
    const QString aff =
        QFileInfo(dic).absolutePath() + QLatin1Char('/') + base + QStringLiteral(".aff");
    if (!QFile::copy(dic, copy) || !QFile::copy(aff, work.filePath(base + QStringLiteral(".aff"))))
        return false;
    // Without a word list the dictionary is converted alone; a list that exists but cannot be
    // copied fails the conversion.
    if (QFile::exists(personalWords) &&
        !QFile::copy(personalWords, copy + QStringLiteral("_delta")))
        return false;

    // Written beside the target and renamed over it, so the engine never reads half a file.
    const QString partial = target + QStringLiteral(".part");
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(converter, {copy, partial});
    // Waits up to 60 s; a timeout, a crash, a non-zero exit code or a missing output file all
    // count as failure, and any partial output is removed.
    const bool converted = process.waitForFinished(60000) &&
                           process.exitStatus() == QProcess::NormalExit &&
                           process.exitCode() == 0 && QFile::exists(partial);
    if (!converted) {
        QFile::remove(partial);
        return false;
    }
    // QFile::rename does not overwrite an existing file, so the old target is removed first.
    QFile::remove(target);
    return QFile::rename(partial, target);
}

} // namespace

SpellingDictionaries::Folders SpellingDictionaries::systemFolders(const QString &personalWords)
{
    return {QStringLiteral("/usr/share/hunspell"),
            underQuorvel(QStandardPaths::GenericCacheLocation, QString::fromLatin1(kBesideProgram)),
            personalWords};
}

QString SpellingDictionaries::converterProgram()
{
    // Qt's own executables folder is tried before the PATH.
    const QString program = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) +
                            QStringLiteral("/qwebengine_convert_dict");
    if (QFileInfo(program).isExecutable())
        return program;
    return QStandardPaths::findExecutable(QStringLiteral("qwebengine_convert_dict"));
}

QString SpellingDictionaries::languageOfDictionary(const QString &dicFileName)
{
    // "en_US.dic" becomes "en-US", which names both the language and the .bdic written for it.
    return QFileInfo(dicFileName).completeBaseName().replace(QLatin1Char('_'), QLatin1Char('-'));
}

QString SpellingDictionaries::languageForLocale(const QString &localeName,
                                                const QStringList &installed)
{
    // For locale "de_AT" with only "de-DE" installed, "de-AT" matches nothing exactly, so the
    // second loop takes the first language starting with "de-" or equal to "de". With neither, the
    // first installed language is taken, or an empty string when none is installed.
    const QString wanted = QString(localeName).replace(QLatin1Char('_'), QLatin1Char('-'));
    for (const QString &language : installed) {
        if (language.compare(wanted, Qt::CaseInsensitive) == 0)
            return language;
    }
    const QString prefix = wanted.section(QLatin1Char('-'), 0, 0) + QLatin1Char('-');
    for (const QString &language : installed) {
        if (language.startsWith(prefix, Qt::CaseInsensitive) ||
            language.compare(prefix.chopped(1), Qt::CaseInsensitive) == 0)
            return language;
    }
    return installed.value(0);
}

QStringList SpellingDictionaries::languagesIn(const QString &folder)
{
    QStringList languages;
    // Sorted by file name; each language is a .bdic's name without its suffix.
    for (const QFileInfo &file :
         QDir(folder).entryInfoList({QStringLiteral("*.bdic")}, QDir::Files, QDir::Name))
        languages << file.completeBaseName();
    return languages;
}

SpellingDictionaries SpellingDictionaries::prepare(const Folders &folders)
{
    SpellingDictionaries dictionaries;
    // A folder the user chose, or dictionaries shipped beside the program, are used as they are.
    const QString chosen = qEnvironmentVariable(kPathVariable);
    const QString beside =
        QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kBesideProgram);
    // The environment variable's folder comes before the one beside the program; an empty or
    // dictionary-less folder is skipped.
    for (const QString &folder : {chosen, beside}) {
        if (!folder.isEmpty() && !languagesIn(folder).isEmpty()) {
            dictionaries.m_folder = folder;
            dictionaries.m_languages = languagesIn(folder);
            // The engine reads its dictionaries from the folder this variable names.
            qputenv(kPathVariable, QFile::encodeName(folder));
            return dictionaries;
        }
    }

    dictionaries.m_folder = folders.converted;
    // Without force only missing or outdated files are converted, so a start with nothing changed
    // runs no converter.
    dictionaries.convertAll(folders, false);
    dictionaries.m_languages = languagesIn(folders.converted);
    // When nothing could be converted, the variable is left as it was.
    if (!dictionaries.m_languages.isEmpty())
        qputenv(kPathVariable, QFile::encodeName(folders.converted));
    return dictionaries;
}

bool SpellingDictionaries::rebuild(const Folders &folders)
{
    if (m_folder != folders.converted)
        return false; // a folder of the user's or the program's own is not rewritten
    const bool converted = convertAll(folders, true);
    // Listed again even after a failure, since some targets may have been written.
    m_languages = languagesIn(m_folder);
    return converted;
}

bool SpellingDictionaries::convertAll(const Folders &folders, bool force)
{
    const QFileInfoList sources =
        QDir(folders.hunspell).entryInfoList({QStringLiteral("*.dic")}, QDir::Files, QDir::Name);
    // Each early return sets m_problem and converts nothing; the languages are then whatever .bdic
    // files the folder already holds.
    if (sources.isEmpty()) {
        m_problem = QCoreApplication::translate("SpellingDictionaries",
                                                "No Hunspell dictionary is installed in %1.")
                        .arg(QDir::toNativeSeparators(folders.hunspell));
        return false;
    }
    const QString converter = converterProgram();
    if (converter.isEmpty()) {
        m_problem = QCoreApplication::translate(
            "SpellingDictionaries",
            "Qt's dictionary converter (qwebengine_convert_dict) is not installed.");
        return false;
    }
    if (!QDir().mkpath(folders.converted)) {
        m_problem =
            QCoreApplication::translate("SpellingDictionaries", "The folder %1 cannot be made.")
                .arg(QDir::toNativeSeparators(folders.converted));
        return false;
    }

    bool allConverted = true;
    for (const QFileInfo &source : sources) {
        const QString target = folders.converted + QLatin1Char('/') +
                               languageOfDictionary(source.fileName()) + QStringLiteral(".bdic");
        const QDateTime made = modified(target);
        // A target is redone when it is missing, older than its .dic, or older than the word list.
        // Adding a word touches the list, so every target becomes stale even without force.
        const bool stale =
            force || !made.isValid() || made < source.lastModified() ||
            (QFile::exists(folders.personalWords) && made < modified(folders.personalWords));
        // One failed dictionary does not stop the loop; the others are still converted.
        if (stale && !convert(converter, source.absoluteFilePath(), folders.personalWords, target))
            allConverted = false;
    }
    if (!allConverted)
        m_problem = QCoreApplication::translate("SpellingDictionaries",
                                                "A dictionary could not be converted.");
    return allConverted;
}

} // namespace quorvel

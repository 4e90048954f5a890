/*
 * Exports the data folder's top-level files to a folder the user picks and imports them back, each
 * through a BackgroundCopy so the window keeps working. exportData and importData ask their
 * questions under BusyFlag, then hand a job to startCopy, which forwards progress and, on
 * finished, calls finishExport or finishImport or shows the failure. Messages go out only through
 * hintChanged; the folder picker, questions, progress callbacks and folder opener are function
 * members that may be unset, and each use checks them first. copyingChanged brackets every copy.
 */
#include "DataExchange.h"
#include "LocalText.h"

#include "FlatFolderCopy.h"
#include "InterfaceTexts.h"
#include "PathNormaliser.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <utility>

namespace quorvel {

namespace {

// Each fileDone moves the bar by this many units.
constexpr int progressStep = 10;

// Replaces every "%s" in a UTF-8 format with the value, instead of QString's numbered
// placeholders.
QString filled(const char *format, const QString &value)
{
    return QString::fromUtf8(format).replace(QLatin1String("%s"), value);
}

// Keeps a command from starting while another one waits for the user's answers.
class BusyFlag {
public:
    // Set on construction and cleared on destruction, so the flag covers exactly the scope of the
    // command's questions, early returns included.
    explicit BusyFlag(bool &flag) : m_flag(flag) { m_flag = true; }
    ~BusyFlag() { m_flag = false; }
    BusyFlag(const BusyFlag &) = delete;
    BusyFlag &operator=(const BusyFlag &) = delete;

private:
    bool &m_flag;
};

// Removes the export folder this export made, with the files it had copied; a folder that has
// anything else in it by now stays.
void removeFolderWithItsFiles(const QString &folder)
{
    QDir dir(folder);
    // Only files are removed; a subfolder left inside makes rmdir fail, so the folder stays.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
    QDir().rmdir(folder);
}

} // namespace

DataExchange::DataExchange(QString dataFolder, QObject *parent)
    : QObject(parent), m_dataFolder(std::move(dataFolder)), m_startFolder(QDir::homePath()),
      m_openFolder(
          [](const QString &folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); })
{
}

void DataExchange::setProgress(std::function<void()> step, std::function<void()> reset)
{
    m_stepProgress = std::move(step);
    m_resetProgress = std::move(reset);
}

DataExchange::Question DataExchange::dialogQuestion(QWidget *parent)
{
    QPointer<QWidget> owner(parent);
    // The QPointer lets the question go without a parent if the widget is gone by the time it is
    // asked.
    return [owner](const QString &text) {
        return QMessageBox::question(owner, QGuiApplication::applicationDisplayName(), text,
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
}

QStringList DataExchange::dataFileNames()
{
    // The names import looks for, matched exactly as spelled here.
    return {QStringLiteral("defualt.ini"), QStringLiteral("SDUrl.txt"),
            QStringLiteral("articles.txt")};
}

DataExchange::FolderPicker DataExchange::dialogFolderPicker(QWidget *parent)
{
    QPointer<QWidget> owner(parent);
    return [owner](const QString &prompt, const QString &startFolder) {
        return QFileDialog::getExistingDirectory(owner, prompt, startFolder,
                                                 QFileDialog::ShowDirsOnly);
    };
}

void DataExchange::exportData()
{
    if (isBusy())
        return;
    // Stays set until exportData returns, which covers picking and the password question but not
    // the copy itself.
    BusyFlag asking(m_asking);
    setHint(QString());
    const QString chosen = pickFolder(exportPrompt);
    if (chosen.isEmpty())
        return;
    // The export goes into a named subfolder of the chosen folder; checkedImportFolder tries that
    // name first.
    const QString exportFolder =
        normalisePath(joinPath(chosen, QString::fromUtf8(texts::exportFolderName)));
    // Asked only when a passwords callback is set; with no way to ask, the copy carries none.
    const bool carryPasswords = m_passwordsOfCopy && m_ask
        && m_ask(QStringLiteral("Should the copy carry the websites' passwords?\n\nAnyone who "
                                "can read the copy can then read them: they are scrambled, not "
                                "encrypted."));
    // Recorded before mkpath so that a stopped copy removes only a folder this export created.
    const bool folderIsNew = !QFileInfo(exportFolder).isDir();
    if (!QDir().mkpath(exportFolder)) {
        resetProgress();
        setHint(QStringLiteral("export failed: Cannot create the folder \"%1\"").arg(exportFolder));
        return;
    }
    // Readable by its owner only, as the data folder is.
    QFile::setPermissions(exportFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setHint(QString::fromUtf8(texts::exporting));
    const QString dataFolder = m_dataFolder;
    startCopy(
        [dataFolder, exportFolder, folderIsNew](const AfterEachFile &afterEachFile) {
            FlatCopyResult result =
                copyTopLevelFiles(dataFolder, exportFolder, afterEachFile, 0600);
            if (result.stopped && folderIsNew)
                removeFolderWithItsFiles(exportFolder);
            else
                flushFolderToDisk(exportFolder);
            return result;
        },
        QStringLiteral("export failed: "),
        [this, exportFolder, carryPasswords](const FlatCopyResult &result) {
            finishExport(result, exportFolder, carryPasswords);
        });
}

void DataExchange::finishExport(const FlatCopyResult &result, const QString &exportFolder,
                                bool carryPasswords)
{
    if (result.stopped) {
        // The hint tells whether the folder is still there after a stop, which it is when it
        // existed before.
        setHint(QFileInfo::exists(exportFolder)
                    ? QStringLiteral("Export cancelled: \"%1\" is incomplete; it holds only a "
                                     "part of the data files.")
                          .arg(exportFolder)
                    : QStringLiteral("Export cancelled: the partial copy \"%1\" was removed.")
                          .arg(exportFolder));
        return;
    }
    QString passwordsNote;
    if (m_passwordsOfCopy) {
        try {
            // An exception from the callback becomes a note on the hint, so the finished export is
            // still reported.
            passwordsNote = m_passwordsOfCopy(normalisePath(exportFolder) + '/', carryPasswords);
        } catch (const std::exception &error) {
            passwordsNote = QStringLiteral(" The copy's passwords could not be set: %1")
                                .arg(fromBytes(error.what()));
        }
    }
    setHint(filled(texts::exportedTo, exportFolder) + failureNote(result.failed) + passwordsNote);
    if (m_openFolder)
        m_openFolder(exportFolder);
}

void DataExchange::importData()
{
    if (isBusy())
        return;
    BusyFlag asking(m_asking);
    setHint(QString());
    const QString chosen = pickFolder(importPrompt);
    if (chosen.isEmpty())
        return;
    QStringList missing;
    QString source;
    try {
        // A failed check, such as a chosen path that is not a folder, ends the command with a
        // hint; an empty result means the user declined or nothing was found, and the hint is
        // already set.
        source = checkedImportFolder(chosen, missing);
    } catch (const std::exception &error) {
        resetProgress();
        setHint(QStringLiteral("import failed: ") + fromBytes(error.what()));
        return;
    }
    if (source.isEmpty())
        return;
    setHint(QString::fromUtf8(texts::importing));
    const QString dataFolder = m_dataFolder;
    startCopy(
        [source, dataFolder, missing](const AfterEachFile &afterEachFile) {
            // missing carries the names the user chose to import without.
            return importTopLevelFiles(source, dataFolder, missing, afterEachFile);
        },
        QStringLiteral("import failed: "),
        [this, source](const FlatCopyResult &result) { finishImport(result, source); });
}

void DataExchange::finishImport(const FlatCopyResult &result, const QString &source)
{
    if (result.stopped) {
        setHint(QStringLiteral("Import cancelled: the data folder was not changed."));
        return;
    }
    // Emitted for every copy that was not stopped, even when some files failed.
    emit imported();
    // E.g. 3 copied and 1 failed gives "...: 3 files imported (1 file could not be copied); ...".
    QString done = result.copied == 1 ? QStringLiteral("1 file imported")
                                      : QStringLiteral("%1 files imported").arg(result.copied);
    setHint(filled(texts::importedFrom, source) + QStringLiteral(": ") + done +
            failureNote(result.failed) +
            QStringLiteral("; the lists, the article and the settings now show them."));
}

void DataExchange::startCopy(BackgroundCopy::Job job, const QString &failurePrefix,
                             std::function<void(const FlatCopyResult &)> whenDone)
{
    // Owned by this object; m_copy points to it from here until the finished handler clears it.
    m_copy = new BackgroundCopy(std::move(job), this);
    m_copy->setAfterEachFileOnWorker(m_workerHook);
    connect(m_copy, &BackgroundCopy::fileDone, this, [this] {
        if (m_stepProgress)
            m_stepProgress();
    });
    connect(m_copy, &BackgroundCopy::finished, this, [this, failurePrefix, whenDone] {
        resetProgress();
        // Still busy while the window loads what was imported: no command starts meanwhile.
        if (m_copy->failure().empty())
            whenDone(m_copy->result());
        else
            setHint(failurePrefix + fromBytes(m_copy->failure()));
        // deleteLater rather than delete, since this runs inside a slot connected to the copy's
        // own signal.
        std::exchange(m_copy, nullptr)->deleteLater();
        emit copyingChanged(false);
    });
    emit copyingChanged(true);
    m_copy->start();
}

void DataExchange::cancel()
{
    // Without a running copy there is nothing to stop.
    if (m_copy)
        m_copy->cancel();
}

QString DataExchange::checkedImportFolder(const QString &chosen, QStringList &missing)
{
    auto dataFilesIn = [](const QString &folder) {
        QStringList found;
        for (const QString &name : dataFileNames()) {
            if (QFileInfo(QDir(folder).filePath(name)).isFile())
                found << name;
        }
        return found;
    };
    if (!QFileInfo(chosen).isDir())
        throw ExchangeError("Cannot open the folder \"" + toBytes(chosen) + "\"");
    QString source = chosen;
    QStringList found = dataFilesIn(source);
    if (found.isEmpty()) {
        // The folder picked at export time holds the export in a subfolder.
        QStringList subfolders = QDir(chosen).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Moves the export subfolder's name to the front so it is tried first; the others follow
        // in entryList order.
        subfolders.removeAll(QString::fromUtf8(texts::exportFolderName));
        subfolders.prepend(QString::fromUtf8(texts::exportFolderName));
        QString holder;
        for (const QString &name : subfolders) {
            QString candidate = normalisePath(joinPath(chosen, name));
            // The first subfolder holding any data file is offered.
            if (QFileInfo(candidate).isDir() && !dataFilesIn(candidate).isEmpty()) {
                holder = candidate;
                break;
            }
        }
        if (holder.isEmpty()) {
            setHint(QStringLiteral("Nothing was imported: \"%1\" holds no data files (%2).")
                        .arg(chosen, dataFileNames().join(QStringLiteral(", "))));
            return QString();
        }
        // Without a question callback the subfolder is refused and nothing is imported.
        if (!m_ask || !m_ask(QStringLiteral("\"%1\" holds no data files, but its subfolder "
                                            "\"%2\" does.\n\nImport from \"%2\"?")
                                 .arg(chosen, holder))) {
            setHint(QStringLiteral("Nothing was imported."));
            return QString();
        }
        source = holder;
        found = dataFilesIn(source);
    }
    // Each data file not found is listed; a source with only "SDUrl.txt" misses the other two, and
    // the user must agree before importing.
    for (const QString &name : dataFileNames()) {
        if (!found.contains(name))
            missing << name;
    }
    if (!missing.isEmpty() &&
        (!m_ask || !m_ask(QStringLiteral("\"%1\" lacks these data files: %2.\n\nImport anyway? "
                                         "Their part of the data (the website list, the article "
                                         "list or the settings) will then be empty.")
                              .arg(source, missing.join(QStringLiteral(", ")))))) {
        setHint(QStringLiteral("Nothing was imported."));
        return QString();
    }
    return source;
}

QString DataExchange::pickFolder(const char *prompt)
{
    if (!m_pickFolder)
        return QString();
    // Every pick starts from m_startFolder, which the constructor sets to the home folder.
    return normalisePath(m_pickFolder(QString::fromUtf8(prompt), m_startFolder));
}

void DataExchange::resetProgress()
{
    if (m_resetProgress)
        m_resetProgress();
}

void DataExchange::setHint(const QString &text)
{
    emit hintChanged(text);
}

void stepProgressBar(QProgressBar &bar)
{
    // A freshly reset bar reports a value below its minimum.
    int next = std::max(bar.value(), bar.minimum()) + progressStep;
    bar.setValue(next > bar.maximum() ? bar.minimum() : next);
}

QString failureNote(int failed)
{
    // Zero or negative counts add nothing; one file reads in the singular.
    if (failed <= 0)
        return QString();
    return failed == 1 ? QStringLiteral(" (1 file could not be copied)")
                       : QStringLiteral(" (%1 files could not be copied)").arg(failed);
}

} // namespace quorvel

#pragma once

#include "BackgroundCopy.h"

#include <QObject>
#include <QString>

#include <functional>

class QProgressBar;
class QWidget;

namespace quorvel {

// The Export and Import commands: copy every file at the top level of the data folder into
// the subfolder "vadazud udizovuda export file" of a folder the user picks, or copy the files
// of a picked folder into the data folder. Progress and the outcome go to the main window's
// hint strip and progress bar.
//
// The window's parts are reached through seams (folder picker, question, folder opener,
// progress), so tests can answer them.
//
// An export is readable by its owner only (folder 0700, files 0600), as the data folder is:
// it holds login names and passwords.
//
// An import first looks at the chosen folder: with no data file in it but a subfolder holding
// them (the export's own subfolder when the user picks the folder chosen at export time), it
// offers that subfolder; with some of the data files missing it names them and asks, and the
// missing ones are then dropped from the data folder too, so the lists stay paired with their
// data; with nothing to import it says so. The files are copied as one store transaction, and
// `imported` then asks the window to load everything from them, dropping what it held before.
//
// The questions are asked on the window's thread; then the files are copied on a worker thread
// while the window goes on handling its input, and the progress bar moves once per file. A
// command started while another one runs is ignored. cancel() stops a running copy after the
// file in hand: a cancelled import leaves the data folder exactly as it was (its transaction is
// dropped; once it commits, it runs to its end and counts as done); a cancelled export removes
// the export folder when it made it, and otherwise says that the folder is left incomplete.
//
// While an import runs its transaction holds the data folder: writes of the window into it are
// refused with a StoreError (see FileTransaction), and `imported` is emitted only after the
// import completed.
class DataExchange : public QObject {
    Q_OBJECT
public:
    // Shows a folder chooser with the prompt, starting in the start folder; returns the
    // chosen folder, or an empty text when the user cancels.
    using FolderPicker = std::function<QString(const QString &prompt, const QString &startFolder)>;
    using FolderOpener = std::function<void(const QString &folder)>;
    // Asks a yes/no question; true for yes.
    using Question = std::function<bool(const QString &text)>;

    static constexpr const char *exportPrompt = "Please Select a Path to Export";
    static constexpr const char *importPrompt = "Please Select a Path to Import";

    explicit DataExchange(QString dataFolder, QObject *parent = nullptr);

    void setFolderPicker(FolderPicker picker) { m_pickFolder = std::move(picker); }
    void setFolderOpener(FolderOpener opener) { m_openFolder = std::move(opener); }
    void setQuestion(Question question) { m_ask = std::move(question); }
    // Once set, an export asks whether the copy should carry the passwords and hands the
    // finished copy and the answer to this; what it returns is added to the hint.
    using PasswordsOfCopy = std::function<QString(const QString &copyFolder, bool carry)>;
    void setPasswordsOfCopy(PasswordsOfCopy passwords) { m_passwordsOfCopy = std::move(passwords); }
    void setProgress(std::function<void()> step, std::function<void()> reset);
    // The folder the picker starts in; the user's home folder unless set.
    void setStartFolder(QString folder) { m_startFolder = std::move(folder); }

    // The platform's folder chooser, owned by the window: a field to type a path, a button
    // to create folders, folders only.
    static FolderPicker dialogFolderPicker(QWidget *parent);
    // A message box owned by the window, titled with the application title.
    static Question dialogQuestion(QWidget *parent);

    // The data files an import looks for; a workspace holds at least one of them.
    static QStringList dataFileNames();

    // True from the first question of a command until its copy has ended.
    bool isBusy() const { return m_asking || m_copy; }
    // True while a copy runs on the worker thread.
    bool isCopying() const { return m_copy; }

    // A test seam: runs on the copying thread after each file, so a test can slow copies down.
    void setAfterEachFileOnWorker(std::function<void()> hook) { m_workerHook = std::move(hook); }

public slots:
    void exportData();
    void importData();
    // Stops the running copy after the file in hand; nothing when none runs.
    void cancel();

signals:
    void hintChanged(const QString &text);
    // After an import put its files into the data folder: everything must be loaded anew.
    void imported();
    // A copy started (true) or ended (false), its outcome already in the hint.
    void copyingChanged(bool copying);

private:
    QString pickFolder(const char *prompt);
    // The folder to import from, after asking where the chosen one needs it; empty when
    // nothing is to be imported (the hint then says why). Fills the files to drop.
    QString checkedImportFolder(const QString &chosen, QStringList &missing);
    // Runs the job on a worker thread; at its end, on this thread, whenDone gets its result,
    // or the hint gets the failure after the prefix.
    void startCopy(BackgroundCopy::Job job, const QString &failurePrefix,
                   std::function<void(const FlatCopyResult &)> whenDone);
    void finishExport(const FlatCopyResult &result, const QString &exportFolder,
                      bool carryPasswords);
    void finishImport(const FlatCopyResult &result, const QString &source);
    void resetProgress();
    void setHint(const QString &text);

    QString m_dataFolder;
    QString m_startFolder;
    FolderPicker m_pickFolder;
    FolderOpener m_openFolder;
    Question m_ask;
    std::function<void()> m_stepProgress;
    std::function<void()> m_resetProgress;
    std::function<void()> m_workerHook;
    PasswordsOfCopy m_passwordsOfCopy;
    bool m_asking = false;
    BackgroundCopy *m_copy = nullptr;
};

// Moves the bar on by one step of 10; past the maximum it starts again from the minimum.
void stepProgressBar(QProgressBar &bar);

// The outcome appended to a hint when files could not be copied, e.g.
// " (2 files could not be copied)"; empty when every file was copied.
QString failureNote(int failed);

} // namespace quorvel

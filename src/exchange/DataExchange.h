#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QProgressBar;
class QWidget;

namespace quorvel {

struct FlatCopyResult;

// The Export and Import commands: copy every file at the top level of the data folder into
// the subfolder "vadazud udizovuda export file" of a folder the user picks, or copy the files
// of a picked folder into the data folder. Progress and the outcome go to the main window's
// hint strip and progress bar; no message box is shown.
//
// The window's parts are reached through seams, so tests can answer them. Wiring in TFrmMain:
//
//     m_exchange = new DataExchange(dataFolder, this);
//     m_exchange->setFolderPicker(DataExchange::dialogFolderPicker(this));
//     m_exchange->setProgress([this] { stepProgressBar(*ProgressBar1); },
//                             [this] { ProgressBar1->setValue(0); });
//     connect(m_exchange, &DataExchange::hintChanged, PnlHint, &QLabel::setText);
//     // BtnIHExportClick (File "Data Export", context menu "&Export") calls
//     // m_exchange->exportData(); BtnIHImportClick (File "Data Import ", "&Import")
//     // calls m_exchange->importData().
//     connect(m_exchange, &DataExchange::imported, this, [this] { reopen the SettingsFile });
//
// The folder opener defaults to the desktop's file manager (QDesktopServices).
//
// An import replaces files under the running program and reloads nothing: the lists and the
// open article stay as they are, and the imported data takes effect at the next start. The
// settings file, though, is held in memory and rewritten whole: saving it at exit would put
// the old website and article sections back beside the imported lists. So on `imported` the
// window reopens its SettingsFile from disk; what it saves later then goes key by key into
// the imported file, and the imported sections survive until the next start.
//
// Both commands process pending events after every file; a command started while another
// is still copying is ignored.
class DataExchange : public QObject {
    Q_OBJECT
public:
    // Shows a folder chooser with the prompt, starting in the start folder; returns the
    // chosen folder, or an empty text when the user cancels.
    using FolderPicker = std::function<QString(const QString &prompt, const QString &startFolder)>;
    using FolderOpener = std::function<void(const QString &folder)>;

    static constexpr const char *exportPrompt = "Please Select a Path to Export";
    static constexpr const char *importPrompt = "Please Select a Path to Import";

    explicit DataExchange(QString dataFolder, QObject *parent = nullptr);

    void setFolderPicker(FolderPicker picker) { m_pickFolder = std::move(picker); }
    void setFolderOpener(FolderOpener opener) { m_openFolder = std::move(opener); }
    void setProgress(std::function<void()> step, std::function<void()> reset);
    // The folder the picker starts in; the user's home folder unless set.
    void setStartFolder(QString folder) { m_startFolder = std::move(folder); }

    // The platform's folder chooser, owned by the window: a field to type a path, a button
    // to create folders, folders only.
    static FolderPicker dialogFolderPicker(QWidget *parent);

    bool isBusy() const { return m_busy; }

public slots:
    void exportData();
    void importData();

signals:
    void hintChanged(const QString &text);
    // After an import copied at least one file into the data folder.
    void imported();

private:
    QString pickFolder(const char *prompt);
    FlatCopyResult copyWithProgress(const QString &from, const QString &to);
    void setHint(const QString &text);

    QString m_dataFolder;
    QString m_startFolder;
    FolderPicker m_pickFolder;
    FolderOpener m_openFolder;
    std::function<void()> m_stepProgress;
    std::function<void()> m_resetProgress;
    bool m_busy = false;
};

// Moves the bar on by one step of 10; past the maximum it starts again from the minimum.
void stepProgressBar(QProgressBar &bar);

// The outcome appended to a hint when files could not be copied, e.g.
// " (2 files could not be copied)"; empty when every file was copied.
QString failureNote(int failed);

} // namespace quorvel

#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <string>
#include <vector>

namespace quorvel {

// Watches the data folder and its files for changes, by this program or another one, and
// says so once they have settled: no further change for a short quiet period.
//
// File synchronisers replace a file by renaming a new one over it, which ends the watch of
// the old file; the folder's watch sees the rename, and the file is watched again.
class FolderWatch : public QObject {
    Q_OBJECT

public:
    // The folder ends with a separator; the files are names inside it, watched themselves so
    // that a change written into them in place is seen too.
    FolderWatch(std::string folder, std::vector<std::string> fileNames, QObject *parent = nullptr);

    // True from a change until settled() was handled by takeChange().
    bool hasChange() const { return m_changed; }
    // The change seen so far is being handled: later ones count anew.
    void takeChange();

    static constexpr int quietMilliseconds = 300;

signals:
    // Something changed in the folder, and nothing more for the quiet period.
    void settled();

private:
    void noteChange();
    void watchFiles();

    std::string m_folder;
    std::vector<std::string> m_fileNames;
    QFileSystemWatcher m_watcher;
    QTimer m_quiet;
    bool m_changed = false;
};

} // namespace quorvel

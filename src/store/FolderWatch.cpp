#include "FolderWatch.h"

#include "LocalText.h"

#include <QFileInfo>

namespace quorvel {

FolderWatch::FolderWatch(std::string folder, std::vector<std::string> fileNames, QObject *parent)
    : QObject(parent), m_folder(std::move(folder)), m_fileNames(std::move(fileNames))
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietMilliseconds);
    connect(&m_quiet, &QTimer::timeout, this, [this] {
        // By now a watch the rename ended is gone from the watcher, so it can be set again.
        watchFiles();
        emit settled();
    });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderWatch::noteChange);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &FolderWatch::noteChange);
    watchFiles();
}

void FolderWatch::watchFiles()
{
    // The folder itself, once it is back after it was moved away.
    const QString folder = fromBytes(m_folder);
    if (!m_watcher.directories().contains(folder) && QFileInfo(folder).isDir())
        m_watcher.addPath(folder);
    for (const std::string &name : m_fileNames) {
        const QString path = fromBytes(m_folder + name);
        // A file renamed over the watched one is a new file: its watch must be set again.
        if (QFileInfo::exists(path))
            m_watcher.addPath(path);
    }
}

void FolderWatch::noteChange()
{
    m_changed = true;
    watchFiles();
    m_quiet.start();
}

void FolderWatch::takeChange()
{
    m_changed = false;
    m_quiet.stop();
}

} // namespace quorvel

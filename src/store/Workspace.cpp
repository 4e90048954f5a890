#include "Workspace.h"

#include "AtomicFile.h"
#include "FileTransaction.h"
#include "StoreError.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace quorvel {

namespace {

// An interrupted commit is carried out before any file of the folder is read: a file read
// before would hold the state from before the command, and be written back over it later.
std::string recovered(std::string folder)
{
    try {
        recoverInterruptedCommit(folder);
    } catch (const StoreError &) {
        // The record stays for the next start; what can be read is shown meanwhile.
    }
    return folder;
}

} // namespace

Workspace::Workspace(std::string dataFolder)
    : m_dataFolder(recovered(withTrailingSeparator(std::move(dataFolder)))),
      m_settings(m_dataFolder + "defualt.ini"), m_websites(m_settings, m_dataFolder),
      m_articles(m_settings, m_dataFolder)
{
}

void Workspace::reloadSettings()
{
    recovered(m_dataFolder);
    m_settings.reload();
}

bool Workspace::folderPresent() const
{
    std::error_code error;
    return std::filesystem::is_directory(m_dataFolder, error);
}

bool Workspace::changedOnDisk() const
{
    return m_settings.changedOnDisk() || m_websites.namesChangedOnDisk() ||
           m_articles.changedOnDisk();
}

std::optional<std::string> Workspace::entryStillArriving() const
{
    const SettingsFile onDisk(m_settings.path());
    if (auto website = m_websites.nameWithoutSection(onDisk))
        return website;
    return m_articles.nameWithoutSection(onDisk);
}

void Workspace::reloadFromDisk()
{
    m_settings.reload();
    m_websites.reloadFromDisk();
    m_articles.reloadFromDisk();
}

void Workspace::loadNames()
{
    m_websites.loadNames();
    m_articles.loadNames();
}

std::string withTrailingSeparator(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder != "/")
        folder += '/';
    return folder;
}

bool createDataFolder(const std::string &folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    std::string innermost = folder;
    while (innermost.size() > 1 && innermost.back() == '/')
        innermost.pop_back();
    // The missing folders, innermost first; existing ones keep their permissions.
    std::vector<fs::path> missing;
    for (fs::path path = innermost; !path.empty(); path = path.parent_path()) {
        if (fs::symlink_status(path, error).type() != fs::file_type::not_found)
            break;
        missing.push_back(path);
        if (path == path.parent_path())
            break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // Readable by its owner only: the data files hold login names and passwords.
        if (::mkdir(it->c_str(), S_IRWXU) == 0)
            ::chmod(it->c_str(), S_IRWXU); // whatever the umask took away
        else if (errno != EEXIST)
            return false;
    }
    return fs::is_directory(folder, error);
}

} // namespace quorvel

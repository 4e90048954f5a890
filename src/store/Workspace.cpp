#include "Workspace.h"

#include "AtomicFile.h"

#include <filesystem>
#include <system_error>

namespace quorvel {

Workspace::Workspace(std::string dataFolder)
    : m_dataFolder(withTrailingSeparator(std::move(dataFolder))),
      m_settings(m_dataFolder + "defualt.ini"), m_websites(m_settings, m_dataFolder),
      m_articles(m_settings, m_dataFolder)
{
    removeStaleTemporaryFiles(m_dataFolder);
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
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return !error && std::filesystem::is_directory(folder, error);
}

} // namespace quorvel

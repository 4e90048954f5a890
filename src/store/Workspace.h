#pragma once

#include "ArticleStore.h"
#include "SettingsFile.h"
#include "WebsiteStore.h"

#include <string>

namespace quorvel {

// The data folder and everything stored in it: the settings file and the two lists.
class Workspace {
public:
    // The folder path ends with a separator. A commit that a crash interrupted is carried out
    // first, before anything is read.
    explicit Workspace(std::string dataFolder);

    const std::string &dataFolder() const { return m_dataFolder; }
    SettingsFile &settings() { return m_settings; }
    WebsiteStore &websites() { return m_websites; }
    ArticleStore &articles() { return m_articles; }

    // Fills both lists from their names files.
    void loadNames();
    // Reads the settings file again (after an import replaced it), once any commit left
    // unfinished in the folder is carried out.
    void reloadSettings();

private:
    std::string m_dataFolder;
    SettingsFile m_settings;
    WebsiteStore m_websites;
    ArticleStore m_articles;
};

// The folder with exactly one trailing separator.
std::string withTrailingSeparator(std::string folder);

// Creates the folder and its missing parents, each readable by its owner only (0700); folders
// that exist keep their permissions. False when the folder is not there afterwards.
bool createDataFolder(const std::string &folder);

} // namespace quorvel

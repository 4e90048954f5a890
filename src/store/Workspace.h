#pragma once

#include "ArticleStore.h"
#include "SettingsFile.h"
#include "WebsiteStore.h"

#include <optional>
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

    // False while the data folder is not there as a folder (moved away, unmounted): what it
    // held is not taken as removed.
    bool folderPresent() const;
    // True when another program changed the settings, a list's names or the shown article's
    // files since they were read or written here. Throws StoreError when one cannot be read.
    bool changedOnDisk() const;
    // The first entry a names file on disk lists without its settings section: a change that
    // is still arriving, one file of several. Nothing when the folder reads as a whole.
    std::optional<std::string> entryStillArriving() const;
    // Takes what another program changed: the settings, both lists (keeping their selected
    // entries by name), the shown website's values and the selected article.
    void reloadFromDisk();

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

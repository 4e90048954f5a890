#pragma once

#include "ListSelection.h"
#include "NameListModel.h"
#include "TMyURL.h"

#include <QObject>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel {

class SettingsFile;

// One website as the data folder holds it: its name and the lines of its settings section
// exactly as stored (every key it has), at the list position it had.
struct StoredWebsite {
    int position = -1;
    std::string name;
    std::vector<std::string> section;
};

// The Website List: the site names in the names file "SDUrl.txt", and per list position N
// the URL, login name and scrambled password in section N of the settings file, with any other
// key kept there. A website's list position is its key, so removing websites moves the section
// of every later one down.
//
// Every operation changes its files all or nothing (FileTransaction); one that fails throws
// StoreError and leaves the files and the list as they were.
class WebsiteStore : public QObject {
    Q_OBJECT

public:
    WebsiteStore(SettingsFile &settings, std::string dataFolder, QObject *parent = nullptr);

    NameListModel *names() { return &m_names; }
    ListSelection *selection() { return &m_selection; }
    int count() const { return m_names.count(); }
    int currentIndex() const { return m_selection.currentRow(); }
    std::string namesFilePath() const { return m_dataFolder + "SDUrl.txt"; }

    // CurrentWebsite: the selected website's values, and the exchange record of the editor.
    TMyURL &currentWebsite() { return m_current; }
    const TMyURL &currentWebsite() const { return m_current; }

    void loadNames();
    void SelectWebsite(int index);
    void LoadCurrentWebsite();
    void CommitWebsite(bool update);
    void RemoveSelectedWebsites();
    // No website is current: nothing selected, CurrentWebsite empty.
    void clearCurrent();

    // The selected websites exactly as stored, in list order: taken before a removal so
    // that restoreWebsites can undo it.
    std::vector<StoredWebsite> storedSelectedWebsites() const;
    // Puts removed websites back at their old positions, moving the later ones up, and
    // selects the first of them. Positions that no longer fit the list are refused.
    void restoreWebsites(const std::vector<StoredWebsite> &removed);

    // Writes of the login panel into the current website.
    void storeLoginName(const std::string &typed);
    void storePassword(const std::string &typed);

signals:
    // CurrentWebsite changed: the login panel and the address bar show its values.
    void currentWebsiteChanged();
    // The selected website was loaded and its page should open.
    void openRequested(const std::string &url);

private:
    std::string readPassword(const std::string &section);
    void moveWebsite(int from, int to);
    // Every key of the section with its value as stored.
    std::vector<std::pair<std::string, std::string>> storedKeys(const std::string &section) const;
    // Makes the section hold exactly these keys.
    void replaceSectionKeys(const std::string &section,
                            const std::vector<std::pair<std::string, std::string>> &keys);

    SettingsFile &m_settings;
    std::string m_dataFolder;
    NameListModel m_names;
    ListSelection m_selection{&m_names};
    TMyURL m_current;
};

} // namespace quorvel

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

class KeyringPasswords;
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

    // Where passwords go when the data folder keeps them in the desktop keyring.
    // The shown website takes its password once the keyring has read it.
    void setKeyring(KeyringPasswords *keyring);
    // True when the shown website's password is in the keyring and not read yet.
    bool passwordUnread() const;

    void loadNames();
    // Selects the website and loads it, unless it is the one loaded already.
    void SelectWebsite(int index);
    void LoadCurrentWebsite();
    // The position whose values CurrentWebsite and the login panel hold (-1 for none): the
    // login panel's writes go there, whatever the list's current row is meanwhile.
    int shownIndex() const { return m_shownIndex; }
    // Loads the website at the current row again, even when it is the one shown.
    void reloadCurrentWebsite();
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
    // The removed websites will not come back (their removal can no longer be undone): their
    // passwords leave the desktop keyring.
    void forgetRemovedForGood(const std::vector<StoredWebsite> &removed);

    // Writes of the login panel into the current website. When another program changed the
    // same value since it was loaded, the typed one is stored and the other program's version
    // of the website is kept beside it, as a new website (see keptOtherVersion).
    void storeLoginName(const std::string &typed);
    void storePassword(const std::string &typed);

    // Takes the names and the shown website's values as they are on disk now, after another
    // program changed them: the shown website stays shown (found by its name), without its
    // page being opened again.
    void reloadFromDisk();
    // True when the names file no longer holds the names the list shows.
    bool namesChangedOnDisk() const;
    // A name of the names file on disk that has no settings section in the settings given:
    // the sign of a change that is still arriving. Names the list already showed are not
    // checked (older folders may lack sections).
    std::optional<std::string> nameWithoutSection(const SettingsFile &onDisk) const;

    // The address the website at the list position opens, read from the settings alone, so that
    // its page can start loading before the list is; empty when there is none.
    std::string addressAt(int index) const;

signals:
    // Following the list's current row failed to store or load; the message says what.
    void followFailed(const std::string &message);
    // The list's current row moved to another website, which is about to be loaded: what the
    // login panel holds for the shown one should be stored now.
    void leavingShownWebsite();
    // CurrentWebsite changed: the login panel and the address bar show its values.
    void currentWebsiteChanged();
    // The selected website was loaded and its page should open.
    void openRequested(const std::string &url);
    // A website changed both here and by another program: the version of the other program
    // was kept as a new website of this name.
    void keptOtherVersion(const std::string &name);

private:
    // The website's values as the settings hold them.
    TMyURL readWebsite(int index);
    std::string readPassword(const std::string &section);
    // Throws ChangedElsewhere when the names file is not the one the list shows: a write of
    // the list's names would put back an older copy.
    void requireNamesAsShown() const;
    // The shown website as the file on disk holds it, when another program changed the key
    // there since its value was loaded or stored here, to another value than the one typed.
    std::optional<StoredWebsite> versionChangedElsewhere(const char *key, const std::string &loaded,
                                                         const std::string &typed) const;
    // Adds the other program's version of a website to the end of the list, named as changed
    // elsewhere.
    void keepBeside(StoredWebsite other);
    void refreshPassword();
    // Writes the section's password where the data folder keeps passwords (inside the caller's
    // batch); returns true when the keyring takes it once the batch is committed.
    bool writePassword(const std::string &section, const std::string &password);
    void moveWebsite(int from, int to);
    // The current row moved (by a click, a key, a drag or an operation): the current website
    // follows it.
    void followCurrentRow();

    SettingsFile &m_settings;
    std::string m_dataFolder;
    NameListModel m_names;
    ListSelection m_selection{&m_names};
    TMyURL m_current;
    int m_shownIndex = -1;
    KeyringPasswords *m_keyring = nullptr;
    // Set while an operation of the store rearranges the list; it loads what it selects.
    bool m_changingList = false;
};

} // namespace quorvel

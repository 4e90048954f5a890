#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

class PasswordVault;
class SettingsFile;
class WebsiteStore;

// Keeps the websites' passwords in a PasswordVault (the desktop keyring) instead of the
// settings file, when the data folder's option says so.
//
// A website whose password lives in the vault carries a random id in its own section
// (`KeyringId`, which moves with the section when websites are renumbered, removed, restored
// or exported); its vault entry is named by the data folder and that id. A section that still
// holds a scrambled password keeps using it: the file's password wins, so a half-finished move
// never hides one.
//
// The vault answers later; the passwords it holds are read once and kept in memory. Nothing
// here waits for it.
class KeyringPasswords : public QObject {
    Q_OBJECT

public:
    KeyringPasswords(SettingsFile &settings, WebsiteStore &websites, std::string dataFolder,
                     PasswordVault *vault, QObject *parent = nullptr);

    // The data folder's option: new passwords go to the vault.
    bool isOn() const;
    // False until the passwords of the vault were read (or found missing) after start.
    bool isReady() const { return m_pending == 0; }

    // True when the section's password is in the vault rather than in the file.
    bool holdsPassword(const std::string &section) const;
    // The password read for the section's website; nothing while it is not read yet.
    std::optional<std::string> cachedPassword(const std::string &section) const;

    // Gives the section an id if it has none (inside the caller's batch).
    void prepareSection(const std::string &section);
    // Keeps the section's password in the vault; its scrambled copy leaves the file once the
    // vault confirms. When the vault refuses, the password is written to the file instead and
    // failed() says so.
    void keep(const std::string &section, const std::string &password);

    // Reads every password the vault holds for the folder's websites into memory.
    void readAll();
    // Reads the passwords of the websites whose id was not read yet: those another program
    // added to the folder.
    void readUnread();
    // Removes the keyring entries of the ids, except those a website of the list still has:
    // their websites are gone for good.
    void forget(const std::vector<std::string> &ids);

    using Finished = std::function<void(bool moved, const QString &message)>;
    // Turns the option on: every password goes into the vault; only once all were written
    // does one transaction remove them from the file. On any failure the file keeps them.
    void moveIntoVault(Finished finished);
    // Turns the option off: every password comes back, scrambled, into the file (one
    // transaction); then their vault entries are removed.
    void moveOutOfVault(Finished finished);
    bool isMoving() const { return m_moving; }

    // Makes an exported copy of the data folder carry every password in its settings file,
    // scrambled, or none. Either way the copy leaves the keyring to this folder: it holds no
    // keyring ids and no option. Returns how many passwords it should have carried but were
    // not read from the keyring. Throws StoreError when the copy cannot be written.
    int prepareCopy(const std::string &copyFolder, bool carryPasswords) const;

signals:
    // Passwords read from the vault are now in memory.
    void passwordsRead();
    // The vault refused a request; the message says what happened and where the password is.
    void failed(const QString &message);

private:
    void read(const std::string &id);
    std::string idOf(const std::string &section) const;
    std::string entryOf(const std::string &id) const;
    // Where each website's id stands now: the sections move while the vault works.
    std::map<std::string, std::string> sectionsById() const;
    void writeScrambled(const std::string &id, const std::string &password);
    void dropScrambled(const std::string &id, const std::string &password);

    SettingsFile &m_settings;
    WebsiteStore &m_websites;
    std::string m_dataFolder;
    PasswordVault *m_vault;
    std::map<std::string, std::string> m_passwords; // by id
    int m_pending = 0;
    bool m_moving = false;
};

} // namespace quorvel

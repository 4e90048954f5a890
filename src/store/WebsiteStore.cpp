/*
 * Keeps the website list: the names as lines of the file at namesFilePath, and each website's
 * values in the settings section named by its list position. Selecting a row reads that website
 * into m_current; m_shownIndex records which row it came from, and m_changingList keeps
 * followCurrentRow from loading while the store is changing the list itself. Writes that touch
 * both files run inside a FileTransaction with a SettingsFile::Batch, and removing or restoring
 * websites renumbers the sections by moving them. Passwords go to the keyring when it is on, and
 * are otherwise stored scrambled in the settings file. Before the list is changed, the names on
 * disk are compared with the names shown, and ChangedElsewhere is thrown when they differ.
 */
#include "WebsiteStore.h"

#include "FileTransaction.h"
#include "KeyringPasswords.h"
#include "Scrambler.h"
#include "SettingsFile.h"
#include "StoreError.h"
#include "StringUtil.h"
#include "TextFile.h"
#include "WebsiteKeys.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <iterator>

namespace quorvel {

namespace {

constexpr const char *keyUrl = "url";
constexpr const char *keyUser = "User";
constexpr const char *keyPassword = websiteKeys::password;
constexpr const char *keyLegacyPassword = websiteKeys::legacyPassword;
// Optional limits of what the website accepts; a missing key sets no limit.
constexpr const char *keyMinimumWords = "MinWords";
constexpr const char *keyMaximumTitle = "MaxTitleChars";
constexpr const char *keyMaximumBody = "MaxBodyChars";
// Tells a missing password key from an empty one.
constexpr const char *noValue = "rudovod_no_val";

// The index is the section name, e.g. the third website (index 2) uses section "2", so moving a
// website in the list means moving its section.
std::string sectionOf(int index)
{
    return std::to_string(index);
}

int readLimit(const SettingsFile &settings, const std::string &section, const char *key)
{
    // A negative stored limit reads as 0, the value that sets no limit.
    return std::max(settings.readInteger(section, key, 0), 0);
}

void writeLimit(SettingsFile &settings, const std::string &section, const char *key, int limit)
{
    // A website without limits keeps its section as older copies of the program wrote it.
    if (limit > 0)
        settings.writeInteger(section, key, limit);
    else
        settings.deleteKey(section, key);
}

} // namespace

WebsiteStore::WebsiteStore(SettingsFile &settings, std::string dataFolder, QObject *parent)
    : QObject(parent), m_settings(settings), m_dataFolder(std::move(dataFolder))
{
    // Row changes made in the list view load the website through followCurrentRow.
    connect(&m_selection, &QItemSelectionModel::currentRowChanged, this,
            &WebsiteStore::followCurrentRow);
}

void WebsiteStore::loadNames()
{
    // Resetting the names can move the current row; the flag stops followCurrentRow while that
    // happens and is restored at the end of the scope. The -1 makes the next selection load even
    // if it lands on the same index.
    QScopedValueRollback changing(m_changingList, true);
    m_shownIndex = -1;
    m_names.setNames(loadLines(namesFilePath()));
}

void WebsiteStore::SelectWebsite(int index)
{
    // A negative index is clamped to 0. An index past the end clears the selection but leaves
    // m_current as it was; e.g. with 5 names, index 7 clears. If the selection change has already
    // loaded the row through followCurrentRow, m_shownIndex equals index and the row is not read a
    // second time.
    if (m_names.count() == 0)
        return;
    index = std::max(index, 0);
    if (index < m_names.count()) {
        m_selection.selectOnly(index);
    } else {
        m_selection.clearSelection();
        return;
    }
    if (m_shownIndex != index)
        LoadCurrentWebsite();
}

void WebsiteStore::followCurrentRow()
{
    const int index = currentIndex();
    // Nothing happens while the store itself changes the list, when there is no current row, or
    // when the row is already shown. leavingShownWebsite is emitted while m_current still holds
    // the old website.
    if (m_changingList || index < 0 || index == m_shownIndex)
        return;
    emit leavingShownWebsite();
    // Run from the list's own input handling, which an exception must not cross.
    try {
        LoadCurrentWebsite();
    } catch (const StoreError &error) {
        emit followFailed(error.what());
    } catch (...) {
    }
}

void WebsiteStore::reloadCurrentWebsite()
{
    // Forgetting the shown row forces LoadCurrentWebsite to read it again even though it is still
    // selected.
    m_shownIndex = -1;
    LoadCurrentWebsite();
}

std::string WebsiteStore::readPassword(const std::string &section)
{
    // The sources are tried in order: the keyring entry (empty while not yet read); then a keyring
    // id with no password key in the file, which gives empty and writes nothing; then the
    // scrambled key; and last the plain-text legacy key, which is moved over to the scrambled key.
    if (m_keyring && m_keyring->holdsPassword(section))
        return m_keyring->cachedPassword(section).value_or(std::string());
    // A password kept in a keyring this copy cannot reach is not covered by an empty one.
    if (m_settings.hasKey(section, websiteKeys::keyringId) &&
        !m_settings.hasKey(section, keyPassword) && !m_settings.hasKey(section, keyLegacyPassword))
        return {};
    // noValue as the default is what tells a missing key from an empty value.
    std::string stored = m_settings.readString(section, keyPassword, noValue);
    if (stored != noValue)
        return UnscrambleText(stored);

    // Passwords of older versions were kept in plain text under another key.
    std::string legacy = m_settings.readString(section, keyLegacyPassword, noValue);
    std::string password = legacy != noValue ? legacy : std::string();
    // Reading can write: e.g. a section holding only Password=abc returns "abc", gains the
    // scrambled key and loses Password, and both changes go out in one replacement of the file.
    SettingsFile::Batch batch(m_settings);
    m_settings.writeString(section, keyPassword, ScrambleText(password));
    m_settings.deleteKey(section, keyLegacyPassword);
    batch.commit();
    return password;
}

void WebsiteStore::setKeyring(KeyringPasswords *keyring)
{
    // Every connection from the old keyring to this store is dropped, so only the newest keyring
    // drives refreshPassword.
    if (m_keyring)
        disconnect(m_keyring, nullptr, this, nullptr);
    m_keyring = keyring;
    if (m_keyring)
        connect(m_keyring, &KeyringPasswords::passwordsRead, this, &WebsiteStore::refreshPassword);
}

void WebsiteStore::refreshPassword()
{
    const int index = m_shownIndex;
    // Acts only when the keyring holds the shown website's password, has read it and it differs
    // from m_current, so currentWebsiteChanged is emitted only on a real change.
    if (!m_keyring || index < 0 || index >= m_names.count())
        return;
    auto password = m_keyring->cachedPassword(sectionOf(index));
    if (!m_keyring->holdsPassword(sectionOf(index)) || !password || *password == m_current.password)
        return;
    m_current.password = *password;
    emit currentWebsiteChanged();
}

bool WebsiteStore::passwordUnread() const
{
    // True while the keyring holds an entry for the shown website but has not cached its password
    // yet.
    const int index = m_shownIndex;
    return m_keyring && index >= 0 && index < m_names.count() &&
           m_keyring->holdsPassword(sectionOf(index)) &&
           !m_keyring->cachedPassword(sectionOf(index));
}

bool WebsiteStore::writePassword(const std::string &section, const std::string &password)
{
    // Returns true when the password belongs in the keyring. In that case only prepareSection is
    // done here, and the caller passes the password to keep once its files are committed, as
    // CommitWebsite and storePassword do.
    if (m_keyring && m_keyring->isOn()) {
        m_keyring->prepareSection(section);
        return true;
    }
    m_settings.writeString(section, keyPassword, ScrambleText(password));
    // A stored password supersedes any plain-text one left from older versions.
    m_settings.deleteKey(section, keyLegacyPassword);
    return false;
}

std::string WebsiteStore::addressAt(int index) const
{
    // A negative index yields an empty address without reading the file, and the stored address is
    // trimmed.
    return index < 0 ? std::string() : trimmed(m_settings.readString(sectionOf(index), keyUrl, ""));
}

TMyURL WebsiteStore::readWebsite(int index)
{
    const std::string section = sectionOf(index);
    TMyURL website;
    website.siteName = m_names.name(index);
    website.url = addressAt(index);
    website.loginName = m_settings.readString(section, keyUser, "");
    // Through readPassword's migration, reading a website can write the settings file and throw
    // StoreError.
    website.password = readPassword(section);
    website.limits.minimumWords = readLimit(m_settings, section, keyMinimumWords);
    website.limits.maximumTitleCharacters = readLimit(m_settings, section, keyMaximumTitle);
    website.limits.maximumBodyCharacters = readLimit(m_settings, section, keyMaximumBody);
    return website;
}

void WebsiteStore::LoadCurrentWebsite()
{
    int index = currentIndex();
    // m_shownIndex is set only after a successful read, so a failed read leaves the previous
    // website marked as shown.
    if (index < 0 || index >= m_names.count())
        return;
    m_current = readWebsite(index);
    m_shownIndex = index;
    emit currentWebsiteChanged();
    emit openRequested(m_current.url);
}

bool WebsiteStore::namesChangedOnDisk() const
{
    // Reads the file again on every call and compares the whole list in order; a missing file
    // counts as an empty list.
    return loadLines(namesFilePath()) != m_names.names();
}

void WebsiteStore::requireNamesAsShown() const
{
    if (namesChangedOnDisk())
        throw ChangedElsewhere("\"" + namesFilePath() +
                               "\" was changed by another program, so the Website List is "
                               "loaded again first: try again.");
}

std::optional<std::string> WebsiteStore::nameWithoutSection(const SettingsFile &onDisk) const
{
    // Returns the first name on disk that is not the shown name at its position (or lies past the
    // shown list) and whose section in onDisk has no keys; e.g. shown [A, B], disk [A, C] with
    // section "1" empty gives "C".
    const Lines names = loadLines(namesFilePath());
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        if (i < m_names.count() && m_names.name(i) == names[static_cast<size_t>(i)])
            continue;
        if (onDisk.keyNames(sectionOf(i)).empty())
            return names[static_cast<size_t>(i)];
    }
    return std::nullopt;
}

void WebsiteStore::reloadFromDisk()
{
    const int shownBefore = m_shownIndex;
    const std::string shownName =
        shownBefore >= 0 && shownBefore < count() ? m_names.name(shownBefore) : std::string();
    Lines names = loadLines(namesFilePath());
    int index = -1;
    // The shown website is located by taking its old position if it still holds the same name,
    // otherwise the first position holding that name, otherwise the old position clamped to the
    // last one; e.g. "X" shown at 3 against a new list of two names without "X" gives 1. An empty
    // list or nothing shown gives -1.
    if (shownBefore >= 0 && !names.empty()) {
        auto found = std::find(names.begin(), names.end(), shownName);
        if (shownBefore < static_cast<int>(names.size()) &&
            names[static_cast<size_t>(shownBefore)] == shownName)
            index = shownBefore;
        else if (found != names.end())
            index = static_cast<int>(found - names.begin());
        else
            index = std::min(shownBefore, static_cast<int>(names.size()) - 1);
    }
    {
        // With the flag set, selectOnly does not load the row through followCurrentRow; the row is
        // read explicitly below, after the flag is restored.
        QScopedValueRollback changing(m_changingList, true);
        m_names.setNames(std::move(names));
        m_shownIndex = -1;
        if (index >= 0)
            m_selection.selectOnly(index);
    }
    if (index < 0) {
        if (shownBefore >= 0)
            clearCurrent();
        return;
    }
    TMyURL website = readWebsite(index);
    m_shownIndex = index;
    // confirmed is left out of the comparison, and the signal is emitted only when a compared
    // value differs.
    const bool changed =
        website.siteName != m_current.siteName || website.url != m_current.url ||
        website.loginName != m_current.loginName || website.password != m_current.password ||
        website.limits.minimumWords != m_current.limits.minimumWords ||
        website.limits.maximumTitleCharacters != m_current.limits.maximumTitleCharacters ||
        website.limits.maximumBodyCharacters != m_current.limits.maximumBodyCharacters;
    m_current = std::move(website);
    if (changed)
        emit currentWebsiteChanged();
}

std::optional<StoredWebsite> WebsiteStore::versionChangedElsewhere(const char *key,
                                                                   const std::string &loaded,
                                                                   const std::string &typed) const
{
    const int index = m_shownIndex;
    const std::string section = sectionOf(index);
    // A fresh copy read from disk, so m_settings' memory is left untouched. There is a conflict
    // only when the disk holds the key with a value that is neither the loaded one nor the typed
    // one; e.g. loaded "ann", typed "bob", disk "carl" conflicts, while disk "bob" does not.
    // Passwords are compared unscrambled.
    const SettingsFile onDisk(m_settings.path());
    if (!onDisk.hasKey(section, key))
        return std::nullopt;
    std::string theirs = onDisk.readString(section, key, "");
    if (std::string_view(key) == keyPassword)
        theirs = UnscrambleText(theirs);
    if (theirs == loaded || theirs == typed)
        return std::nullopt;
    const Lines names = loadLines(namesFilePath());
    StoredWebsite other;
    other.position = index;
    // When the list on disk is shorter, the name shown at that position is used.
    other.name = index < static_cast<int>(names.size()) ? names[static_cast<size_t>(index)]
                                                        : m_names.name(index);
    other.section = onDisk.sectionLines(section);
    return other;
}

void WebsiteStore::keepBeside(StoredWebsite other)
{
    Lines names = loadLines(namesFilePath());
    other.name += " (changed elsewhere)";
    const std::string original = sectionOf(other.position);
    // The copy goes at the end of the list on disk, e.g. after 4 names it goes to section "4".
    const std::string section = sectionOf(static_cast<int>(names.size()));
    names.push_back(other.name);
    // The copy gets an id of its own: one keyring entry for two websites would let a password
    // typed for one change the other's.
    const SettingsFile::KeyMatcher isKeyringId(websiteKeys::keyringId);
    std::erase_if(other.section, isKeyringId);
    std::optional<std::string> keyringPassword;
    // The password is carried over only when the keyring has already cached it; it is kept under
    // the new section after both files are committed.
    if (m_keyring && m_keyring->holdsPassword(original))
        keyringPassword = m_keyring->cachedPassword(original);
    FileTransaction transaction(m_dataFolder);
    SettingsFile::Batch batch(m_settings);
    m_settings.setSectionLines(section, other.section);
    if (keyringPassword)
        m_keyring->prepareSection(section);
    batch.commit();
    SaveListToFile(names, namesFilePath());
    transaction.commit();
    if (keyringPassword)
        m_keyring->keep(section, *keyringPassword);
    emit keptOtherVersion(other.name);
}

void WebsiteStore::CommitWebsite(bool update)
{
    // The names are checked before the flag is set, so a ChangedElsewhere throw leaves the list
    // state untouched.
    requireNamesAsShown();
    QScopedValueRollback changing(m_changingList, true);
    int index = currentIndex();
    Lines names = m_names.names();
    // update rewrites the selected row's name and section in place, and returns without writing
    // when no row is selected; otherwise the website is appended and its section is the old count.
    if (update) {
        if (index < 0 || index >= m_names.count())
            return;
        names[static_cast<size_t>(index)] = m_current.siteName;
    } else {
        names.push_back(m_current.siteName);
        index = m_names.count();
    }
    FileTransaction transaction(m_dataFolder);
    SaveListToFile(names, namesFilePath());
    std::string section = sectionOf(index);
    SettingsFile::Batch batch(m_settings);
    // A new website starts from an empty section, whatever a removal left there.
    if (!update)
        m_settings.setSectionLines(section, {});
    m_settings.writeString(section, keyUrl, m_current.url);
    m_settings.writeString(section, keyUser, m_current.loginName);
    const bool toKeyring = writePassword(section, m_current.password);
    writeLimit(m_settings, section, keyMinimumWords, m_current.limits.minimumWords);
    writeLimit(m_settings, section, keyMaximumTitle, m_current.limits.maximumTitleCharacters);
    writeLimit(m_settings, section, keyMaximumBody, m_current.limits.maximumBodyCharacters);
    batch.commit();
    transaction.commit();
    // The keyring is written only after both files are committed, and the names model only after
    // that, so a throw leaves the shown list as it was.
    if (toKeyring)
        m_keyring->keep(section, m_current.password);

    if (update)
        m_names.rename(index, m_current.siteName);
    else
        m_names.append(m_current.siteName);
    m_shownIndex = index;
    m_selection.selectOnly(index);
    emit currentWebsiteChanged();
}

void WebsiteStore::moveWebsite(int from, int to)
{
    // Section `to` takes all of `from`'s keys, and `from` is left empty.
    m_settings.moveSection(sectionOf(from), sectionOf(to));
}

void WebsiteStore::RemoveSelectedWebsites()
{
    std::vector<int> selected = m_selection.selectedRowsAscending();
    if (selected.empty())
        return;
    requireNamesAsShown();

    FileTransaction transaction(m_dataFolder);
    QScopedValueRollback changing(m_changingList, true);
    // The positions move: the website to show is loaded afresh below.
    m_shownIndex = -1;
    SettingsFile::Batch batch(m_settings);
    int removed = 0;
    auto nextSelected = selected.begin();
    // Rows before the first selected one keep their positions. Each kept row moves down by the
    // number removed so far: with 5 websites and rows {1, 3} selected, 1 is emptied, 2 moves to 1,
    // 3 is emptied and 4 moves to 2.
    for (int i = selected.front(); i < m_names.count(); ++i) {
        if (nextSelected != selected.end() && *nextSelected == i) {
            ++removed;
            ++nextSelected;
            // A removed website's section goes with it, when no later one takes its place.
            m_settings.setSectionLines(sectionOf(i), {});
        } else {
            moveWebsite(i, i - removed);
        }
    }
    batch.commit();

    Lines remaining;
    for (int i = 0; i < m_names.count(); ++i) {
        // binary_search relies on selectedRowsAscending giving sorted rows.
        if (!std::binary_search(selected.begin(), selected.end(), i))
            remaining.push_back(m_names.name(i));
    }
    SaveListToFile(remaining, namesFilePath());
    transaction.commit();
    m_names.removeRowsAt(selected);

    int first = selected.front();
    if (first < m_names.count()) {
        SelectWebsite(first);
    } else {
        // No website stands where the first removed one stood: nothing is current any more,
        // so the login panel must not keep offering the removed website's values.
        clearCurrent();
    }
}

void WebsiteStore::clearCurrent()
{
    // Clears the password along with the other values, so no removed website's values stay in
    // m_current.
    m_selection.clearAll();
    m_current = TMyURL{};
    emit currentWebsiteChanged();
}

void WebsiteStore::forgetRemovedForGood(const std::vector<StoredWebsite> &removed)
{
    if (!m_keyring)
        return;
    // Keyring ids are read from the stored section lines; websites without one add nothing, and
    // forget is still called with whatever ids were found.
    const SettingsFile::KeyMatcher isKeyringId(websiteKeys::keyringId);
    std::vector<std::string> ids;
    for (const StoredWebsite &website : removed) {
        if (std::optional<std::string> id = isKeyringId.valueIn(website.section))
            ids.push_back(*id);
    }
    m_keyring->forget(ids);
}

std::vector<StoredWebsite> WebsiteStore::storedSelectedWebsites() const
{
    std::vector<StoredWebsite> stored;
    for (int row : m_selection.selectedRowsAscending()) {
        if (row >= m_names.count())
            continue;
        // Each entry keeps the position, the name and the raw section lines, which is the form
        // restoreWebsites takes back.
        stored.push_back({row, m_names.name(row), m_settings.sectionLines(sectionOf(row))});
    }
    return stored;
}

void WebsiteStore::restoreWebsites(const std::vector<StoredWebsite> &removed)
{
    if (removed.empty())
        return;
    // The positions must be strictly ascending and lie below the combined count; anything else
    // returns without a change.
    int total = m_names.count() + static_cast<int>(removed.size());
    for (size_t i = 0; i < removed.size(); ++i) {
        const StoredWebsite &website = removed[i];
        bool ascending = i == 0 || removed[i - 1].position < website.position;
        if (website.position < 0 || website.position >= total || !ascending)
            return;
    }
    requireNamesAsShown();

    // Where each website of the list goes once the removed ones stand between them again.
    std::vector<int> target;
    Lines names;
    auto next = removed.begin();
    // e.g. remaining [A, B, C] with websites removed from positions 1 and 3: the total is 5,
    // target becomes [0, 2, 4] and the names [A, R1, B, R2, C].
    for (int position = 0, row = 0; position < total; ++position) {
        if (next != removed.end() && next->position == position) {
            names.push_back(next->name);
            ++next;
        } else {
            target.push_back(position);
            names.push_back(m_names.name(row++));
        }
    }

    FileTransaction transaction(m_dataFolder);
    QScopedValueRollback changing(m_changingList, true);
    m_shownIndex = -1;
    SettingsFile::Batch batch(m_settings);
    // From the end, so no section is overwritten before it has moved on.
    for (int row = static_cast<int>(target.size()) - 1; row >= 0; --row) {
        if (target[static_cast<size_t>(row)] != row)
            moveWebsite(row, target[static_cast<size_t>(row)]);
    }
    // The restored sections are written after the moves, so they land on slots that have already
    // been vacated.
    for (const StoredWebsite &website : removed)
        m_settings.setSectionLines(sectionOf(website.position), website.section);
    batch.commit();
    SaveListToFile(names, namesFilePath());
    transaction.commit();

    // Inserting in ascending order puts each website at its final position, because the earlier
    // ones are already back in place.
    for (const StoredWebsite &website : removed)
        m_names.insert(website.position, website.name);
    SelectWebsite(removed.front().position);
}

void WebsiteStore::storeLoginName(const std::string &typed)
{
    // The typed name is trimmed and takes effect in m_current even when no website is shown; the
    // previous value serves as the loaded one for the conflict check.
    const std::string loaded = std::exchange(m_current.loginName, trimmed(typed));
    int index = m_shownIndex;
    if (index < 0 || index >= m_names.count())
        return;
    // The check reads the disk before this write; a conflicting version on disk is then kept
    // beside this one as an extra website, inside the same transaction.
    auto other = versionChangedElsewhere(keyUser, loaded, m_current.loginName);
    FileTransaction transaction(m_dataFolder);
    m_settings.writeString(sectionOf(index), keyUser, m_current.loginName);
    if (other)
        keepBeside(std::move(*other));
    transaction.commit();
}

void WebsiteStore::storePassword(const std::string &typed)
{
    // Unlike the login name, the password is stored untrimmed.
    const std::string loaded = std::exchange(m_current.password, typed);
    int index = m_shownIndex;
    if (index < 0 || index >= m_names.count())
        return;
    auto other = versionChangedElsewhere(keyPassword, loaded, typed);
    FileTransaction transaction(m_dataFolder);
    SettingsFile::Batch batch(m_settings);
    const bool toKeyring = writePassword(sectionOf(index), typed);
    batch.commit();
    if (other)
        keepBeside(std::move(*other));
    transaction.commit();
    if (toKeyring)
        m_keyring->keep(sectionOf(index), typed);
}

} // namespace quorvel

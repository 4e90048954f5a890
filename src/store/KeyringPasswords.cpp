/*
 * Moves each website's password between the settings file, where it is kept scrambled, and a
 * desktop keyring reached through PasswordVault, keyed by an id stored in the website's section.
 * Vault replies arrive asynchronously: reads fill the m_passwords cache, and keep writes a changed
 * password to the keyring, removing the file's copy only once the keyring confirmed it.
 * moveIntoVault and moveOutOfVault send every request, count the replies in a shared Move, then
 * change the file in one FileTransaction and settings batch, so any error leaves the file as it
 * was. Every callback holds a QPointer, so a reply arriving after this object is gone does
 * nothing.
 */
#include "KeyringPasswords.h"

#include "FileTransaction.h"
#include "LocalText.h"
#include "PasswordVault.h"
#include "Scrambler.h"
#include "SettingsFile.h"
#include "StoreError.h"
#include "TextFile.h"
#include "WebsiteKeys.h"
#include "WebsiteStore.h"
#include "WindowSettings.h"

#include <QPointer>
#include <QUuid>

#include <memory>
#include <vector>

namespace quorvel {

namespace {

std::string sectionOf(int index)
{
    // Sections are named by the website's position, so website 0 lives in section "0"; a section
    // changes when websites are reordered.
    return std::to_string(index);
}

// The password the file holds for the section, scrambled or from an older version.
std::optional<std::string> passwordInFile(const SettingsFile &settings, const std::string &section)
{
    // The scrambled key wins when both are present; the legacy key is read as plain text. An empty
    // result means there is no key at all, which differs from an empty password and is what
    // holdsPassword tests.
    if (settings.hasKey(section, websiteKeys::password))
        return UnscrambleText(settings.readString(section, websiteKeys::password, ""));
    if (settings.hasKey(section, websiteKeys::legacyPassword))
        return settings.readString(section, websiteKeys::legacyPassword, "");
    return std::nullopt;
}

// The requests of one move, answered one by one.
struct Move {
    // In moveOutOfVault each password starts empty and is filled by its read reply through its
    // index.
    std::vector<std::pair<std::string, std::string>> passwords; // id, password
    // Replies still awaited; the reply that brings this to zero runs the completion.
    int unanswered = 0;
    // Keyring answers of NotFound, counted apart from errors.
    int missing = 0;
    std::vector<std::string> errors;
};

QString firstError(const Move &move)
{
    // Called only after errors was checked to be non-empty.
    return fromBytes(move.errors.front());
}

} // namespace

KeyringPasswords::KeyringPasswords(SettingsFile &settings, WebsiteStore &websites,
                                   std::string dataFolder, PasswordVault *vault, QObject *parent)
    : QObject(parent), m_settings(settings), m_websites(websites),
      m_dataFolder(std::move(dataFolder)), m_vault(vault)
{
}

bool KeyringPasswords::isOn() const
{
    // Reads the setting stored in the file, not whether a keyring is reachable.
    return readPasswordsInKeyring(m_settings);
}

std::string KeyringPasswords::idOf(const std::string &section) const
{
    return m_settings.readString(section, websiteKeys::keyringId, "");
}

std::string KeyringPasswords::entryOf(const std::string &id) const
{
    // Prefixes the id with the data folder, so two data folders use different keyring entries.
    return m_dataFolder + "#" + id;
}

bool KeyringPasswords::holdsPassword(const std::string &section) const
{
    // A password counts as in the keyring only when the section has an id and no password key.
    // While keep waits for the keyring, the file copy is still there, so the section still counts
    // as kept in the file.
    return !idOf(section).empty() && !passwordInFile(m_settings, section);
}

std::optional<std::string> KeyringPasswords::cachedPassword(const std::string &section) const
{
    auto found = m_passwords.find(idOf(section));
    if (found == m_passwords.end())
        return std::nullopt;
    return found->second;
}

std::map<std::string, std::string> KeyringPasswords::sectionsById() const
{
    std::map<std::string, std::string> sections;
    // Rebuilt from the file on each call, so it follows websites added, removed or reordered
    // meanwhile. When two sections carry the same id, emplace keeps the first.
    for (int i = 0; i < m_websites.count(); ++i) {
        std::string id = idOf(sectionOf(i));
        if (!id.empty())
            sections.emplace(id, sectionOf(i));
    }
    return sections;
}

void KeyringPasswords::forget(const std::vector<std::string> &ids)
{
    if (!m_vault)
        return;
    const std::map<std::string, std::string> sections = sectionsById();
    for (const std::string &id : ids) {
        // An id that some website still carries is not removed, for example one whose website only
        // moved to another position. The removal's reply is ignored.
        if (id.empty() || sections.count(id))
            continue;
        m_passwords.erase(id);
        m_vault->remove(entryOf(id), [](const VaultReply &) {});
    }
}

void KeyringPasswords::prepareSection(const std::string &section)
{
    // An id is created only once and then kept; it is a fresh UUID without braces.
    if (idOf(section).empty())
        m_settings.writeString(section, websiteKeys::keyringId,
                               QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
}

void KeyringPasswords::writeScrambled(const std::string &id, const std::string &password)
{
    auto sections = sectionsById();
    auto section = sections.find(id);
    // An id that no website carries any more writes nothing.
    if (section == sections.end())
        return;
    m_settings.writeString(section->second, websiteKeys::password, ScrambleText(password));
}

void KeyringPasswords::dropScrambled(const std::string &id, const std::string &password)
{
    auto sections = sectionsById();
    auto section = sections.find(id);
    // A password changed in the file meanwhile stays there.
    if (section == sections.end() || passwordInFile(m_settings, section->second) != password)
        return;
    // Both keys are deleted in one batch, so the file never holds just one of them removed.
    SettingsFile::Batch batch(m_settings);
    m_settings.deleteKey(section->second, websiteKeys::password);
    m_settings.deleteKey(section->second, websiteKeys::legacyPassword);
    batch.commit();
}

void KeyringPasswords::keep(const std::string &section, const std::string &password)
{
    const std::string id = idOf(section);
    if (id.empty())
        return;
    auto cached = m_passwords.find(id);
    const bool inVault = holdsPassword(section);
    // A password not read from the vault is not replaced by the empty field that shows it.
    if (inVault && cached == m_passwords.end() && password.empty())
        return;
    // An unchanged password already read from the keyring needs no write.
    if (inVault && cached != m_passwords.end() && cached->second == password)
        return;
    // The cache takes the new password before the keyring answers, so cachedPassword shows it at
    // once.
    m_passwords[id] = password;
    // The file's password at this moment. dropScrambled removes the file copy only if it still
    // equals this, so a change made meanwhile survives.
    const std::string previous = passwordInFile(m_settings, section).value_or(std::string());
    // When the keyring refuses, the password goes scrambled into the file so it is not lost. A
    // StoreError raised there is reported through failed, not thrown from the callback.
    auto refused = [this, id, password](const QString &why) {
        try {
            writeScrambled(id, password);
            emit failed(tr("The desktop keyring did not take the password (%1): it is kept in "
                           "the data folder.")
                            .arg(why));
        } catch (const StoreError &error) {
            emit failed(tr("The desktop keyring did not take the password (%1), and the data "
                           "folder could not keep it: %2")
                            .arg(why, fromBytes(error.what())));
        }
    };
    if (!m_vault) {
        refused(tr("no keyring"));
        return;
    }
    QPointer<KeyringPasswords> self(this);
    m_vault->write(entryOf(id), password,
                   [self, id, password, previous, refused](const VaultReply &reply) {
                       if (!self)
                           return;
                       if (!reply.ok())
                           return refused(fromBytes(reply.error));
                       try {
                           // The file copy goes only after the keyring confirmed, so a failure
                           // between the two steps still leaves the password in one of them.
                           self->dropScrambled(id, previous);
                       } catch (const StoreError &error) {
                           emit self->failed(fromBytes(error.what()));
                       }
                   });
}

// Reads every keyring-held password again, replacing what is cached; readUnread asks only for
// those not cached yet.
void KeyringPasswords::readAll()
{
    if (!m_vault)
        return;
    for (int i = 0; i < m_websites.count(); ++i) {
        const std::string section = sectionOf(i);
        if (holdsPassword(section))
            read(idOf(section));
    }
}

void KeyringPasswords::readUnread()
{
    if (!m_vault)
        return;
    for (int i = 0; i < m_websites.count(); ++i) {
        const std::string section = sectionOf(i);
        if (holdsPassword(section) && !m_passwords.contains(idOf(section)))
            read(idOf(section));
    }
}

void KeyringPasswords::read(const std::string &id)
{
    // Counts reads still in flight; each reply takes one off.
    ++m_pending;
    QPointer<KeyringPasswords> self(this);
    m_vault->read(entryOf(id), [self, id](const VaultReply &reply) {
        if (!self)
            return;
        --self->m_pending;
        if (reply.ok())
            self->m_passwords[id] = reply.password;
        else if (reply.status == VaultReply::Status::NotFound)
            self->m_passwords[id] = std::string();
        else
            emit self->failed(tr("A password could not be read from the desktop keyring: %1")
                                  .arg(fromBytes(reply.error)));
        // Sent after every reply, failed ones included.
        emit self->passwordsRead();
    });
}

void KeyringPasswords::moveIntoVault(Finished finished)
{
    if (!m_vault) {
        finished(false, tr("No desktop keyring is available: the passwords stay in the data "
                           "folder."));
        return;
    }
    auto move = std::make_shared<Move>();
    try {
        // Every website gets its id first: harmless to the file when what follows fails.
        FileTransaction transaction(m_dataFolder);
        SettingsFile::Batch batch(m_settings);
        for (int i = 0; i < m_websites.count(); ++i)
            prepareSection(sectionOf(i));
        batch.commit();
        transaction.commit();
    } catch (const StoreError &error) {
        finished(false, fromBytes(error.what()));
        return;
    }
    // Websites without a password in the file are skipped and left as they are.
    for (int i = 0; i < m_websites.count(); ++i) {
        if (auto password = passwordInFile(m_settings, sectionOf(i)))
            move->passwords.emplace_back(idOf(sectionOf(i)), *password);
    }

    // Runs once, after the last reply. A single refusal leaves the file unchanged, even for
    // passwords the keyring took, which stay cached.
    auto complete = [this, move, finished] {
        m_moving = false;
        if (!move->errors.empty()) {
            finished(false, tr("The desktop keyring refused %n password(s) (%1): every password "
                               "stays in the data folder.",
                               "", int(move->errors.size()))
                                .arg(firstError(*move)));
            return;
        }
        try {
            // Recomputed here because websites may have been added, removed or reordered while the
            // keyring worked.
            const auto sections = sectionsById();
            FileTransaction transaction(m_dataFolder);
            SettingsFile::Batch batch(m_settings);
            for (const auto &[id, password] : move->passwords) {
                auto section = sections.find(id);
                // A password changed while the keyring worked stays in the file.
                if (section == sections.end() ||
                    passwordInFile(m_settings, section->second) != password)
                    continue;
                m_settings.deleteKey(section->second, websiteKeys::password);
                m_settings.deleteKey(section->second, websiteKeys::legacyPassword);
            }
            // The flag changes in the same batch and transaction as the deletions, so the file
            // never claims the keyring without also having dropped the moved passwords.
            storePasswordsInKeyring(m_settings, true);
            batch.commit();
            transaction.commit();
        } catch (const StoreError &error) {
            finished(false, tr("The passwords are in the desktop keyring, but the data folder "
                               "could not be changed, so it keeps them too: %1")
                                .arg(fromBytes(error.what())));
            return;
        }
        finished(true, tr("The passwords of %n website(s) are now kept in the desktop keyring.", "",
                          int(move->passwords.size())));
    };

    m_moving = true;
    move->unanswered = int(move->passwords.size());
    // With nothing to move, completion runs at once and only switches the flag. With 2 passwords,
    // unanswered starts at 2 and the second reply completes.
    if (move->unanswered == 0)
        return complete();
    QPointer<KeyringPasswords> self(this);
    for (const auto &[id, password] : move->passwords) {
        m_vault->write(
            entryOf(id), password,
            [self, move, complete, id = id, password = password](const VaultReply &reply) {
                if (!self)
                    return;
                if (reply.ok())
                    self->m_passwords[id] = password;
                else
                    move->errors.push_back(reply.error);
                if (--move->unanswered == 0)
                    complete();
            });
    }
}

void KeyringPasswords::moveOutOfVault(Finished finished)
{
    auto move = std::make_shared<Move>();
    for (int i = 0; i < m_websites.count(); ++i) {
        if (holdsPassword(sectionOf(i)))
            move->passwords.emplace_back(idOf(sectionOf(i)), std::string());
    }
    // Without a keyring this fails only when some password lives there. With none, completion runs
    // at once and the removal loop never touches the missing vault.
    if (!m_vault && !move->passwords.empty()) {
        finished(false, tr("No desktop keyring is available: the passwords stay in it, and "
                           "they stay kept there."));
        return;
    }

    auto complete = [this, move, finished] {
        m_moving = false;
        if (!move->errors.empty()) {
            finished(false, tr("%n password(s) could not be read from the desktop keyring (%1): "
                               "every password stays where it is.",
                               "", int(move->errors.size()))
                                .arg(firstError(*move)));
            return;
        }
        const auto sections = sectionsById();
        try {
            FileTransaction transaction(m_dataFolder);
            SettingsFile::Batch batch(m_settings);
            for (const auto &[id, password] : move->passwords) {
                auto section = sections.find(id);
                // A website that got a file password meanwhile keeps it. One whose entry was
                // NotFound gets an empty password written, since its slot was never filled.
                if (section != sections.end() && holdsPassword(section->second))
                    m_settings.writeString(section->second, websiteKeys::password,
                                           ScrambleText(password));
            }
            // Ids are deleted for every website, including those whose password was never in the
            // keyring.
            for (const auto &[id, section] : sections)
                m_settings.deleteKey(section, websiteKeys::keyringId);
            storePasswordsInKeyring(m_settings, false);
            batch.commit();
            transaction.commit();
        } catch (const StoreError &error) {
            finished(false, tr("The data folder could not take the passwords back, so they stay "
                               "in the desktop keyring: %1")
                                .arg(fromBytes(error.what())));
            return;
        }
        m_passwords.clear();
        // The file holds them all now: the keyring's copies go.
        QPointer<KeyringPasswords> self(this);
        // Keyring copies are removed only after the file committed. Only a Failed removal is
        // reported, so a NotFound one passes silently.
        for (const auto &[id, password] : move->passwords) {
            m_vault->remove(entryOf(id), [self](const VaultReply &reply) {
                if (self && reply.status == VaultReply::Status::Failed)
                    emit self->failed(tr("A password's copy could not be removed from the "
                                         "desktop keyring: %1")
                                          .arg(fromBytes(reply.error)));
            });
        }
        QString note = tr("The passwords are kept in the data folder again.");
        if (move->missing > 0)
            note += ' ' + tr("The keyring held no password for %n website(s).", "", move->missing);
        finished(true, note);
    };

    m_moving = true;
    move->unanswered = int(move->passwords.size());
    if (move->unanswered == 0)
        return complete();
    QPointer<KeyringPasswords> self(this);
    // Replies write through index i; the vector is not resized after this loop, so each index
    // stays valid.
    for (size_t i = 0; i < move->passwords.size(); ++i) {
        m_vault->read(entryOf(move->passwords[i].first),
                      [self, move, complete, i](const VaultReply &reply) {
                          if (!self)
                              return;
                          if (reply.ok())
                              move->passwords[i].second = reply.password;
                          else if (reply.status == VaultReply::Status::NotFound)
                              ++move->missing;
                          else
                              move->errors.push_back(reply.error);
                          if (--move->unanswered == 0)
                              complete();
                      });
    }
}

// Works on the copy folder's own settings and website list, not on this object's file. It returns
// how many keyring-held passwords were not cached and so could not be written into the copy.
int KeyringPasswords::prepareCopy(const std::string &copyFolder, bool carryPasswords) const
{
    SettingsFile copy(copyFolder + "defualt.ini");
    const int websites = int(loadLines(copyFolder + "SDUrl.txt").size());
    int unread = 0;
    SettingsFile::Batch batch(copy);
    for (int i = 0; i < websites; ++i) {
        const std::string section = sectionOf(i);
        const std::string id = copy.readString(section, websiteKeys::keyringId, "");
        if (!carryPasswords) {
            copy.deleteKey(section, websiteKeys::password);
            copy.deleteKey(section, websiteKeys::legacyPassword);
        } else if (!id.empty() && !passwordInFile(copy, section)) {
            auto password = m_passwords.find(id);
            if (password != m_passwords.end())
                copy.writeString(section, websiteKeys::password, ScrambleText(password->second));
            else
                ++unread;
        }
        // The id is dropped in every case, so the copy never names keyring entries that belong to
        // this data folder.
        copy.deleteKey(section, websiteKeys::keyringId);
    }
    storePasswordsInKeyring(copy, false);
    batch.commit();
    return unread;
}

} // namespace quorvel

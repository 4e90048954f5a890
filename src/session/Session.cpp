/*
 * Holds one data folder's workspace, paste commands, keyring, data exchange and campaign, and
 * keeps every write in step with changes another program makes to that folder. FolderWatch's
 * settled signal calls takeChangesFromElsewhere. It reloads from disk unless a file is still
 * arriving, in which case it waits up to the arrival-patience timer, and it does nothing while an
 * import holds changes. run wraps each store operation: it first catches up when the session may
 * be behind, then turns store exceptions into storeFailed. The session also serves as the
 * PasteSource, reading values from the workspace and from the window's EditedFields when present.
 */
#include "Session.h"

#include "Campaign.h"
#include "DataExchange.h"
#include "EditedFields.h"
#include "FileTransaction.h"
#include "FolderWatch.h"
#include "KeychainVault.h"
#include "KeyringPasswords.h"
#include "LocalText.h"
#include "PasteCommands.h"
#include "SettingsFile.h"
#include "StoreError.h"
#include "SubmissionLog.h"
#include "WindowSettings.h"
#include "Workspace.h"

#include <QAction>
#include <QScopedValueRollback>
#include <QTimer>

namespace quorvel {

Session::Session(const QString &dataFolder, QObject *parent, std::unique_ptr<PasswordVault> vault)
    : QObject(parent), m_dataFolder(fromBytes(withTrailingSeparator(toBytes(dataFolder))))
{
    // An exception from creating the folder leaves m_folderUsable as it was, and construction goes
    // on.
    try {
        m_folderUsable = createDataFolder(toBytes(m_dataFolder));
    } catch (...) {
    }
    m_workspace = std::make_unique<Workspace>(toBytes(m_dataFolder));
    // Only these three files are watched; their settling triggers a reload unless an import holds
    // changes.
    m_watch = new FolderWatch(m_workspace->dataFolder(),
                              {"defualt.ini", "SDUrl.txt", "articles.txt"}, this);
    connect(m_watch, &FolderWatch::settled, this, [this] {
        if (!m_holding)
            takeChangesFromElsewhere();
    });
    m_arrivalPatience = new QTimer(this);
    m_arrivalPatience->setSingleShot(true);
    m_arrivalPatience->setInterval(arrivalPatienceMilliseconds);
    // When patience runs out, m_patienceOver makes the next take skip the still-arriving check and
    // load what is there.
    connect(m_arrivalPatience, &QTimer::timeout, this, [this] {
        m_patienceOver = true;
        takeChangesFromElsewhere();
    });
    m_paste = std::make_unique<PasteCommands>(static_cast<PasteSource &>(*this));
    connect(m_paste.get(), &PasteCommands::unavailableValue, this, &Session::hint);

    // A vault can be passed in; otherwise the keychain vault is used.
    m_vault = vault ? std::move(vault) : std::make_unique<KeychainVault>();
    m_keyring = std::make_unique<KeyringPasswords>(m_workspace->settings(), m_workspace->websites(),
                                                   m_workspace->dataFolder(), m_vault.get());
    m_workspace->websites().setKeyring(m_keyring.get());
    connect(m_keyring.get(), &KeyringPasswords::failed, this, &Session::hint);

    m_keyringAction = new QAction(tr("Keep Passwords in the Desktop &Keyring"), this);
    m_keyringAction->setObjectName("MnPasswordsInKeyring");
    m_keyringAction->setCheckable(true);
    m_keyringAction->setToolTip(tr("Keeps the websites' passwords in the desktop keyring rather "
                                   "than in the data folder"));
    // Read through run, so a pending outside change is taken before the option's state is shown.
    run([this] { m_keyringAction->setChecked(m_keyring->isOn()); });
    connect(m_keyringAction, &QAction::triggered, this, &Session::setPasswordsInKeyring);

    m_exchange = new DataExchange(m_dataFolder, this);
    // The returned sentence is appended to the export's message, so each one starts with a space.
    // For example, carrying passwords with 2 still unread gives the "missing from the copy"
    // sentence with 2.
    m_exchange->setPasswordsOfCopy([this](const QString &copyFolder, bool carry) {
        const int unread = m_keyring->prepareCopy(toBytes(copyFolder), carry);
        if (!carry)
            return tr(" The copy carries no passwords.");
        if (unread == 0)
            return QString();
        return tr(" %n password(s) not yet read from the desktop keyring are missing from the "
                  "copy.",
                  "", unread);
    });
    connect(m_exchange, &DataExchange::imported, this, [this] {
        // The imported data replaces the old, so the folder is reloaded and the window told.
        reload();
        emit dataReplaced();
    });
    // The import's own files are not another program's change.
    connect(m_exchange, &DataExchange::copyingChanged, this, &Session::holdChangesFromElsewhere);
    // Other versions kept during a reload are gathered into one hint; at other times each is
    // announced at once.
    auto keep = [this](const std::string &name) { noteKeptVersion(name); };
    connect(&m_workspace->websites(), &WebsiteStore::keptOtherVersion, this, keep);
    connect(&m_workspace->articles(), &ArticleStore::keptOtherVersion, this, keep);

    m_campaign = new Campaign(*this);
    connect(m_campaign, &Campaign::hint, this, &Session::hint);
    connect(m_campaign, &Campaign::submissionLogChanged, this, &Session::submissionLogChanged);
}

void Session::storeEditedFields()
{
    if (m_fields)
        m_fields->storeNow();
}

void Session::exportData()
{
    storeEditedFields();
    m_exchange->exportData();
}

void Session::importData()
{
    storeEditedFields();
    m_exchange->importData();
}

// False while an import holds changes or during a take, which keeps run inside a take from
// recursing; otherwise true when the watch has an unseen change or an earlier take did not finish.
bool Session::mayBeBehind() const
{
    return !m_holding && !m_takingChanges && (m_watch->hasChange() || m_behind);
}

bool Session::takeChangesFromElsewhere()
{
    // A reentrant call counts as caught up.
    if (m_takingChanges)
        return true;
    QScopedValueRollback taking(m_takingChanges, true);
    m_watch->takeChange();
    // Set before anything can fail, so every early false return leaves the session behind and the
    // next run tries again.
    m_behind = true;
    // A folder that is gone holds no change to take; every write fails by itself and says so,
    // and the folder is looked at again before the next one.
    if (!m_workspace->folderPresent())
        return true;
    try {
        if (!m_workspace->changedOnDisk()) {
            m_behind = false;
            m_arrivalPatience->stop();
            return true;
        }
        // A file still being written delays the load. The timer is started only once, so further
        // settles do not push the deadline back, and false makes run refuse to write.
        if (!m_patienceOver) {
            if (auto arriving = m_workspace->entryStillArriving()) {
                if (!m_arrivalPatience->isActive())
                    m_arrivalPatience->start();
                emit hint(tr("Another program is changing the data folder: its change is "
                             "loaded once \"%1\" has fully arrived.")
                              .arg(fromBytes(*arriving)));
                return false;
            }
        }
    } catch (const StoreError &error) {
        emit hint(tr("Another program changed the data folder, which cannot be read now: "
                     "nothing is written until it can. %1")
                      .arg(fromBytes(error.what())));
        return false;
    }
    // Caught up: the patience state resets and the kept-version list starts empty, so the hint
    // names only the versions this reload kept.
    m_arrivalPatience->stop();
    m_patienceOver = false;
    m_behind = false;
    m_keptVersions.clear();
    // What the user typed goes into the other program's copy before it is shown.
    storeEditedFields();
    // run does not take changes again here, because m_takingChanges makes mayBeBehind false.
    run([this] { m_workspace->reloadFromDisk(); });
    m_keyring->readUnread();
    emit changedElsewhere();
    if (m_keptVersions.isEmpty())
        emit hint(tr("Another program changed the data folder: its changes are shown."));
    else
        emit hint(tr("Another program changed what you changed too: yours is kept, theirs is "
                     "kept as \"%1\".")
                      .arg(m_keptVersions.join("\", \"")));
    return true;
}

void Session::noteKeptVersion(const std::string &name)
{
    m_keptVersions << fromBytes(name);
    if (!m_takingChanges)
        emit hint(tr("Another program changed what you changed too: yours is kept, theirs is "
                     "kept as \"%1\".")
                      .arg(fromBytes(name)));
}

void Session::holdChangesFromElsewhere(bool hold)
{
    m_holding = hold;
}

void Session::readKeyringPasswords()
{
    m_keyring->readAll();
}

// Ignored while a move is running. The action stays disabled until the move reports, and its check
// mark is then read from the keyring again.
void Session::setPasswordsInKeyring(bool inKeyring)
{
    if (m_keyring->isMoving())
        return;
    // A password just typed into the login panel moves with the others.
    storeEditedFields();
    m_keyringAction->setEnabled(false);
    emit hint(inKeyring ? tr("Moving the passwords into the desktop keyring ...")
                        : tr("Moving the passwords back into the data folder ..."));
    auto finished = [this](bool, const QString &message) {
        m_keyringAction->setEnabled(true);
        run([this] { m_keyringAction->setChecked(m_keyring->isOn()); });
        emit hint(message);
    };
    if (inKeyring)
        m_keyring->moveIntoVault(finished);
    else
        m_keyring->moveOutOfVault(finished);
}

Session::~Session() = default;

// Returns true only when the operation finished without throwing. A ChangedElsewhere error takes
// the outside change before it is reported; any other exception ends in false without a message.
bool Session::run(const std::function<void()> &operation)
{
    if (mayBeBehind() && !takeChangesFromElsewhere()) {
        emit storeFailed(tr("Another program is changing the data folder: nothing was "
                            "written. Try again in a moment."));
        return false;
    }
    try {
        operation();
        return true;
    } catch (const ChangedElsewhere &error) {
        takeChangesFromElsewhere();
        emit storeFailed(fromBytes(error.what()));
    } catch (const StoreError &error) {
        emit storeFailed(fromBytes(error.what()));
    } catch (...) {
        // Any other failure ends the command; what it did before stands.
    }
    return false;
}

void Session::recordBodyPaste(const std::string &pageAddress)
{
    // The shown website and the current article are recorded; without either, or with an article
    // index past the end, nothing is recorded.
    const int website = m_workspace->websites().shownIndex();
    const int article = m_workspace->articles().currentIndex();
    if (website < 0 || article < 0 || article >= m_workspace->articles().count())
        return;
    run([&] {
        SubmissionLog(m_workspace->settings(), m_workspace->dataFolder())
            .recordPaste(website, article, pageAddress);
    });
    m_campaign->noteBodyPaste(website, article, pageAddress);
    emit submissionLogChanged();
}

// Throws instead of going through run, so the closing code sees the failure.
void Session::saveAtClose(const WindowSettings &window)
{
    // A folder another program is still writing is not written over.
    if (mayBeBehind() && !takeChangesFromElsewhere())
        throw StoreError(toBytes(tr("Another program is still changing the data folder.")));
    // The article's title (a key of the settings) and its content file go together.
    FileTransaction transaction(m_workspace->dataFolder());
    SettingsFile::Batch batch(m_workspace->settings());
    writeWindowSettings(m_workspace->settings(), window);
    m_workspace->articles().saveTitleAndContentIfChanged();
    // Both commits come last, so an exception from the writes leaves neither committed.
    batch.commit();
    transaction.commit();
}

void Session::reload()
{
    // The keyring option is carried over from before the import. Indexes into the old data are
    // cleared, because they would point at the wrong entries.
    run([this] {
        // The option belongs to this data folder, not to the folder imported.
        const bool inKeyring = m_keyringAction->isChecked();
        m_workspace->reloadSettings();
        if (inKeyring != m_keyring->isOn())
            storePasswordsInKeyring(m_workspace->settings(), inKeyring);
        m_workspace->loadNames();
        // Passwords imported into a folder that keeps them in the keyring go there too.
        if (inKeyring && !m_keyring->isMoving())
            setPasswordsInKeyring(true);
        m_workspace->websites().clearCurrent();
        m_workspace->articles().selection()->clearAll();
        m_workspace->articles().currentArticle() = CurrentArticle{};
    });
}

QString Session::textOf(const FillValue &value) const
{
    using Kind = FillValue::Kind;
    // The 1-based clause number becomes an index that is never negative: number 3 gives index 2,
    // and 0 or less gives 0. An index past the article's clauses throws std::out_of_range from
    // at().
    const size_t clause = static_cast<size_t>(std::max(value.number, 1) - 1);
    switch (value.kind) {
    case Kind::LoginName:
        return fromBytes(m_workspace->websites().currentWebsite().loginName);
    case Kind::Password:
        return fromBytes(m_workspace->websites().currentWebsite().password);
    case Kind::ShortClause:
        return fromBytes(m_workspace->articles().currentArticle().shortClauses.at(clause).text);
    case Kind::DetailClause:
        // Detail clause line breaks become CRLF.
        return fromBytes(m_workspace->articles().currentArticle().detailClauses.at(clause).text)
            .replace('\n', "\r\n");
    case Kind::Title:
        // The title, the site article ID and the body come from the window's fields, and are empty
        // when there are none.
        return m_fields ? m_fields->articleTitle() : QString();
    case Kind::SiteArticleId:
        return m_fields ? m_fields->siteArticleId() : QString();
    case Kind::Body:
        return body().plainText;
    }
    return {};
}

FormattedText Session::body() const
{
    return m_fields ? m_fields->articleBody() : FormattedText{};
}

bool Session::pasteReplacesContent(const QWidget *field) const
{
    return m_fields && m_fields->pasteReplacesContent(field);
}

// Only a password that has not yet been read gives a reason; the wording depends on whether the
// keyring is ready.
QString Session::unavailable(const FillValue &value) const
{
    if (value.kind != FillValue::Kind::Password || !m_workspace->websites().passwordUnread())
        return {};
    return m_keyring->isReady()
               ? tr("The password of this website could not be read from the desktop keyring.")
               : tr("The password of this website is still being read from the desktop keyring: "
                    "paste it again in a moment.");
}

} // namespace quorvel

#include "Session.h"

#include "DataExchange.h"
#include "EditedFields.h"
#include "FileTransaction.h"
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

namespace quorvel {

Session::Session(const QString &dataFolder, QObject *parent, std::unique_ptr<PasswordVault> vault)
    : QObject(parent),
      m_dataFolder(QString::fromStdString(withTrailingSeparator(toBytes(dataFolder))))
{
    try {
        m_folderUsable = createDataFolder(toBytes(m_dataFolder));
    } catch (...) {
    }
    m_workspace = std::make_unique<Workspace>(toBytes(m_dataFolder));
    m_paste = std::make_unique<PasteCommands>(static_cast<PasteSource &>(*this));
    connect(m_paste.get(), &PasteCommands::unavailableValue, this, &Session::hint);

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
    run([this] { m_keyringAction->setChecked(m_keyring->isOn()); });
    connect(m_keyringAction, &QAction::triggered, this, &Session::setPasswordsInKeyring);

    m_exchange = new DataExchange(m_dataFolder, this);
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
        reload();
        emit dataReplaced();
    });
}

void Session::exportData()
{
    if (m_fields)
        m_fields->storeNow();
    m_exchange->exportData();
}

void Session::importData()
{
    if (m_fields)
        m_fields->storeNow();
    m_exchange->importData();
}

void Session::readKeyringPasswords()
{
    m_keyring->readAll();
}

void Session::setPasswordsInKeyring(bool inKeyring)
{
    if (m_keyring->isMoving())
        return;
    // A password just typed into the login panel moves with the others.
    if (m_fields)
        m_fields->storeNow();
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

bool Session::run(const std::function<void()> &operation)
{
    try {
        operation();
        return true;
    } catch (const StoreError &error) {
        emit storeFailed(fromBytes(error.what()));
    } catch (...) {
        // Any other failure ends the command; what it did before stands.
    }
    return false;
}

void Session::recordBodyPaste(const std::string &pageAddress)
{
    const int website = m_workspace->websites().shownIndex();
    const int article = m_workspace->articles().currentIndex();
    if (website < 0 || article < 0 || article >= m_workspace->articles().count())
        return;
    run([&] {
        SubmissionLog(m_workspace->settings(), m_workspace->dataFolder())
            .recordPaste(website, article, pageAddress);
    });
    emit submissionLogChanged();
}

void Session::saveAtClose(const WindowSettings &window)
{
    // The article's title (a key of the settings) and its content file go together.
    FileTransaction transaction(m_workspace->dataFolder());
    SettingsFile::Batch batch(m_workspace->settings());
    writeWindowSettings(m_workspace->settings(), window);
    m_workspace->articles().saveTitleAndContentIfChanged();
    batch.commit();
    transaction.commit();
}

void Session::reload()
{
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
    const size_t clause = static_cast<size_t>(std::max(value.number, 1) - 1);
    switch (value.kind) {
    case Kind::LoginName:
        return fromBytes(m_workspace->websites().currentWebsite().loginName);
    case Kind::Password:
        return fromBytes(m_workspace->websites().currentWebsite().password);
    case Kind::ShortClause:
        return fromBytes(m_workspace->articles().currentArticle().shortClauses.at(clause).text);
    case Kind::DetailClause:
        return fromBytes(m_workspace->articles().currentArticle().detailClauses.at(clause).text)
            .replace('\n', "\r\n");
    case Kind::Title:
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

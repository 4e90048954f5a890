#include "Session.h"

#include "EditedFields.h"
#include "FileTransaction.h"
#include "LocalText.h"
#include "PasteCommands.h"
#include "SettingsFile.h"
#include "StoreError.h"
#include "SubmissionLog.h"
#include "WindowSettings.h"
#include "Workspace.h"

namespace quorvel {

Session::Session(const QString &dataFolder, QObject *parent)
    : QObject(parent),
      m_dataFolder(QString::fromStdString(withTrailingSeparator(toBytes(dataFolder))))
{
    try {
        m_folderUsable = createDataFolder(toBytes(m_dataFolder));
    } catch (...) {
    }
    m_workspace = std::make_unique<Workspace>(toBytes(m_dataFolder));
    m_paste = std::make_unique<PasteCommands>(static_cast<PasteSource &>(*this));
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
        m_workspace->reloadSettings();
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

} // namespace quorvel

#include "BrowserPage.h"

#include "ArticleContentPolicy.h"
#include "CertificateErrors.h"
#include "FormSubmissions.h"
#include "TWebbrowser.h"

#include <QWebEngineProfile>

namespace quorvel {

BrowserPage::BrowserPage(TWebbrowser *browser, QWebEngineProfile *profile)
    : QWebEnginePage(profile ? profile : QWebEngineProfile::defaultProfile(), browser),
      m_browser(browser)
{
    connect(this, &QWebEnginePage::certificateError, this,
            [this](const QWebEngineCertificateError &error) {
                handleCertificateError(this, error, isMainFrameAddress(error.url()));
            });
}

void BrowserPage::confineToArticle()
{
    if (m_confinedToArticle)
        return;
    m_confinedToArticle = true;
    ArticleContentPolicy::applyTo(this);
}

void BrowserPage::watchFormSubmissions()
{
    if (m_forms || m_confinedToArticle)
        return;
    m_forms = new FormSubmissions(this);
    connect(m_forms, &FormSubmissions::submitted, m_browser,
            [this](const QUrl &target, quint64 document) {
                emit m_browser->formSubmitted(m_browser, target, document);
            });
}

bool BrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (m_confinedToArticle) {
        if (isMainFrame && type == NavigationTypeLinkClicked &&
            (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
            emit m_browser->articleLinkClicked(url);
        return ArticleContentPolicy::allowsNavigation(url, type, isMainFrame);
    }
    if (m_forms)
        m_forms->noteNavigation(url, type, isMainFrame);
    if (isMainFrame) {
        m_mainFrameTarget = url;
        // An address typed or chosen in the program is the writer's own doing.
        if (type == NavigationTypeTyped)
            m_browser->noteUserGesture();
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

bool BrowserPage::isMainFrameAddress(const QUrl &url) const
{
    // The engine names the address it is loading, after any redirect: the one asked for or the
    // one the page shows while it goes there.
    const auto same = [&url](const QUrl &other) {
        return other.adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment);
    };
    return same(m_mainFrameTarget) || same(requestedUrl()) || same(this->url());
}

QWebEnginePage *BrowserPage::createWindow(WebWindowType)
{
    if (m_confinedToArticle)
        return nullptr; // an article opens no windows
    TWebbrowser *target = m_browser->createWindowFor();
    return target ? target->page() : nullptr;
}

void BrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message,
                                           int, const QString &)
{
    // Web pages' console chatter is of no use to the writer; it is passed on for the program's
    // own scripts, which recognise theirs.
    emit consoleMessage(message);
}

QStringList BrowserPage::chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                                     const QStringList &acceptedMimeTypes)
{
    QStringList chosen = QWebEnginePage::chooseFiles(mode, oldFiles, acceptedMimeTypes);
    if (!chosen.isEmpty())
        emit filesChosen(chosen);
    return chosen;
}

} // namespace quorvel

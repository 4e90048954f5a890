#include "ArticleContentPolicy.h"

#include <QUrl>
#include <QWebEngineSettings>

namespace quorvel {

namespace {

bool hasScheme(const QUrl &url, const QStringList &schemes)
{
    return schemes.contains(url.scheme(), Qt::CaseInsensitive);
}

// Documents made in the page itself, not fetched from anywhere.
const QStringList kInlineSchemes = {QStringLiteral("about"), QStringLiteral("data"),
                                    QStringLiteral("blob")};
// Not the network: the inline documents and the program's and the user's own files.
const QStringList kLocalSchemes =
    kInlineSchemes + QStringList{QStringLiteral("file"), QStringLiteral("qrc")};

} // namespace

bool ArticleContentPolicy::allowsNavigation(const QUrl &url, QWebEnginePage::NavigationType type,
                                            bool isMainFrame)
{
    if (!isMainFrame)
        return hasScheme(url, kInlineSchemes);
    // The program loads the article with setHtml and a blank page with load(); both are typed
    // navigations of an inline document. A file the writer drops is not loaded (see applyTo).
    return type == QWebEnginePage::NavigationTypeTyped && hasScheme(url, kInlineSchemes);
}

bool ArticleContentPolicy::allowsRequest(const QUrl &url,
                                         QWebEngineUrlRequestInfo::ResourceType type)
{
    return hasScheme(url, kLocalSchemes) || type == QWebEngineUrlRequestInfo::ResourceTypeImage ||
           type == QWebEngineUrlRequestInfo::ResourceTypeStylesheet;
}

void ArticleContentPolicy::applyTo(QWebEnginePage *page)
{
    QWebEngineSettings *settings = page->settings();
    // Only the page's own world: the program's scripts run in the application world.
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    settings->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    page->setUrlRequestInterceptor(new ArticleRequestFilter(page));
}

void ArticleRequestFilter::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (!ArticleContentPolicy::allowsRequest(info.requestUrl(), info.resourceType()))
        info.block(true);
}

} // namespace quorvel

#include "ArticleContentPolicy.h"

#include <QUrl>
#include <QWebEngineSettings>

namespace quorvel {

namespace {

bool isLocal(const QUrl &url)
{
    static const QStringList localSchemes = {QStringLiteral("about"), QStringLiteral("data"),
                                             QStringLiteral("blob"), QStringLiteral("file"),
                                             QStringLiteral("qrc")};
    return localSchemes.contains(url.scheme(), Qt::CaseInsensitive);
}

} // namespace

bool ArticleContentPolicy::allowsNavigation(const QUrl &url, QWebEnginePage::NavigationType type,
                                            bool isMainFrame)
{
    if (!isMainFrame)
        return isLocal(url) && url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive);
    // The program loads the article with setHtml and a blank page with load(); both are typed
    // navigations of a local document. A file the writer drops is not loaded (see applyTo).
    return type == QWebEnginePage::NavigationTypeTyped &&
           (url.scheme() == QLatin1String("data") || url.scheme() == QLatin1String("about"));
}

bool ArticleContentPolicy::allowsRequest(const QUrl &url,
                                         QWebEngineUrlRequestInfo::ResourceType type)
{
    return isLocal(url) || type == QWebEngineUrlRequestInfo::ResourceTypeImage ||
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

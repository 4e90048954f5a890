#pragma once

#include <QWebEnginePage>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

class QUrl;

namespace quorvel {

// What a page that shows an article (the design surface, the preview) may do. An article's
// HTML comes from the data folder and from whatever the writer pasted into it, so it is not
// trusted: its scripts do not run (the program's own scripts run in their own world), the page
// never leaves the article, and from the network it loads at most images and style sheets.
namespace ArticleContentPolicy {

// Main frame: only the program's own loads (typed, of an inline document: the article text or
// a blank page); no link, form, refresh or redirect. Frames inside the article: inline ones
// only (srcdoc, data).
bool allowsNavigation(const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame);

// Any local request; from the network, images and style sheets only.
bool allowsRequest(const QUrl &url, QWebEngineUrlRequestInfo::ResourceType type);

// Turns off script, window opening, navigation on drop, plug-ins and favicons in the page's
// settings and puts a request filter on the page (owned by the page).
void applyTo(QWebEnginePage *page);

} // namespace ArticleContentPolicy

// Blocks the requests ArticleContentPolicy::allowsRequest refuses.
class ArticleRequestFilter : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
};

} // namespace quorvel

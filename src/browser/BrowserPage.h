#pragma once

#include <QUrl>
#include <QWebEnginePage>

namespace quorvel {

class FormSubmissions;
class TWebbrowser;

// The page of a TWebbrowser: hands the engine's new-window requests to its
// browser, which lets the browser's owner decide, and asks the writer
// before it continues to a site whose certificate cannot be trusted. The
// engine's own dialogs for a page's alert, confirm and prompt are kept.
class BrowserPage : public QWebEnginePage {
    Q_OBJECT
public:
    // A page of the given profile; none means the engine's default profile.
    BrowserPage(TWebbrowser *browser, QWebEngineProfile *profile);

    // From now on the page shows an article, not the web (ArticleContentPolicy).
    void confineToArticle();
    // From now on the page reports the forms it submits through its browser.
    void watchFormSubmissions();
    // The watch, once started; none for a page that shows an article.
    const FormSubmissions *formSubmissions() const { return m_forms; }

signals:
    // A line a script wrote to the console: the program's own scripts report through it.
    void consoleMessage(const QString &message);
    // The user gave a file field of the page these files through the file dialog.
    void filesChosen(const QStringList &paths);

protected:
    QWebEnginePage *createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                            const QStringList &acceptedMimeTypes) override;

private:
    // Whether the address is where the page itself is going (not a frame or a resource in it).
    bool isMainFrameAddress(const QUrl &url) const;

    TWebbrowser *m_browser;
    QUrl m_mainFrameTarget; // the latest address the page itself was sent to
    bool m_confinedToArticle = false;
    FormSubmissions *m_forms = nullptr;
};

} // namespace quorvel

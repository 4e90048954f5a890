#pragma once

#include <QWebEnginePage>

namespace quorvel {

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

protected:
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override;

private:
    TWebbrowser *m_browser;
};

} // namespace quorvel

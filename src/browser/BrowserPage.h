#pragma once

#include <QWebEnginePage>

namespace quorvel {

class TWebbrowser;

// The page of a TWebbrowser: hands the engine's new-window requests to its
// browser, which lets the browser's owner decide.
class BrowserPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit BrowserPage(TWebbrowser *browser);

protected:
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override;

private:
    TWebbrowser *m_browser;
};

} // namespace quorvel

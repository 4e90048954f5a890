#include "BrowserPage.h"

#include "TWebbrowser.h"

namespace quorvel {

BrowserPage::BrowserPage(TWebbrowser *browser) : QWebEnginePage(browser), m_browser(browser) {}

QWebEnginePage *BrowserPage::createWindow(WebWindowType)
{
    TWebbrowser *target = m_browser->createWindowFor();
    return target ? target->page() : nullptr;
}

void BrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                           const QString &)
{
    // Web pages' console chatter is of no use to the writer.
}

} // namespace quorvel

#include "BrowserPage.h"

#include "CertificateErrors.h"
#include "TWebbrowser.h"

#include <QWebEngineProfile>

namespace quorvel {

BrowserPage::BrowserPage(TWebbrowser *browser, QWebEngineProfile *profile)
    : QWebEnginePage(profile ? profile : QWebEngineProfile::defaultProfile(), browser),
      m_browser(browser)
{
    connect(
        this, &QWebEnginePage::certificateError, this,
        [this](const QWebEngineCertificateError &error) { handleCertificateError(this, error); });
}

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

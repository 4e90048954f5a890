// The main window: browser navigation, the address row and the browser tabs' signals.
#include "TFrmMain.h"

#include "Addresses.h"
#include "BrowserTabs.h"
#include "ContentEditor.h"
#include "DownloadNames.h"
#include "FormFillCommands.h"
#include "InterfaceTexts.h"
#include "ListCommands.h"
#include "TWebbrowser.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>

namespace quorvel {

void TFrmMain::BtnRunClick()
{
    // Navigates the current tab to whatever text the address field holds; Enter in the field and
    // the Translate button also end here.
    m_tabs->navigateCurrent(m_address->text());
}

void TFrmMain::BtnReturnClick()
{
    // With no current browser the button does nothing.
    if (TWebbrowser *browser = currentBrowser()) {
        browser->back();
        // The field takes the address read straight after back(); pageTitleChanged later sets it
        // again from the browser.
        m_address->setText(browser->locationUrl());
    }
}

void TFrmMain::ToolBtnForwardClick()
{
    if (TWebbrowser *browser = currentBrowser()) {
        browser->forward();
        m_address->setText(browser->locationUrl());
    }
}

void TFrmMain::BtnRefreshClick()
{
    if (TWebbrowser *browser = currentBrowser())
        browser->reload();
}

void TFrmMain::ToolBtnStopClick()
{
    if (TWebbrowser *browser = currentBrowser())
        browser->stop();
}

void TFrmMain::BtnTranslateClick()
{
    QString base = QString::fromLatin1(addresses::translationService);
    // Only an address that does not already contain the service base is wrapped, so a second click
    // does not nest it; "example.org" becomes base + "translate?...&u=example.org".
    if (!m_address->text().contains(base))
        m_address->setText(base + "translate?hl=en&sl=auto&tl=zh-TW&u=" + m_address->text());
    // Runs after the rewrite so that the navigation reads the wrapped address from the field.
    BtnRunClick();
}

void TFrmMain::BtnSaveAsNewWebsiteClick()
{
    m_listCommands->BtnSaveAsNewWebsiteClick();
}

void TFrmMain::BtnFillFormClick()
{
    m_formFill->BtnFillFormClick();
}

void TFrmMain::connectBrowserTabs()
{
    connect(m_tabs, &BrowserTabs::currentStatusTextChanged, m_status, &QLabel::setText);
    connect(m_tabs, &BrowserTabs::progressChanged, this, [this](int progress, int maximum) {
        m_progress->setValue(progress);
        m_progress->setMaximum(maximum);
    });
    // The back and forward buttons follow the current tab's history; both start disabled until
    // this signal first arrives.
    connect(m_tabs, &BrowserTabs::historyStateChanged, this, [this](bool back, bool forward) {
        m_back->setEnabled(back);
        m_forward->setEnabled(forward);
    });
    // The title is reset to the application title and version with one decimal in the user's
    // locale, so version 2.5 reads "2,5" where the comma is the decimal sign.
    connect(m_tabs, &BrowserTabs::pageTitleChanged, this, [this] {
        setWindowTitle(QString("%1 %2").arg(texts::applicationTitle,
                                            QLocale().toString(texts::version, 'f', 1)));
        if (TWebbrowser *browser = currentBrowser())
            m_address->setText(browser->locationUrl());
    });
    connect(m_tabs, &BrowserTabs::firstBrowserNavigateComplete, m_address, &QLineEdit::setText);
    connect(m_tabs, &BrowserTabs::currentBrowserRefreshed, this, [this](TWebbrowser *browser) {
        // A browser that has not loaded anything yet has no address to show.
        if (!browser->locationUrl().isEmpty())
            m_address->setText(browser->locationUrl());
    });
    connect(m_tabs, &BrowserTabs::downloadComplete, statusBar(), qOverload<>(&QWidget::update));
    connect(m_tabs, &BrowserTabs::fileDownloadProgress, this,
            [this](qint64 received, qint64 total) {
                // A negative percent means the total size is unknown; the range 0..0 makes the bar
                // show busy, and the value is held at 0.
                int percent = downloadPercent(received, total);
                m_progress->setRange(0, percent < 0 ? 0 : 100); // busy while the size is unknown
                m_progress->setValue(std::max(percent, 0));
            });
    connect(m_tabs, &BrowserTabs::fileDownloadFinished, this,
            [this](bool, const QString &message) { showHint(message); });
    // Each tab switch marks the newly current browser stale.
    connect(m_tabs, &QTabWidget::currentChanged, this,
            [this] { m_tabs->markCurrentBrowserStale(); });
    // The article's design surface is a second page of the engine: it is made once the first
    // tab has shown its page, so that the two do not compete at start.
    connect(m_tabs->firstBrowser(), &TWebbrowser::downloadComplete, m_contentEditor,
            &ContentEditor::startDesignSurface,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

} // namespace quorvel

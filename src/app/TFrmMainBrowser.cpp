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
    PageControl->navigateCurrent(EditCurURL->text());
}

void TFrmMain::BtnReturnClick()
{
    if (TWebbrowser *browser = currentBrowser()) {
        browser->back();
        EditCurURL->setText(browser->locationUrl());
    }
}

void TFrmMain::ToolBtnForwardClick()
{
    if (TWebbrowser *browser = currentBrowser()) {
        browser->forward();
        EditCurURL->setText(browser->locationUrl());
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
    if (!EditCurURL->text().contains(base))
        EditCurURL->setText(base + "translate?hl=en&sl=auto&tl=zh-TW&u=" + EditCurURL->text());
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
    connect(PageControl, &BrowserTabs::currentStatusTextChanged, StatusPanel1, &QLabel::setText);
    connect(PageControl, &BrowserTabs::progressChanged, this, [this](int progress, int maximum) {
        ProgressBar1->setValue(progress);
        ProgressBar1->setMaximum(maximum);
    });
    connect(PageControl, &BrowserTabs::historyStateChanged, this, [this](bool back, bool forward) {
        ToolbtnBack->setEnabled(back);
        ToolBtnForward->setEnabled(forward);
    });
    connect(PageControl, &BrowserTabs::pageTitleChanged, this, [this] {
        setWindowTitle(QString("%1 %2").arg(texts::applicationTitle,
                                            QLocale().toString(texts::version, 'f', 1)));
        if (TWebbrowser *browser = currentBrowser())
            EditCurURL->setText(browser->locationUrl());
    });
    connect(PageControl, &BrowserTabs::firstBrowserNavigateComplete, EditCurURL,
            &QLineEdit::setText);
    connect(PageControl, &BrowserTabs::currentBrowserRefreshed, this, [this](TWebbrowser *browser) {
        // A browser that has not loaded anything yet has no address to show.
        if (!browser->locationUrl().isEmpty())
            EditCurURL->setText(browser->locationUrl());
    });
    connect(PageControl, &BrowserTabs::downloadComplete, statusBar(),
            qOverload<>(&QWidget::update));
    connect(PageControl, &BrowserTabs::fileDownloadProgress, this,
            [this](qint64 received, qint64 total) {
                int percent = downloadPercent(received, total);
                ProgressBar1->setRange(0, percent < 0 ? 0 : 100); // busy while the size is unknown
                ProgressBar1->setValue(std::max(percent, 0));
            });
    connect(PageControl, &BrowserTabs::fileDownloadFinished, this,
            [this](bool, const QString &message) { showHint(message); });
    connect(PageControl, &QTabWidget::currentChanged, this,
            [this] { PageControl->markCurrentBrowserStale(); });
    // The article's design surface is a second page of the engine: it is made once the first
    // tab has shown its page, so that the two do not compete at start.
    connect(PageControl->firstBrowser(), &TWebbrowser::downloadComplete, PnlPostEditor,
            &ContentEditor::startDesignSurface,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

} // namespace quorvel

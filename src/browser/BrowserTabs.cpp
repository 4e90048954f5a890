/*
 * Manages a tab widget in which each page is a sheet holding one TWebbrowser, made by
 * addBrowserTab, which relays that browser's signals as this widget's own. The first tab is made
 * at construction, and neither closeCurrentTab nor closeAllTabs removes it. m_currentBrowser is
 * the browser that commands act on: a tab change only marks it stale, and refreshCurrentBrowser
 * brings it up to date and announces it. A page's request for a new window becomes a new tab
 * through openTabForNewWindow, run inside the browser's signal.
 */
#include "BrowserTabs.h"

#include "BrowserProfile.h"
#include "BrowserTabBar.h"
#include "DownloadSaver.h"
#include "TWebbrowser.h"
#include "TabCaption.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>
#include <QWebEnginePage>

namespace quorvel {

BrowserTabs::BrowserTabs(QWidget *parent)
    : QTabWidget(parent), m_tabBar(new BrowserTabBar(this)), m_tabMenu(new QMenu(this)),
      m_closeTabAction(new QAction(tr("Close the current page"), m_tabMenu)),
      m_closeAllTabsAction(new QAction(tr("Close all pages"), m_tabMenu))
{
    setObjectName(QStringLiteral("PageControl"));
    setTabBar(m_tabBar);
    setDocumentMode(true);

    // With no BrowserProfile alive, download progress is not relayed and the first tab is given a
    // null profile.
    BrowserProfile *profile = BrowserProfile::current();
    if (profile) {
        connect(profile->downloads(), &DownloadSaver::progressChanged, this,
                &BrowserTabs::fileDownloadProgress);
        connect(profile->downloads(), &DownloadSaver::finished, this,
                &BrowserTabs::fileDownloadFinished);
    }
    m_firstBrowser =
        addBrowserTab(profile ? profile->profile() : nullptr, 0, QStringLiteral("about:blank"),
                      QStringLiteral("TabSheet1"), QStringLiteral("WebBrowser1"));
    m_currentBrowser = m_firstBrowser;
    // Stale from the start, so the first refreshCurrentBrowser announces the first browser
    // although it is already current.
    m_currentStale = true;
    // Only the first tab's browser reports completed navigations to the address bar.
    connect(m_firstBrowser, &TWebbrowser::navigateComplete, this,
            [this](TWebbrowser *browser, const QUrl &) {
                emit firstBrowserNavigateComplete(browser->locationUrl());
            });

    m_tabMenu->setObjectName(QStringLiteral("PCPopup"));
    m_closeTabAction->setObjectName(QStringLiteral("CloseTab1"));
    m_closeAllTabsAction->setObjectName(QStringLiteral("MnCloseAllPage"));
    m_tabMenu->addAction(m_closeTabAction);
    m_tabMenu->addAction(m_closeAllTabsAction);
    m_tabMenu->setDefaultAction(m_closeTabAction);
    connect(m_closeTabAction, &QAction::triggered, this, [this] { closeCurrentTab(); });
    connect(m_closeAllTabsAction, &QAction::triggered, this, [this] { closeAllTabs(); });

    connect(m_tabBar, &BrowserTabBar::contextMenuRequestedAt, this, &BrowserTabs::showTabMenu);
    connect(m_tabBar, &BrowserTabBar::leftDoubleClicked, this, [this] {
        // A double click closes only when the menu command is available, so hiding or disabling
        // the action also turns off this gesture.
        if (m_closeTabAction->isVisible() && m_closeTabAction->isEnabled())
            closeCurrentTab();
    });
    connect(this, &QTabWidget::currentChanged, this, [this] { markCurrentBrowserStale(); });
}

BrowserTabs::~BrowserTabs() = default;

TWebbrowser *BrowserTabs::addBrowserTab(QWebEngineProfile *profile, int index,
                                        const QString &caption, const QString &sheetName,
                                        const QString &browserName)
{
    auto *sheet = new QWidget;
    sheet->setObjectName(sheetName);
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *browser = new TWebbrowser(profile, sheet);
    browser->setObjectName(browserName);
    browser->setAccessibleName(tr("Web page"));
    browser->setKeepsTabInPage(true);
    browser->watchFormSubmissions();
    layout->addWidget(browser);
    connectBrowser(browser);
    insertTab(index, sheet, caption);
    // m_tabsMade only grows, so the numbered names are not reused after a close: with three tabs
    // made and the third closed, the next tab is TabSheet4.
    ++m_tabsMade;
    emit browserAdded(browser);
    return browser;
}

void BrowserTabs::connectBrowser(TWebbrowser *browser)
{
    connect(browser, &TWebbrowser::statusTextChanged, this,
            [this](TWebbrowser *reporter, const QString &text) {
                // Status text from tabs other than the current browser is dropped; progress and
                // history state are passed on from every tab.
                if (m_currentBrowser && m_currentBrowser == reporter)
                    emit currentStatusTextChanged(text);
            });
    connect(browser, &TWebbrowser::progressChanged, this,
            [this](TWebbrowser *, int progress, int maximum) {
                emit progressChanged(progress, maximum);
            });
    connect(browser, &TWebbrowser::historyStateChanged, this,
            [this](TWebbrowser *, bool back, bool forward) {
                emit historyStateChanged(back, forward);
            });
    connect(browser, &TWebbrowser::browserTitleChanged, this, &BrowserTabs::onTitleChanged);
    connect(browser, &TWebbrowser::downloadComplete, this, [this] { emit downloadComplete(); });
    connect(browser, &TWebbrowser::formSubmitted, this, &BrowserTabs::formSubmitted);
    connect(
        browser, &TWebbrowser::newWindowRequested, this,
        [this](TWebbrowser::NewWindowRequest *request) {
            // A direct connection, so request->target is filled in before the emit returns to the
            // requesting browser.
            request->target = openTabForNewWindow(request->requester);
        },
        Qt::DirectConnection);
}

TWebbrowser *BrowserTabs::browserAt(int index) const
{
    QWidget *sheet = widget(index);
    // Only a direct child of the sheet counts; an out-of-range index gives no sheet and so no
    // browser.
    return sheet ? sheet->findChild<TWebbrowser *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

TWebbrowser *BrowserTabs::activeBrowser() const
{
    return browserAt(currentIndex());
}

int BrowserTabs::indexOfBrowser(const TWebbrowser *browser) const
{
    if (!browser)
        return -1;
    for (int i = 0; i < count(); ++i) {
        if (browserAt(i) == browser)
            return i;
    }
    return -1;
}

bool BrowserTabs::refreshCurrentBrowser()
{
    // Returns whether the current browser changed; nothing happens, and nothing is emitted, unless
    // a tab change marked it stale.
    if (!m_currentStale)
        return false;
    TWebbrowser *active = activeBrowser();
    const bool changed = active != m_currentBrowser;
    m_currentBrowser = active;
    m_currentStale = false;
    emit currentBrowserRefreshed(active);
    return changed;
}

void BrowserTabs::adoptActiveBrowser()
{
    m_currentBrowser = activeBrowser();
}

void BrowserTabs::navigateCurrent(const QString &address)
{
    if (m_currentBrowser)
        m_currentBrowser->navigate(address);
}

TWebbrowser *BrowserTabs::openTab(const QUrl &url)
{
    const QString number = QString::number(m_tabsMade + 1);
    // New tabs share the first browser's profile and open just right of the current tab.
    TWebbrowser *browser = addBrowserTab(
        m_firstBrowser->page()->profile(), currentIndex() + 1, QStringLiteral("Blank"),
        QStringLiteral("TabSheet") + number, QStringLiteral("WebBrowser") + number);
    // The browser's parent is the sheet, which is the page of the tab.
    setCurrentWidget(browser->parentWidget());
    markCurrentBrowserStale();
    browser->load(url);
    return browser;
}

TWebbrowser *BrowserTabs::openTabForNewWindow(TWebbrowser *requester)
{
    // A page that opens windows while it is still loading gets none.
    if (!requester || requester->readyState() != TWebbrowser::ReadyState::Complete)
        return nullptr;
    const QString number = QString::number(m_tabsMade + 1);
    TWebbrowser *browser =
        // The engine hands the new window only to a page of the opener's profile.
        addBrowserTab(requester->page()->profile(), currentIndex() + 1, QStringLiteral("Blank"),
                      QStringLiteral("TabSheet") + number, QStringLiteral("WebBrowser") + number);
    setCurrentWidget(browser->parentWidget());
    markCurrentBrowserStale();
    emit newWindowTabOpened(browser);
    return browser;
}

void BrowserTabs::removeBrowserTab(int index)
{
    QWidget *sheet = widget(index);
    TWebbrowser *browser = browserAt(index);
    // Cutting the browser off from this widget first keeps its late signals, still possible until
    // the deferred delete runs, from reaching these handlers.
    if (browser)
        browser->disconnect(this);
    removeTab(index);
    // Deleted later: the request may come from inside one of the browser's own signals.
    sheet->deleteLater();
    // Commands must never act on a browser whose tab is gone; the callers
    // put the browser of the tab they activate in its place.
    if (m_currentBrowser && m_currentBrowser == browser)
        m_currentBrowser = nullptr;
}

bool BrowserTabs::closeCurrentTab()
{
    const int index = currentIndex();
    // Index 0 is the first tab, which is never closed; false tells the caller nothing happened.
    if (count() <= 1 || index <= 0)
        return false;
    removeBrowserTab(index);
    // The tab to the left becomes current: closing the third of three tabs leaves the second
    // active.
    setCurrentIndex(index - 1);
    // If the closed tab held the current browser it was cleared, so the now active browser takes
    // its place.
    if (!m_currentBrowser)
        m_currentBrowser = activeBrowser();
    markCurrentBrowserStale();
    return true;
}

int BrowserTabs::closeAllTabs()
{
    if (count() <= 1)
        return 0;
    int closed = 0;
    // Closes from the right end, stopping at kMaxTabsClosedPerCommand per call, so with many tabs
    // some may remain; the return value is the number actually closed.
    for (int index = count() - 1; index >= 1 && closed < kMaxTabsClosedPerCommand; --index) {
        removeBrowserTab(index);
        ++closed;
    }
    setCurrentIndex(0);
    if (!m_currentBrowser)
        m_currentBrowser = activeBrowser();
    markCurrentBrowserStale();
    return closed;
}

void BrowserTabs::onTitleChanged(TWebbrowser *browser, const QString &title)
{
    const int index = indexOfBrowser(browser);
    // The caption is derived from the title by tabCaptionForTitle; pageTitleChanged is emitted
    // even when the browser is in no tab.
    if (index >= 0)
        setTabText(index, tabCaptionForTitle(title));
    emit pageTitleChanged(browser, title);
}

void BrowserTabs::showTabMenu(const QPoint &globalPos)
{
    // Not exec(): the menu must not hold a nested loop while tabs change.
    m_tabMenu->popup(globalPos);
}

} // namespace quorvel

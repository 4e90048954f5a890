#pragma once

#include <QPointer>
#include <QTabWidget>

class QAction;
class QMenu;
class QWebEngineProfile;

namespace quorvel {

class BrowserTabBar;
class TWebbrowser;

// The browser tabs of the main window (objectName "PageControl"). Every tab
// holds one TWebbrowser that fills it. The first tab, "TabSheet1" with
// "WebBrowser1", exists from the start with the caption "about:blank" and is
// never closed. Pages that ask for a new window get a tab "Blank" right of
// the active tab (refused while the asking page is still loading).
//
// CurrentBrowser is the browser the main window's commands act on. When the
// active tab changes (by the user or by one of the operations here) it is
// marked stale; refreshCurrentBrowser(), which the key router calls for each
// event, then makes the active tab's browser CurrentBrowser. Until then
// commands keep acting on the previous one, except that a closed tab's
// browser is never left as CurrentBrowser.
//
// Wiring for the main window:
//  - currentStatusTextChanged → second status bar panel
//  - progressChanged → ProgressBar1 (value, then maximum)
//  - historyStateChanged → ToolbtnBack / ToolBtnForward enabled (from any tab)
//  - pageTitleChanged → window caption and address bar (the tab caption is
//    already updated when it arrives)
//  - firstBrowserNavigateComplete → address bar
//  - currentBrowserRefreshed → address bar (currentBrowser()->locationUrl())
//  - downloadComplete → repaint the status bar
//  - fileDownloadProgress → ProgressBar1 (downloadPercent(received, total)
//    from DownloadNames.h: -1 means the size is unknown, so show the bar
//    busy; (0, 0) comes when no download is running any more)
//  - fileDownloadFinished → the hint strip (the message says what happened)
//
// Every tab's page belongs to the BrowserProfile that exists when the tabs
// are made (cookies and logins kept between runs, downloads saved to the
// Downloads folder); without one, to the engine's default profile, and
// downloads are not saved.
class BrowserTabs : public QTabWidget {
    Q_OBJECT
public:
    static constexpr int kMaxTabsClosedPerCommand = 30;

    explicit BrowserTabs(QWidget *parent = nullptr);
    ~BrowserTabs() override;

    TWebbrowser *firstBrowser() const { return m_firstBrowser; } // object name "WebBrowser1"
    TWebbrowser *browserAt(int index) const;
    TWebbrowser *activeBrowser() const;                   // the active tab's browser, now
    int indexOfBrowser(const TWebbrowser *browser) const; // -1 when not in a tab

    // CurrentBrowser and its stale flag.
    TWebbrowser *currentBrowser() const { return m_currentBrowser; }
    bool isCurrentBrowserStale() const { return m_currentStale; }
    void markCurrentBrowserStale() { m_currentStale = true; }
    // When stale: the active tab's browser becomes CurrentBrowser, the flag
    // is cleared and currentBrowserRefreshed is emitted (the address bar
    // follows it). Returns whether CurrentBrowser changed.
    bool refreshCurrentBrowser();
    // Makes the active tab's browser CurrentBrowser at once (after the
    // selected website has been opened); the stale flag is left as it is.
    void adoptActiveBrowser();

    // CurrentBrowser navigates to the address, handed over as typed.
    void navigateCurrent(const QString &address);

    // The new-window handler: refuses (returns nullptr) while the requesting
    // browser is still loading; otherwise inserts a tab "Blank" right of the
    // active tab, makes it active, marks CurrentBrowser stale and returns the
    // new browser, into which the engine loads the requested page.
    TWebbrowser *openTabForNewWindow(TWebbrowser *requester);
    // Opens the address in a new tab "Blank" right of the active tab, which becomes active
    // (a link the writer clicked in the article's preview). Returns the new browser.
    TWebbrowser *openTab(const QUrl &url);

    // Close current tab: nothing with one tab or with the first tab active;
    // otherwise the active tab goes and the tab left of it becomes active.
    // Returns whether a tab was closed.
    bool closeCurrentTab();
    // Close all tabs: closes from the last tab towards the second, at most
    // kMaxTabsClosedPerCommand, then activates the first tab. Returns how
    // many tabs were closed.
    int closeAllTabs();

    // The tab strip's context menu "PCPopup" and its items "CloseTab1"
    // ("Close the current page", the default item) and "MnCloseAllPage"
    // ("Close all pages"). Hiding or disabling CloseTab1 also stops the
    // double click from closing tabs.
    QMenu *tabMenu() const { return m_tabMenu; }
    QAction *closeTabAction() const { return m_closeTabAction; }
    QAction *closeAllTabsAction() const { return m_closeAllTabsAction; }
    BrowserTabBar *browserTabBar() const { return m_tabBar; }

signals:
    void currentStatusTextChanged(const QString &text);
    void progressChanged(int progress, int maximum);
    void historyStateChanged(bool canGoBack, bool canGoForward);
    void pageTitleChanged(quorvel::TWebbrowser *browser, const QString &title);
    void firstBrowserNavigateComplete(const QString &locationUrl);
    void downloadComplete();
    void currentBrowserRefreshed(quorvel::TWebbrowser *browser);
    void newWindowTabOpened(quorvel::TWebbrowser *browser);
    // A tab was made (the first one is made before anyone could listen: firstBrowser()).
    void browserAdded(quorvel::TWebbrowser *browser);
    // A page's download: bytes so far and expected (-1: unknown; (0, 0)
    // when none runs any more), then the outcome in words ("Downloaded
    // report.pdf to /home/ann/Downloads", or why it was not saved).
    void fileDownloadProgress(qint64 received, qint64 total);
    void fileDownloadFinished(bool ok, const QString &message);
    // A form of the page of a tab was sent to the address (TWebbrowser::formSubmitted).
    void formSubmitted(quorvel::TWebbrowser *browser, const QUrl &target, quint64 document);

private:
    TWebbrowser *addBrowserTab(QWebEngineProfile *profile, int index, const QString &caption,
                               const QString &sheetName, const QString &browserName);
    void connectBrowser(TWebbrowser *browser);
    void removeBrowserTab(int index);
    void onTitleChanged(TWebbrowser *browser, const QString &title);
    void showTabMenu(const QPoint &globalPos);

    BrowserTabBar *m_tabBar;
    TWebbrowser *m_firstBrowser = nullptr;
    QPointer<TWebbrowser> m_currentBrowser;
    bool m_currentStale = true;
    int m_tabsMade = 0;
    QMenu *m_tabMenu;
    QAction *m_closeTabAction;
    QAction *m_closeAllTabsAction;
};

} // namespace quorvel

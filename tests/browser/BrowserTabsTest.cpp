/*
 * These tests run BrowserTabs in a real window and load local fixture pages into it through
 * fixtureUrl. init gives each test a fresh, shown 800 by 500 BrowserTabs, and cleanup destroys it.
 * openTabs loads opener.html into the first tab and then opens tabs for new windows from it one at
 * a time, so every new tab goes to the end. The tests cover where new tabs are placed, the closing
 * rules (the first tab never closes, and closeAllTabs closes at most thirty), captions, signals,
 * and the current browser that commands act on, which follows the active tab only after
 * refreshCurrentBrowser.
 */
#include "BrowserTabs.h"
#include "BrowserTabBar.h"
#include "BrowserTestSupport.h"
#include "TWebbrowser.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QWebEngineHistory>

#include <memory>

using namespace quorvel;
using namespace quorvel::test;

// The browser tabs in a real window with real pages from local fixtures.
class BrowserTabsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithTheFirstTab();
    void newWindowFromLoadedPageOpensBlankTabRightOfActive();
    void newWindowWhileLoadingOpensNothing();
    void pageClosingItsWindowLeavesTabOnAboutBlank();
    void pageClosingANewWindowKeepsItsTab();
    void titleSetsTheTabCaption();
    void closeCurrentTabRules();
    void closeAllTabsClosesAtMostThirty();
    void contextMenuClosesTheActiveTabNotTheOneUnderTheMouse();
    void doubleClickClosesCurrentTabWhileTheCommandIsAvailable();
    void currentBrowserFollowsTheActiveTabWhenRefreshed();
    void statusProgressAndHistoryAreReported();
    void tabStripIsDrawnInItsColours();

private:
    // Loads the opener fixture into the first tab and opens `count` tabs
    // for new windows from it.
    void openTabs(int count);
    std::unique_ptr<BrowserTabs> m_tabs;
};

void BrowserTabsTest::init()
{
    m_tabs = std::make_unique<BrowserTabs>();
    m_tabs->resize(800, 500);
    m_tabs->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_tabs.get()));
}

void BrowserTabsTest::cleanup()
{
    m_tabs.reset();
}

void BrowserTabsTest::openTabs(int count)
{
    QVERIFY(loadAndWait(m_tabs->firstBrowser(), fixtureUrl(QStringLiteral("opener.html"))));
    for (int i = 0; i < count; ++i) {
        // Because a new tab goes right of the active one, making the last tab current first puts
        // each new tab at the end; for count = 3 the tabs end up at indexes 1, 2 and 3.
        m_tabs->setCurrentIndex(m_tabs->count() - 1);
        // The opener is always the loaded first browser, and the call is made directly rather than
        // from page script.
        QVERIFY(m_tabs->openTabForNewWindow(m_tabs->firstBrowser()) != nullptr);
    }
    QCOMPARE(m_tabs->count(), count + 1);
}

void BrowserTabsTest::startsWithTheFirstTab()
{
    // These object names are the ones the window form uses.
    QCOMPARE(m_tabs->objectName(), QStringLiteral("PageControl"));
    QCOMPARE(m_tabs->count(), 1);
    QCOMPARE(m_tabs->tabText(0), QStringLiteral("about:blank"));
    QCOMPARE(m_tabs->widget(0)->objectName(), QStringLiteral("TabSheet1"));
    QCOMPARE(m_tabs->firstBrowser()->objectName(), QStringLiteral("WebBrowser1"));
    QCOMPARE(m_tabs->browserAt(0), m_tabs->firstBrowser());
    QCOMPARE(m_tabs->currentBrowser(), m_tabs->firstBrowser());
    // The current browser starts out stale, so the first refresh counts as a change (see
    // currentBrowserFollowsTheActiveTabWhenRefreshed).
    QVERIFY(m_tabs->isCurrentBrowserStale());
    QCOMPARE(m_tabs->tabMenu()->objectName(), QStringLiteral("PCPopup"));
    QCOMPARE(m_tabs->closeTabAction()->text(), QStringLiteral("Close the current page"));
    QCOMPARE(m_tabs->closeAllTabsAction()->text(), QStringLiteral("Close all pages"));
    QCOMPARE(m_tabs->tabMenu()->defaultAction(), m_tabs->closeTabAction());
}

void BrowserTabsTest::newWindowFromLoadedPageOpensBlankTabRightOfActive()
{
    TWebbrowser *first = m_tabs->firstBrowser();
    QVERIFY(loadAndWait(first, fixtureUrl(QStringLiteral("opener.html"))));
    QCOMPARE(first->readyState(), TWebbrowser::ReadyState::Complete);

    // A first new window: right of the active first tab.
    QSignalSpy opened(m_tabs.get(), &BrowserTabs::newWindowTabOpened);
    // The script ends in true, so its result is a plain value rather than the window that
    // window.open returns.
    runInPage(first, QStringLiteral("window.open('target.html'); true"));
    QTRY_COMPARE(m_tabs->count(), 2);
    // The new tab becomes active, and the current browser goes stale until it is refreshed.
    QCOMPARE(m_tabs->currentIndex(), 1);
    QVERIFY(m_tabs->isCurrentBrowserStale());
    TWebbrowser *target = m_tabs->browserAt(1);
    QCOMPARE(opened.count(), 1);
    QTRY_COMPARE(target->url(), fixtureUrl(QStringLiteral("target.html")));
    QTRY_COMPARE(target->readyState(), TWebbrowser::ReadyState::Complete);
    // Captions are cut: "Target page..." is eleven characters of the title followed by "...".
    QTRY_COMPARE(m_tabs->tabText(1), QStringLiteral("Target page..."));
    QCOMPARE(
        runInPage(target, QStringLiteral("document.getElementById('marker') !== null")).toBool(),
        true);

    // From the first tab again, made active: the new tab goes between the two.
    m_tabs->setCurrentIndex(0);
    // The link also opens a new window. It goes right of the now active first tab, at index 1, and
    // pushes the earlier target to index 2. Its caption reads "Blank" before its page arrives.
    runInPage(first, QStringLiteral("document.getElementById('link').click(); true"));
    QTRY_COMPARE(m_tabs->count(), 3);
    QCOMPARE(m_tabs->currentIndex(), 1);
    QCOMPARE(m_tabs->tabText(1), QStringLiteral("Blank"));
    QCOMPARE(m_tabs->browserAt(2), target);
    QTRY_COMPARE(m_tabs->browserAt(1)->url(), fixtureUrl(QStringLiteral("target.html")));
}

void BrowserTabsTest::newWindowWhileLoadingOpensNothing()
{
    TWebbrowser *first = m_tabs->firstBrowser();
    int requests = 0;
    bool anyGranted = false;
    // The direct connection runs the handler inside the emission, so it sees whether the request
    // was given a target before the emitting call returns.
    connect(
        first, &TWebbrowser::newWindowRequested, this,
        [&](TWebbrowser::NewWindowRequest *request) {
            ++requests;
            anyGranted = anyGranted || request->target != nullptr;
        },
        Qt::DirectConnection);

    QVERIFY(loadAndWait(first, fixtureUrl(QStringLiteral("opens-while-loading.html"))));
    QCOMPARE(requests, 1); // the page did ask while it was loading...
    QVERIFY(!anyGranted);  // ...and got nothing
    QCOMPARE(m_tabs->count(), 1);
    QCOMPARE(m_tabs->currentIndex(), 0);

    // The same request once the page has finished opens a tab.
    runInPage(first, QStringLiteral("window.open('target.html'); true"));
    QTRY_COMPARE(m_tabs->count(), 2);
    QCOMPARE(m_tabs->tabText(1).isEmpty(), false);
    QVERIFY(anyGranted);
}

void BrowserTabsTest::pageClosingItsWindowLeavesTabOnAboutBlank()
{
    TWebbrowser *first = m_tabs->firstBrowser();
    // The spy exists before the load, so a close request made while the page is loading is
    // counted. The tab stays and shows about:blank.
    QSignalSpy closeRequests(first, &TWebbrowser::closeRequestedByPage);
    QVERIFY(loadAndWait(first, fixtureUrl(QStringLiteral("closes-itself.html"))));
    QTRY_COMPARE(closeRequests.count(), 1);
    QTRY_COMPARE(first->url(), QUrl(QStringLiteral("about:blank")));
    QCOMPARE(m_tabs->count(), 1);
    QCOMPARE(m_tabs->browserAt(0), first);
    QVERIFY(first->isVisible());
}

void BrowserTabsTest::pageClosingANewWindowKeepsItsTab()
{
    // With a count of 0, openTabs only loads the opener into the first tab.
    openTabs(0);
    runInPage(m_tabs->firstBrowser(), QStringLiteral("window.open('target.html'); true"));
    QTRY_COMPARE(m_tabs->count(), 2);
    TWebbrowser *opened = m_tabs->browserAt(1);
    QTRY_COMPARE(opened->readyState(), TWebbrowser::ReadyState::Complete);
    QTRY_COMPARE(opened->url(), fixtureUrl(QStringLiteral("target.html")));

    // A window the page closes keeps its tab at index 1 and goes to about:blank.
    runInPage(opened, QStringLiteral("window.close(); true"));
    QTRY_COMPARE(opened->url(), QUrl(QStringLiteral("about:blank")));
    QCOMPARE(m_tabs->count(), 2);
    QCOMPARE(m_tabs->browserAt(1), opened);
}

void BrowserTabsTest::titleSetsTheTabCaption()
{
    QSignalSpy titles(m_tabs.get(), &BrowserTabs::pageTitleChanged);
    QVERIFY(loadAndWait(m_tabs->firstBrowser(), fixtureUrl(QStringLiteral("long-title.html"))));
    // For example, "A title of twenty-five ch" becomes the caption "A title of ...", the first
    // eleven characters plus "...". The signal's second argument carries the 25 characters, and a
    // short title like "Opener" is shown whole.
    QTRY_COMPARE(m_tabs->tabText(0), QStringLiteral("A title of ..."));
    QVERIFY(!titles.isEmpty());
    QCOMPARE(titles.last().at(1).toString(), QStringLiteral("A title of twenty-five ch"));

    QVERIFY(loadAndWait(m_tabs->firstBrowser(), fixtureUrl(QStringLiteral("opener.html"))));
    QTRY_COMPARE(m_tabs->tabText(0), QStringLiteral("Opener"));
}

void BrowserTabsTest::closeCurrentTabRules()
{
    // One tab: nothing to close.
    QVERIFY(!m_tabs->closeCurrentTab());
    QVERIFY(!m_tabs->closeAllTabs());
    QCOMPARE(m_tabs->count(), 1);

    openTabs(3);
    const QList<TWebbrowser *> before = {m_tabs->browserAt(0), m_tabs->browserAt(1),
                                         m_tabs->browserAt(2), m_tabs->browserAt(3)};

    // The first tab active: nothing happens, even with other tabs.
    m_tabs->setCurrentIndex(0);
    // The first tab is never closed, even when it is active.
    QVERIFY(!m_tabs->closeCurrentTab());
    QCOMPARE(m_tabs->count(), 4);

    // Otherwise the active tab goes and its left neighbour becomes active.
    m_tabs->setCurrentIndex(2);
    // The refresh makes the current browser up to date, so the test can see that closing the tab
    // makes it stale again.
    m_tabs->refreshCurrentBrowser();
    QVERIFY(!m_tabs->isCurrentBrowserStale());
    // The QPointer becomes null once the closed browser is destroyed, which happens later than the
    // close itself.
    QPointer<TWebbrowser> closed = before[2];
    QVERIFY(m_tabs->closeCurrentTab());
    QCOMPARE(m_tabs->count(), 3);
    QCOMPARE(m_tabs->currentIndex(), 1);
    QCOMPARE(m_tabs->browserAt(1), before[1]);
    QCOMPARE(m_tabs->browserAt(2), before[3]);
    QVERIFY(m_tabs->isCurrentBrowserStale());
    QVERIFY(m_tabs->currentBrowser() != closed); // never a closed tab's browser
    QTRY_VERIFY(closed.isNull());                // and the browser is destroyed
}

void BrowserTabsTest::closeAllTabsClosesAtMostThirty()
{
    // There are forty tabs with index 25 active. Closing thirty leaves indexes 0 to 9 untouched,
    // so the tabs are closed from the right end, and the first tab becomes active.
    openTabs(39);
    QList<TWebbrowser *> kept;
    for (int i = 0; i < 10; ++i)
        kept << m_tabs->browserAt(i);
    m_tabs->setCurrentIndex(25);

    QCOMPARE(m_tabs->closeAllTabs(), 30);
    QCOMPARE(m_tabs->count(), 10);
    QCOMPARE(m_tabs->currentIndex(), 0);
    QVERIFY(m_tabs->isCurrentBrowserStale());
    for (int i = 0; i < 10; ++i)
        QCOMPARE(m_tabs->browserAt(i), kept[i]);

    // The second call closes the 9 tabs left besides the first one, and the third finds nothing to
    // close.
    QCOMPARE(m_tabs->closeAllTabs(), 9);
    QCOMPARE(m_tabs->count(), 1);
    QCOMPARE(m_tabs->browserAt(0), m_tabs->firstBrowser());
    QCOMPARE(m_tabs->closeAllTabs(), 0);
}

void BrowserTabsTest::contextMenuClosesTheActiveTabNotTheOneUnderTheMouse()
{
    openTabs(3);
    m_tabs->setCurrentIndex(3);
    TWebbrowser *active = m_tabs->browserAt(3);
    TWebbrowser *underMouse = m_tabs->browserAt(1);
    BrowserTabBar *bar = m_tabs->browserTabBar();
    const QPoint pos = bar->tabRect(1).center();

    // A right click does not pick the tab; it opens the tab strip's menu.
    QTest::mouseClick(bar, Qt::RightButton, {}, pos);
    QCOMPARE(m_tabs->currentIndex(), 3);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, pos, bar->mapToGlobal(pos));
    QApplication::sendEvent(bar, &menuEvent);
    QTRY_VERIFY(m_tabs->tabMenu()->isVisible());

    // The menu's close action removes the active tab at index 3, not tab 1 under the mouse, and
    // its left neighbour at index 2 becomes active.
    m_tabs->closeTabAction()->trigger();
    m_tabs->tabMenu()->hide();
    QCOMPARE(m_tabs->count(), 3);
    QCOMPARE(m_tabs->indexOfBrowser(active), -1);
    QCOMPARE(m_tabs->indexOfBrowser(underMouse), 1);
    QCOMPARE(m_tabs->currentIndex(), 2);

    // From three tabs, closing all leaves only the first tab.
    m_tabs->closeAllTabsAction()->trigger();
    QCOMPARE(m_tabs->count(), 1);
}

void BrowserTabsTest::doubleClickClosesCurrentTabWhileTheCommandIsAvailable()
{
    openTabs(2);
    BrowserTabBar *bar = m_tabs->browserTabBar();

    // After openTabs(2), tab 2 is active. A double click closes it only while the close action is
    // enabled, and only with the left button.
    m_tabs->closeTabAction()->setEnabled(false);
    QTest::mouseDClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QCOMPARE(m_tabs->count(), 3);

    m_tabs->closeTabAction()->setEnabled(true);
    QTest::mouseDClick(bar, Qt::RightButton, {}, bar->tabRect(2).center());
    QCOMPARE(m_tabs->count(), 3);
    QTest::mouseDClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QCOMPARE(m_tabs->count(), 2);
    QCOMPARE(m_tabs->currentIndex(), 1);

    // The first tab is never closed, also not by a double click.
    m_tabs->setCurrentIndex(0);
    // Closing by double click follows the same rule as closeCurrentTab, so the active first tab
    // stays.
    QTest::mouseDClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    QCOMPARE(m_tabs->count(), 2);
}

void BrowserTabsTest::currentBrowserFollowsTheActiveTabWhenRefreshed()
{
    QSignalSpy refreshed(m_tabs.get(), &BrowserTabs::currentBrowserRefreshed);
    // The refresh returns false because the browser stays the same, but it still clears the stale
    // mark and emits the signal once.
    QVERIFY(!m_tabs->refreshCurrentBrowser()); // stale from the start, same browser
    QCOMPARE(refreshed.count(), 1);
    QVERIFY(!m_tabs->isCurrentBrowserStale());
    QVERIFY(!m_tabs->refreshCurrentBrowser()); // not stale: nothing to do
    QCOMPARE(refreshed.count(), 1);

    openTabs(2);
    TWebbrowser *first = m_tabs->firstBrowser();
    m_tabs->refreshCurrentBrowser();
    QCOMPARE(m_tabs->currentBrowser(), m_tabs->browserAt(2));

    // The user picks another tab: commands act on the old browser until refreshed.
    QTest::mouseClick(m_tabs->browserTabBar(), Qt::LeftButton, {},
                      m_tabs->browserTabBar()->tabRect(0).center());
    QCOMPARE(m_tabs->currentIndex(), 0);
    QVERIFY(m_tabs->isCurrentBrowserStale());
    QCOMPARE(m_tabs->currentBrowser(), m_tabs->browserAt(2));
    QVERIFY(m_tabs->refreshCurrentBrowser());
    QCOMPARE(m_tabs->currentBrowser(), first);
    // The refresh signal carries the browser that has become current.
    QCOMPARE(refreshed.last().at(0).value<TWebbrowser *>(), first);

    // The address goes to the browser as typed; the engine's fix-up makes the URL.
    const QString typed = QStringLiteral("  ") +
                          fixtureUrl(QStringLiteral("target.html")).toLocalFile() +
                          QStringLiteral("  ");
    m_tabs->navigateCurrent(typed);
    QCOMPARE(first->lastNavigateAddress(), typed);
    QTRY_COMPARE(first->url(), fixtureUrl(QStringLiteral("target.html")));
}

void BrowserTabsTest::statusProgressAndHistoryAreReported()
{
    TWebbrowser *first = m_tabs->firstBrowser();
    m_tabs->refreshCurrentBrowser();
    QSignalSpy status(m_tabs.get(), &BrowserTabs::currentStatusTextChanged);
    QSignalSpy progress(m_tabs.get(), &BrowserTabs::progressChanged);
    QSignalSpy history(m_tabs.get(), &BrowserTabs::historyStateChanged);
    QSignalSpy navigated(m_tabs.get(), &BrowserTabs::firstBrowserNavigateComplete);
    // After two loads, downloadComplete has fired twice.
    QSignalSpy downloads(m_tabs.get(), &BrowserTabs::downloadComplete);

    QVERIFY(loadAndWait(first, fixtureUrl(QStringLiteral("opener.html"))));
    QVERIFY(loadAndWait(first, fixtureUrl(QStringLiteral("target.html"))));
    QTRY_VERIFY(!progress.isEmpty());
    // The last progress emission reports 100 for both arguments.
    QCOMPARE(progress.last().at(0).toInt(), 100);
    QCOMPARE(progress.last().at(1).toInt(), 100);
    QTRY_VERIFY(!history.isEmpty());
    QCOMPARE(history.last().at(0).toBool(), true);  // back
    QCOMPARE(history.last().at(1).toBool(), false); // forward
    QVERIFY(!status.isEmpty());
    QCOMPARE(navigated.last().at(0).toString(),
             fixtureUrl(QStringLiteral("target.html")).toString());
    QCOMPARE(downloads.count(), 2);

    first->back();
    QTRY_COMPARE(first->url(), fixtureUrl(QStringLiteral("opener.html")));
    // After going back, forward becomes available.
    QTRY_COMPARE(history.last().at(1).toBool(), true);

    // A browser that is not CurrentBrowser does not write the status bar.
    openTabs(1);
    // openTabs makes tab 1 active without a refresh, so the current browser is still the first
    // one, and loads in tab 1 produce no status text.
    status.clear();
    QVERIFY(loadAndWait(m_tabs->browserAt(1), fixtureUrl(QStringLiteral("opener.html"))));
    QVERIFY(status.isEmpty());
}

void BrowserTabsTest::tabStripIsDrawnInItsColours()
{
    openTabs(2);
    m_tabs->setCurrentIndex(1);
    BrowserTabBar *bar = m_tabs->browserTabBar();
    QCOMPARE(bar->font().family(), QStringLiteral("Century Gothic"));
    QCOMPARE(bar->font().pointSize(), 8);

    // The grabbed image is in device pixels, so logical points are scaled by its ratio. Samples
    // are taken three pixels inside the corners of inactive tabs 0 and 2, and one third of the
    // height below the centre of active tab 1.
    const QImage image = bar->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    auto colourAt = [&](QPoint p) { return QColor(image.pixel(p * ratio)); };
    const QColor inactive(238, 248, 228);
    for (int index : {0, 2}) {
        const QRect rect = bar->tabRect(index);
        QCOMPARE(colourAt(rect.topLeft() + QPoint(3, 3)), inactive);
        QCOMPARE(colourAt(rect.bottomRight() - QPoint(3, 3)), inactive);
    }
    const QRect active = bar->tabRect(1);
    QVERIFY(colourAt(active.center() + QPoint(0, active.height() / 3)) != inactive);
}

QUORVEL_BROWSER_TEST_MAIN(BrowserTabsTest)
#include "BrowserTabsTest.moc"

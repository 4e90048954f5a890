#pragma once

#include <QWebEngineView>

class QWebEngineProfile;

namespace quorvel {

class BrowserPage;

// The program's embedded browser: one per browser tab, filling it.
//
// It keeps the engine's loading state as a ReadyState, answers a page's own
// window.close() by showing "about:blank" (the browser and its tab stay),
// and reports what happens in the page through the signals below. Every
// signal carries the reporting browser so one handler can serve all tabs.
//
// A page that asks for a new window (window.open, target="_blank") raises
// newWindowRequested; whoever handles it (BrowserTabs) decides whether a
// new browser is made and returns it through the request.
class TWebbrowser : public QWebEngineView {
    Q_OBJECT
public:
    // Loading state, numbered like the classic browser control's states.
    enum class ReadyState {
        Uninitialized = 0,
        Loading = 1,
        Loaded = 2,
        Interactive = 3,
        Complete = 4
    };
    Q_ENUM(ReadyState)

    // Filled in by a handler of newWindowRequested, which is always
    // delivered directly (synchronously) while the engine waits.
    struct NewWindowRequest {
        TWebbrowser *requester = nullptr;
        TWebbrowser *target = nullptr; // the browser to load the new window in; none refuses
    };

    // A browser with the engine's default (off-the-record) profile: no
    // cookies or cache are kept, which suits the content editor's surface.
    explicit TWebbrowser(QWidget *parent = nullptr);
    // A browser whose page belongs to the profile (the browser tabs use the
    // BrowserProfile's). The profile must outlive the browser.
    TWebbrowser(QWebEngineProfile *profile, QWidget *parent);
    ~TWebbrowser() override;

    // Loads the address. The text is handed over as typed; turning a
    // typed host name or path into a URL is the engine's fix-up (as a
    // stand-alone browser's address bar does it).
    void navigate(const QString &address);
    QString lastNavigateAddress() const { return m_lastNavigateAddress; }

    // The address shown (the engine's current URL), as text.
    QString locationUrl() const;
    ReadyState readyState() const { return m_readyState; }
    bool canGoBack() const;
    bool canGoForward() const;

signals:
    // Text for the status bar: the link under the mouse, or how the last
    // load ended; empty when there is nothing to show.
    void statusTextChanged(quorvel::TWebbrowser *browser, const QString &text);
    // Loading progress, 0..maximum (the maximum is always 100).
    void progressChanged(quorvel::TWebbrowser *browser, int progress, int maximum);
    // After each navigation: whether Back and Forward can be used.
    void historyStateChanged(quorvel::TWebbrowser *browser, bool canGoBack, bool canGoForward);
    void browserTitleChanged(quorvel::TWebbrowser *browser, const QString &title);
    // The browser moved to a new address (the document may still be loading).
    void navigateComplete(quorvel::TWebbrowser *browser, const QUrl &url);
    // A load ended, successfully or not.
    void downloadComplete(quorvel::TWebbrowser *browser);
    // The document finished loading successfully.
    void documentComplete(quorvel::TWebbrowser *browser, const QUrl &url);
    // The page asked for a new window; connect with a direct connection.
    void newWindowRequested(quorvel::TWebbrowser::NewWindowRequest *request);
    // The page asked to close its window; the browser has gone to about:blank.
    void closeRequestedByPage(quorvel::TWebbrowser *browser);

protected:
    // The engine's menu, with the spelling suggestions for a misspelt word at its top.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    friend class BrowserPage;
    TWebbrowser *createWindowFor();
    void onCloseRequested();
    void emitHistoryState();

    BrowserPage *m_page;
    ReadyState m_readyState = ReadyState::Uninitialized;
    QString m_lastNavigateAddress;
};

} // namespace quorvel

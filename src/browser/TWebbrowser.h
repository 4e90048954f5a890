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

    BrowserPage *browserPage() const { return m_page; }

    // The address shown (the engine's current URL), as text.
    QString locationUrl() const;
    ReadyState readyState() const { return m_readyState; }
    bool canGoBack() const;
    bool canGoForward() const;

    // The browser shows an article (the content editor's surface, the preview), not the web:
    // no page scripts, no navigation away, at most images and style sheets from the network.
    void confineToArticle();

    // Tab and Shift+Tab past the page's last or first field start again at its other end, as
    // in a browser window, instead of leaving the page for the program's own controls.
    void setKeepsTabInPage(bool keep) { m_keepsTabInPage = keep; }

    // From now on the browser reports the forms its page submits (formSubmitted), also those a
    // script of the page sends without leaving it. Not for a browser that shows an article.
    void watchFormSubmissions();
    // The number of the document shown, new for every address the page itself goes to; 0 while
    // the browser does not watch its forms.
    quint64 documentNumber() const;

    // How many times the user has clicked into the page, pressed a key in it (the program's
    // own synthetic keys do not count) or sent it to an address: a download the page starts by
    // itself comes without one.
    quint64 userGestureCount() const { return m_userGestures; }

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
    // A form of the document numbered so (or of a frame in it) was sent to the address.
    void formSubmitted(quorvel::TWebbrowser *browser, const QUrl &target, quint64 document);
    // The page asked for a new window; connect with a direct connection.
    void newWindowRequested(quorvel::TWebbrowser::NewWindowRequest *request);
    // The page asked to close its window; the browser has gone to about:blank.
    void closeRequestedByPage(quorvel::TWebbrowser *browser);
    // A browser that shows an article: the writer clicked a link to a web address in it, which
    // the browser itself does not open.
    void articleLinkClicked(const QUrl &url);

protected:
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    // The engine's menu, with the spelling suggestions for a misspelt word at its top.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    friend class BrowserPage;
    TWebbrowser *createWindowFor();
    void noteUserGesture() { ++m_userGestures; }
    void onCloseRequested();
    void emitHistoryState();

    BrowserPage *m_page;
    ReadyState m_readyState = ReadyState::Uninitialized;
    QString m_lastNavigateAddress;
    bool m_keepsTabInPage = false;
    bool m_tabWrapPending = false; // a Tab of ours is on its way to the page
    quint64 m_userGestures = 0;
};

} // namespace quorvel

#pragma once

#include <QObject>
#include <QString>

#include <chrono>

class QWebChannel;
class QWebEnginePage;

namespace quorvel {

class DocumentBridge;

// The web channel's script library (qwebchannel.js), for scripts that talk to the program.
QString webChannelLibrary();

// Keeps a copy of a page's whole document (the root element's outerHTML) that the program can
// read at any moment without asking the engine: a script in the page's application world
// pushes the document over a web channel after every change. Showing new content goes the
// other way, also without waiting: the content is handed to the page, and the copy is that
// content until the page's first push for it arrives.
//
// Every content shown gets a new generation; a push is taken only for the generation shown
// last, so a late push of earlier content never replaces the copy of the current one.
// The page's document is kept in design mode (editable).
class DocumentMirror : public QObject {
    Q_OBJECT
public:
    explicit DocumentMirror(QWebEnginePage *page, QObject *parent = nullptr);
    // A mirror whose page comes later: until attach(), the copy is the content last shown.
    explicit DocumentMirror(QObject *parent = nullptr);
    // Gives the mirror its page, once; the page then shows the content last shown.
    void attach(QWebEnginePage *page);
    ~DocumentMirror() override;

    // Shows the text as the page's document; returns at once.
    void show(const QString &text);
    // The document as the page last reported it, or the text last shown when the page has
    // not reported on it yet.
    const QString &html() const { return m_html; }
    // True once the page has reported on the content shown last.
    bool inStep() const { return m_inStep; }
    int generation() const { return m_generation; }

    // Asks the page for its document now and waits, bounded, for the answer: only for
    // shutdown, where no later push could be received. Returns whether the copy is current.
    bool refreshBlocking(std::chrono::milliseconds timeout);

signals:
    // The page reported a document for the content shown last. `initial` is true for its
    // first report, which holds the content as the engine parsed it rather than an edit.
    void documentChanged(bool initial);

private:
    friend class DocumentBridge;
    void onPush(int generation, const QString &html);
    void onPageReady();
    void sendShow();

    QWebEnginePage *m_page = nullptr;
    QWebChannel *m_channel;
    DocumentBridge *m_bridge;
    QString m_html;
    int m_generation = 0;
    bool m_inStep = false;
    bool m_pageReady = false;
};

} // namespace quorvel

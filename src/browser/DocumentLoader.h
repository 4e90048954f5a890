#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QVariant;
class QWebEnginePage;

namespace quorvel {

// Shows HTML text as a page's document without waiting for the engine: load() hands the text
// over and returns at once, and loaded() or failed() says later how it went.
//
// The document is shown in place: the page's current address is its base URL (a page that
// never loaded gets about:blank), line ends become CR LF, and a document in design mode stays
// in design mode. Loads do not overlap: a load waits for the one in flight (the page's own
// included), and of the texts asked for meanwhile only the newest is loaded next, so the page
// ends on the text asked for last and never goes back to an older one. The signals are about
// the newest text only.
class DocumentLoader : public QObject {
    Q_OBJECT
public:
    // The loader lives as long as the page (it is the page's child).
    explicit DocumentLoader(QWebEnginePage *page);

    void load(const QString &text);
    // True while a text is waiting to be loaded or loading.
    bool isBusy() const { return m_state != State::Idle; }

signals:
    // The text asked for last is the page's document.
    void loaded();
    // The engine refused the text asked for last (a document of more than about 2 MB cannot
    // be shown in place); the page shows what it showed before.
    void failed(const QString &reason);

private:
    enum class State { Idle, WaitingForPage, AskingDesignMode, Loading };

    void start();
    void askDesignMode();
    void onDesignMode(const QVariant &mode);
    void sendOnceIdle(bool designMode);
    void send(bool designMode);
    void onLoadFinished(bool ok);
    void finish(bool ok);

    QWebEnginePage *m_page;
    State m_state = State::Idle;
    std::optional<QString> m_next; // the newest text not yet handed to the page
    bool m_designMode = false;     // of the document the loads replace
};

} // namespace quorvel

#pragma once

#include <QObject>
#include <QUrl>
#include <QWebEnginePage>

namespace quorvel {

// Watches one page for the forms it submits: a form the page sends by going to its address
// (the engine asks before it goes), and a form whose sending a script of the page takes over
// (fetch or XMLHttpRequest, the page stays), which a listener in the page's application world
// reports over the page's web channel with the address the script sent it to.
//
// Every document the page itself goes to gets a new number, so that a submission can be told
// apart from one in an earlier or later document of the same page.
class FormSubmissions : public QObject {
    Q_OBJECT

public:
    explicit FormSubmissions(QWebEnginePage *page);

    // The engine asks whether the page (isMainFrame) or a frame in it may go to the address.
    void noteNavigation(const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame);
    // The number of the document the page shows.
    quint64 documentNumber() const { return m_document; }

signals:
    // A form of the numbered document, or of a frame in it, was sent to the address.
    void submitted(const QUrl &target, quint64 document);

private:
    friend class FormReporter;
    void noteSentByScript(const QString &target);

    quint64 m_document = 0;
};

} // namespace quorvel

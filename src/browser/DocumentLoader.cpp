#include "DocumentLoader.h"

#include "HtmlDocument.h"

#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace quorvel {

DocumentLoader::DocumentLoader(QWebEnginePage *page) : QObject(page), m_page(page)
{
    connect(m_page, &QWebEnginePage::loadFinished, this, &DocumentLoader::onLoadFinished);
}

void DocumentLoader::load(const QString &text)
{
    m_next = text;
    if (m_state == State::Idle)
        start();
}

void DocumentLoader::start()
{
    // A load of the page's own would end ours early; the text goes once it has finished.
    if (m_page->isLoading()) {
        m_state = State::WaitingForPage;
        return;
    }
    askDesignMode();
}

void DocumentLoader::askDesignMode()
{
    if (m_page->url().isEmpty()) { // never loaded: no document to ask
        send(false);
        return;
    }
    m_state = State::AskingDesignMode;
    QPointer<DocumentLoader> self(this);
    m_page->runJavaScript(QStringLiteral("document.designMode"), QWebEngineScript::ApplicationWorld,
                          [self](const QVariant &mode) {
                              if (self)
                                  self->onDesignMode(mode);
                          });
}

void DocumentLoader::onDesignMode(const QVariant &mode)
{
    if (!mode.isValid()) {
        // No answer: the renderer is gone or the page is being destroyed, which is known only
        // once the page and this loader, its child, are deleted; so the text goes later, if
        // the page is still there.
        QMetaObject::invokeMethod(
            this, [this] { sendOnceIdle(false); }, Qt::QueuedConnection);
        return;
    }
    sendOnceIdle(mode.toString() == QLatin1String("on"));
}

void DocumentLoader::sendOnceIdle(bool designMode)
{
    // The page started a load of its own meanwhile; its document is asked once it is there.
    if (m_page->isLoading()) {
        m_state = State::WaitingForPage;
        return;
    }
    send(designMode);
}

void DocumentLoader::send(bool designMode)
{
    m_state = State::Loading;
    m_designMode = designMode;
    QUrl base = m_page->url();
    if (base.isEmpty())
        base = QUrl(QStringLiteral("about:blank"));
    const QString text = normaliseLineEnds(*m_next);
    m_next.reset();
    // The engine may refuse the text at once, reporting the load finished from inside this
    // call; the state above is already that of a load in flight.
    m_page->setHtml(text, base);
}

void DocumentLoader::onLoadFinished(bool ok)
{
    switch (m_state) {
    case State::Idle:
    case State::AskingDesignMode:
        return; // the page's own load
    case State::WaitingForPage:
        askDesignMode();
        return;
    case State::Loading:
        if (m_next)
            send(m_designMode); // a newer text replaces this one, which needs nothing more
        else
            finish(ok);
        return;
    }
}

void DocumentLoader::finish(bool ok)
{
    m_state = State::Idle;
    if (!ok) {
        emit failed(tr("The browser engine refused the document; a document of more than "
                       "about 2 MB cannot be shown here."));
        return;
    }
    // Queued before anything a handler of loaded() asks of the page, so it sees design mode.
    if (m_designMode)
        m_page->runJavaScript(QStringLiteral("document.designMode = 'on'"),
                              QWebEngineScript::ApplicationWorld);
    emit loaded();
}

} // namespace quorvel

#include "TWebbrowser.h"

#include "BrowserPage.h"
#include "FormSubmissions.h"
#include "SpellChecking.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QWebEngineHistory>

namespace quorvel {

TWebbrowser::TWebbrowser(QWidget *parent) : TWebbrowser(nullptr, parent) {}

TWebbrowser::TWebbrowser(QWebEngineProfile *profile, QWidget *parent)
    : QWebEngineView(parent), m_page(new BrowserPage(this, profile))
{
    // Signals carry the reporting browser; queued connections and spies need the type.
    qRegisterMetaType<TWebbrowser *>();
    setPage(m_page);

    connect(m_page, &QWebEnginePage::loadStarted, this,
            [this] { m_readyState = ReadyState::Loading; });
    connect(m_page, &QWebEnginePage::loadProgress, this,
            [this](int progress) { emit progressChanged(this, progress, 100); });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        // A failed load still leaves a finished (error) document behind.
        m_readyState = ReadyState::Complete;
        emit statusTextChanged(this, ok ? tr("Done") : tr("The page could not be loaded"));
        emitHistoryState();
        emit downloadComplete(this);
        if (ok)
            emit documentComplete(this, url());
    });
    connect(m_page, &QWebEnginePage::linkHovered, this,
            [this](const QString &link) { emit statusTextChanged(this, link); });
    connect(m_page, &QWebEnginePage::titleChanged, this,
            [this](const QString &title) { emit browserTitleChanged(this, title); });
    connect(m_page, &QWebEnginePage::urlChanged, this, [this](const QUrl &address) {
        emitHistoryState();
        emit navigateComplete(this, address);
    });
    connect(m_page, &QWebEnginePage::windowCloseRequested, this, &TWebbrowser::onCloseRequested);
}

TWebbrowser::~TWebbrowser() = default;

void TWebbrowser::navigate(const QString &address)
{
    m_lastNavigateAddress = address;
    load(QUrl::fromUserInput(address));
}

void TWebbrowser::watchFormSubmissions()
{
    m_page->watchFormSubmissions();
}

quint64 TWebbrowser::documentNumber() const
{
    const FormSubmissions *forms = m_page->formSubmissions();
    return forms ? forms->documentNumber() : 0;
}

QString TWebbrowser::locationUrl() const
{
    return url().toString();
}

bool TWebbrowser::canGoBack() const
{
    return history()->canGoBack();
}

bool TWebbrowser::canGoForward() const
{
    return history()->canGoForward();
}

void TWebbrowser::confineToArticle()
{
    m_page->confineToArticle();
}

bool TWebbrowser::focusNextPrevChild(bool next)
{
    // The engine calls this when Tab walks off either end of the page; it has already let go
    // of the page's focused field, so a Tab sent again starts at the page's first field (a
    // Shift+Tab at its last).
    QWidget *focused = QApplication::focusWidget();
    if (!m_keepsTabInPage || !focused || !(focused == this || isAncestorOf(focused)))
        return QWebEngineView::focusNextPrevChild(next);
    // Our own Tab walked off too: the page has nothing to focus. Keep the focus there and stop.
    if (std::exchange(m_tabWrapPending, false))
        return true;
    m_tabWrapPending = true;
    const int key = next ? Qt::Key_Tab : Qt::Key_Backtab;
    const Qt::KeyboardModifiers modifiers = next ? Qt::NoModifier : Qt::ShiftModifier;
    QCoreApplication::postEvent(
        focused, new QKeyEvent(QEvent::KeyPress, key, modifiers, QStringLiteral("\t")));
    QCoreApplication::postEvent(
        focused, new QKeyEvent(QEvent::KeyRelease, key, modifiers, QStringLiteral("\t")));
    return true;
}

bool TWebbrowser::event(QEvent *event)
{
    // The engine draws and takes input in a child widget of its own, made when needed.
    if (event->type() == QEvent::ChildAdded) {
        if (QObject *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
            child->installEventFilter(this);
    }
    return QWebEngineView::event(event);
}

bool TWebbrowser::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
        if (event->spontaneous()) {
            ++m_userGestures;
            m_tabWrapPending = false; // a walk off the page from now on is the user's
        }
        break;
    default:
        break;
    }
    return QWebEngineView::eventFilter(watched, event);
}

TWebbrowser *TWebbrowser::createWindowFor()
{
    NewWindowRequest request;
    request.requester = this;
    emit newWindowRequested(&request);
    return request.target;
}

void TWebbrowser::onCloseRequested()
{
    // The tab belongs to the writer, not to the page: keep it, show a blank page.
    load(QUrl(QStringLiteral("about:blank")));
    emit closeRequestedByPage(this);
}

void TWebbrowser::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    if (SpellChecking *spelling = SpellChecking::current())
        spelling->addMenuItems(menu, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TWebbrowser::emitHistoryState()
{
    emit historyStateChanged(this, canGoBack(), canGoForward());
}

} // namespace quorvel

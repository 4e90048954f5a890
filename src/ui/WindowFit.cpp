#include "WindowFit.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace quorvel {

namespace {

QScreen *screenOf(const QWidget *window)
{
    if (QWidget *parent = window->parentWidget())
        return parent->window()->screen();
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

// The frame the window system puts around the window: its own once it has one, else that of
// the window it belongs to, else room for a usual title bar.
QMargins frameOf(const QWidget *window)
{
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    auto known = [](const QWidget *widget) -> QMargins {
        const QWindow *handle = widget ? widget->windowHandle() : nullptr;
        return handle && widget->isVisible() ? handle->frameMargins() : QMargins();
    };
    if (const QMargins own = known(window); !own.isNull())
        return own;
    if (const QWidget *parent = window->parentWidget())
        if (const QMargins parents = known(parent->window()); !parents.isNull())
            return parents;
    return {4, 30, 4, 4};
}

} // namespace

WindowFit *WindowFit::install(QWidget *window, QSize preferred)
{
    return new WindowFit(window, preferred);
}

WindowFit::WindowFit(QWidget *window, QSize preferred)
    : QObject(window), m_window(window), m_preferred(preferred)
{
    window->installEventFilter(this);
}

bool WindowFit::eventFilter(QObject *watched, QEvent *event)
{
    // Before the window's own show handling, so that a dialog centres itself at its new size.
    if (watched == m_window && event->type() == QEvent::Show && !event->spontaneous()) {
        fitSize();
        // A dialog centres itself over its owner; other windows are centred on the screen the
        // first time, unless they were placed.
        if (!qobject_cast<QDialog *>(m_window))
            keepOnScreen(!m_shownBefore && !m_window->testAttribute(Qt::WA_Moved));
        m_shownBefore = true;
        // The window system may tell the real frame only once the window shows.
        QTimer::singleShot(0, this, [this] {
            if (m_window->isVisible()) {
                fitSize();
                keepOnScreen(false);
            }
        });
    }
    return QObject::eventFilter(watched, event);
}

void WindowFit::fitSize()
{
    const QScreen *screen = screenOf(m_window);
    if (!screen)
        return;
    const QMargins frame = frameOf(m_window);
    const QSize room = screen->availableGeometry().size().shrunkBy(frame);
    // Later showings, and a first one the program sized itself, keep the window's size.
    QSize wanted = m_window->size();
    if (!m_shownBefore && !m_window->testAttribute(Qt::WA_Resized))
        wanted = m_preferred.isValid() ? m_preferred : m_window->sizeHint();
    const QSize least = m_window->minimumSize().expandedTo(m_window->minimumSizeHint());
    const QSize size = wanted.boundedTo(room).expandedTo(least).boundedTo(m_window->maximumSize());
    if (size != m_window->size() || !m_window->testAttribute(Qt::WA_Resized))
        m_window->resize(size);
}

void WindowFit::keepOnScreen(bool centre)
{
    const QScreen *screen = screenOf(m_window);
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    const QMargins frame = frameOf(m_window);
    QRect outer = m_window->geometry().marginsAdded(frame);
    if (centre)
        outer.moveCenter(free.center());
    outer.moveRight(std::min(outer.right(), free.right()));
    outer.moveBottom(std::min(outer.bottom(), free.bottom()));
    outer.moveLeft(std::max(outer.left(), free.left()));
    outer.moveTop(std::max(outer.top(), free.top()));
    const QPoint topLeft = outer.topLeft() + QPoint(frame.left(), frame.top());
    if (topLeft != m_window->geometry().topLeft())
        m_window->move(m_window->pos() + topLeft - m_window->geometry().topLeft());
}

} // namespace quorvel

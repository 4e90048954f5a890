/*
 * Lets the left mouse button, pressed on a handle and dragged, move the window. On press the
 * filter first asks the window system to move it. Only when that is refused does it track the
 * mouse itself, keeping the press's offset from the window's corner until release.
 */
#include "BackgroundDrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace quorvel {

BackgroundDrag::BackgroundDrag(QWidget *window) : QObject(window), m_window(window) {}

void BackgroundDrag::addHandle(QWidget *widget)
{
    widget->installEventFilter(this);
}

bool BackgroundDrag::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        QWindow *handle = m_window->windowHandle();
        // When the system move starts, m_dragging stays false, so the following moves and the
        // release pass through untouched.
        if (handle && handle->startSystemMove())
            return true;
        m_dragging = true;
        // Window at (100,50) and press at (130,70) give offset (30,20); a move to (200,90) then
        // places the window at (170,70).
        m_offset = mouse->globalPosition().toPoint() - m_window->pos();
        return true;
    }
    case QEvent::MouseMove:
        if (!m_dragging)
            return false;
        m_window->move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_offset);
        return true;
    case QEvent::MouseButtonRelease:
        if (!m_dragging)
            return false;
        m_dragging = false;
        return true;
    default:
        return false;
    }
}

} // namespace quorvel

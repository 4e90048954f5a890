#include "CurrentRowClick.h"

#include <QAbstractItemView>
#include <QMouseEvent>

#include <utility>

namespace quorvel {

CurrentRowClick::CurrentRowClick(QAbstractItemView *view) : QObject(view), m_view(view)
{
    view->viewport()->installEventFilter(this);
    // The view's own click: pressed and released on the same row, after the view has handled it.
    connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        bool wasCurrent = std::exchange(m_pressedOnCurrentRow, false);
        if (wasCurrent && index == m_view->currentIndex())
            emit clicked();
    });
}

bool CurrentRowClick::eventFilter(QObject *watched, QEvent *event)
{
    // Seen before the view moves its current row to the pressed one.
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        QModelIndex pressed = m_view->indexAt(mouse->position().toPoint());
        m_pressedOnCurrentRow = mouse->button() == Qt::LeftButton &&
                                mouse->modifiers() == Qt::NoModifier && pressed.isValid() &&
                                pressed == m_view->currentIndex();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quorvel

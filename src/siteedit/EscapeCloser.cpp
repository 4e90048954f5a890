#include "EscapeCloser.h"

#include <QDialog>
#include <QKeyEvent>

namespace quorvel {

EscapeCloser::EscapeCloser(QDialog *dialog) : QObject(dialog), m_dialog(dialog) {}

bool EscapeCloser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
        return false;
    // Only keys of the dialog itself: Escape in a message box it shows closes just that box.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (widget && widget->window() == m_dialog && m_dialog->isVisible())
        m_dialog->reject();
    return false;
}

} // namespace quorvel

/*
 * Closes a dialog when Escape is pressed anywhere in the application, through an application-wide
 * event filter that install() and remove() switch on and off. The m_installed flag makes repeated
 * calls harmless, and the destructor removes the filter.
 */
#include "DialogEscapeFilter.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>

namespace quorvel {

// The dialog becomes the filter's parent, so the filter is deleted with it.
DialogEscapeFilter::DialogEscapeFilter(QDialog *dialog) : QObject(dialog), m_dialog(dialog) {}

DialogEscapeFilter::~DialogEscapeFilter()
{
    remove();
}

void DialogEscapeFilter::install()
{
    if (m_installed || !qApp)
        return;
    qApp->installEventFilter(this);
    m_installed = true;
}

void DialogEscapeFilter::remove()
{
    if (!m_installed)
        return;
    if (qApp)
        qApp->removeEventFilter(this);
    m_installed = false;
}

bool DialogEscapeFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
        return QObject::eventFilter(watched, event);
    // A message box over the dialog answers its own Escape; the dialog stays.
    QWidget *modal = QApplication::activeModalWidget();
    // Escape passes through when the dialog is hidden or another modal widget is in front of it.
    if (!m_dialog->isVisible() || (modal && modal != m_dialog))
        return QObject::eventFilter(watched, event);
    m_dialog->reject();
    // Returning true consumes the key, so no other object sees this Escape.
    return true;
}

} // namespace quorvel

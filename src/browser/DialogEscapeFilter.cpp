/*
 * Lets Escape reject a dialog. While installed, the filter holds the application's shared event
 * filter slot, remembers the previous occupant and hands it back on removal. The filter is the
 * dialog's child, so its destructor removes it with the dialog.
 */
#include "DialogEscapeFilter.h"

#include "EventFilterSlot.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>

namespace quorvel {

DialogEscapeFilter::DialogEscapeFilter(QDialog *dialog) : QObject(dialog), m_dialog(dialog) {}

DialogEscapeFilter::~DialogEscapeFilter()
{
    remove();
}

void DialogEscapeFilter::install()
{
    // Installing twice, or before an application exists, does nothing.
    if (m_installed || !qApp)
        return;
    m_previous = EventFilterSlot::current();
    EventFilterSlot::install(this);
    m_installed = true;
}

void DialogEscapeFilter::remove()
{
    if (!m_installed)
        return;
    // The previous filter is restored only if this one still holds the slot; a filter installed
    // since is left in place.
    if (qApp && EventFilterSlot::current() == this)
        EventFilterSlot::install(m_previous);
    m_installed = false;
}

bool DialogEscapeFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
        return QObject::eventFilter(watched, event);
    // A message box over the dialog answers its own Escape; the dialog stays.
    QWidget *modal = QApplication::activeModalWidget();
    // Escape passes through when the dialog is hidden or another modal widget is active; otherwise
    // it is consumed.
    if (!m_dialog->isVisible() || (modal && modal != m_dialog))
        return QObject::eventFilter(watched, event);
    m_dialog->reject();
    return true;
}

} // namespace quorvel

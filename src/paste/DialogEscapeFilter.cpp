/*
 * Takes the application's event filter slot for one dialog, so that Escape rejects the dialog and,
 * when asked, the paste-shortcut keys do nothing inside it. install() remembers the slot's current
 * holder and takes the slot; remove(), also run by the destructor, hands it back. The filter is a
 * child of its dialog.
 */
#include "DialogEscapeFilter.h"

#include "EventFilterSlot.h"
#include "KeyRouter.h"
#include "ShortcutKeys.h"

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
    // Installing twice, or with no application object, does nothing.
    if (m_installed || !qApp)
        return;
    // The previous holder is kept in a QPointer, so it reads as null if that object is deleted
    // meanwhile.
    m_previous = EventFilterSlot::current();
    EventFilterSlot::install(this);
    m_installed = true;
}

void DialogEscapeFilter::remove()
{
    if (!m_installed)
        return;
    // Hands the slot back only while this filter still holds it; a holder that took the slot since
    // then keeps it.
    if (qApp && EventFilterSlot::current() == this)
        EventFilterSlot::install(m_previous);
    m_installed = false;
}

namespace {

bool isPasteShortcut(const QKeyEvent &key)
{
    const Shortcut::Command command = shortcutForKey(shortcutKeyOf(key), key.modifiers()).command;
    // Every mapped command except full screen counts as a paste shortcut.
    return command != Shortcut::Command::None && command != Shortcut::Command::FullScreen;
}

} // namespace

bool DialogEscapeFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // ShortcutOverride is caught as well, so a field's own binding for the key is stopped along
    // with the press.
    if (m_pasteShortcutsInert && (type == QEvent::ShortcutOverride || type == QEvent::KeyPress ||
                                  type == QEvent::KeyRelease)) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Only keys aimed at widgets inside this dialog are swallowed.
        if (widget && widget->window() == m_dialog &&
            isPasteShortcut(*static_cast<QKeyEvent *>(event))) {
            event->accept(); // claimed, so no shortcut of the application takes it either
            return true;
        }
    }
    if (event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
        return QObject::eventFilter(watched, event);
    // A message box over the dialog answers its own Escape; the dialog stays.
    QWidget *modal = QApplication::activeModalWidget();
    // A hidden dialog lets Escape pass through to others.
    if (!m_dialog->isVisible() || (modal && modal != m_dialog))
        return QObject::eventFilter(watched, event);
    m_dialog->reject();
    return true;
}

} // namespace quorvel

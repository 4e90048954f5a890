#pragma once

#include <QObject>
#include <QPointer>

class QDialog;

namespace quorvel {

// While a dialog is showing, Escape pressed anywhere in the application closes it without
// confirming. The dialog puts it into the application's one event filter slot when it shows
// and gives the slot back to the previous holder (the main window's key router) when it hides.
//
// A dialog whose labels show the paste shortcuts ("Login Name(Ctrl+U)") can make those keys
// do nothing while it shows: the shortcuts are paused there, and a field must not run its
// own binding for them instead (Ctrl+U would delete the line).
class DialogEscapeFilter : public QObject {
    Q_OBJECT
public:
    explicit DialogEscapeFilter(QDialog *dialog);
    ~DialogEscapeFilter() override;

    void install();
    void remove();
    bool isInstalled() const { return m_installed; }

    void setPasteShortcutsInert(bool inert) { m_pasteShortcutsInert = inert; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QDialog *m_dialog;
    QPointer<QObject> m_previous;
    bool m_installed = false;
    bool m_pasteShortcutsInert = false;
};

} // namespace quorvel

#pragma once

#include <QDialog>
#include <QPoint>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;

namespace quorvel {

class DialogEscapeFilter;

// What the link and image dialogs share: no window frame, a 32-pixel top strip with the
// title image Image6 at its left and the body PnlMain below it; the window is shaped to
// exactly these two, outlined by a one-pixel line, and pressing the mouse on them moves the
// window. The Confirm and Close buttons show the program's own images. `confirmed` is false
// at every opening and true only after Confirm. The dialog opens at its designed size, or
// smaller where the screen is, and with the keyboard focus in its first field.
class BorderlessDialog : public QDialog {
    Q_OBJECT
public:
    bool confirmed = false;

    QLabel *Image6 = nullptr;
    QWidget *PnlMain = nullptr;
    QToolButton *BtnConfirm = nullptr;
    QToolButton *BtnClose = nullptr;

    void BtnConfirmClick();
    void BtnCloseClick();

protected:
    BorderlessDialog(const QSize &designSize, const QString &titleImage, QWidget *parent);

    // Shows the dialog modally with `confirmed` false; returns `confirmed`.
    bool runModal();
    // The row of the two buttons, centred, for the body's layout.
    QBoxLayout *buttonRow();
    // The field that has the keyboard focus whenever the dialog opens.
    void setFirstField(QWidget *field) { m_firstField = field; }

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void shapeWindow();

    DialogEscapeFilter *m_escape;
    QWidget *m_outline = nullptr;
    QWidget *m_firstField = nullptr;
    bool m_dragging = false;
    QPoint m_dragOffset;
};

// A label right-aligned before a field of the body, tied to the field: a screen reader
// announces the field by it.
QLabel *fieldLabel(const QString &text, QWidget *field);

// A one-line field of the body: as wide as designed where there is room, narrower where not.
QLineEdit *bodyLineEdit(QWidget *parent, const char *name, int designWidth);

// Lets a field of the body shrink below its designed width, never grow beyond it.
void limitToDesignWidth(QWidget *field, int designWidth);

} // namespace quorvel

#pragma once

#include <QDialog>
#include <QPoint>

class QLabel;
class QLineEdit;
class QToolButton;

namespace quorvel {

class DialogEscapeFilter;

// What the link and image dialogs share: no window frame, a 32-pixel top strip with the
// title image Image6 at its left and the body PnlMain below it; the window is shaped to
// exactly these two, and pressing the mouse on them moves the window. The Confirm and
// Close buttons show the program's own images. `confirmed` is false at every opening and
// true only after Confirm.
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
    BorderlessDialog(const QSize &clientSize, const QString &titleImage, QWidget *parent);

    // Shows the dialog modally with `confirmed` false; returns `confirmed`.
    bool runModal();
    // Places the two buttons in the body.
    void placeButtons(int left, int top);

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    DialogEscapeFilter *m_escape;
    bool m_dragging = false;
    QPoint m_dragOffset;
};

// A label right-aligned before a field of the body, on the field's line.
QLabel *fieldLabel(const QString &text, QWidget *field);

// A one-line field of the dialog's body, placed at the given position and width.
QLineEdit *placedLineEdit(QWidget *parent, const char *name, int left, int top, int width);

} // namespace quorvel

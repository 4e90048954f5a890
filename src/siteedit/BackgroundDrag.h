#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace quorvel {

// Pressing the left mouse button on a window's background and dragging moves the window,
// as a drag on its title bar does. The window system moves it where it can; elsewhere the
// window follows the mouse itself.
class BackgroundDrag : public QObject {
    Q_OBJECT

public:
    explicit BackgroundDrag(QWidget *window);
    // The widget's own area (not its children) becomes a handle.
    void addHandle(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    bool m_dragging = false;
    QPoint m_offset;
};

} // namespace quorvel

#pragma once

#include <QObject>
#include <QSize>

class QWidget;

namespace quorvel {

// Keeps a window on its screen: it opens at its preferred size, or smaller where the
// screen's free area is smaller, never below what its layout needs; later showings keep the
// size the user gave it, trimmed to the screen again; and its frame stays inside the free
// area. Owned by the window.
class WindowFit : public QObject {
    Q_OBJECT
public:
    // An invalid `preferred` size stands for the window's size hint. A window the program
    // resizes before its first showing opens at that size instead, as far as the screen allows.
    static WindowFit *install(QWidget *window, QSize preferred = QSize());

    void setPreferredSize(QSize preferred) { m_preferred = preferred; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WindowFit(QWidget *window, QSize preferred);
    void fitSize();
    void keepOnScreen(bool centre);

    QWidget *m_window;
    QSize m_preferred;
    bool m_shownBefore = false;
};

} // namespace quorvel

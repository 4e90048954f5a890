#pragma once

#include <QColor>
#include <QTabBar>

class QStylePainter;

namespace quorvel {

// The tab strip of the browser tabs. It draws the tabs itself: every caption
// in Century Gothic 8 pt on one line, centred; the active tab on the style's
// own tab shape with the palette's text colour, every other tab in black on
// a light green. A left double click and the context menu are reported to
// the owner, which decides what they do.
class BrowserTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit BrowserTabBar(QWidget *parent = nullptr);

    static QColor inactiveTabBackground() { return QColor(238, 248, 228); }

signals:
    void leftDoubleClicked();
    void contextMenuRequestedAt(const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void paintTab(QStylePainter &painter, int index);
};

} // namespace quorvel

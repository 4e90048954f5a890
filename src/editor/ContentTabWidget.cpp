/*
 * Draws the content editor's page control by hand instead of leaving it to the style.
 * ContentTabBar sizes each tab from its caption in bold 8-point, never below 66 by 21, and paints
 * every tab itself: the selected one in the palette's window colours with an outline, the rest in
 * black on the panel background. ContentTabWidget lets its base class draw, then paints the
 * shortcut hint in red on top, to the right of the tabs.
 */
#include "ContentTabWidget.h"

#include "InterfaceTexts.h"

#include <QPainter>

namespace quorvel {

namespace {

const QColor kPanelBackground(0xF5, 0xFA, 0xFE);
constexpr int kTabWidth = 66;
constexpr int kTabHeight = 21;
constexpr QPoint kHintPosition(143, 5);

QFont eightPoint(QFont font, bool bold)
{
    font.setPointSize(8);
    font.setBold(bold);
    return font;
}

} // namespace

ContentTabBar::ContentTabBar(QWidget *parent) : QTabBar(parent)
{
    setDrawBase(false);
    setExpanding(false);
}

// Every tab is measured in bold, the weight the selected tab is drawn in, so a caption fits
// whichever tab is selected. A caption 40 pixels wide gives 56, raised to 66; one 60 wide gives
// 76.
QSize ContentTabBar::tabSizeHint(int index) const
{
    const QFontMetrics metrics(eightPoint(font(), true));
    const int width = std::max(kTabWidth, metrics.horizontalAdvance(tabText(index)) + 16);
    return {width, std::max(kTabHeight, metrics.height() + 6)};
}

// QTabBar::paintEvent is never called, so only what this loop draws appears; tabs have no
// style-drawn shapes.
void ContentTabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int i = 0; i < count(); ++i) {
        const QRect rect = tabRect(i);
        const bool selected = i == currentIndex();
        if (selected) {
            painter.fillRect(rect, palette().color(QPalette::Window));
            painter.setPen(palette().color(QPalette::WindowText));
        } else {
            painter.fillRect(rect, kPanelBackground);
            painter.setPen(Qt::black);
        }
        painter.setFont(eightPoint(font(), selected));
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, tabText(i));
        if (selected) {
            // A thin outline so the selected tab reads as the front one.
            painter.setPen(palette().color(QPalette::Mid));
            // Top and both sides only; the bottom edge stays open.
            painter.drawLine(rect.topLeft(), rect.topRight());
            painter.drawLine(rect.topLeft(), rect.bottomLeft());
            painter.drawLine(rect.topRight(), rect.bottomRight());
        }
    }
}

ContentTabWidget::ContentTabWidget(QWidget *parent) : QTabWidget(parent)
{
    setTabBar(new ContentTabBar(this));
}

QString ContentTabWidget::shortcutHint()
{
    // The trailing spaces widen the red-on-panel box that paintEvent fills, so it covers more than
    // the text itself.
    return QString::fromUtf8(texts::shortCut) + QStringLiteral("(Ctrl+F2)              ");
}

void ContentTabWidget::paintEvent(QPaintEvent *event)
{
    // The base draws first so the hint ends up on top; the fill below hides whatever the base drew
    // under it.
    QTabWidget::paintEvent(event);
    QPainter painter(this);
    QFont font = this->font();
    font.setBold(false);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // Never under the tabs, should their captions grow.
    const int x = std::max(kHintPosition.x(), tabBar()->geometry().right() + 6);
    const QString hint = shortcutHint();
    const QRect rect(x, kHintPosition.y(), metrics.horizontalAdvance(hint), metrics.height());
    painter.fillRect(rect, kPanelBackground);
    painter.setPen(Qt::red);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, hint);
}

} // namespace quorvel

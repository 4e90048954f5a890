/*
 * Paints the tab strip itself instead of leaving it to QTabBar, and turns left double clicks and
 * context menu requests into signals for the owner. Captions are never shortened; scroll buttons
 * appear when tabs overflow, and tabs keep their natural width rather than stretching across the
 * bar.
 */
#include "BrowserTabBar.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QStyleOptionTab>
#include <QStylePainter>

namespace quorvel {

BrowserTabBar::BrowserTabBar(QWidget *parent) : QTabBar(parent)
{
    setFont(QFont(QStringLiteral("Century Gothic"), 8));
    setElideMode(Qt::ElideNone);
    setUsesScrollButtons(true);
    setExpanding(false);
}

void BrowserTabBar::paintEvent(QPaintEvent *event)
{
    QStylePainter painter(this);
    // The active tab last, so its shape lies over its neighbours.
    for (int i = 0; i < count(); ++i) {
        // Inactive tabs outside the region being repainted are skipped; the current tab is drawn
        // whatever the region.
        if (i != currentIndex() && tabRect(i).intersects(event->rect()))
            paintTab(painter, i);
    }
    if (currentIndex() >= 0)
        paintTab(painter, currentIndex());
}

void BrowserTabBar::paintTab(QStylePainter &painter, int index)
{
    QStyleOptionTab option;
    initStyleOption(&option, index);
    QFont captionFont = font();
    if (index == currentIndex()) {
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        painter.setPen(option.palette.color(QPalette::WindowText));
    } else {
        // Inactive tabs get a flat fill instead of the style's shape, and their caption drops any
        // bold, italic or underline the bar's font carries.
        painter.fillRect(option.rect, inactiveTabBackground());
        painter.setPen(Qt::black);
        captionFont.setBold(false);
        captionFont.setItalic(false);
        captionFont.setUnderline(false);
    }
    painter.setFont(captionFont);
    // Drawn without mnemonic handling, so an "&" in a title shows as written.
    painter.drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine, tabText(index));
}

void BrowserTabBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Other buttons keep QTabBar's own handling.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit leftDoubleClicked();
        return;
    }
    QTabBar::mouseDoubleClickEvent(event);
}

void BrowserTabBar::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    emit contextMenuRequestedAt(event->globalPos());
}

} // namespace quorvel

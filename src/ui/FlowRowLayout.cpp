/*
 * Lays out its items left to right and wraps to a new line when the next one would pass the right
 * edge. arrange both measures and places: heightForWidth calls it without applying, setGeometry
 * with. Empty items are skipped, and the layout deletes the items it still holds when destroyed.
 */
#include "FlowRowLayout.h"

#include <QWidget>

#include <algorithm>

namespace quorvel {

FlowRowLayout::FlowRowLayout(QWidget *parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(4);
}

FlowRowLayout::~FlowRowLayout()
{
    qDeleteAll(m_items);
}

void FlowRowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowRowLayout::takeAt(int index)
{
    // An index outside the list gives null, leaving the list unchanged.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowRowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowRowLayout::minimumSize() const
{
    // The widest item decides the least width; at that width the items may stand in a column.
    int width = 0;
    for (const QLayoutItem *item : m_items)
        if (!item->isEmpty())
            width = std::max(width, item->minimumSize().width());
    const QMargins margins = contentsMargins();
    width += margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

QSize FlowRowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
        ++shown;
    }
    const QMargins margins = contentsMargins();
    // One row of every shown item: widths 50, 60 and 70 with spacing 4 give 180 + 2 × 4 = 188,
    // plus margins.
    return {width + spacing() * std::max(shown - 1, 0) + margins.left() + margins.right(),
            height + margins.top() + margins.bottom()};
}

void FlowRowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowRowLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect room = rect.marginsRemoved(contentsMargins());
    const int gap = std::max(spacing(), 0);
    int x = room.x();
    int y = room.y();
    int lineHeight = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        // The hint is capped at the row's width but never below the minimum: hint 400, room 300,
        // minimum 100 gives 300; a minimum of 350 gives 350.
        const int width =
            std::max(std::min(item->sizeHint().width(), room.width()), item->minimumSize().width());
        const int height =
            item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
        // Wrapping only past the line's first item means an item wider than the row still gets a
        // line of its own.
        if (x > room.x() && x + width > room.x() + room.width()) {
            x = room.x();
            y += lineHeight + gap;
            lineHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(x, y, width, height));
        x += width + gap;
        lineHeight = std::max(lineHeight, height);
    }
    return y + lineHeight - rect.y() + contentsMargins().bottom();
}

} // namespace quorvel

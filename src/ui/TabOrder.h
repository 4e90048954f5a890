#pragma once

#include <QWidget>

#include <initializer_list>

namespace quorvel {

// Tab goes through the widgets in the order given; the first keeps its place in the window's
// order and the others follow it, as controls placed later beside it are read.
inline void setTabChain(std::initializer_list<QWidget *> widgets)
{
    QWidget *previous = nullptr;
    for (QWidget *widget : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

} // namespace quorvel

/*
 * Keeps one application-wide event filter in a static QPointer; install swaps it on the
 * QCoreApplication instance, which must therefore exist, and Scope hands the slot back to the
 * previous holder when it ends.
 */
#include "EventFilterSlot.h"

#include <QCoreApplication>

namespace quorvel {

namespace {

QPointer<QObject> &slotHolder()
{
    // A QPointer turns null when the filter object is destroyed, so a dead filter is neither
    // removed nor returned.
    static QPointer<QObject> holder;
    return holder;
}

} // namespace

void EventFilterSlot::install(QObject *filter)
{
    QPointer<QObject> &holder = slotHolder();
    // Installing the current holder again does nothing, rather than removing and re-adding it.
    if (holder == filter)
        return;
    if (holder)
        QCoreApplication::instance()->removeEventFilter(holder);
    holder = filter;
    if (filter)
        QCoreApplication::instance()->installEventFilter(filter);
}

QObject *EventFilterSlot::current()
{
    return slotHolder();
}

EventFilterSlot::Scope::Scope(QObject *filter) : m_previous(current())
{
    install(filter);
}

EventFilterSlot::Scope::~Scope()
{
    // If the previous holder was destroyed during the scope, m_previous is null and the slot is
    // left empty.
    install(m_previous);
}

} // namespace quorvel

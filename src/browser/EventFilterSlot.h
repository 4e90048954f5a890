#pragma once

#include <QObject>
#include <QPointer>

namespace quorvel {

// The one application-wide event filter slot: the main window's key router holds it, and a
// dialog puts its own Escape filter there while it shows. Installing a filter replaces the
// one before; a dialog that closes hands the slot back to whoever held it.
class EventFilterSlot {
public:
    static void install(QObject *filter);
    static QObject *current();

    // Holds the slot for its lifetime, then gives it back to the previous holder.
    class Scope {
    public:
        explicit Scope(QObject *filter);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        QPointer<QObject> m_previous;
    };
};

} // namespace quorvel

#pragma once

#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>

class QWidget;

namespace quorvel {

// Pastes the way a user does: the value goes on the system clipboard and a synthetic Ctrl+V
// goes to whatever has the keyboard focus. This works alike for input fields, text areas,
// rich-text editors, fields inside frames and the program's own fields.
//
// A paste posts Ctrl down, V down, V up and Ctrl up to the focused widget at once, so they
// come before any input that arrives later, then holds for 200 ms while the page reads the
// clipboard, which it does in its own time. A paste asked for during the hold waits for its
// turn, so it never replaces the clipboard under the one before; whatever else arrives
// meanwhile (a key typed, a click) is handled by the event loop in the order it came, never
// inside the paste.
class PasteSequence : public QObject {
    Q_OBJECT

public:
    static constexpr int holdMs = 200;

    explicit PasteSequence(QObject *parent = nullptr);

    // putOnClipboard runs when the paste's turn comes, right before its keys; done runs once
    // its hold is over.
    void paste(std::function<void()> putOnClipboard, std::function<void()> done = {});

    bool isBusy() const { return m_running || !m_waiting.empty(); }

signals:
    // Every paste asked for has been made.
    void idle();

private:
    struct Request {
        std::function<void()> putOnClipboard;
        std::function<void()> done;
    };

    void startNext();
    void finishCurrent();

    std::deque<Request> m_waiting;
    Request m_current;
    QTimer m_hold;
    bool m_running = false;
};

} // namespace quorvel

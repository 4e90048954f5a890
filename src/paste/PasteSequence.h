#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

class QWidget;

namespace quorvel {

// Pastes the way a user does: the value goes on the system clipboard and a synthetic Ctrl+V
// goes to whatever has the keyboard focus. This works alike for input fields, text areas,
// rich-text editors, fields inside frames and the program's own fields.
//
// A paste posts Ctrl down, V down, V up and Ctrl up to the focused widget, then holds for
// 200 ms while the page reads the clipboard, which it does in its own time. Input that
// arrives during the hold (keys, clicks) is held too and handled once the hold is over, in
// the order it came, as if it had come then: a Tab pressed right after Ctrl+U moves on only
// once the login name has landed, and a Ctrl+W after it pastes into the next field. Nothing
// is handled inside the paste, twice, or not at all.
class PasteSequence : public QObject {
    Q_OBJECT

public:
    static constexpr int holdMs = 200;

    explicit PasteSequence(QObject *parent = nullptr);

    // putOnClipboard runs when the paste's turn comes, right before its keys; done runs once
    // its hold is over.
    void paste(std::function<void()> putOnClipboard, std::function<void()> done = {});

    bool isBusy() const { return m_running || !m_waiting.empty() || !m_heldInput.empty(); }

    // For the application's event filter: takes the input event when it arrives during a
    // hold, to handle it after. False for the paste's own keys and whenever nothing holds.
    bool holdInput(QObject *receiver, QEvent *event);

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
    void postOwnKey(QWidget *target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                    const QString &text = {});
    // Hands on the held input until a paste starts again.
    void releaseHeldInput();

    struct HeldEvent {
        QPointer<QObject> receiver; // none for keys: they go to the focus as it is then
        std::unique_ptr<QEvent> event;
    };

    std::deque<Request> m_waiting;
    Request m_current;
    std::deque<HeldEvent> m_heldInput;
    QSet<const QEvent *> m_ownKeys;
    QTimer m_hold;
    bool m_running = false;
    bool m_releasing = false;
};

} // namespace quorvel

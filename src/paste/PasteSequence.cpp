#include "PasteSequence.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace quorvel {

namespace {

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace

PasteSequence::PasteSequence(QObject *parent) : QObject(parent)
{
    m_hold.setSingleShot(true);
    m_hold.setInterval(holdMs);
    connect(&m_hold, &QTimer::timeout, this, &PasteSequence::finishCurrent);
}

void PasteSequence::paste(std::function<void()> putOnClipboard, std::function<void()> done)
{
    m_waiting.push_back({std::move(putOnClipboard), std::move(done)});
    if (!m_running)
        startNext();
}

void PasteSequence::startNext()
{
    if (m_waiting.empty()) {
        releaseHeldInput();
        return;
    }
    m_current = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_running = true;
    if (m_current.putOnClipboard)
        m_current.putOnClipboard();
    // The keys go to the widget that has the focus now, as the keyboard's would.
    QWidget *target = QApplication::focusWidget();
    const QString ctrlV(QChar(0x16));
    postOwnKey(target, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    postOwnKey(target, QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, ctrlV);
    postOwnKey(target, QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, ctrlV);
    postOwnKey(target, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    m_hold.start();
}

void PasteSequence::postOwnKey(QWidget *target, QEvent::Type type, int key,
                               Qt::KeyboardModifiers modifiers, const QString &text)
{
    if (!target)
        return;
    auto *event = new QKeyEvent(type, key, modifiers, text);
    m_ownKeys.insert(event);
    QCoreApplication::postEvent(target, event);
}

bool PasteSequence::holdInput(QObject *receiver, QEvent *event)
{
    if (m_ownKeys.remove(event) || !isInput(event->type()))
        return false;
    if (!m_running && (m_releasing || m_heldInput.empty()))
        return false;
    // Only where the event starts. Input from the window system comes to its window first,
    // before a click gives a widget the focus; input sent to a widget directly comes to the
    // focus widget (keys) or the widget under the pointer (clicks) first. An event nobody
    // took goes on to the parents, unheld.
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    QObject *replayTo = receiver;
    if (qobject_cast<QWindow *>(receiver)) {
        // kept for its window, which hands it on as it would have
    } else if (auto *widget = qobject_cast<QWidget *>(receiver)) {
        if (key && QApplication::focusWidget() && widget != QApplication::focusWidget())
            return false;
        if (!key && widget->childAt(static_cast<QSinglePointEvent *>(event)->position().toPoint()))
            return false;
        if (key)
            replayTo = nullptr; // to the focus as it is then
    } else {
        return false;
    }
    m_heldInput.push_back({replayTo, std::unique_ptr<QEvent>(event->clone())});
    return true;
}

void PasteSequence::releaseHeldInput()
{
    m_releasing = true;
    while (!m_running && !m_heldInput.empty()) {
        HeldEvent held = std::move(m_heldInput.front());
        m_heldInput.pop_front();
        QObject *receiver = held.receiver;
        if (!receiver && !held.event->isPointerEvent())
            receiver = QApplication::focusWidget();
        if (receiver)
            QCoreApplication::sendEvent(receiver, held.event.get());
    }
    m_releasing = false;
    if (!m_running && m_waiting.empty() && m_heldInput.empty())
        emit idle();
}

void PasteSequence::finishCurrent()
{
    m_running = false;
    m_ownKeys.clear(); // delivered by now, or gone with their widget
    Request finished = std::move(m_current);
    m_current = {};
    if (finished.done)
        finished.done(); // which may ask for the next paste already
    if (!m_running)
        startNext();
}

} // namespace quorvel

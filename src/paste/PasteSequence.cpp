#include "PasteSequence.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace quorvel {

namespace {

void postKey(QWidget *target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
             const QString &text = {})
{
    if (target)
        QCoreApplication::postEvent(target, new QKeyEvent(type, key, modifiers, text));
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
        emit idle();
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
    postKey(target, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    postKey(target, QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, ctrlV);
    postKey(target, QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, ctrlV);
    postKey(target, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    m_hold.start();
}

void PasteSequence::finishCurrent()
{
    m_running = false;
    Request finished = std::move(m_current);
    m_current = {};
    if (finished.done)
        finished.done(); // which may ask for the next paste already
    if (!m_running)
        startNext();
}

} // namespace quorvel

#include "PageFiller.h"

#include "SecretClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QThread>
#include <QWidget>

namespace quorvel::PageFiller {

namespace {

constexpr int keyPauseMs = 20;
constexpr int deliveryPasses = 7;

void postKey(QWidget *target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
             const QString &text = {})
{
    if (target)
        QCoreApplication::postEvent(target, new QKeyEvent(type, key, modifiers, text));
}

// Every value the paste commands write goes to the clipboard here.
void putOnClipboard(QMimeData *data)
{
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

void WriteText(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    putOnClipboard(data);
    sendPasteKeys();
}

void WriteSecret(SecretClipboard &clipboard, const QString &secret)
{
    clipboard.put(secret);
    sendPasteKeys();
}

void WriteHtml(const QString &markup, const QString &text)
{
    auto *data = new QMimeData;
    data->setHtml(markup);
    data->setText(text);
    putOnClipboard(data);
    sendPasteKeys();
}

void sendPasteKeys()
{
    // The keys go to the widget that has the focus now, as the keyboard's would. Every step
    // has its slot on one clock, so time spent handling events in one pass is taken from the
    // next pause instead of being added to the whole: the command holds the window for its
    // 200 ms and not for 200 ms plus everything the engine had to say meanwhile.
    QWidget *target = QApplication::focusWidget();
    QElapsedTimer clock;
    clock.start();
    auto pauseUntilSlot = [&clock](int slot) {
        qint64 left = static_cast<qint64>(slot) * keyPauseMs - clock.elapsed();
        if (left > 0)
            QThread::msleep(static_cast<unsigned long>(left));
    };
    postKey(target, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    pauseUntilSlot(1);
    postKey(target, QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
    pauseUntilSlot(2);
    postKey(target, QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
    pauseUntilSlot(3);
    postKey(target, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    for (int pass = 1; pass <= deliveryPasses; ++pass) {
        pauseUntilSlot(3 + pass);
        QCoreApplication::processEvents(QEventLoop::AllEvents, keyPauseMs);
    }
}

} // namespace quorvel::PageFiller

#include "PageFiller.h"

#include "SecretClipboard.h"

#include <QApplication>
#include <QClipboard>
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

void letEventsRun()
{
    QThread::msleep(keyPauseMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents, keyPauseMs);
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
    // The keys go to the widget that has the focus now, as the keyboard's would.
    QWidget *target = QApplication::focusWidget();
    postKey(target, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QThread::msleep(keyPauseMs);
    postKey(target, QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
    QThread::msleep(keyPauseMs);
    postKey(target, QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
    QThread::msleep(keyPauseMs);
    postKey(target, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    for (int pass = 0; pass < deliveryPasses; ++pass)
        letEventsRun();
}

} // namespace quorvel::PageFiller

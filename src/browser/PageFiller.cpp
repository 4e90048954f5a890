#include "PageFiller.h"

#include "SecretClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QThread>
#include <QWebEngineView>
#include <QWidget>

namespace quorvel::PageFiller {

namespace {

constexpr int keyPauseMs = 20;
constexpr int deliveryPasses = 7;
constexpr int copyWaitMs = 2000;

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

} // namespace

void WriteText(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
    sendPasteKeys();
}

void WriteSecret(SecretClipboard &clipboard, const QString &secret)
{
    clipboard.put(secret);
    sendPasteKeys();
}

void pasteWholeDocumentOf(QWebEngineView *view)
{
    if (!view)
        return;
    QWidget *focused = QApplication::focusWidget();
    // The engine runs editing commands in the focused page only, and copies asynchronously.
    bool copied = false;
    QMetaObject::Connection watch = QObject::connect(
        QGuiApplication::clipboard(), &QClipboard::dataChanged, [&] { copied = true; });
    view->setFocus();
    view->triggerPageAction(QWebEnginePage::SelectAll);
    view->triggerPageAction(QWebEnginePage::Copy);
    for (int waited = 0; !copied && waited < copyWaitMs; waited += keyPauseMs)
        letEventsRun();
    QObject::disconnect(watch);
    if (focused)
        focused->setFocus();
    QCoreApplication::processEvents();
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

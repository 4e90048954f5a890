#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `action` once `dialog` is the modal window on top, from inside its modal loop. The
// opening of a dialog may itself wait for the engine, so a timer of zero is not enough.
// Every action ends the dialog; one that stopped early at a failed check leaves it open, and
// then the dialog is closed here so the test goes on to report the failure.
inline void whenShown(QDialog *dialog, std::function<void()> action)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, dialog, action] {
        if (!dialog->isVisible() || QApplication::activeModalWidget() != dialog)
            return;
        timer->stop();
        timer->deleteLater();
        action();
        if (dialog->isVisible())
            dialog->reject();
    });
    timer->start();
}

// Runs `action` on the next modal dialog to show, from inside its modal loop; closes the
// dialog afterwards if the action left it open.
inline void onNextModal(std::function<void(QDialog *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    timer->start();
}

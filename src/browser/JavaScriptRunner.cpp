/*
 * Makes two blocking waits out of asynchronous work by running a local QEventLoop until an answer,
 * a quit signal or a timer ends it. runJavaScriptAndWait gives the engine a callback that writes
 * into a shared PendingResult and stops the loop if it still exists. waitUntil checks its
 * predicate again every 10 ms. Both connect QCoreApplication::aboutToQuit to the loop, so a
 * quitting application is not held in them.
 */
#include "JavaScriptRunner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <memory>

namespace quorvel {

namespace {

quint32 worldId(ScriptWorld world)
{
    return world == ScriptWorld::Main ? QWebEngineScript::MainWorld
                                      : QWebEngineScript::ApplicationWorld;
}

// Shared with the engine's callback, which may arrive after the wait gave up.
struct PendingResult {
    bool arrived = false;
    QVariant value;
    // A QPointer because the loop is a local of runJavaScriptAndWait: after that returns, a late
    // callback finds it null and only writes into the struct the shared_ptr still keeps alive.
    QPointer<QEventLoop> loop;
};

} // namespace

std::optional<QVariant> runJavaScriptAndWait(QWebEnginePage *page, const QString &script,
                                             std::chrono::milliseconds timeout, ScriptWorld world)
{
    if (!page || QCoreApplication::closingDown())
        return std::nullopt;

    QPointer<QWebEnginePage> guard(page);
    QEventLoop loop;
    auto pending = std::make_shared<PendingResult>();
    pending->loop = &loop;

    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(page, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (qApp)
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);

    page->runJavaScript(script, worldId(world), [pending](const QVariant &result) {
        pending->arrived = true;
        pending->value = result;
        if (pending->loop)
            pending->loop->quit();
    });

    // The callback may already have run inside runJavaScript, and a quit() sent before exec() does
    // not end a later exec(), so starting the loop then would wait out the whole timeout.
    if (!pending->arrived) {
        timer.start(timeout);
        loop.exec();
    }
    // A page being destroyed answers its pending scripts with nothing; that
    // is no result.
    if (!pending->arrived || !guard)
        return std::nullopt;
    return pending->value;
}

bool waitUntil(const std::function<bool()> &predicate, std::chrono::milliseconds timeout)
{
    if (predicate())
        return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (qApp)
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    // The predicate may depend on anything, so it is checked on each pass.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (predicate())
            loop.quit();
    });
    deadline.start(timeout);
    poll.start(10);
    loop.exec();
    // Checked once more so that a deadline firing just as the condition comes true still reports
    // true.
    return predicate();
}

} // namespace quorvel

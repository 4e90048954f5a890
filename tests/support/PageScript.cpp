/*
 * Makes asynchronous WebEngine calls usable from tests as blocking ones. runJavaScriptAndWait runs
 * a script and spins a local event loop until the engine's callback, a timeout, the page's
 * destruction or the application quitting. waitUntil polls a predicate every 10 ms in the same
 * kind of loop. documentHtml builds on runJavaScriptAndWait to read the page's markup.
 */
#include "PageScript.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <memory>

namespace quorvel::test {

std::optional<QVariant> runJavaScriptAndWait(QWebEnginePage *page, const QString &script,
                                             std::chrono::milliseconds timeout, ScriptWorld world)
{
    // During application shutdown no script is started and no loop is entered.
    if (!page || QCoreApplication::closingDown())
        return std::nullopt;

    // Shared with the engine's callback, which may come after the wait gave up.
    struct Result {
        std::optional<QVariant> value;
        QPointer<QEventLoop> loop;
    };
    // The result lives in shared memory because the callback holds it and may run after this
    // function has returned. The QPointer turns null once the local loop is gone, so a late
    // callback only stores the value.
    auto result = std::make_shared<Result>();
    QPointer<QWebEnginePage> guard(page);
    QEventLoop loop;
    result->loop = &loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(page, &QObject::destroyed, &loop, &QEventLoop::quit);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);

    // The Main world shares the page's own script globals; any other choice runs in the
    // application's separate world.
    const quint32 worldId = world == ScriptWorld::Main ? QWebEngineScript::MainWorld
                                                       : QWebEngineScript::ApplicationWorld;
    page->runJavaScript(script, worldId, [result](const QVariant &value) {
        result->value = value;
        if (result->loop)
            result->loop->quit();
    });
    // If the callback already delivered a value, the loop is skipped.
    if (!result->value) {
        deadline.start(timeout);
        loop.exec();
    }
    // A page being destroyed answers its pending scripts with nothing: that is no result.
    if (!guard)
        return std::nullopt;
    // On a timeout or quit the value is still empty, so this returns nothing.
    return result->value;
}

bool waitUntil(const std::function<bool()> &predicate, std::chrono::milliseconds timeout)
{
    if (predicate())
        return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    // The predicate may depend on anything, so it is checked on each pass.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (predicate())
            loop.quit();
    });
    deadline.start(timeout);
    // Polling every 10 ms catches a condition that no signal announces.
    poll.start(10);
    loop.exec();
    // The predicate is asked once more, so a condition that became true just as the deadline fired
    // still counts.
    return predicate();
}

QString documentHtml(QWebEngineView *view)
{
    // A view with no loaded page gives an empty string without running any script.
    if (!view || view->page()->url().isEmpty())
        return {};
    const std::optional<QVariant> html = runJavaScriptAndWait(
        view->page(), QStringLiteral("(function () { var root = document.documentElement;"
                                     " return root ? root.outerHTML : ''; })()"));
    // A result that is not a string, or no result at all, becomes an empty string.
    return html && html->typeId() == QMetaType::QString ? html->toString() : QString();
}

} // namespace quorvel::test

#pragma once

#include "EngineSetup.h"
#include "PageScript.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace quorvel::test {

inline QUrl fixtureUrl(const QString &name)
{
    return QUrl::fromLocalFile(QStringLiteral(QUORVEL_BROWSER_FIXTURES "/") + name);
}

// Loads the URL and waits for the load to finish; returns whether it succeeded.
inline bool loadAndWait(QWebEngineView *view, const QUrl &url)
{
    QSignalSpy finished(view->page(), &QWebEnginePage::loadFinished);
    view->load(url);
    if (!finished.wait(20000))
        return false;
    return finished.last().at(0).toBool();
}

// Runs a script in the page's own world, as the page's scripts would.
inline QVariant runInPage(QWebEngineView *view, const QString &script)
{
    const std::optional<QVariant> result = test::runJavaScriptAndWait(
        view->page(), script, std::chrono::seconds(10), test::ScriptWorld::Main);
    return result ? *result : QVariant(QStringLiteral("<no answer>"));
}

} // namespace quorvel::test

// The engine needs its environment before the application object exists.
#define QUORVEL_BROWSER_TEST_MAIN(TestClass)                                                       \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        quorvel::setUpWebEngine();                                                                 \
        QApplication app(argc, argv);                                                              \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

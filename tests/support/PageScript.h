#pragma once

#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <optional>

class QWebEnginePage;
class QWebEngineView;

// Scripting real pages from tests and benchmarks, which may wait for the engine where the
// program never does.
namespace quorvel::test {

// The JavaScript world a script runs in: the program's own (where the article surfaces, which
// run no page scripts, are scripted too) or the page's.
enum class ScriptWorld { Application, Main };

// Runs the script in the page and waits for its result in a local event loop, until it
// arrives, the page is destroyed, the application quits or the timeout passes. No value when
// the result did not arrive; a script that ran but returned nothing gives an invalid QVariant.
std::optional<QVariant>
runJavaScriptAndWait(QWebEnginePage *page, const QString &script,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10),
                     ScriptWorld world = ScriptWorld::Application);

// Runs a local event loop until the predicate holds, the application quits or the timeout
// passes; returns the predicate's last value.
bool waitUntil(const std::function<bool()> &predicate, std::chrono::milliseconds timeout);

// The view's whole document (the root element's outerHTML); empty when the page has none or
// does not answer.
QString documentHtml(QWebEngineView *view);

} // namespace quorvel::test

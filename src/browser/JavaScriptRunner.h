#pragma once

#include <QVariant>

#include <chrono>
#include <functional>
#include <optional>

class QString;
class QWebEnginePage;

namespace quorvel {

// The JavaScript world a script runs in. The program's own scripts run in
// the application world, where the page's scripts can neither see nor
// replace the functions they use; the main world is the page's own.
enum class ScriptWorld { Application, Main };

// Runs a script in the page and waits for its result by running a local
// event loop, so other handlers of the program may run meanwhile. The wait
// ends when the result arrives, when the page is destroyed, when the
// application quits, or after the timeout. Returns no value when the result
// did not arrive; a script that ran but returned nothing gives an invalid
// QVariant inside the optional.
std::optional<QVariant>
runJavaScriptAndWait(QWebEnginePage *page, const QString &script,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10),
                     ScriptWorld world = ScriptWorld::Application);

// Runs a local event loop until the predicate holds, the application quits,
// or the timeout passes; returns the predicate's last value.
bool waitUntil(const std::function<bool()> &predicate, std::chrono::milliseconds timeout);

} // namespace quorvel

#include "FormSubmissions.h"

#include "DocumentMirror.h"

#include <QWebChannel>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace quorvel {

namespace {

const QString kReporterName = QStringLiteral("quorvelForms");

// Runs in the application world of every document of the page, before the page's own scripts.
// A submission the page's script prevents is sent by that script, if at all: the first request
// a script makes after it (fetch or XMLHttpRequest, seen in the document's resource timing once
// it is answered) is where the form went. A submission the page lets go is a navigation, which
// the engine reports itself.
const char *const kWatchScript = R"JS(
(function () {
    if (window.quorvelFormWatch)
        return;
    window.quorvelFormWatch = true;
    var reporter = null;
    function report(target) {
        if (!reporter) {
            reporter = new Promise(function (resolve) {
                new QWebChannel(qt.webChannelTransport, function (channel) {
                    resolve(channel.objects.%1);
                });
            });
        }
        reporter.then(function (forms) { forms.sentByScript(target); });
    }
    document.addEventListener('submit', function (event) {
        // Only a submission the browser itself starts: the writer's, or the page's own
        // requestSubmit(), never an event a script made up.
        if (!event.isTrusted)
            return;
        var since = performance.now();
        setTimeout(function () {
            if (!event.defaultPrevented)
                return;
            var observer = new PerformanceObserver(function (list) {
                var sent = list.getEntries().filter(function (entry) {
                    return entry.startTime >= since && (entry.initiatorType === 'fetch' ||
                        entry.initiatorType === 'xmlhttprequest');
                });
                if (sent.length) {
                    observer.disconnect();
                    clearTimeout(giveUp);
                    report(sent[0].name);
                }
            });
            observer.observe({type: 'resource', buffered: true});
            var giveUp = setTimeout(function () { observer.disconnect(); }, 30000);
        }, 0);
    }, true);
})();
)JS";

} // namespace

// The object the page's listener talks to.
class FormReporter : public QObject {
    Q_OBJECT
public:
    explicit FormReporter(FormSubmissions *watch) : QObject(watch), m_watch(watch) {}

    Q_INVOKABLE void sentByScript(const QString &target) { m_watch->noteSentByScript(target); }

private:
    FormSubmissions *m_watch;
};

FormSubmissions::FormSubmissions(QWebEnginePage *page) : QObject(page)
{
    // A page has one web channel, shared by whatever talks to the program from it.
    QWebChannel *channel = page->webChannel();
    if (!channel) {
        channel = new QWebChannel(page);
        page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);
    }
    channel->registerObject(kReporterName, new FormReporter(this));

    QWebEngineScript script;
    script.setName(QStringLiteral("quorvel-form-submissions"));
    script.setSourceCode(webChannelLibrary() + QString::fromUtf8(kWatchScript).arg(kReporterName));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    page->scripts().insert(script);
}

void FormSubmissions::noteNavigation(const QUrl &url, QWebEnginePage::NavigationType type,
                                     bool isMainFrame)
{
    // Asked before the page leaves the document whose form it sends.
    if (type == QWebEnginePage::NavigationTypeFormSubmitted)
        emit submitted(url, m_document);
    if (isMainFrame)
        ++m_document;
}

void FormSubmissions::noteSentByScript(const QString &target)
{
    const QUrl address(target);
    // Only the web's own addresses: the page's script cannot make the log say anything else.
    if (address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https"))
        emit submitted(address, m_document);
}

} // namespace quorvel

#include "FormSubmissions.moc"

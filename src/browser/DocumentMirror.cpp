#include "DocumentMirror.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <memory>
#include <optional>

namespace quorvel {

namespace {

const QString kBridgeName = QStringLiteral("quorvelDocument");

// Runs in the application world of every document the page loads. It shows the content the
// program sends (parsed apart and put in place of the root element, so the document, its
// observer and its design mode stay) and pushes the whole document after every change.
const char *const kMirrorScript = R"JS(
(function () {
    if (window.quorvelMirror)
        return;
    var generation = 0;
    var bridge = null;
    function html() {
        var root = document.documentElement;
        return root ? root.outerHTML : '';
    }
    function push() {
        if (bridge)
            bridge.push(generation, html());
    }
    window.quorvelMirror = {
        show: function (gen, text) {
            generation = gen;
            var parsed = new DOMParser().parseFromString(text, 'text/html');
            var root = document.adoptNode(parsed.documentElement);
            if (document.documentElement)
                document.replaceChild(root, document.documentElement);
            else
                document.appendChild(root);
            document.designMode = 'on';
            push();
        },
        snapshot: function () { return [generation, html()]; }
    };
    document.designMode = 'on';
    new MutationObserver(push).observe(document, {
        subtree: true, childList: true, characterData: true, attributes: true
    });
    new QWebChannel(qt.webChannelTransport, function (channel) {
        bridge = channel.objects.%1;
        bridge.ready();
    });
})();
)JS";

// A JavaScript string literal holding the text, safe for any content.
QString jsString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Runs the script in the page's application world and waits for its answer in a local event
// loop, bounded by the timeout, the page's destruction and the application quitting. The one
// wait for the engine in the program: only shutdown may use it, where no later answer could be
// received. No value when no answer came.
std::optional<QVariant> answerWithin(QWebEnginePage *page, const QString &script,
                                     std::chrono::milliseconds timeout)
{
    if (QCoreApplication::closingDown())
        return std::nullopt;
    // Shared with the engine's callback, which may come after the wait gave up.
    struct Answer {
        std::optional<QVariant> value;
        QPointer<QEventLoop> loop;
    };
    auto answer = std::make_shared<Answer>();
    QPointer<QWebEnginePage> guard(page);
    QEventLoop loop;
    answer->loop = &loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(page, &QObject::destroyed, &loop, &QEventLoop::quit);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);

    page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                        [answer](const QVariant &result) {
                            answer->value = result;
                            if (answer->loop)
                                answer->loop->quit();
                        });
    if (!answer->value) {
        deadline.start(timeout);
        loop.exec();
    }
    // A page being destroyed answers its pending scripts with nothing: that is no answer.
    if (!guard)
        return std::nullopt;
    return answer->value;
}

} // namespace

QString webChannelLibrary()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The object the page's script talks to.
class DocumentBridge : public QObject {
    Q_OBJECT
public:
    explicit DocumentBridge(DocumentMirror *mirror) : QObject(mirror), m_mirror(mirror) {}

    Q_INVOKABLE void push(int generation, const QString &html)
    {
        m_mirror->onPush(generation, html);
    }
    Q_INVOKABLE void ready() { m_mirror->onPageReady(); }

private:
    DocumentMirror *m_mirror;
};

DocumentMirror::DocumentMirror(QWebEnginePage *page, QObject *parent) : DocumentMirror(parent)
{
    attach(page);
}

DocumentMirror::DocumentMirror(QObject *parent)
    : QObject(parent), m_channel(new QWebChannel(this)), m_bridge(new DocumentBridge(this))
{
    m_channel->registerObject(kBridgeName, m_bridge);
}

void DocumentMirror::attach(QWebEnginePage *page)
{
    if (m_page || !page)
        return;
    m_page = page;
    m_page->setWebChannel(m_channel, QWebEngineScript::ApplicationWorld);

    QWebEngineScript script;
    script.setName(QStringLiteral("quorvel-document-mirror"));
    script.setSourceCode(webChannelLibrary() + QString::fromUtf8(kMirrorScript).arg(kBridgeName));
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    m_page->scripts().insert(script);

    // A document of its own, so the script has somewhere to run.
    m_page->setHtml(QStringLiteral("<html><head></head><body></body></html>"),
                    QUrl(QStringLiteral("about:blank")));
}

DocumentMirror::~DocumentMirror() = default;

void DocumentMirror::show(const QString &text)
{
    ++m_generation;
    m_html = text;
    m_inStep = false;
    sendShow();
}

void DocumentMirror::sendShow()
{
    if (!m_pageReady)
        return; // sent when the page reports ready
    m_page->runJavaScript(
        QStringLiteral("quorvelMirror.show(%1, %2);").arg(m_generation).arg(jsString(m_html)),
        QWebEngineScript::ApplicationWorld);
}

void DocumentMirror::onPageReady()
{
    m_pageReady = true;
    // A document the page loaded by itself (or the first one) shows the current content.
    sendShow();
}

void DocumentMirror::onPush(int generation, const QString &html)
{
    if (generation != m_generation)
        return;
    const bool initial = !m_inStep;
    m_inStep = true;
    if (!initial && html == m_html)
        return;
    m_html = html;
    emit documentChanged(initial);
}

bool DocumentMirror::refreshBlocking(std::chrono::milliseconds timeout)
{
    if (!m_pageReady)
        return false;
    const std::optional<QVariant> answer = answerWithin(
        m_page, QStringLiteral("window.quorvelMirror ? quorvelMirror.snapshot() : null"), timeout);
    if (!answer)
        return m_inStep;
    const QVariantList snapshot = answer->toList();
    if (snapshot.size() == 2 && snapshot.at(0).toInt() == m_generation)
        onPush(m_generation, snapshot.at(1).toString());
    return m_inStep;
}

} // namespace quorvel

#include "DocumentMirror.moc"

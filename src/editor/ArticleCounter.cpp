#include "ArticleCounter.h"

#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace quorvel {

namespace {

// A script world of the counter's own: pages cannot see it, and other program scripts in the
// application world keep their own channel.
constexpr quint32 kCounterWorld = QWebEngineScript::UserWorld + 1;

// Reports the body at once and then shortly after every change, coalescing bursts of typing.
const char *const kReportBody = R"(
new QWebChannel(qt.webChannelTransport, function (channel) {
    var counter = channel.objects.quorvelCounter;
    var pending = 0;
    function report() {
        pending = 0;
        counter.reportSurfaceBody(document.body ? document.body.innerHTML : '');
    }
    new MutationObserver(function () {
        if (!pending)
            pending = setTimeout(report, 120);
    }).observe(document, {subtree: true, childList: true, characterData: true});
    report();
});
)";

} // namespace

ArticleCounter::ArticleCounter(QLineEdit *title, QWebEnginePage *designSurface,
                               QPlainTextEdit *source, QObject *parent)
    : QObject(parent), m_title(title), m_source(source)
{
    connect(m_title, &QLineEdit::textChanged, this, [this] {
        countTitle();
        emit countsChanged();
    });
    // A long source text is counted once typing pauses, not on every key.
    m_sourceTimer = new QTimer(this);
    m_sourceTimer->setSingleShot(true);
    m_sourceTimer->setInterval(150);
    connect(m_sourceTimer, &QTimer::timeout, this, [this] {
        countBody();
        emit countsChanged();
    });
    connect(m_source, &QPlainTextEdit::textChanged, this, [this] {
        if (m_countingSource)
            m_sourceTimer->start();
    });
    installSurfaceScript(designSurface);
    countTitle();
}

void ArticleCounter::installSurfaceScript(QWebEnginePage *page)
{
    QFile channelLibrary(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!channelLibrary.open(QIODevice::ReadOnly))
        return; // no live counts of the design surface; the source text is still counted
    m_channel = new QWebChannel(this);
    m_channel->registerObject(QStringLiteral("quorvelCounter"), this);
    page->setWebChannel(m_channel, kCounterWorld);

    QWebEngineScript script;
    script.setName(QStringLiteral("quorvel-counter"));
    script.setWorldId(kCounterWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(QString::fromUtf8(channelLibrary.readAll()) +
                         QString::fromUtf8(kReportBody));
    page->scripts().insert(script);
}

void ArticleCounter::setCountingSource(bool source)
{
    if (source == m_countingSource)
        return;
    m_countingSource = source;
    countBody();
    emit countsChanged();
}

void ArticleCounter::reportSurfaceBody(const QString &html)
{
    m_surfaceBody = html;
    if (m_countingSource)
        return;
    countBody();
    emit countsChanged();
}

void ArticleCounter::countTitle()
{
    m_titleCharacters = countTitleCharacters(m_title->text());
}

void ArticleCounter::countBody()
{
    m_body = countHtmlBody(m_countingSource ? m_source->toPlainText() : m_surfaceBody);
}

QString ArticleCounter::summary(int titleCharacters, const TextCounts &body)
{
    const QLocale locale;
    return tr("Title %1 characters \u00B7 Body %2 words, %3 characters")
        .arg(locale.toString(titleCharacters), locale.toString(body.words),
             locale.toString(body.characters));
}

} // namespace quorvel

/*
 * Keeps the title and body counts of an article up to date. A title edit is counted at once. A
 * source edit restarts a 150 ms single-shot timer, so a burst of typing is counted once. A
 * design-surface document arrives through reportSurfaceBody. countBody reads whichever of the two
 * setCountingSource last chose, and each recount emits countsChanged.
 */
#include "ArticleCounter.h"

#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTimer>

namespace quorvel {

ArticleCounter::ArticleCounter(QLineEdit *title, QPlainTextEdit *source, QObject *parent)
    : QObject(parent), m_title(title), m_source(source)
{
    connect(m_title, &QLineEdit::textChanged, this, [this] {
        countTitle();
        emit countsChanged();
    });
    // A long source text is counted once typing pauses, not on every key.
    m_sourceTimer = new QTimer(this);
    m_sourceTimer->setSingleShot(true);
    // Each edit restarts the timer, so the count waits for 150 ms without a change.
    m_sourceTimer->setInterval(150);
    connect(m_sourceTimer, &QTimer::timeout, this, [this] {
        countBody();
        emit countsChanged();
    });
    connect(m_source, &QPlainTextEdit::textChanged, this, [this] {
        // On the design page, edits to the source text start no count; the surface's reports drive
        // it there.
        if (m_countingSource)
            m_sourceTimer->start();
    });
    countTitle();
}

void ArticleCounter::setCountingSource(bool source)
{
    if (source == m_countingSource)
        return;
    m_countingSource = source;
    // A switch recounts at once from the newly chosen text, without waiting for the timer.
    countBody();
    emit countsChanged();
}

void ArticleCounter::reportSurfaceBody(const QString &html)
{
    // Kept even while the source is counted, so a switch back to the design page counts the latest
    // surface document.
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
    // The default locale groups the digits, e.g. 4903 becomes "4,903" in an English locale.
    const QLocale locale;
    return tr("Title %1 characters \u00B7 Body %2 words, %3 characters")
        .arg(locale.toString(titleCharacters), locale.toString(body.words),
             locale.toString(body.characters));
}

} // namespace quorvel

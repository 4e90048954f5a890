/*
 * Rebuilds the limit hint whenever the current website changes or the article counter reports new
 * counts, and puts it in the hint strip. The last hint shown is kept so that a repeated hint
 * leaves the strip alone.
 */
#include "LimitHints.h"

#include "ArticleCounter.h"
#include "LocalText.h"
#include "TextCounts.h"
#include "WebsiteStore.h"

#include <QLabel>

namespace quorvel {

LimitHints::LimitHints(WebsiteStore &websites, ArticleCounter &counter, QLabel *hintStrip,
                       QObject *parent)
    : QObject(parent), m_websites(websites), m_counter(counter), m_hintStrip(hintStrip)
{
    connect(&m_websites, &WebsiteStore::currentWebsiteChanged, this, &LimitHints::update);
    connect(&m_counter, &ArticleCounter::countsChanged, this, &LimitHints::update);
}

QString LimitHints::currentHint() const
{
    const TMyURL &website = m_websites.currentWebsite();
    const QString breaches =
        describeLimitBreaches(website.limits, m_counter.titleCharacters(), m_counter.bodyCounts());
    if (breaches.isEmpty())
        return {};
    return tr("This article does not fit %1: %2").arg(fromBytes(website.siteName), breaches);
}

void LimitHints::update()
{
    const QString hint = currentHint();
    if (hint == m_shown)
        return;
    // Only a hint of ours is cleared; a message about a failed write stays.
    if (!hint.isEmpty() || m_hintStrip->text() == m_shown)
        m_hintStrip->setText(hint);
    // Example: hint "A" is shown, then a write failure replaces the strip text; once the article
    // fits, the strip keeps the failure and m_shown becomes empty.
    m_shown = hint;
}

} // namespace quorvel

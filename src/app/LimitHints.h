#pragma once

#include <QObject>
#include <QString>

class QLabel;

namespace quorvel {

class ArticleCounter;
class WebsiteStore;

// Says in the hint strip which limits of the selected website the current article breaks, as
// soon as a website is selected or the article is edited, so the writer sees it before
// pasting. The hint goes again once the article fits, unless another message has taken the
// strip meanwhile.
class LimitHints : public QObject {
    Q_OBJECT
public:
    LimitHints(WebsiteStore &websites, ArticleCounter &counter, QLabel *hintStrip,
               QObject *parent = nullptr);

    // The hint for the article and website as they stand; empty when the article fits.
    QString currentHint() const;

private:
    void update();

    WebsiteStore &m_websites;
    ArticleCounter &m_counter;
    QLabel *m_hintStrip;
    QString m_shown;
};

} // namespace quorvel

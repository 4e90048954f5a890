#pragma once

#include "CampaignBrowser.h"
#include "SubmissionLog.h"

#include <QObject>

#include <optional>
#include <string>
#include <vector>

class QAbstractItemModel;
class QAction;

namespace quorvel {

class Session;

// The website "Next site" goes to: its list position, its place among the websites of its kind
// (1 for the first in list order) and how many there are of that kind. None (-1) when every
// website holds a record that is neither rejected nor missing.
struct NextSite {
    int website = -1;
    int place = 0;
    int count = 0;
    bool rejected = false; // no website is "not yet": this one rejected the article

    bool operator==(const NextSite &) const = default;
};

// The next website after `current` (wrapping round the list) whose record of the article is
// missing ("not yet"), given each website's record state; while there is none, the next whose
// record is "rejected".
NextSite chooseNextSite(const std::vector<std::optional<SubmissionState>> &states, int current);

// One article taken round the Website List. "Next site" selects the next website on which the
// current article is not yet (then the rejected ones) as choosing it in the list does, and opens
// the page where that website's form was last filled, or its address. A form submitted from the
// page into which the body was pasted makes the article's record on that website "submitted".
class Campaign : public QObject {
    Q_OBJECT

public:
    explicit Campaign(Session &session);
    ~Campaign() override;

    // "Next site", with its key (F8), for the window's menu and address row.
    QAction *nextSiteAction() const { return m_nextSiteAction; }
    // The browser it opens pages in; until set, Next site only selects.
    void setBrowser(CampaignBrowser *browser) { m_browser = browser; }

    void nextSite();
    // The address where the website's form was last filled: the page of its latest record of
    // any article. Empty when no record names one.
    std::string lastFilledPage(int website) const;

    // The article's body went into the browser's current page, for the website and article
    // given (Session::recordBodyPaste).
    void noteBodyPaste(int website, int article, const std::string &pageAddress);
    // A form of the page was sent to the address: when the body went into that page, the
    // record of its website and article says "submitted".
    void noteFormSubmitted(const ShownPage &page, const QString &sentAddress);

signals:
    void hint(const QString &message);
    void submissionLogChanged();

private:
    struct BodyPage {
        ShownPage page;
        int website = -1;
        int article = -1;
        std::string pageAddress;
    };
    void selectWebsite(int website);
    // The pages' positions in the list follow its insertions and removals.
    void followList(QAbstractItemModel *names, int BodyPage::*position);

    Session &m_session;
    CampaignBrowser *m_browser = nullptr;
    QAction *m_nextSiteAction = nullptr;
    // The pages the body went into, at most one per tab, with the website and article that
    // were current then.
    std::vector<BodyPage> m_bodyPages;
};

} // namespace quorvel

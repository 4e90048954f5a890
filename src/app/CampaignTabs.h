#pragma once

#include "CampaignBrowser.h"

#include <QObject>
#include <QPointer>

namespace quorvel {

class BrowserTabs;
class Campaign;

// The browser tabs as the campaign sees them: the current tab opens its pages, and every tab's
// submitted forms are reported to it.
class CampaignTabs : public QObject, public CampaignBrowser {
    Q_OBJECT

public:
    CampaignTabs(BrowserTabs &tabs, Campaign &campaign, QObject *parent = nullptr);
    ~CampaignTabs() override;

    void openInCurrentTab(const QString &address) override;
    ShownPage currentPage() const override;

private:
    BrowserTabs &m_tabs;
    // The session, and its campaign with it, may end before the window's children do.
    QPointer<Campaign> m_campaign;
};

} // namespace quorvel

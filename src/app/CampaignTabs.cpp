/*
 * Connects the campaign to the browser tabs: it registers itself as the campaign's browser,
 * forwards each tab's form submissions to it, and unregisters itself when it is destroyed.
 */
#include "CampaignTabs.h"

#include "BrowserTabs.h"
#include "Campaign.h"
#include "TWebbrowser.h"

namespace quorvel {

CampaignTabs::CampaignTabs(BrowserTabs &tabs, Campaign &campaign, QObject *parent)
    : QObject(parent), m_tabs(tabs), m_campaign(&campaign)
{
    campaign.setBrowser(this);
    connect(&m_tabs, &BrowserTabs::formSubmitted, this,
            [this](TWebbrowser *browser, const QUrl &target, quint64 document) {
                // The guarded pointer is null once the campaign is gone, and a submission is then
                // dropped.
                if (m_campaign)
                    m_campaign->noteFormSubmitted({browser, document}, target.toString());
            });
}

CampaignTabs::~CampaignTabs()
{
    if (m_campaign)
        m_campaign->setBrowser(nullptr);
}

void CampaignTabs::openInCurrentTab(const QString &address)
{
    m_tabs.navigateCurrent(address);
}

ShownPage CampaignTabs::currentPage() const
{
    const TWebbrowser *browser = m_tabs.currentBrowser();
    // With no current tab, an empty ShownPage is returned instead of a browser and document
    // number.
    return browser ? ShownPage{browser, browser->documentNumber()} : ShownPage{};
}

} // namespace quorvel

#pragma once

#include <QPointer>
#include <QString>

namespace quorvel {

// One document shown in one browser tab: the tab's browser and the number of its document.
struct ShownPage {
    QPointer<const QObject> tab;
    quint64 document = 0;

    bool operator==(const ShownPage &other) const
    {
        return tab && tab == other.tab && document == other.document;
    }
};

// What an article's campaign needs of the browser: open an address in the current tab, and
// tell which page that tab shows.
class CampaignBrowser {
public:
    virtual ~CampaignBrowser() = default;

    virtual void openInCurrentTab(const QString &address) = 0;
    virtual ShownPage currentPage() const = 0;
};

} // namespace quorvel

/*
 * Moves the current article through the website list one site at a time and records where it was
 * submitted. nextSite builds one optional SubmissionState per website from the SubmissionLog and
 * lets chooseNextSite pick the next not-yet site after the current one, else the next rejected
 * one. It selects that site through the session and, with a browser attached, reopens the page
 * last filled there. noteBodyPaste remembers per tab which website and article a body was pasted
 * for, noteFormSubmitted turns a later submission from that page into a log record, and followList
 * keeps the remembered rows in step with both name lists.
 */
#include "Campaign.h"

#include "LocalText.h"
#include "Session.h"
#include "Workspace.h"

#include <QAbstractItemModel>
#include <QAction>

#include <algorithm>

namespace quorvel {

namespace {

// The first of the websites that match, after `current` and round the list; its place among
// them, and how many they are.
template <typename Matches>
NextSite nextMatching(const std::vector<std::optional<SubmissionState>> &states, int current,
                      Matches matches)
{
    // Indices are collected in ascending order, which upper_bound below relies on.
    std::vector<int> matching;
    for (size_t website = 0; website < states.size(); ++website) {
        if (matches(states[website]))
            matching.push_back(static_cast<int>(website));
    }
    if (matching.empty())
        return {};
    // Takes the first match strictly after current, wrapping to the first. With matches {1, 4, 7}
    // and current 4, next is 7, place 3 of 3; with current 7 it wraps to 1, place 1. A current of
    // -1 starts at the first match.
    auto next = std::upper_bound(matching.begin(), matching.end(), current);
    if (next == matching.end())
        next = matching.begin();
    return {*next, static_cast<int>(next - matching.begin()) + 1,
            static_cast<int>(matching.size())};
}

} // namespace

NextSite chooseNextSite(const std::vector<std::optional<SubmissionState>> &states, int current)
{
    // A website with no record counts as not yet and always wins over a rejected one.
    NextSite notYet = nextMatching(states, current, [](const auto &state) { return !state; });
    if (notYet.website >= 0)
        return notYet;
    NextSite rejected = nextMatching(
        states, current, [](const auto &state) { return state == SubmissionState::Rejected; });
    // When neither pass finds a site, the empty NextSite comes back with rejected false, and
    // nextSite reports it by its negative website.
    rejected.rejected = rejected.website >= 0;
    return rejected;
}

Campaign::Campaign(Session &session) : QObject(&session), m_session(session)
{
    m_nextSiteAction = new QAction(tr("&Next Site"), this);
    m_nextSiteAction->setObjectName("MnNextSite");
    m_nextSiteAction->setToolTip(tr("Selects the next website the current article has not been "
                                    "sent to and opens its form (F8)"));
    m_nextSiteAction->setShortcut(QKeySequence(Qt::Key_F8));
    connect(m_nextSiteAction, &QAction::triggered, this, &Campaign::nextSite);
    followList(session.workspace().websites().names(), &BodyPage::website);
    followList(session.workspace().articles().names(), &BodyPage::article);
}

void Campaign::followList(QAbstractItemModel *names, int BodyPage::*position)
{
    connect(names, &QAbstractItemModel::rowsInserted, this,
            [this, position](const QModelIndex &, int first, int last) {
                for (BodyPage &body : m_bodyPages) {
                    // Rows inserted at or before a remembered row shift it by the number inserted:
                    // inserting rows 2..3 moves 5 to 7 and leaves 1 alone.
                    if (body.*position >= first)
                        body.*position += last - first + 1;
                }
            });
    connect(names, &QAbstractItemModel::rowsRemoved, this,
            [this, position](const QModelIndex &, int first, int last) {
                // Pages whose remembered row was removed are forgotten, then later rows move up:
                // removing 2..3 turns 5 into 3.
                std::erase_if(m_bodyPages, [&](const BodyPage &body) {
                    return body.*position >= first && body.*position <= last;
                });
                for (BodyPage &body : m_bodyPages) {
                    if (body.*position > last)
                        body.*position -= last - first + 1;
                }
            });
    // After a reset the old row numbers no longer match, so every remembered page is dropped.
    connect(names, &QAbstractItemModel::modelReset, this, [this] { m_bodyPages.clear(); });
}

Campaign::~Campaign() = default;

void Campaign::nextSite()
{
    Workspace &workspace = m_session.workspace();
    WebsiteStore &websites = workspace.websites();
    ArticleStore &articles = workspace.articles();
    const int article = articles.currentIndex();
    if (websites.count() == 0) {
        emit hint(tr("The Website List is empty."));
        return;
    }
    if (article < 0 || article >= articles.count()) {
        emit hint(tr("Select an article first: Next site goes to the websites it has not been "
                     "sent to."));
        return;
    }
    const SubmissionLog log(workspace.settings(), workspace.dataFolder());
    std::vector<std::optional<SubmissionState>> states;
    states.reserve(static_cast<size_t>(websites.count()));
    for (int website = 0; website < websites.count(); ++website) {
        // One log lookup per website in list order, so states[i] belongs to website i as
        // chooseNextSite expects.
        const std::optional<Submission> record = log.record(website, article);
        states.push_back(record ? std::optional(record->state) : std::nullopt);
    }
    const NextSite next = chooseNextSite(states, websites.currentIndex());
    if (next.website < 0) {
        emit hint(tr("\"%1\" went to every website of the list: none is not yet or rejected.")
                      .arg(fromBytes(articles.names()->name(article))));
        return;
    }
    selectWebsite(next.website);
    // When the site could not be shown, no place or count is reported.
    if (websites.shownIndex() != next.website)
        return; // the website could not be loaded; the hint strip says why
    const QString name = fromBytes(websites.names()->name(next.website));
    emit hint(next.rejected
                  ? tr("Site %1 of %2 rejected: %3").arg(next.place).arg(next.count).arg(name)
                  : tr("Site %1 of %2 not yet: %3").arg(next.place).arg(next.count).arg(name));
}

void Campaign::selectWebsite(int website)
{
    // What the window holds for the website shown is stored first, as before any list command.
    m_session.storeEditedFields();
    WebsiteStore &websites = m_session.workspace().websites();
    m_session.run([&] {
        // Loading the website opens its address, as a click in the list does; chosen again, the
        // website shown is loaded anew, as a click on its row does.
        if (website == websites.shownIndex() && website == websites.currentIndex())
            websites.reloadCurrentWebsite();
        else
            websites.selection()->selectOnly(website);
    });
    // The last filled page is opened only when the selection took and a browser is attached.
    if (websites.shownIndex() != website || !m_browser)
        return;
    const std::string page = lastFilledPage(website);
    // Nothing more is opened when no page was filled there, or when the filled page is the
    // website's own address, which loading it already opened.
    if (!page.empty() && page != websites.currentWebsite().url)
        m_browser->openInCurrentTab(fromBytes(page));
}

std::string Campaign::lastFilledPage(int website) const
{
    Workspace &workspace = m_session.workspace();
    const SubmissionLog log(workspace.settings(), workspace.dataFolder());
    std::optional<Submission> latest;
    for (int article = 0; article < workspace.articles().count(); ++article) {
        std::optional<Submission> record = log.record(website, article);
        // The newest record with a page address across all articles wins; on equal times the
        // earlier article stays.
        if (record && !record->pageAddress.empty() && (!latest || record->when > latest->when))
            latest = std::move(record);
    }
    return latest ? latest->pageAddress : std::string();
}

void Campaign::noteBodyPaste(int website, int article, const std::string &pageAddress)
{
    if (!m_browser)
        return;
    const ShownPage page = m_browser->currentPage();
    if (!page.tab)
        return;
    std::erase_if(m_bodyPages, [&](const BodyPage &body) {
        // Keeps one remembered body per tab: the tab's older entry goes, and so do entries whose
        // tab is gone.
        return !body.page.tab || body.page.tab == page.tab;
    });
    m_bodyPages.push_back({page, website, article, pageAddress});
}

void Campaign::noteFormSubmitted(const ShownPage &page, const QString &sentAddress)
{
    // Only a form sent from a page where a body was pasted is recorded; other submissions are
    // ignored.
    auto body = std::find_if(m_bodyPages.begin(), m_bodyPages.end(),
                             [&](const BodyPage &body) { return body.page == page; });
    if (body == m_bodyPages.end())
        return;
    Workspace &workspace = m_session.workspace();
    bool written = false;
    // When run reports false, nothing is announced.
    const bool ran = m_session.run([&] {
        written = SubmissionLog(workspace.settings(), workspace.dataFolder())
                      .recordSubmit(body->website, body->article, body->pageAddress,
                                    toBytes(sentAddress));
    });
    if (!ran)
        return;
    emit submissionLogChanged();
    const QString article = fromBytes(workspace.articles().names()->name(body->article));
    const QString website = fromBytes(workspace.websites().names()->name(body->website));
    // recordSubmit's result picks the wording: true means recorded as submitted, false that the
    // published state stays.
    emit hint(written ? tr("\"%1\" is recorded as submitted on %2.").arg(article, website)
                      : tr("\"%1\" stays recorded as published on %2.").arg(article, website));
}

} // namespace quorvel

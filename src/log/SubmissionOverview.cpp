#include "SubmissionOverview.h"

#include <array>

namespace quorvel {

std::vector<SubmissionRow> websitesOfArticle(const SubmissionLog &log, int article,
                                             const std::vector<std::string> &websiteNames)
{
    std::vector<SubmissionRow> rows;
    rows.reserve(websiteNames.size());
    for (size_t website = 0; website < websiteNames.size(); ++website) {
        const int position = static_cast<int>(website);
        rows.push_back({position, websiteNames[website], log.record(position, article)});
    }
    return rows;
}

std::vector<SubmissionRow> articlesOnWebsite(const SubmissionLog &log, int website,
                                             const std::vector<std::string> &articleNames)
{
    std::vector<SubmissionRow> rows;
    rows.reserve(articleNames.size());
    for (size_t article = 0; article < articleNames.size(); ++article) {
        const int position = static_cast<int>(article);
        rows.push_back({position, articleNames[article], log.record(website, position)});
    }
    return rows;
}

std::string submissionSummary(const std::vector<SubmissionRow> &rows, const std::string &noun)
{
    constexpr std::array order{SubmissionState::Published, SubmissionState::Submitted,
                               SubmissionState::Rejected, SubmissionState::Pasted};
    std::array<int, order.size()> counts{};
    int recorded = 0;
    for (const SubmissionRow &row : rows) {
        if (!row.record)
            continue;
        ++recorded;
        for (size_t i = 0; i < order.size(); ++i)
            counts[i] += row.record->state == order[i];
    }
    std::string summary =
        std::to_string(recorded) + " of " + std::to_string(rows.size()) + " " + noun;
    std::string separator = ": ";
    for (size_t i = 0; i < order.size(); ++i) {
        if (counts[i] == 0)
            continue;
        summary += separator + std::to_string(counts[i]) + " " + submissionStateName(order[i]);
        separator = ", ";
    }
    return summary;
}

} // namespace quorvel

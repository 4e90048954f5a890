/*
 * Builds the rows of the submissions view, one per website or one per article, each with its log
 * record, and sums the rows up in one line of text.
 */
#include "SubmissionOverview.h"

#include <array>

namespace quorvel {

namespace {

// A row per name, with the record recordAt(position) reads.
template <typename RecordAt>
std::vector<SubmissionRow> rowsOf(const std::vector<std::string> &names, RecordAt recordAt)
{
    std::vector<SubmissionRow> rows;
    rows.reserve(names.size());
    // Positions are the indexes in the name list, so row i asks the log for position i.
    for (size_t i = 0; i < names.size(); ++i) {
        const int position = static_cast<int>(i);
        rows.push_back({position, names[i], recordAt(position)});
    }
    return rows;
}

} // namespace

std::vector<SubmissionRow> websitesOfArticle(const SubmissionLog &log, int article,
                                             const std::vector<std::string> &websiteNames)
{
    return rowsOf(websiteNames, [&](int website) { return log.record(website, article); });
}

std::vector<SubmissionRow> articlesOnWebsite(const SubmissionLog &log, int website,
                                             const std::vector<std::string> &articleNames)
{
    return rowsOf(articleNames, [&](int article) { return log.record(website, article); });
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
    // The first state shown follows a colon and later ones follow a comma; with no records at all,
    // 3 rows read "0 of 3 sites" and nothing more.
    std::string separator = ": ";
    for (size_t i = 0; i < order.size(); ++i) {
        // States that occur in no row are left out of the list.
        if (counts[i] == 0)
            continue;
        summary += separator + std::to_string(counts[i]) + " " + submissionStateName(order[i]);
        separator = ", ";
    }
    return summary;
}

} // namespace quorvel

#pragma once

#include "SubmissionLog.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvel {

// One line of the submissions view: a website with the record of the article in view, or an
// article with the record of the website in view. No record means "not yet".
struct SubmissionRow {
    int position = 0; // in its list
    std::string name;
    std::optional<Submission> record;
};

// Every website of the list, with its record of the article.
std::vector<SubmissionRow> websitesOfArticle(const SubmissionLog &log, int article,
                                             const std::vector<std::string> &websiteNames);
// Every article of the list, with its record on the website.
std::vector<SubmissionRow> articlesOnWebsite(const SubmissionLog &log, int website,
                                             const std::vector<std::string> &articleNames);

// "12 of 40 sites: 9 published, 2 submitted, 1 rejected": how many rows have a record, out of
// how many, then each state that occurs, furthest first. noun is the plural of what a row is.
std::string submissionSummary(const std::vector<SubmissionRow> &rows, const std::string &noun);

} // namespace quorvel

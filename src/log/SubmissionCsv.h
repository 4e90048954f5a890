#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class SubmissionLog;

// One CSV field: quoted (with its quotes doubled) when it holds a comma, a quote, a line
// break or blanks at an end, else as it is.
std::string csvField(std::string_view field);
// The fields joined by commas, ended by CR LF.
std::string csvRow(const std::vector<std::string> &fields);

// The whole log as CSV, one row per record after a heading row: article, website, date and
// time (ISO 8601, local), state, page address, published address, reason. Articles and
// websites are named as in their lists.
std::string submissionLogCsv(const SubmissionLog &log, const std::vector<std::string> &articles,
                             const std::vector<std::string> &websites);

} // namespace quorvel

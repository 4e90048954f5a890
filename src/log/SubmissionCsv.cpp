/*
 * Turns the submission log into CSV text. csvField quotes one value when needed, csvRow joins the
 * values of a row, and submissionLogCsv writes a heading row and then one row per existing record.
 */
#include "SubmissionCsv.h"

#include "SubmissionLog.h"

namespace quorvel {

std::string csvField(std::string_view field)
{
    const bool quoted = field.find_first_of(",\"\r\n") != std::string_view::npos ||
                        (!field.empty() && (field.front() == ' ' || field.back() == ' ' ||
                                            field.front() == '\t' || field.back() == '\t'));
    if (!quoted)
        return std::string(field);
    std::string text = "\"";
    for (char c : field) {
        // Each quote is doubled: say "hi" becomes "say ""hi""" in the output.
        if (c == '"')
            text += '"';
        text += c;
    }
    return text + '"';
}

std::string csvRow(const std::vector<std::string> &fields)
{
    std::string row;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            row += ',';
        row += csvField(fields[i]);
    }
    // An empty field list gives a bare CR LF.
    return row + "\r\n";
}

std::string submissionLogCsv(const SubmissionLog &log, const std::vector<std::string> &articles,
                             const std::vector<std::string> &websites)
{
    std::string csv = csvRow({"Article", "Website", "Date", "State", "Page address",
                              "Published address", "Reason", "Form sent to"});
    // Rows come grouped by article, with websites in list order within each; a pair without a
    // record gets no row.
    for (size_t article = 0; article < articles.size(); ++article) {
        for (size_t website = 0; website < websites.size(); ++website) {
            // The date, stored in UTC, is written out in local time.
            auto record = log.record(static_cast<int>(website), static_cast<int>(article));
            if (!record)
                continue;
            csv += csvRow({articles[article], websites[website],
                           record->when.toLocalTime().toString(Qt::ISODate).toStdString(),
                           submissionStateName(record->state), record->pageAddress,
                           record->publishedAddress, record->reason, record->sentAddress});
        }
    }
    return csv;
}

} // namespace quorvel

// The log as CSV: every field comes back exactly through an ordinary CSV reader.
#include "SubmissionCsv.h"
#include "SettingsFile.h"
#include "SubmissionLog.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

using Table = std::vector<std::vector<std::string>>;

// An RFC 4180 reader: quoted fields may hold commas, doubled quotes and line breaks; rows end
// with CR LF or LF.
Table parseCsv(std::string_view text)
{
    // Builds rows field by field: `field` gathers characters, `row` gathers finished fields, and
    // `quoted` stays true from an opening quote until its closing one.
    Table rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote stands for one literal quote. The second quote is
            // skipped so it is not read as the closing one; for example, "a""b" reads as a"b.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                // A lone quote only ends the quoted part. Any characters after it still join the
                // same field until a comma or line end.
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && field.empty()) {
            // A quote opens a quoted field only when it is the first character of the field.
            // Anywhere else it falls through and is kept as an ordinary character.
            quoted = true;
        } else if (c == ',') {
            row.push_back(field);
            field.clear();
        } else if (c == '\r' || c == '\n') {
            // CR LF counts as one row end, so the LF after a CR is skipped instead of ending an
            // extra empty row. A CR or LF inside quotes never gets here, which is how multi-line
            // fields survive.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            row.push_back(field);
            rows.push_back(row);
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    // If the text ends while still inside quotes, some field was never closed.
    EXPECT_FALSE(quoted) << "unterminated quote";
    // Every row must end with a line break. Anything still pending after the loop is reported and
    // is left out of the returned table.
    if (!row.empty() || !field.empty())
        ADD_FAILURE() << "last row not ended";
    return rows;
}

} // namespace

TEST(SubmissionCsv, FieldsReadBackExactly)
{
    // Each field tests one quoting rule: empty, embedded comma, embedded quotes, CR LF and a lone
    // LF in one field, a bare quote, edge spaces, a tab, and multi-byte UTF-8.
    const std::vector<std::string> fields{
        "plain", "",         "a, b",      "say \"hi\"", "line one\r\nline two\nthree",
        "\"",    " padded ", "tab\there", "Ünïcode ✓"};
    // Two rows are joined, so the first row's line end must separate it cleanly from the second.
    const std::string csv = csvRow(fields) + csvRow({"second", "row"});
    EXPECT_EQ(parseCsv(csv), (Table{fields, {"second", "row"}}));
}

TEST(SubmissionCsv, FieldsAreQuotedOnlyWhenTheyMustBe)
{
    // Each pair is an input field and its exact written form. In these cases a comma, quote, CR,
    // LF or leading space forces quotes, while an address with ?, = and & stays bare.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"plain", "plain"},   {"", ""},
        {"a,b", "\"a,b\""},   {"a\"b", "\"a\"\"b\""},
        {"a\nb", "\"a\nb\""}, {"a\rb", "\"a\rb\""},
        {" a", "\" a\""},     {"https://x.example/?a=1&b=2", "https://x.example/?a=1&b=2"},
    };
    for (const auto &[field, written] : cases)
        EXPECT_EQ(csvField(field), written) << field;
}

TEST(SubmissionCsv, LogExportHasOneRowPerRecord)
{
    TempFolder folder;
    SettingsFile settings(folder.file("defualt.ini"));
    SubmissionLog log(settings, folder.path());
    const QDateTime when(QDate(2026, 5, 1), QTime(8, 0, 0));
    log.setRecord(1, 0,
                  {when, "https://b.example/new", SubmissionState::Rejected, "",
                   "spam, says \"the editor\"\nand more"});
    log.setRecord(
        0, 1,
        {when, "https://a.example/new", SubmissionState::Published, "https://a.example/art/7", ""});
    log.setRecord(2, 1,
                  {when, "https://c.example/new", SubmissionState::Submitted, "", "",
                   "https://c.example/post"});

    // The records were set in another order, yet rows come out by article and then by website:
    // article 0 on Site B, then article 1 on Site A and on Site C.
    const Table table = parseCsv(
        submissionLogCsv(log, {"First, article", "Second"}, {"Site A", "Site B", "Site C"}));

    const std::string date = when.toString(Qt::ISODate).toStdString();
    // The header row comes first. The date is the record time in ISO form, states are written in
    // lower case, and a record with no form address leaves the last column empty.
    EXPECT_EQ(table, (Table{{"Article", "Website", "Date", "State", "Page address",
                             "Published address", "Reason", "Form sent to"},
                            {"First, article", "Site B", date, "rejected", "https://b.example/new",
                             "", "spam, says \"the editor\"\nand more", ""},
                            {"Second", "Site A", date, "published", "https://a.example/new",
                             "https://a.example/art/7", "", ""},
                            {"Second", "Site C", date, "submitted", "https://c.example/new", "", "",
                             "https://c.example/post"}}));
}

/*
 * Stores one submission record per website and article as a tab-separated settings value, and
 * reads it back. encodeSubmission and decodeSubmission convert between a Submission and that
 * value, escaping tabs and backslashes inside fields. SubmissionLog reads and writes these values
 * under the website's section and the article's key, and wraps each write in a file transaction.
 * recordPaste and recordSubmit read the earlier record first and decide from its state whether to
 * write.
 */
#include "SubmissionLog.h"

#include "FileTransaction.h"
#include "SettingsFile.h"
#include "SubmissionKeys.h"

#include <array>

namespace quorvel {

namespace {

// Indexed by the enum's value, so the order must stay that of SubmissionState; these words are
// also what the stored values hold.
constexpr std::array stateNames{"pasted", "submitted", "published", "rejected"};
// Records carry five fields, or six when they hold the address a form was sent to.
constexpr size_t fieldCount = 5;
constexpr size_t fieldCountWithSentAddress = 6;

// Fields may hold tabs and backslashes (a reason is free text): they are escaped as \t and \\.
std::string escapeField(std::string_view field)
{
    std::string escaped;
    for (char c : field) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\t')
            escaped += "\\t";
        else
            escaped += c;
    }
    return escaped;
}

std::vector<std::string> splitFields(std::string_view stored)
{
    // With no backslash nothing is escaped, so a plain split on tabs is enough; an empty value
    // gives one empty field, which decodeSubmission rejects.
    if (stored.find('\\') == std::string_view::npos) {
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t tab; (tab = stored.find('\t', start)) != std::string_view::npos;
             start = tab + 1)
            fields.emplace_back(stored.substr(start, tab - start));
        fields.emplace_back(stored.substr(start));
        return fields;
    }
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < stored.size(); ++i) {
        char c = stored[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c == '\\' && i + 1 < stored.size()) {
            ++i;
            fields.back() += stored[i] == 't' ? '\t' : stored[i];
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::string sectionOf(int website)
{
    // Website 3 lives in the section named "3".
    return std::to_string(website);
}

} // namespace

std::string submissionStateName(SubmissionState state)
{
    return stateNames[static_cast<size_t>(state)];
}

std::optional<SubmissionState> submissionStateNamed(std::string_view name)
{
    for (size_t i = 0; i < stateNames.size(); ++i) {
        if (name == stateNames[i])
            return static_cast<SubmissionState>(i);
    }
    return std::nullopt;
}

std::string encodeSubmission(const Submission &submission)
{
    // The time is stored in UTC; the field order is when, page address, state, published address,
    // reason.
    const std::array<std::string, fieldCount> fields{
        submission.when.toUTC().toString(Qt::ISODate).toStdString(), submission.pageAddress,
        submissionStateName(submission.state), submission.publishedAddress, submission.reason};
    std::string stored = escapeField(fields[0]);
    for (size_t i = 1; i < fields.size(); ++i)
        stored += '\t' + escapeField(fields[i]);
    // An empty sent address adds no sixth field; decoding then leaves it empty, so the record
    // reads back equal.
    if (!submission.sentAddress.empty())
        stored += '\t' + escapeField(submission.sentAddress);
    return stored;
}

std::optional<Submission> decodeSubmission(std::string_view stored)
{
    const std::vector<std::string> fields = splitFields(stored);
    // A value with four or seven fields, for instance, counts as damaged.
    if (fields.size() != fieldCount && fields.size() != fieldCountWithSentAddress)
        return std::nullopt;
    Submission submission;
    submission.when = QDateTime::fromString(QString::fromStdString(fields[0]), Qt::ISODate);
    auto state = submissionStateNamed(fields[2]);
    if (!submission.when.isValid() || !state)
        return std::nullopt;
    submission.pageAddress = fields[1];
    submission.state = *state;
    submission.publishedAddress = fields[3];
    submission.reason = fields[4];
    if (fields.size() == fieldCountWithSentAddress)
        submission.sentAddress = fields[5];
    return submission;
}

SubmissionLog::SubmissionLog(SettingsFile &settings, std::string dataFolder)
    : m_settings(settings), m_dataFolder(std::move(dataFolder))
{
}

std::optional<Submission> SubmissionLog::record(int website, int article) const
{
    // A missing key reads as empty, which is no record either.
    return decodeSubmission(m_settings.readString(sectionOf(website), submissionKey(article), ""));
}

void SubmissionLog::setRecord(int website, int article, const Submission &submission)
{
    // The transaction is opened before the write and committed only after it.
    FileTransaction transaction(m_dataFolder);
    m_settings.writeString(sectionOf(website), submissionKey(article),
                           encodeSubmission(submission));
    transaction.commit();
}

void SubmissionLog::removeRecord(int website, int article)
{
    FileTransaction transaction(m_dataFolder);
    m_settings.deleteKey(sectionOf(website), submissionKey(article));
    transaction.commit();
}

bool SubmissionLog::recordPaste(int website, int article, const std::string &pageAddress,
                                const QDateTime &when)
{
    // A pasted or rejected record, or no record at all, is replaced by a fresh pasted one, whose
    // published address and reason start empty.
    if (auto earlier = record(website, article);
        earlier && (earlier->state == SubmissionState::Submitted ||
                    earlier->state == SubmissionState::Published))
        return false;
    Submission submission;
    submission.when = when;
    submission.pageAddress = pageAddress;
    setRecord(website, article, submission);
    return true;
}

bool SubmissionLog::recordSubmit(int website, int article, const std::string &pageAddress,
                                 const std::string &sentAddress, const QDateTime &when)
{
    // Without an earlier record this starts from a default record in the pasted state.
    Submission submission = record(website, article).value_or(Submission{});
    if (submission.state == SubmissionState::Published)
        return false;
    // An empty page address keeps the one recorded before; a published address already set is kept
    // as well.
    if (!pageAddress.empty())
        submission.pageAddress = pageAddress;
    submission.when = when;
    submission.state = SubmissionState::Submitted;
    submission.sentAddress = sentAddress;
    submission.reason.clear();
    setRecord(website, article, submission);
    return true;
}

} // namespace quorvel

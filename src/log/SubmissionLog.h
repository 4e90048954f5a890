#pragma once

#include <QDateTime>

#include <optional>
#include <string>
#include <vector>

namespace quorvel {

class SettingsFile;

enum class SubmissionState { Pasted, Submitted, Published, Rejected };

// The word a state is stored and shown as: "pasted", "submitted", "published", "rejected".
std::string submissionStateName(SubmissionState state);
std::optional<SubmissionState> submissionStateNamed(std::string_view name);

// Where one article went on one website.
struct Submission {
    QDateTime when; // read back in UTC: the same moment, shown in local time
    std::string pageAddress;
    SubmissionState state = SubmissionState::Pasted;
    std::string publishedAddress; // for "published"
    std::string reason;           // for "rejected"
    // Where the form that carried the body went when it was submitted (its action address).
    std::string sentAddress = {};

    bool operator==(const Submission &) const = default;
};

// The stored form of a record: its fields in one settings value, separated by tabs. The address
// a form went to is a sixth field, written only when there is one, so a record without it reads
// the same in earlier versions.
std::string encodeSubmission(const Submission &submission);
// Nothing for a value that is no record (damaged by hand): it is then shown as no record.
std::optional<Submission> decodeSubmission(std::string_view stored);

// The submission log: per website and article position, the last submission record. Records
// are keys of the website's section in the settings file, so they follow the website when the
// list renumbers, the article store renumbers them with the articles, and export and import
// carry them with the settings file. Every write is one atomic change of that file.
class SubmissionLog {
public:
    SubmissionLog(SettingsFile &settings, std::string dataFolder);

    std::optional<Submission> record(int website, int article) const;
    void setRecord(int website, int article, const Submission &submission);
    void removeRecord(int website, int article);
    // A body was pasted into a page of the website: a new "pasted" record. It replaces an
    // earlier "pasted" or "rejected" record of the article there (pasting again is a new try),
    // never a "submitted" or "published" one, whose state and addresses the user set.
    // Returns whether it wrote a record.
    bool recordPaste(int website, int article, const std::string &pageAddress,
                     const QDateTime &when = QDateTime::currentDateTime());
    // The form of the page at pageAddress, which carried the body, was submitted to
    // sentAddress: the record becomes "submitted" then, with that address and time. A record
    // marked "published" stays as it is; a "rejected" one is a new try, as a paste after a
    // rejection is, and loses its reason; a "submitted" one takes the later address and time.
    // Returns whether it wrote a record.
    bool recordSubmit(int website, int article, const std::string &pageAddress,
                      const std::string &sentAddress,
                      const QDateTime &when = QDateTime::currentDateTime());

private:
    SettingsFile &m_settings;
    std::string m_dataFolder;
};

} // namespace quorvel

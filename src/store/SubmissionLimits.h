#pragma once

namespace quorvel {

// What a website accepts of an article; 0 sets no limit.
struct SubmissionLimits {
    int minimumWords = 0;
    int maximumTitleCharacters = 0;
    int maximumBodyCharacters = 0;

    friend bool operator==(const SubmissionLimits &, const SubmissionLimits &) = default;
};

} // namespace quorvel

#pragma once

#include "SubmissionLimits.h"

#include <string>

namespace quorvel {

// The current website: the values of the selected website, and what the website editor
// hands back (confirmed only after the user confirmed the editor).
struct TMyURL {
    std::string siteName;
    std::string url;
    std::string loginName;
    std::string password; // plain text
    SubmissionLimits limits;
    bool confirmed = false;
};

} // namespace quorvel

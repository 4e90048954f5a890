#pragma once

#include <string>

namespace quorvel {

// The current website: the values of the selected website, and what the website editor
// hands back (confirmed only after the user confirmed the editor).
struct TMyURL {
    std::string siteName;
    std::string url;
    std::string loginName;
    std::string password; // plain text
    bool confirmed = false;
};

} // namespace quorvel

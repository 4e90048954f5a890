#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// Without leading and trailing blanks and control characters.
std::string trimmed(std::string_view text);

} // namespace quorvel

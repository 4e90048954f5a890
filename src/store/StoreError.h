#pragma once

#include <stdexcept>
#include <string>

namespace quorvel {

// Raised by the data layer when a file of the data folder cannot be read or written.
// The message names the file and the reason, ready to be shown to the user.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace quorvel

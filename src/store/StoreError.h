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

// Raised before a write when another program changed a file the write would start from (the
// names of a list) since it was read here: nothing was written, and the change should be
// loaded before the command is tried again.
class ChangedElsewhere : public StoreError {
public:
    using StoreError::StoreError;
};

} // namespace quorvel

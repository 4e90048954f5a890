#pragma once

#include <functional>
#include <string>

namespace quorvel {

// What a keyring answered to one request.
struct VaultReply {
    enum class Status { Done, NotFound, Failed };
    Status status = Status::Failed;
    std::string password; // what a read found
    std::string error;    // what went wrong, in the keyring's words
    bool ok() const { return status == Status::Done; }
};

// A place that keeps passwords apart from the data folder's files, such as the desktop keyring.
// An entry is named by a string. Every request answers later through its callback, on the
// thread that made it; none waits for the keyring.
class PasswordVault {
public:
    using Answer = std::function<void(const VaultReply &)>;

    virtual ~PasswordVault() = default;
    virtual void read(const std::string &entry, Answer answer) = 0;
    virtual void write(const std::string &entry, const std::string &password, Answer answer) = 0;
    // Removing an entry that is not there answers NotFound.
    virtual void remove(const std::string &entry, Answer answer) = 0;
};

} // namespace quorvel

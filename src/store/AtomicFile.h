#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The whole content of a file, or nothing when it does not exist.
// Throws StoreError when it exists but cannot be read.
std::optional<std::string> readWholeFile(const std::string &path);

// Replaces the file with the bytes: they go to a hidden temporary file in the same folder,
// are flushed to the disk, and the temporary file is renamed over the old one, so a crash
// leaves either the old or the new content, never a mix. Throws StoreError on failure,
// leaving the old file untouched.
void writeFileAtomically(const std::string &path, std::string_view bytes);

// Deletes the file; a file that is already gone is fine. Throws StoreError on failure.
void removeFile(const std::string &path);

// Puts the file in the place of another in one atomic rename; when the source is missing,
// the destination is deleted instead. Throws StoreError on failure.
void moveFileOver(const std::string &from, const std::string &to);

bool fileExists(const std::string &path);

// Deletes the temporary files that writes interrupted by a crash left in the folder.
void removeStaleTemporaryFiles(const std::string &folder);

// While one of these lives, atomic writes skip their own flush to the disk; the outermost
// one flushes the file system of its folder once when it ends. Bulk operations that write
// thousands of files use it, so durability costs one flush instead of one per file.
class DeferredSync {
public:
    explicit DeferredSync(std::string folder);
    ~DeferredSync();
    DeferredSync(const DeferredSync &) = delete;
    DeferredSync &operator=(const DeferredSync &) = delete;

private:
    std::string m_folder;
};

} // namespace quorvel

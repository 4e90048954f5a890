#pragma once

#include "FileSystem.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The store's file operations. Each one reaches the disk before it returns, except inside a
// FileTransaction of the file's folder, where it is staged and a read sees what is staged
// (see there).

// The whole content of a file, or nothing when it does not exist.
// Throws StoreError when it exists but cannot be read.
std::optional<std::string> readWholeFile(const std::string &path);

// Replaces the file with the bytes: they go to a hidden temporary file in the same folder,
// are flushed to the disk, and the temporary file is renamed over the old one, so a crash
// leaves either the old or the new content, never a mix. A symbolic link stays: the file it
// leads to is replaced. Throws StoreError on failure, leaving the old file untouched.
void writeFileAtomically(const std::string &path, std::string_view bytes);

// Deletes the file; a file that is already gone is fine. Throws StoreError on failure.
void removeFile(const std::string &path);

// Puts the file in the place of another in one atomic rename; when the source is missing,
// the destination is deleted instead. Throws StoreError on failure.
void moveFileOver(const std::string &from, const std::string &to);

bool fileExists(const std::string &path);

} // namespace quorvel

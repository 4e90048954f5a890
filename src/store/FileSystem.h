#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The file operations on the disk itself, which no transaction stages: the layer under the
// store's transactions and its atomic files.

// The whole content of the file on the disk, or nothing when it does not exist.
// Throws StoreError when it exists but cannot be read.
std::optional<std::string> readFileOnDisk(const std::string &path);
// Replaces the file atomically (a temporary file beside it, flushed, renamed over it); a
// symbolic link stays and the file it leads to is replaced. Throws StoreError.
void replaceFileNow(const std::string &path, std::string_view bytes);
// Deletes the file; one already gone is fine. Throws StoreError.
void removeFileNow(const std::string &path);
// Renames the file over another; a missing source deletes the destination. Throws StoreError.
void moveFileOverNow(const std::string &from, const std::string &to);
bool fileExistsOnDisk(const std::string &path);

// What tells one version of a file from another without reading it: a file renamed over it or
// a write into it changes its stamp.
struct FileStamp {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long modifiedNanoseconds = 0;

    bool operator==(const FileStamp &) const = default;
};
// Nothing when the file does not exist or cannot be looked at.
std::optional<FileStamp> fileStampOnDisk(const std::string &path);

// The name of a temporary file of the program for the file name: ".quorvel~<name>~" and six
// letters or digits, a pattern no file of the user's plausibly has. Long names are shortened
// to fit the file system's limit.
std::string temporaryFileName(const std::string &name, const std::string &unique);
bool isTemporaryFileName(std::string_view name);
// Files the program keeps for itself in the data folder (temporary files, the commit record of
// an interrupted operation, the lock of the running copy): never exported, imported or shown.
bool isInternalFileName(std::string_view name);

// Deletes the temporary files that writes interrupted by a crash left in the folder; only
// names of the program's own pattern, never other hidden files.
void removeStaleTemporaryFiles(const std::string &folder);

// A test seam: when set, runs after every change the store makes to a file or folder (a file
// written, flushed, renamed, linked or deleted), so a test can end the process at any of them.
void setFileOperationHook(void (*hook)(const char *what));
void fileOperationDone(const char *what);

// While one of these lives, atomic writes skip their own flush to the disk; the outermost
// one flushes the file system of its folder once when it ends. Bulk operations that write
// thousands of files use it, so durability costs one flush instead of one per file.
class DeferredSync {
public:
    // True while a DeferredSync lives: the writes leave the flush to its end.
    static bool active();

    explicit DeferredSync(std::string folder);
    ~DeferredSync();
    DeferredSync(const DeferredSync &) = delete;
    DeferredSync &operator=(const DeferredSync &) = delete;

private:
    std::string m_folder;
};

namespace detail {
// The file a write to the path must replace: the path itself, or where it leads when it is a
// symbolic link.
std::string writeTarget(const std::string &path);
// Writes the bytes into a new temporary file beside the path and returns the temporary file's
// path; flushed to the disk when asked and no DeferredSync lives. Throws StoreError.
std::string writeTemporaryBeside(const std::string &path, std::string_view bytes,
                                 bool flush = true);
// Flushes the files to the disk side by side, so the disk can take them in one go rather than
// one after another. Throws StoreError when one of them fails.
void flushFiles(const std::vector<std::string> &paths);
// Makes the names in the folder (renames, deletions) durable.
void syncFolder(const std::string &folder);
std::string folderOf(const std::string &path);
} // namespace detail

} // namespace quorvel

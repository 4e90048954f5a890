/*
 * Carries out the store's file operations on the disk through POSIX calls, turning failures into
 * StoreError messages that name the path. A replacement is written to a temporary file beside its
 * target and flushed, unless a DeferredSync on the same thread defers the flush, then renamed over
 * the target. The detail helpers let a transaction stage the same temporary files and flush them
 * itself later. Each completed change is reported to the test hook when one is set.
 */
#include "FileSystem.h"

#include "StoreError.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quorvel {

namespace {

// Per thread: a bulk copy on a worker thread must not make the window's writes skip their flush.
thread_local int deferredSyncDepth = 0;

std::string describeErrno(const std::string &what, const std::string &path, int error)
{
    return what + " \"" + path + "\": " + std::strerror(error);
}

// Closes its descriptor on scope exit; release hands it over so the caller can close it and check
// the result.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }
    int release()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

std::string baseNameOf(const std::string &path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr std::string_view temporaryPrefix = ".quorvel~";
// mkostemp fills in the six Xs.
constexpr size_t uniqueSuffixLength = 6;
constexpr size_t maxNameLength = 255;

void (*fileOperationHook)(const char *what) = nullptr;

// Keeps the permission bits of the file being replaced. For a new file it is 0666 less the umask,
// which can only be read by setting it, so the umask is put back at once; a umask of 022 gives
// 0644.
mode_t modeForNewFile(const std::string &path)
{
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0)
        return existing.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void writeAll(int fd, std::string_view bytes, const std::string &path)
{
    // write may take only part of the bytes or be interrupted by a signal, so the loop goes on
    // until every byte is written.
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw StoreError(describeErrno("Cannot write", path, errno));
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

} // namespace

std::optional<std::string> readFileOnDisk(const std::string &path)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throw StoreError(describeErrno("Cannot open", path, errno));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) == 0 && S_ISDIR(info.st_mode))
        throw StoreError("Cannot read \"" + path + "\": it is a folder");

    std::string content;
    if (info.st_size > 0)
        content.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw StoreError(describeErrno("Cannot read", path, errno));
        }
        if (got == 0)
            break;
        content.append(buffer, static_cast<size_t>(got));
    }
    return content;
}

namespace detail {

std::string folderOf(const std::string &path)
{
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string writeTarget(const std::string &path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char buffer[PATH_MAX];
    ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer - 1);
    if (length <= 0)
        return path;
    std::string target(buffer, static_cast<size_t>(length));
    if (target.front() != '/')
        target = folderOf(path) + "/" + target;
    // A link to a link: follow on, but not around in circles.
    for (int depth = 0; depth < 8 && target != path; ++depth) {
        // Each hop calls writeTarget again; the loop stops when a hop changes nothing, after eight
        // hops, or when the chain leads back to path.
        std::string next = writeTarget(target);
        if (next == target)
            return target;
        target = next;
    }
    return target;
}

std::string writeTemporaryBeside(const std::string &path, std::string_view bytes, bool flush)
{
    // The name ends in six Xs for mkostemp to replace, and the file lands in the target's own
    // folder, so the later rename stays on one file system.
    std::string temporary =
        folderOf(path) + "/" +
        temporaryFileName(baseNameOf(path), std::string(uniqueSuffixLength, 'X'));
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0)
        throw StoreError(describeErrno("Cannot create a file beside", path, errno));
    // mkostemp creates the file readable by its owner only; fchmod gives it the mode of the file
    // it will replace.
    try {
        ::fchmod(fd.get(), modeForNewFile(path));
        writeAll(fd.get(), bytes, path);
        if (flush && deferredSyncDepth == 0 && ::fdatasync(fd.get()) != 0)
            throw StoreError(describeErrno("Cannot flush", path, errno));
        // close can report a failed delayed write, so its result is checked; release keeps
        // FileDescriptor from closing the descriptor a second time.
        if (::close(fd.release()) != 0)
            throw StoreError(describeErrno("Cannot write", path, errno));
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    fileOperationDone("temporary file written");
    return temporary;
}

void flushFiles(const std::vector<std::string> &paths)
{
    // Each thread stores its own errno in its own slot; EIO is recorded when open or fdatasync
    // failed without setting errno.
    std::vector<int> failures(paths.size(), 0);
    auto flushOne = [&](size_t i) {
        FileDescriptor fd(::open(paths[i].c_str(), O_RDONLY | O_CLOEXEC));
        if (fd.get() < 0 || ::fdatasync(fd.get()) != 0)
            failures[i] = errno != 0 ? errno : EIO;
    };
    std::vector<std::thread> helpers;
    // The calling thread flushes the first path itself and starts one helper thread for each other
    // path, so three paths use two helpers.
    for (size_t i = 1; i < paths.size(); ++i)
        helpers.emplace_back(flushOne, i);
    if (!paths.empty())
        flushOne(0);
    for (std::thread &helper : helpers)
        helper.join();
    for (size_t i = 0; i < paths.size(); ++i) {
        if (failures[i] != 0)
            throw StoreError(describeErrno("Cannot flush", paths[i], failures[i]));
    }
    if (!paths.empty())
        fileOperationDone("files flushed");
}

void syncFolder(const std::string &folder)
{
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0 && ::fsync(fd.get()) == 0)
        fileOperationDone("folder flushed");
}

} // namespace detail

void replaceFileNow(const std::string &path, std::string_view bytes)
{
    // Writing to the link's target keeps the symbolic link in place, and the temporary file sits
    // beside the target, so one rename replaces it.
    std::string target = detail::writeTarget(path);
    std::string temporary = detail::writeTemporaryBeside(target, bytes);
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        throw StoreError(describeErrno("Cannot replace", path, error));
    }
    fileOperationDone("renamed");
}

void removeFileNow(const std::string &path)
{
    if (::unlink(path.c_str()) != 0) {
        if (errno != ENOENT)
            throw StoreError(describeErrno("Cannot delete", path, errno));
        return;
    }
    fileOperationDone("deleted");
}

void moveFileOverNow(const std::string &from, const std::string &to)
{
    if (::rename(from.c_str(), to.c_str()) == 0) {
        fileOperationDone("renamed");
        return;
    }
    // ENOENT from rename is taken as a missing source, so the destination is deleted to match it.
    if (errno != ENOENT)
        throw StoreError(describeErrno("Cannot move", from, errno));
    removeFileNow(to);
}

std::optional<FileStamp> fileStampOnDisk(const std::string &path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    // stat follows symbolic links, so the stamp belongs to the file a link leads to; 3 s and 5 ns
    // give 3000000005.
    return FileStamp{
        static_cast<unsigned long long>(status.st_dev),
        static_cast<unsigned long long>(status.st_ino), static_cast<long long>(status.st_size),
        static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec};
}

bool fileExistsOnDisk(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string temporaryFileName(const std::string &name, const std::string &unique)
{
    // The prefix has nine characters, so with a six-character unique part room is 255 - 9 - 1 - 6
    // = 239, and a 300-character name is cut to 239 characters.
    size_t room = maxNameLength - temporaryPrefix.size() - 1 - unique.size();
    return std::string(temporaryPrefix) + name.substr(0, room) + "~" + unique;
}

bool isTemporaryFileName(std::string_view name)
{
    if (!name.starts_with(temporaryPrefix) ||
        name.size() < temporaryPrefix.size() + uniqueSuffixLength + 1)
        return false;
    std::string_view suffix = name.substr(name.size() - uniqueSuffixLength);
    return name[name.size() - uniqueSuffixLength - 1] == '~' &&
           std::all_of(suffix.begin(), suffix.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

bool isInternalFileName(std::string_view name)
{
    return name.starts_with(".quorvel") || isTemporaryFileName(name);
}

void removeStaleTemporaryFiles(const std::string &folder)
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    // Only names of the temporary pattern are deleted; a folder that cannot be opened and failed
    // deletions are passed over without an error.
    while (const dirent *entry = ::readdir(dir)) {
        if (isTemporaryFileName(entry->d_name))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

void setFileOperationHook(void (*hook)(const char *what))
{
    fileOperationHook = hook;
}

void fileOperationDone(const char *what)
{
    if (fileOperationHook)
        fileOperationHook(what);
}

bool DeferredSync::active()
{
    return deferredSyncDepth > 0;
}

DeferredSync::DeferredSync(std::string folder) : m_folder(std::move(folder))
{
    ++deferredSyncDepth;
}

DeferredSync::~DeferredSync()
{
    // Only the instance that brings this thread's count back to zero flushes; the inner one of two
    // nested instances returns here.
    if (--deferredSyncDepth > 0)
        return;
    // syncfs flushes every pending write on the file system that holds the folder, one call for
    // all the files written meanwhile.
    FileDescriptor fd(::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::syncfs(fd.get());
}

} // namespace quorvel

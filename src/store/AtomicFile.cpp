#include "AtomicFile.h"

#include "StoreError.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

int deferredSyncDepth = 0;

std::string describeErrno(const std::string &what, const std::string &path, int error)
{
    return what + " \"" + path + "\": " + std::strerror(error);
}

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

std::string folderOf(const std::string &path)
{
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string &path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Temporary files are named ".<file name>.XXXXXX", where mkostemp fills in the Xs.
constexpr size_t uniqueSuffixLength = 6;

std::string temporaryPattern(const std::string &path)
{
    return folderOf(path) + "/." + baseNameOf(path) + "." + std::string(uniqueSuffixLength, 'X');
}

bool isTemporaryName(std::string_view name)
{
    if (name.size() < uniqueSuffixLength + 3 || name.front() != '.')
        return false;
    std::string_view suffix = name.substr(name.size() - uniqueSuffixLength);
    return name[name.size() - uniqueSuffixLength - 1] == '.' &&
           std::all_of(suffix.begin(), suffix.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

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

std::optional<std::string> readWholeFile(const std::string &path)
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

void writeFileAtomically(const std::string &path, std::string_view bytes)
{
    std::string temporary = temporaryPattern(path);
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0)
        throw StoreError(describeErrno("Cannot create a file beside", path, errno));

    try {
        ::fchmod(fd.get(), modeForNewFile(path));
        writeAll(fd.get(), bytes, path);
        if (deferredSyncDepth == 0 && ::fdatasync(fd.get()) != 0)
            throw StoreError(describeErrno("Cannot flush", path, errno));
        if (::close(fd.release()) != 0)
            throw StoreError(describeErrno("Cannot write", path, errno));
        if (::rename(temporary.c_str(), path.c_str()) != 0)
            throw StoreError(describeErrno("Cannot replace", path, errno));
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
}

void removeFile(const std::string &path)
{
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        throw StoreError(describeErrno("Cannot delete", path, errno));
}

void moveFileOver(const std::string &from, const std::string &to)
{
    if (::rename(from.c_str(), to.c_str()) == 0)
        return;
    if (errno != ENOENT)
        throw StoreError(describeErrno("Cannot move", from, errno));
    removeFile(to);
}

bool fileExists(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

void removeStaleTemporaryFiles(const std::string &folder)
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        if (isTemporaryName(entry->d_name))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

DeferredSync::DeferredSync(std::string folder) : m_folder(std::move(folder))
{
    ++deferredSyncDepth;
}

DeferredSync::~DeferredSync()
{
    if (--deferredSyncDepth > 0)
        return;
    FileDescriptor fd(::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::syncfs(fd.get());
}

} // namespace quorvel

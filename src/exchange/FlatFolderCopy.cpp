#include "FlatFolderCopy.h"

#include "AtomicFile.h"
#include "FileTransaction.h"
#include "LocalText.h"
#include "StoreError.h"
#include "Workspace.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quorvel {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now and reports whether the close succeeded (a late write error shows up here).
    bool close()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

std::string failureText(const char *what, const QString &folder, int error)
{
    return std::string(what) + " \"" + toBytes(folder) + "\": " + std::strerror(error);
}

// Names of the entries of the folder, taken before any copy starts.
struct Entry {
    std::string name;
    unsigned char type;
};

std::vector<Entry> listFolder(int folderFd, const QString &folder)
{
    int listFd = ::dup(folderFd);
    DIR *dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        int error = errno;
        if (listFd >= 0)
            ::close(listFd);
        throw ExchangeError(failureText("Cannot list the folder", folder, error));
    }
    std::vector<Entry> entries;
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            entries.push_back({std::string(name), entry->d_type});
        errno = 0;
    }
    int error = errno;
    ::closedir(dir);
    if (error != 0)
        throw ExchangeError(failureText("Cannot list the folder", folder, error));
    return entries;
}

// Never block on a pipe, never follow a link that appeared since the listing.
constexpr int readFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

// The name of the file a top-level link leads to, when that file lies directly in the
// folder; nothing when the link leads elsewhere or nowhere.
std::optional<std::string> linkTargetInFolder(const std::string &folderRealPath,
                                              const std::string &name)
{
    std::string linkPath = folderRealPath + "/" + name;
    char target[PATH_MAX];
    if (!::realpath(linkPath.c_str(), target))
        return std::nullopt;
    std::string_view resolved = target;
    auto slash = resolved.find_last_of('/');
    std::string_view parent = slash == 0 ? std::string_view("/") : resolved.substr(0, slash);
    if (parent != folderRealPath)
        return std::nullopt;
    return std::string(resolved.substr(slash + 1));
}

bool readAndWrite(int from, int to, std::vector<char> &buffer)
{
    if (buffer.empty())
        buffer.resize(1 << 20);
    for (;;) {
        ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        for (ssize_t done = 0; done < got;) {
            ssize_t written = ::write(to, buffer.data() + done, static_cast<size_t>(got - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                return false;
            done += written;
        }
    }
}

// Copies in the kernel while it can; a file that turns out shorter or longer than its size
// said, and file system pairs the kernel cannot copy between, go on by reading and writing.
bool copyContent(int from, int to, off_t size, std::vector<char> &buffer)
{
    off_t remaining = size;
    while (remaining > 0) {
        ssize_t moved =
            ::copy_file_range(from, nullptr, to, nullptr, static_cast<size_t>(remaining), 0);
        if (moved > 0) {
            remaining -= moved;
            continue;
        }
        if (moved == 0)
            break;
        if (errno == EINTR)
            continue;
        if (remaining == size &&
            (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL))
            break;
        return false;
    }
    return remaining == 0 || readAndWrite(from, to, buffer);
}

// A temporary name of the program's own pattern (the data folder removes such files at start).
std::string temporaryName(const std::string &name, int attempt)
{
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<unsigned> counter{static_cast<unsigned>(::getpid()) * 2654435761u};
    unsigned value = counter.fetch_add(0x9E3779B9u) + static_cast<unsigned>(attempt);
    std::string suffix(6, 'A');
    for (char &c : suffix) {
        c = alphabet[value % 62];
        value /= 62;
    }
    return temporaryFileName(name, suffix);
}

// A fresh hidden temporary file beside the destination name, created exclusively.
int createTemporary(int folderFd, const std::string &name, mode_t mode, std::string &temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporaryName(name, attempt);
        int fd =
            ::openat(folderFd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives the finished unnamed file a name; fails with EEXIST when the name is taken.
bool linkUnnamedFile(int fd, int folderFd, const std::string &name)
{
    // Linking by descriptor needs a capability; the /proc path does not.
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), folderFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Writes the copy into a named temporary file and renames it over the destination name.
bool copyThroughTemporary(int sourceFd, const struct stat &info, int destinationFd,
                          const std::string &name, std::vector<char> &buffer, mode_t permissionMask)
{
    const timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
    std::string temporary;
    FileDescriptor out(
        createTemporary(destinationFd, name, info.st_mode & 0777 & permissionMask, temporary));
    if (!out.valid())
        return false;
    bool ok = copyContent(sourceFd, out.get(), info.st_size, buffer);
    ok = ok && ::futimens(out.get(), times) == 0;
    ok = out.close() && ok;
    ok = ok && ::renameat(destinationFd, temporary.c_str(), destinationFd, name.c_str()) == 0;
    if (!ok)
        ::unlinkat(destinationFd, temporary.c_str(), 0);
    return ok;
}

enum class Outcome { Copied, Failed, Unsupported };

// Writes the copy into an unnamed file and links it in under its name when complete: one
// change to the folder instead of two. A name already taken gets the unnamed file linked
// under a temporary name first, then renamed over it. Unsupported means the file system
// (or a missing /proc) cannot do this; nothing was written then.
Outcome copyThroughUnnamedFile(int sourceFd, const struct stat &info, int destinationFd,
                               const std::string &name, std::vector<char> &buffer,
                               mode_t permissionMask)
{
    FileDescriptor out(::openat(destinationFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC,
                                info.st_mode & 0777 & permissionMask));
    if (!out.valid())
        return errno == EACCES || errno == ENOSPC || errno == EROFS || errno == EDQUOT
                   ? Outcome::Failed
                   : Outcome::Unsupported;
    const timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
    if (!copyContent(sourceFd, out.get(), info.st_size, buffer) ||
        ::futimens(out.get(), times) != 0)
        return Outcome::Failed;
    if (linkUnnamedFile(out.get(), destinationFd, name))
        return out.close() ? Outcome::Copied : Outcome::Failed;
    if (errno != EEXIST)
        return Outcome::Unsupported;

    std::string temporary;
    for (int attempt = 0;; ++attempt) {
        temporary = temporaryName(name, attempt);
        if (linkUnnamedFile(out.get(), destinationFd, temporary))
            break;
        if (errno != EEXIST)
            return Outcome::Unsupported;
        if (attempt == 100)
            return Outcome::Failed;
    }
    bool ok = out.close();
    ok = ok && ::renameat(destinationFd, temporary.c_str(), destinationFd, name.c_str()) == 0;
    if (!ok)
        ::unlinkat(destinationFd, temporary.c_str(), 0);
    return ok ? Outcome::Copied : Outcome::Failed;
}

bool copyOneFile(int sourceFd, const struct stat &info, int destinationFd, const std::string &name,
                 std::vector<char> &buffer, bool &unnamedFilesWork, mode_t permissionMask)
{
    if (unnamedFilesWork) {
        Outcome outcome =
            copyThroughUnnamedFile(sourceFd, info, destinationFd, name, buffer, permissionMask);
        if (outcome != Outcome::Unsupported)
            return outcome == Outcome::Copied;
        unnamedFilesWork = false;
        if (::lseek(sourceFd, 0, SEEK_SET) != 0)
            return false;
    }
    return copyThroughTemporary(sourceFd, info, destinationFd, name, buffer, permissionMask);
}

// Opens every regular file at the top level of the folder, as copyTopLevelFiles describes, and
// hands it to the copier, which reports whether it copied it.
FlatCopyResult forEachTopLevelFile(
    const QString &sourceFolder,
    const std::function<bool(int fd, const struct stat &info, const std::string &name)> &copy,
    const AfterEachFile &afterEachFile)
{
    const QByteArray source = QFile::encodeName(sourceFolder);
    FileDescriptor sourceFd(::open(source.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!sourceFd.valid())
        throw ExchangeError(failureText("Cannot open the folder", sourceFolder, errno));
    char realSource[PATH_MAX];
    if (!::realpath(source.constData(), realSource))
        throw ExchangeError(failureText("Cannot open the folder", sourceFolder, errno));

    FlatCopyResult result;
    for (const Entry &entry : listFolder(sourceFd.get(), sourceFolder)) {
        // The program's own temporary files, commit record and lock never travel.
        if (isInternalFileName(entry.name))
            continue;
        bool isLink = entry.type == DT_LNK;
        if (entry.type == DT_DIR)
            continue;
        if (entry.type == DT_UNKNOWN) {
            struct stat info {};
            if (::fstatat(sourceFd.get(), entry.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
                if (S_ISDIR(info.st_mode))
                    continue;
                isLink = S_ISLNK(info.st_mode);
            }
        }
        std::string openName = entry.name;
        if (isLink) {
            std::optional<std::string> target = linkTargetInFolder(realSource, entry.name);
            if (!target) {
                ++result.skipped;
                continue;
            }
            openName = *target;
        }

        FileDescriptor in(::openat(sourceFd.get(), openName.c_str(), readFlags));
        struct stat info {};
        bool opened = in.valid() && ::fstat(in.get(), &info) == 0;
        if (opened) {
            if (S_ISDIR(info.st_mode))
                continue; // a link to a subfolder
            if (!S_ISREG(info.st_mode)) {
                ++result.skipped;
                continue;
            }
        }
        if (opened && copy(in.get(), info, entry.name))
            ++result.copied;
        else
            ++result.failed;
        if (afterEachFile && !afterEachFile()) {
            result.stopped = true;
            break;
        }
    }
    return result;
}

} // namespace

FlatCopyResult copyTopLevelFiles(const QString &sourceFolder, const QString &destinationFolder,
                                 const AfterEachFile &afterEachFile, mode_t permissionMask)
{
    const QByteArray destination = QFile::encodeName(destinationFolder);
    FileDescriptor destinationFd(
        ::open(destination.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!destinationFd.valid())
        throw ExchangeError(failureText("Cannot open the folder", destinationFolder, errno));
    std::vector<char> buffer; // only for files the kernel cannot copy itself
    bool unnamedFilesWork = true;
    return forEachTopLevelFile(
        sourceFolder,
        [&](int fd, const struct stat &info, const std::string &name) {
            return copyOneFile(fd, info, destinationFd.get(), name, buffer, unnamedFilesWork,
                               permissionMask);
        },
        afterEachFile);
}

FlatCopyResult importTopLevelFiles(const QString &sourceFolder, const QString &dataFolder,
                                   const QStringList &filesToRemove,
                                   const AfterEachFile &afterEachFile)
{
    const std::string folder = QFile::encodeName(dataFolder).toStdString();
    FileTransaction transaction(folder);
    FlatCopyResult result;
    {
        DeferredSync sync(folder);
        std::vector<char> buffer;
        result = forEachTopLevelFile(
            sourceFolder,
            [&](int fd, const struct stat &info, const std::string &name) {
                std::string target = withTrailingSeparator(folder) + name;
                struct stat existing {};
                if (::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
                    return false; // a folder or device standing where the file must go
                std::string content;
                content.reserve(static_cast<size_t>(info.st_size));
                buffer.resize(1 << 20);
                for (;;) {
                    ssize_t got = ::read(fd, buffer.data(), buffer.size());
                    if (got < 0 && errno == EINTR)
                        continue;
                    if (got < 0)
                        return false;
                    if (got == 0)
                        break;
                    content.append(buffer.data(), static_cast<size_t>(got));
                }
                try {
                    writeFileAtomically(target, content);
                    return true;
                } catch (const StoreError &) {
                    return false;
                }
            },
            afterEachFile);
        if (result.stopped)
            return result; // dropped uncommitted: the staged files go, the folder is untouched
        for (const QString &name : filesToRemove)
            removeFile(withTrailingSeparator(folder) + QFile::encodeName(name).toStdString());
    }
    transaction.commit();
    return result;
}

void flushFolderToDisk(const QString &folder)
{
    FileDescriptor fd(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::syncfs(fd.get());
}

} // namespace quorvel

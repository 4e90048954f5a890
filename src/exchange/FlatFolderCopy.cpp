#include "FlatFolderCopy.h"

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
    return std::string(what) + " \"" + folder.toStdString() + "\": " + std::strerror(error);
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

bool copyContent(int from, int to, std::vector<char> &buffer)
{
    bool copiedAny = false;
    for (;;) {
        ssize_t moved = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (moved > 0) {
            copiedAny = true;
            continue;
        }
        if (moved == 0 && copiedAny)
            return true;
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved < 0 && errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP &&
            errno != EINVAL)
            return false;
        // Empty file, or a file system pair the kernel cannot copy between (some report
        // a size of zero for files that have content): read and write from where we are.
        break;
    }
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

// A fresh hidden temporary file beside the destination name, created exclusively.
int createTemporary(int folderFd, const std::string &name, mode_t mode, std::string &temporary)
{
    static std::atomic<unsigned> counter{static_cast<unsigned>(::getpid()) * 2654435761u};
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Long names are shortened so the temporary name stays within the file system's limit.
    std::string stem = name.substr(0, NAME_MAX - 8);
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned value = counter.fetch_add(0x9E3779B9u);
        std::string suffix(6, 'A');
        for (char &c : suffix) {
            c = alphabet[value % 62];
            value /= 62;
        }
        temporary = "." + stem + "." + suffix;
        int fd =
            ::openat(folderFd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool copyOneFile(int sourceFd, const struct stat &info, int destinationFd, const std::string &name,
                 std::vector<char> &buffer)
{

    std::string temporary;
    FileDescriptor out(createTemporary(destinationFd, name, info.st_mode & 0777, temporary));
    if (!out.valid())
        return false;
    const timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
    bool ok = copyContent(sourceFd, out.get(), buffer);
    ok = ok && ::futimens(out.get(), times) == 0;
    ok = out.close() && ok;
    ok = ok && ::renameat(destinationFd, temporary.c_str(), destinationFd, name.c_str()) == 0;
    if (!ok)
        ::unlinkat(destinationFd, temporary.c_str(), 0);
    return ok;
}

} // namespace

FlatCopyResult copyTopLevelFiles(const QString &sourceFolder, const QString &destinationFolder,
                                 const std::function<void()> &afterEachFile)
{
    const QByteArray source = QFile::encodeName(sourceFolder);
    const QByteArray destination = QFile::encodeName(destinationFolder);
    FileDescriptor sourceFd(::open(source.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!sourceFd.valid())
        throw ExchangeError(failureText("Cannot open the folder", sourceFolder, errno));
    FileDescriptor destinationFd(
        ::open(destination.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!destinationFd.valid())
        throw ExchangeError(failureText("Cannot open the folder", destinationFolder, errno));

    char realSource[PATH_MAX];
    if (!::realpath(source.constData(), realSource))
        throw ExchangeError(failureText("Cannot open the folder", sourceFolder, errno));

    FlatCopyResult result;
    std::vector<char> buffer(1 << 20);
    for (const Entry &entry : listFolder(sourceFd.get(), sourceFolder)) {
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
        if (opened && copyOneFile(in.get(), info, destinationFd.get(), entry.name, buffer))
            ++result.copied;
        else
            ++result.failed;
        if (afterEachFile)
            afterEachFile();
    }
    if (result.copied > 0)
        ::syncfs(destinationFd.get());
    return result;
}

} // namespace quorvel

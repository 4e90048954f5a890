#include "FileTransaction.h"

#include "FileSystem.h"
#include "StoreError.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quorvel {

namespace {

constexpr const char *recordName = ".quorvel-commit";
constexpr std::string_view recordHeader = "quorvel commit 1";
constexpr std::string_view recordEnd = "end";

// One step of a commit. A move names the file it moves by its identity (device and inode),
// which a rename keeps: running the step again finds the file already at its destination, or
// still at its source, and never moves another file that has taken the name since.
struct Step {
    enum Kind : char {
        Move = 'M',         // from → to; without a file at from, to is deleted
        Remove = 'D',       // to is deleted
        RemoveIfSame = 'S', // from is deleted while it is still the file named
        Nothing = 'N',      // a step a later one made void
    };
    Kind kind = Nothing;
    std::string from;
    std::string to;
    bool hasFile = false;
    bool fromTemporary = false;
    dev_t device = 0;
    ino_t inode = 0;
};

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
};

std::optional<Identity> identityOf(const std::string &path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return std::nullopt;
    return Identity{info.st_dev, info.st_ino};
}

bool isFile(const std::string &path, const Step &step)
{
    auto identity = identityOf(path);
    return identity && identity->device == step.device && identity->inode == step.inode;
}

void unlinkIfPresent(const std::string &path)
{
    if (::unlink(path.c_str()) == 0)
        fileOperationDone("deleted");
    else if (errno != ENOENT)
        throw StoreError("Cannot delete \"" + path + "\"");
}

void apply(const Step &step)
{
    switch (step.kind) {
    case Step::Move:
        if (!step.hasFile) {
            unlinkIfPresent(step.to);
        } else if (!isFile(step.to, step) && isFile(step.from, step)) {
            if (::rename(step.from.c_str(), step.to.c_str()) != 0)
                throw StoreError("Cannot move \"" + step.from + "\" to \"" + step.to + "\"");
            fileOperationDone("renamed");
        }
        break;
    case Step::Remove:
        unlinkIfPresent(step.to);
        break;
    case Step::RemoveIfSame:
        if (isFile(step.from, step))
            unlinkIfPresent(step.from);
        break;
    case Step::Nothing:
        break;
    }
}

std::string encode(const std::vector<Step> &steps)
{
    std::string record(recordHeader);
    record += '\0';
    auto field = [&record](const std::string &text) {
        record += text;
        record += '\0';
    };
    for (const Step &step : steps) {
        if (step.kind == Step::Nothing)
            continue;
        field(std::string(1, step.kind));
        field(step.from);
        field(step.to);
        field(step.hasFile ? "1" : "0");
        field(std::to_string(step.device));
        field(std::to_string(step.inode));
    }
    record += recordEnd;
    return record;
}

// The steps of a record, or nothing when it is not a whole record of this program.
std::optional<std::vector<Step>> decode(const std::string &record)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t i = 0; i < record.size(); ++i) {
        if (record[i] == '\0') {
            fields.push_back(record.substr(start, i - start));
            start = i + 1;
        }
    }
    if (fields.empty() || fields.front() != recordHeader || record.substr(start) != recordEnd ||
        (fields.size() - 1) % 6 != 0)
        return std::nullopt;
    std::vector<Step> steps;
    try {
        for (size_t i = 1; i < fields.size(); i += 6) {
            Step step;
            if (fields[i].size() != 1)
                return std::nullopt;
            step.kind = static_cast<Step::Kind>(fields[i][0]);
            step.from = fields[i + 1];
            step.to = fields[i + 2];
            step.hasFile = fields[i + 3] == "1";
            step.device = static_cast<dev_t>(std::stoull(fields[i + 4]));
            step.inode = static_cast<ino_t>(std::stoull(fields[i + 5]));
            steps.push_back(std::move(step));
        }
    } catch (const std::exception &) {
        return std::nullopt;
    }
    return steps;
}

// The folders whose names the steps change, so they can be made durable.
std::set<std::string> foldersOf(const std::vector<Step> &steps, const std::string &folder)
{
    std::set<std::string> folders{folder};
    for (const Step &step : steps) {
        if (step.kind != Step::Nothing)
            folders.insert(detail::folderOf(step.kind == Step::RemoveIfSame ? step.from : step.to));
    }
    return folders;
}

void applyAll(const std::vector<Step> &steps, const std::string &folder)
{
    for (const Step &step : steps)
        apply(step);
    for (const std::string &changed : foldersOf(steps, folder))
        detail::syncFolder(changed);
}

// Written in place rather than renamed in: a record cut short by a crash lacks its end mark and
// counts as none, which is right, since no step runs before the record is on the disk. The
// caller flushes it.
void writeRecord(const std::string &path, const std::string &record)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw StoreError("Cannot write \"" + path + "\"");
    std::string_view rest = record;
    bool ok = true;
    while (ok && !rest.empty()) {
        ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        ok = written > 0;
        if (ok)
            rest.remove_prefix(static_cast<size_t>(written));
    }
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(path.c_str());
        throw StoreError("Cannot write \"" + path + "\"");
    }
    fileOperationDone("commit record written");
}

std::string withoutTrailingSlash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace

class FileTransaction::State {
public:
    FileTransaction *owner = nullptr;
    std::string folder; // without a trailing separator
    int depth = 1;
    bool failed = false;
    bool needsFileSystemSync = false;
    std::vector<Step> steps;
    std::unordered_map<std::string, size_t> destinations;
    std::unordered_set<std::string> movedAway;
    std::vector<std::function<void()>> rollbacks;

    // Voids the step that last gave the path a content: a later step decides it now.
    void retire(const std::string &path)
    {
        auto found = destinations.find(path);
        if (found == destinations.end())
            return;
        Step &step = steps[found->second];
        if (step.kind == Step::Move && step.fromTemporary) {
            ::unlink(step.from.c_str());
            step.kind = Step::Nothing;
        } else if (step.kind == Step::Move && step.hasFile) {
            // The file still leaves its old name, but goes nowhere.
            step.kind = Step::RemoveIfSame;
        } else {
            step.kind = Step::Nothing;
        }
        destinations.erase(found);
    }

    void push(Step step)
    {
        movedAway.erase(step.to);
        if (step.kind == Step::Move && step.hasFile && !step.fromTemporary)
            movedAway.insert(step.from);
        destinations[step.to] = steps.size();
        steps.push_back(std::move(step));
    }
};

namespace {

// Each thread has its own open transaction: a write joins only its own thread's.
thread_local FileTransaction::State *openState = nullptr;
std::atomic<bool> bypassed = false;

StoreError folderBusy(const std::string &path)
{
    return StoreError("Cannot change \"" + path +
                      "\": another operation is still writing its folder; try again when it "
                      "has finished");
}

// The folders an open outermost transaction holds, each with the thread it belongs to.
class HeldFolders {
public:
    void hold(const std::string &folder)
    {
        std::lock_guard lock(m_mutex);
        if (!m_holders.emplace(folder, std::this_thread::get_id()).second)
            throw folderBusy(folder);
    }
    void release(const std::string &folder)
    {
        std::lock_guard lock(m_mutex);
        m_holders.erase(folder);
    }
    bool heldByAnotherThread(const std::string &folder) const
    {
        std::lock_guard lock(m_mutex);
        auto found = m_holders.find(folder);
        return found != m_holders.end() && found->second != std::this_thread::get_id();
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::thread::id> m_holders;
};

HeldFolders heldFolders;

} // namespace

void FileTransaction::setBypassedForTesting(bool bypass)
{
    bypassed = bypass;
}

FileTransaction::FileTransaction(const std::string &folder)
{
    std::string name = withoutTrailingSlash(folder);
    if (openState) {
        m_outermost = false;
        m_state = openState->folder == name ? openState : nullptr;
        if (m_state)
            ++m_state->depth;
        return;
    }
    m_outermost = true;
    heldFolders.hold(name);
    m_state = new State;
    m_state->owner = this;
    m_state->folder = name;
    openState = m_state;
}

FileTransaction::~FileTransaction()
{
    if (!m_state)
        return;
    if (!m_outermost) {
        --m_state->depth;
        if (!m_committed)
            m_state->failed = true;
        return;
    }
    if (openState == m_state)
        openState = nullptr;
    if (!m_committed) {
        for (const Step &step : m_state->steps) {
            if (step.kind == Step::Move && step.fromTemporary)
                ::unlink(step.from.c_str());
        }
        for (auto &rollback : m_state->rollbacks) {
            try {
                rollback();
            } catch (...) {
            }
        }
    }
    heldFolders.release(m_state->folder);
    delete m_state;
}

FileTransaction *FileTransaction::covering(const std::string &path)
{
    if (bypassed || !openState || detail::folderOf(path) != openState->folder)
        return nullptr;
    return openState->owner;
}

FileTransaction *FileTransaction::forWriting(const std::string &path)
{
    if (FileTransaction *transaction = covering(path))
        return transaction;
    if (!bypassed && heldFolders.heldByAnotherThread(detail::folderOf(path)))
        throw folderBusy(path);
    return nullptr;
}

void FileTransaction::onRollback(std::function<void()> rollback)
{
    if (m_state)
        m_state->rollbacks.push_back(std::move(rollback));
}

void FileTransaction::stageWrite(const std::string &path, std::string_view bytes)
{
    std::string target = detail::writeTarget(path);
    m_state->retire(target);
    if (target != path)
        m_state->retire(path);
    Step step;
    step.kind = Step::Move;
    // Flushed at commit, all of them at once.
    step.from = detail::writeTemporaryBeside(target, bytes, false);
    step.to = target;
    step.hasFile = true;
    step.fromTemporary = true;
    auto identity = identityOf(step.from);
    if (!identity) {
        ::unlink(step.from.c_str());
        throw StoreError("Cannot write \"" + path + "\"");
    }
    step.device = identity->device;
    step.inode = identity->inode;
    m_state->needsFileSystemSync = m_state->needsFileSystemSync || DeferredSync::active();
    m_state->push(std::move(step));
}

void FileTransaction::stageRemove(const std::string &path)
{
    m_state->retire(path);
    Step step;
    step.kind = Step::Remove;
    step.to = path;
    m_state->push(std::move(step));
}

void FileTransaction::stageMove(const std::string &from, const std::string &to)
{
    if (from == to)
        return;
    if (m_state->destinations.count(from)) {
        // The source has a new content of its own already: carry that content over.
        auto staged = stagedContent(from);
        auto content = staged && *staged ? readFileOnDisk(**staged) : std::nullopt;
        if (content)
            stageWrite(to, *content);
        else
            stageRemove(to);
        stageRemove(from);
        return;
    }
    Step step;
    step.kind = Step::Move;
    step.from = from;
    step.to = to;
    auto identity = m_state->movedAway.count(from) ? std::nullopt : identityOf(from);
    if (identity) {
        step.hasFile = true;
        step.device = identity->device;
        step.inode = identity->inode;
    }
    m_state->retire(to);
    m_state->push(std::move(step));
}

std::optional<std::optional<std::string>>
FileTransaction::stagedContent(const std::string &path) const
{
    auto found = m_state->destinations.find(path);
    if (found == m_state->destinations.end() && m_state->destinations.size() > 0) {
        std::string target = detail::writeTarget(path);
        if (target != path)
            found = m_state->destinations.find(target);
    }
    if (found != m_state->destinations.end()) {
        const Step &step = m_state->steps[found->second];
        if (step.kind == Step::Move && step.hasFile)
            return std::optional<std::string>(step.from);
        return std::optional<std::string>();
    }
    if (m_state->movedAway.count(path))
        return std::optional<std::string>();
    return std::nullopt;
}

void FileTransaction::commit()
{
    if (!m_state || m_committed)
        return;
    if (!m_outermost) {
        m_committed = true;
        return;
    }
    if (m_state->failed)
        throw StoreError("A part of the operation failed, so none of it was stored");
    // From here on the files are written directly.
    openState = nullptr;
    std::vector<Step> &steps = m_state->steps;
    bool anything = false;
    for (const Step &step : steps)
        anything = anything || step.kind != Step::Nothing;
    if (!anything) {
        m_committed = true;
        return;
    }
    // The new contents reach the disk before the record that names them.
    if (m_state->needsFileSystemSync) {
        int fd = ::open(m_state->folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::syncfs(fd);
            ::close(fd);
        }
    } else {
        std::vector<std::string> staged;
        for (const Step &step : steps) {
            if (step.kind == Step::Move && step.fromTemporary)
                staged.push_back(step.from);
        }
        detail::flushFiles(staged);
    }
    // Single steps need no record: one rename or deletion is atomic by itself.
    std::string record = commitRecordPath(m_state->folder);
    size_t count = 0;
    for (const Step &step : steps)
        count += step.kind != Step::Nothing ? 1 : 0;
    bool recorded = count > 1;
    if (recorded) {
        writeRecord(record, encode(steps));
        // The record's content and its name in the folder, side by side.
        detail::flushFiles({record, m_state->folder});
    }
    // Once the record is on the disk the operation counts as done: what is not carried out
    // now is carried out at the next start.
    m_committed = true;
    if (!recorded) {
        for (const Step &step : steps)
            apply(step);
        return;
    }
    applyAll(steps, m_state->folder);
    unlinkIfPresent(record);
}

std::string commitRecordPath(const std::string &folder)
{
    return withoutTrailingSlash(folder) + "/" + recordName;
}

void recoverInterruptedCommit(const std::string &folder)
{
    std::string record = commitRecordPath(folder);
    auto content = readFileOnDisk(record);
    if (content) {
        if (auto steps = decode(*content)) {
            applyAll(*steps, withoutTrailingSlash(folder));
            // Their temporary files are gone by now, wherever they were.
        }
        unlinkIfPresent(record);
    }
    removeStaleTemporaryFiles(folder);
}

} // namespace quorvel

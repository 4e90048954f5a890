#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// Makes the file changes of one store operation all or nothing across a crash at any instant.
//
// While a transaction is open on a folder, writeFileAtomically, removeFile and moveFileOver
// on files of that folder only stage their change: a new content goes into a temporary file
// of the program's own name pattern, flushed; a move or a deletion is only noted. commit()
// then writes one small commit record (".quorvel-commit") naming every step, makes it durable,
// carries the steps out, makes the folder durable and removes the record. Every step can run
// again without harm (a move is recognised by the file it moves, which keeps its identity
// across a rename), so a record found at start is carried out again to its end by
// recoverInterruptedCommit; temporary files without a record are simply removed.
//
// A transaction opened while another one is open on the same thread joins it: the outermost one
// commits. One destroyed without commit() drops what it staged and runs the rollbacks
// registered with it, so the caller's memory can return to what the files hold.
//
// A transaction belongs to the thread that opened it: only that thread's writes are staged in
// it. While it is open, its folder is held: another thread can neither open a transaction on
// the folder nor write into it directly (both throw StoreError), so a long operation on a
// worker thread, such as an import, never has its files changed under it nor half mixed with
// the window's writes.
class FileTransaction {
public:
    explicit FileTransaction(const std::string &folder);
    ~FileTransaction();
    FileTransaction(const FileTransaction &) = delete;
    FileTransaction &operator=(const FileTransaction &) = delete;

    // Throws StoreError when the changes cannot be made; then none of them is.
    void commit();

    // This thread's open transaction whose folder holds the path, if any.
    static FileTransaction *covering(const std::string &path);
    // The transaction a write to the path joins: covering(path), or nothing when the write goes
    // straight to the disk. Throws StoreError when another thread's transaction holds the
    // path's folder.
    static FileTransaction *forWriting(const std::string &path);

    void stageWrite(const std::string &path, std::string_view bytes);
    void stageRemove(const std::string &path);
    void stageMove(const std::string &from, const std::string &to);
    // What a read of the path must see while the transaction is open: nothing when the
    // transaction has not touched it, else the file on disk that holds its new content, or an
    // empty optional when the file is gone by now.
    std::optional<std::optional<std::string>> stagedContent(const std::string &path) const;

    // Runs when the transaction ends without a commit.
    void onRollback(std::function<void()> rollback);

    // A test seam: while bypassed, transactions stage nothing and every write goes straight to
    // its file, as it did before they existed. Shows what they protect against.
    static void setBypassedForTesting(bool bypassed);

    class State;

private:
    State *m_state;
    bool m_outermost;
    bool m_committed = false;
};

// The commit record's path in the folder.
std::string commitRecordPath(const std::string &folder);

// Carries out the commit an interrupted operation left in the folder, then removes the
// program's temporary files there. Run at start before anything is read.
void recoverInterruptedCommit(const std::string &folder);

} // namespace quorvel

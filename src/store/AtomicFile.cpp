/*
 * Sends each store file operation to the FileTransaction open on this thread for the file's folder
 * when there is one, and otherwise to the disk functions of FileSystem at once. Reads look up what
 * the transaction staged, so code inside a transaction sees its own pending writes and deletions.
 */
#include "AtomicFile.h"

#include "FileTransaction.h"

namespace quorvel {

std::optional<std::string> readWholeFile(const std::string &path)
{
    if (FileTransaction *transaction = FileTransaction::covering(path)) {
        if (auto staged = transaction->stagedContent(path)) {
            if (!staged->has_value())
                return std::nullopt;
            return readFileOnDisk(**staged);
        }
    }
    return readFileOnDisk(path);
}

void writeFileAtomically(const std::string &path, std::string_view bytes)
{
    if (FileTransaction *transaction = FileTransaction::forWriting(path))
        transaction->stageWrite(path, bytes);
    else
        replaceFileNow(path, bytes);
}

void removeFile(const std::string &path)
{
    if (FileTransaction *transaction = FileTransaction::forWriting(path))
        transaction->stageRemove(path);
    else
        removeFileNow(path);
}

void moveFileOver(const std::string &from, const std::string &to)
{
    // The transaction is looked up by the destination's folder only.
    if (FileTransaction *transaction = FileTransaction::forWriting(to))
        transaction->stageMove(from, to);
    else
        moveFileOverNow(from, to);
}

bool fileExists(const std::string &path)
{
    if (FileTransaction *transaction = FileTransaction::covering(path)) {
        if (auto staged = transaction->stagedContent(path))
            return staged->has_value();
    }
    return fileExistsOnDisk(path);
}

} // namespace quorvel

#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <functional>
#include <stdexcept>

namespace quorvel {

// Raised when a whole copy cannot run: the source folder cannot be listed or the
// destination folder cannot be opened. The message names the folder and the reason.
class ExchangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FlatCopyResult {
    int copied = 0;
    int failed = 0;       // files that could not be read or written; the copy went on without them
    int skipped = 0;      // symbolic links that lead out of the source folder, and special files
    bool stopped = false; // the caller ended the copy before its last file
};

// Runs once per file copied or failed, so a caller can show progress; returns whether the copy
// goes on.
using AfterEachFile = std::function<bool()>;

// Copies every regular file at the top level of the source folder into the destination
// folder, overwriting files of the same name. Hidden and read-only files are copied; their
// permissions (less the umask) and modification time come along. Subfolders are not entered.
//
// Symbolic links are never followed out of the source folder: a link whose target is a
// regular file lying directly in the source folder is copied as a file with the target's
// content; any other link (to another folder, to a subfolder, dangling) is skipped, as are
// sockets, pipes and devices.
//
// The program's own files (temporary files, commit record, lock) are never copied.
//
// Each file is written completely before it gets its name: into an unnamed file that is then
// linked in, or, when the name is taken or the file system has no unnamed files, into a hidden
// temporary file of the program's own pattern (which the data folder cleans at start) renamed
// over the old one. The copies' permissions are the source's, less the umask and less what the
// permission mask leaves out. So an interrupted copy never leaves a half-written file under a real
// name. The names are listed before anything is copied, so copying a folder onto itself is
// harmless. A file that fails is skipped and counted; afterEachFile runs once per file copied
// or failed and may stop the copy there (the files copied so far stay). Nothing is flushed to
// the disk here: see flushFolderToDisk.
//
// Throws ExchangeError when the source cannot be listed or the destination cannot be opened.
FlatCopyResult copyTopLevelFiles(const QString &sourceFolder, const QString &destinationFolder,
                                 const AfterEachFile &afterEachFile = {},
                                 mode_t permissionMask = 0777);

// Copies the same files into the data folder as one store transaction, and deletes the named
// files there in it: after a crash at any instant the data folder holds either all of its old
// files or all of the imported ones. Files that cannot be read are skipped and counted; throws
// StoreError when the transaction cannot be committed (nothing is imported then) and
// ExchangeError when the source cannot be listed.
//
// A copy that afterEachFile stops is dropped uncommitted: the data folder stays exactly as it
// was. Once the files are copied the commit runs to its end; nothing stops it halfway.
// The transaction belongs to the calling thread, which may be a worker: the data folder is
// held for it until the call returns (see FileTransaction).
FlatCopyResult importTopLevelFiles(const QString &sourceFolder, const QString &dataFolder,
                                   const QStringList &filesToRemove,
                                   const AfterEachFile &afterEachFile = {});

// Waits until what was written into the folder's file system is on the disk: one flush for a
// whole copy instead of one per file, so a removable disk can be taken away once a copy says
// it is done.
void flushFolderToDisk(const QString &folder);

} // namespace quorvel

#pragma once

#include <QString>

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
    int failed = 0;  // files that could not be read or written; the copy went on without them
    int skipped = 0; // symbolic links that lead out of the source folder, and special files
};

// Copies every regular file at the top level of the source folder into the destination
// folder, overwriting files of the same name. Hidden and read-only files are copied; their
// permissions (less the umask) and modification time come along. Subfolders are not entered.
//
// Symbolic links are never followed out of the source folder: a link whose target is a
// regular file lying directly in the source folder is copied as a file with the target's
// content; any other link (to another folder, to a subfolder, dangling) is skipped, as are
// sockets, pipes and devices.
//
// Each file is written to a hidden temporary file in the destination (".<name>.XXXXXX",
// the pattern the data folder cleans at start) and renamed into place, so an interrupted copy
// never leaves a half-written file under the real name. The names are listed before anything
// is copied, so copying a folder onto itself is harmless. A file that fails is skipped and
// counted; afterEachFile runs once per file copied or failed, so a caller can show progress
// and keep its window responsive. The destination's file system is flushed once at the end.
//
// Throws ExchangeError when the source cannot be listed or the destination cannot be opened.
FlatCopyResult copyTopLevelFiles(const QString &sourceFolder, const QString &destinationFolder,
                                 const std::function<void()> &afterEachFile = {});

} // namespace quorvel

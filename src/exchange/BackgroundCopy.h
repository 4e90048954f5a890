#pragma once

#include "FlatFolderCopy.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <string>

class QThread;

namespace quorvel {

// Runs one flat copy on a thread of its own, so the window goes on handling its input in order
// while the files are copied. Each file done and the end reach the thread that made this object
// through queued signals, every fileDone before finished. cancel() asks the copy to stop after
// the file in hand; the copy itself decides what stopping leaves behind.
//
// The job runs on the worker thread: it may use the store's file functions but must touch no
// widget and no object of the window.
class BackgroundCopy : public QObject {
    Q_OBJECT
public:
    // The copy: it calls afterEachFile after every file and stops when that returns false.
    using Job = std::function<FlatCopyResult(const AfterEachFile &afterEachFile)>;

    explicit BackgroundCopy(Job job, QObject *parent = nullptr);
    // Stops the copy and waits for its thread: an import already committing runs to its end.
    ~BackgroundCopy() override;

    void start();
    void cancel() { m_cancelRequested = true; }

    // A test seam: runs on the worker thread after each file, so a test can slow the copy down.
    void setAfterEachFileOnWorker(std::function<void()> hook) { m_workerHook = std::move(hook); }

    // Read after finished: what the job returned, and why it could not run (empty when it ran).
    const FlatCopyResult &result() const { return m_result; }
    const std::string &failure() const { return m_failure; }

signals:
    void fileDone();
    void finished();

private:
    void run();
    // On this object's thread: one fileDone for each file the worker counted since the last.
    void deliverFilesDone();

    Job m_job;
    std::function<void()> m_workerHook;
    std::atomic<bool> m_cancelRequested = false;
    // Files done that this object's thread has not yet been told of: one queued call carries
    // them all, so a copy of many small files does not post an event per file.
    std::atomic<int> m_filesNotYetReported = 0;
    QThread *m_thread = nullptr;
    FlatCopyResult m_result;
    std::string m_failure;
};

} // namespace quorvel

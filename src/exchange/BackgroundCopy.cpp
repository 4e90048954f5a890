/*
 * Runs one copy job on a QThread and reports its progress to the owning thread. The callback
 * handed to the job counts each file, posts a queued deliverFilesDone only when the count rises
 * from zero, and returns whether to go on. The result or failure text is stored for reading after
 * finished.
 */
#include "BackgroundCopy.h"

#include <QThread>

#include <exception>

namespace quorvel {

BackgroundCopy::BackgroundCopy(Job job, QObject *parent) : QObject(parent), m_job(std::move(job)) {}

BackgroundCopy::~BackgroundCopy()
{
    // Never started: no thread to stop.
    if (!m_thread)
        return;
    cancel();
    m_thread->wait();
    delete m_thread;
}

void BackgroundCopy::start()
{
    // A second start is ignored.
    if (m_thread)
        return;
    m_thread = QThread::create([this] { run(); });
    // Emitted on the worker; queued to this object's thread after every fileDone it posted.
    connect(m_thread, &QThread::finished, this, &BackgroundCopy::finished);
    m_thread->start();
}

void BackgroundCopy::run()
{
    try {
        m_result = m_job([this] {
            if (m_workerHook)
                m_workerHook();
            // Only the first file after a delivery posts a call; later files raise the count until
            // deliverFilesDone takes it.
            if (m_filesNotYetReported.fetch_add(1) == 0)
                QMetaObject::invokeMethod(this, &BackgroundCopy::deliverFilesDone,
                                          Qt::QueuedConnection);
            return !m_cancelRequested;
        });
    } catch (const std::exception &error) {
        // An empty what() is replaced, so failure() is non-empty whenever the job threw.
        m_failure = *error.what() ? error.what() : "unknown failure";
    } catch (...) {
        m_failure = "unknown failure"; // must not escape the thread
    }
}

void BackgroundCopy::deliverFilesDone()
{
    for (int files = m_filesNotYetReported.exchange(0); files > 0; --files)
        emit fileDone();
}

} // namespace quorvel

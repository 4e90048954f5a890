#include "BackgroundCopy.h"

#include <QThread>

#include <exception>

namespace quorvel {

BackgroundCopy::BackgroundCopy(Job job, QObject *parent) : QObject(parent), m_job(std::move(job)) {}

BackgroundCopy::~BackgroundCopy()
{
    if (!m_thread)
        return;
    cancel();
    m_thread->wait();
    delete m_thread;
}

void BackgroundCopy::start()
{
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
            QMetaObject::invokeMethod(this, &BackgroundCopy::fileDone, Qt::QueuedConnection);
            return !m_cancelRequested;
        });
    } catch (const std::exception &error) {
        m_failure = *error.what() ? error.what() : "unknown failure";
    } catch (...) {
        m_failure = "unknown failure"; // must not escape the thread
    }
}

} // namespace quorvel

// A transaction belongs to the thread that opened it: an import staging on a worker thread and
// the window writing on its own thread never mix their files.
#include "FileSystem.h"
#include "FileTransaction.h"
#include "StoreError.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace quorvel;

namespace {

// Runs the steps on a thread of its own, one at a time, each when the test asks for it.
class WorkerThread {
public:
    WorkerThread() : m_thread([this] { run(); }) {}
    ~WorkerThread()
    {
        post({});
        m_thread.join();
    }
    // Runs the step on the worker and waits until it is done.
    void perform(std::function<void()> step)
    {
        std::promise<void> done;
        std::future<void> finished = done.get_future();
        post([&] {
            step();
            done.set_value();
        });
        finished.get();
    }

private:
    void post(std::function<void()> step)
    {
        std::lock_guard lock(m_mutex);
        m_steps.push_back(std::move(step));
        m_wake.notify_one();
    }
    void run()
    {
        for (;;) {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_steps.empty(); });
            std::function<void()> step = std::move(m_steps.front());
            m_steps.erase(m_steps.begin());
            lock.unlock();
            if (!step)
                return;
            step();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<std::function<void()>> m_steps;
    std::thread m_thread;
};

} // namespace

TEST(TransactionThreadTest, AnotherThreadsWritesNeitherJoinNorSlipIntoAHeldFolder)
{
    TempFolder data;
    data.write("SDUrl.txt", "old\r\n");
    data.write("articles.txt", "old article\r\n");
    WorkerThread worker;
    std::unique_ptr<FileTransaction> import;
    worker.perform([&] {
        import = std::make_unique<FileTransaction>(data.path());
        writeFileAtomically(data.file("SDUrl.txt"), "imported\r\n");
    });

    // This thread sees the files as they are on the disk, not the worker's staged content,
    // and may neither write into the folder nor open a transaction on it.
    EXPECT_EQ(FileTransaction::covering(data.file("SDUrl.txt")), nullptr);
    EXPECT_EQ(data.read("SDUrl.txt"), "old\r\n");
    EXPECT_THROW(writeFileAtomically(data.file("articles.txt"), "typed meanwhile\r\n"), StoreError);
    EXPECT_THROW(removeFile(data.file("articles.txt")), StoreError);
    EXPECT_THROW(FileTransaction(data.path()), StoreError);
    // A file of another folder is free.
    TempFolder elsewhere;
    EXPECT_NO_THROW(elsewhere.write("notes.txt", "free"));

    worker.perform([&] {
        EXPECT_EQ(data.read("SDUrl.txt"), "imported\r\n");
        import->commit();
        import.reset();
    });
    EXPECT_EQ(data.read("SDUrl.txt"), "imported\r\n");
    EXPECT_EQ(data.read("articles.txt"), "old article\r\n");
    // Released with the transaction.
    EXPECT_NO_THROW(data.write("articles.txt", "typed afterwards\r\n"));
    EXPECT_EQ(data.read("articles.txt"), "typed afterwards\r\n");
}

TEST(TransactionThreadTest, ADroppedTransactionOnAWorkerLeavesTheFolderAsItWas)
{
    TempFolder data;
    data.write("SDUrl.txt", "old\r\n");
    WorkerThread worker;
    worker.perform([&] {
        FileTransaction import(data.path());
        writeFileAtomically(data.file("SDUrl.txt"), "imported\r\n");
        writeFileAtomically(data.file("html0.txt"), "imported\r\n");
    });
    QStringList left = QDir(QString::fromStdString(data.path()))
                           .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, QStringList{"SDUrl.txt"});
    EXPECT_EQ(data.read("SDUrl.txt"), "old\r\n");
    EXPECT_NO_THROW(data.write("SDUrl.txt", "typed afterwards\r\n"));
}

TEST(TransactionThreadTest, AWorkersDeferredFlushLeavesThisThreadsWritesFlushed)
{
    TempFolder data;
    WorkerThread worker;
    std::unique_ptr<DeferredSync> bulk;
    worker.perform([&] { bulk = std::make_unique<DeferredSync>(data.path()); });
    EXPECT_FALSE(DeferredSync::active());
    worker.perform([&] {
        EXPECT_TRUE(DeferredSync::active());
        bulk.reset();
    });
}

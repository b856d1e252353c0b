#include "platform/thread/Thread.h"
#include "platform/errors/RuntimeException.h"
#include "ui/UiTestSupport.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace {

using platform::Dictionary;
using platform::Thread;

// A door that one side waits at until the other opens it; a worker also stops waiting when its
// thread is stopped.
class Gate {
public:
    void open()
    {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, Thread::currentStopToken(), [this] { return open_; });
    }
    // The main thread's wait: no event is delivered meanwhile.
    bool waitOnMain()
    {
        std::unique_lock lock(mutex_);
        return opened_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable_any opened_;
    bool open_ = false;
};

// What a worker did, kept by the test: the worker itself goes once it has finished and delivered
// what it queued, when nobody else holds it.
struct Record {
    std::atomic<int> runs = 0;
    std::atomic<bool> ranOnWorker = false;
    std::atomic<bool> ranToItsEnd = false;
    std::vector<std::vector<Dictionary>> deliveries;
    bool deliveredOnMainThread = true;
    std::function<void()> onDelivery;
    bool released = false;
};

// A worker running the test's body and recording what it does.
class ScriptedThread : public Thread {
public:
    ScriptedThread(Record& record, std::function<void(ScriptedThread&)> body)
        : record_(record)
        , body_(std::move(body))
    {
    }
    ~ScriptedThread() override { record_.released = true; }

    void Event_Run() override
    {
        ++record_.runs;
        record_.ranOnWorker = QThread::currentThread() != QCoreApplication::instance()->thread();
        body_(*this);
        record_.ranToItsEnd = true;
    }
    void Event_UserInterfaceUpdate(const std::vector<Dictionary>& data) override
    {
        record_.deliveries.push_back(data);
        record_.deliveredOnMainThread = record_.deliveredOnMainThread
            && QThread::currentThread() == QCoreApplication::instance()->thread();
        if (record_.onDelivery)
            record_.onDelivery();
    }

private:
    Record& record_;
    std::function<void(ScriptedThread&)> body_;
};

class ThreadTest : public UiTest {
protected:
    ~ThreadTest() override { Thread::stopAll(); }

    // A record that outlives every worker of the test, stopped or not.
    Record& newRecord() { return records_.emplace_back(); }

    // Starts a worker that nobody but the platform holds.
    static void start(Record& record, std::function<void(ScriptedThread&)> body)
    {
        std::make_shared<ScriptedThread>(record, std::move(body))->Start();
    }

    // Lets the main loop run until the worker has finished and delivered what it queued.
    static bool settle(const Record& record)
    {
        return QTest::qWaitFor([&record] { return record.released; }, 20000);
    }

    Gate queued;
    Gate proceed;

private:
    std::list<Record> records_;
};

TEST_F(ThreadTest, RunsOnAWorkerAndDeliversEachBatchOfQueuedSetsOnTheMainThreadInOrder)
{
    Record& record = newRecord();
    start(record, [this](ScriptedThread& self) {
        self.AddUserInterfaceUpdate({ { 1, 10 } });
        self.AddUserInterfaceUpdate({ { 2, 20 }, { 3, 30 }, { 2, 21 } });
        queued.open();
        proceed.wait();
        self.AddUserInterfaceUpdate({});
    });
    // Nobody holds the thread: it runs to its end all the same.
    ASSERT_TRUE(queued.waitOnMain());
    EXPECT_FALSE(record.released);
    QCoreApplication::processEvents();
    const std::vector<std::vector<Dictionary>> first { { { { 1, 10 } },
        { { 2, 21 }, { 3, 30 } } } };
    EXPECT_EQ(record.deliveries, first);

    proceed.open();
    ASSERT_TRUE(settle(record));
    const std::vector<std::vector<Dictionary>> both { first[0], { Dictionary {} } };
    EXPECT_EQ(record.deliveries, both);
    EXPECT_TRUE(record.deliveredOnMainThread);
    EXPECT_TRUE(record.ranOnWorker);
}

TEST_F(ThreadTest, AWorkersErrorIsDroppedAndAnErrorOfTheDeliveryReported)
{
    const std::function<void(ScriptedThread&)> failures[] = {
        [](ScriptedThread& self) {
            self.AddUserInterfaceUpdate({ { 0, 0 } });
            throw platform::NetworkException("No answer");
        },
        [](ScriptedThread&) { throw std::runtime_error("not a platform error"); },
    };
    int deliveries = 0;
    for (const auto& failure : failures) {
        Record& record = newRecord();
        record.onDelivery = [&] {
            ++deliveries;
            throw platform::IOException("The disk is full", 28);
        };
        start(record, failure);
        ASSERT_TRUE(settle(record));
    }
    EXPECT_EQ(deliveries, 1);
    EXPECT_EQ(application.errors, std::vector<std::string> { "IOException: The disk is full" });
    application.errors.clear();
}

TEST_F(ThreadTest, StopAllEndsASleepAndDeliversNothingMore)
{
    Record& record = newRecord();
    start(record, [this](ScriptedThread& self) {
        self.AddUserInterfaceUpdate({ { 0, 0 } });
        queued.open();
        // A day: only the stop ends it.
        self.Sleep(24 * 60 * 60 * 1000);
    });
    ASSERT_TRUE(queued.waitOnMain());
    Thread::stopAll();
    EXPECT_TRUE(record.ranToItsEnd);
    // Stopped threads are let go at once.
    EXPECT_TRUE(record.released);
    QCoreApplication::processEvents();
    EXPECT_TRUE(record.deliveries.empty());
}

TEST_F(ThreadTest, AThreadRunsOnce)
{
    Record& record = newRecord();
    auto thread = std::make_shared<ScriptedThread>(record, [](ScriptedThread&) {});
    thread->Start();
    EXPECT_THROW(thread->Start(), platform::UnsupportedOperationException);
    thread.reset();
    ASSERT_TRUE(settle(record));
    EXPECT_EQ(record.runs, 1);
}

} // namespace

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

// A worker running the test's body; it records where it ran, whether the body came to its end,
// and each delivery.
class ScriptedThread : public Thread {
public:
    explicit ScriptedThread(std::function<void(ScriptedThread&)> body)
        : body_(std::move(body))
    {
    }
    void Event_Run() override
    {
        ranOnWorker = QThread::currentThread() != QCoreApplication::instance()->thread();
        body_(*this);
        ranToItsEnd = true;
    }
    void Event_UserInterfaceUpdate(const std::vector<Dictionary>& data) override
    {
        deliveries.push_back(data);
        deliveredOnMainThread = deliveredOnMainThread
            && QThread::currentThread() == QCoreApplication::instance()->thread();
        if (onDelivery)
            onDelivery();
    }

    std::atomic<bool> ranOnWorker = false;
    std::atomic<bool> ranToItsEnd = false;
    std::vector<std::vector<Dictionary>> deliveries;
    bool deliveredOnMainThread = true;
    std::function<void()> onDelivery;

private:
    std::function<void(ScriptedThread&)> body_;
};

class ThreadTest : public UiTest {
protected:
    ~ThreadTest() override { Thread::stopAll(); }

    // Lets the main loop run until every thread has finished and delivered what it queued.
    static bool settleThreads()
    {
        return QTest::qWaitFor([] { return Thread::runningThreads().empty(); }, 20000);
    }

    Gate queued;
    Gate proceed;
};

TEST_F(ThreadTest, RunsOnAWorkerAndDeliversEachBatchOfQueuedSetsOnTheMainThreadInOrder)
{
    auto thread = std::make_shared<ScriptedThread>([this](ScriptedThread& self) {
        self.AddUserInterfaceUpdate({ { 1, 10 } });
        self.AddUserInterfaceUpdate({ { 2, 20 }, { 3, 30 }, { 2, 21 } });
        queued.open();
        proceed.wait();
        self.AddUserInterfaceUpdate({});
    });
    std::weak_ptr<ScriptedThread> running = thread;
    thread->Start();
    // Nobody holds the thread: it runs to its end all the same.
    thread.reset();
    ASSERT_FALSE(running.expired());

    ASSERT_TRUE(queued.waitOnMain());
    QCoreApplication::processEvents();
    const std::vector<std::vector<Dictionary>> first { { { { 1, 10 } },
        { { 2, 21 }, { 3, 30 } } } };
    EXPECT_EQ(running.lock()->deliveries, first);

    proceed.open();
    const auto kept = running.lock();
    ASSERT_TRUE(settleThreads());
    const std::vector<std::vector<Dictionary>> both { first[0], { Dictionary {} } };
    EXPECT_EQ(kept->deliveries, both);
    EXPECT_TRUE(kept->deliveredOnMainThread);
    EXPECT_TRUE(kept->ranOnWorker);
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
        auto thread = std::make_shared<ScriptedThread>(failure);
        thread->onDelivery = [&] {
            ++deliveries;
            throw platform::IOException("The disk is full", 28);
        };
        thread->Start();
        ASSERT_TRUE(settleThreads());
    }
    EXPECT_EQ(deliveries, 1);
    EXPECT_EQ(application.errors, std::vector<std::string> { "IOException: The disk is full" });
    application.errors.clear();
}

TEST_F(ThreadTest, StopAllEndsASleepAndDeliversNothingMore)
{
    auto thread = std::make_shared<ScriptedThread>([this](ScriptedThread& self) {
        self.AddUserInterfaceUpdate({ { 0, 0 } });
        queued.open();
        // A day: only the stop ends it.
        self.Sleep(24 * 60 * 60 * 1000);
    });
    thread->Start();
    ASSERT_TRUE(queued.waitOnMain());
    Thread::stopAll();
    EXPECT_TRUE(thread->ranToItsEnd);
    EXPECT_TRUE(Thread::runningThreads().empty());
    QCoreApplication::processEvents();
    EXPECT_TRUE(thread->deliveries.empty());
}

TEST_F(ThreadTest, AThreadRunsOnce)
{
    auto thread = std::make_shared<ScriptedThread>([](ScriptedThread&) {});
    thread->Start();
    EXPECT_THROW(thread->Start(), platform::UnsupportedOperationException);
    EXPECT_EQ(Thread::runningThreads(), std::vector<std::shared_ptr<Thread>> { thread });
    ASSERT_TRUE(settleThreads());
}

} // namespace

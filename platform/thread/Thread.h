#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace platform {

// A key and its value, as a worker hands them to the main thread.
struct Pair {
    std::int64_t key = 0;
    std::int64_t value = 0;
};

// One set of pairs queued by a worker.
using Dictionary = std::map<std::int64_t, std::int64_t>;

// A worker thread. Start runs Event_Run on a thread of its own; the thread stays alive until its
// run has ended and its queued updates have been delivered, whether or not anyone still holds it.
// A worker touches no window: it queues user-interface updates, which the main thread delivers to
// Event_UserInterfaceUpdate. Made with std::make_shared.
class Thread : public std::enable_shared_from_this<Thread> {
public:
    Thread() = default;
    virtual ~Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Runs Event_Run on a new thread and returns at once. A thread runs once: starting it again
    // raises UnsupportedOperationException. Needs the application's event loop.
    void Start();

    // The worker's body. An error escaping it ends the run and is dropped: a worker has no one to
    // report to, and the main thread does not wait for it.
    virtual void Event_Run() { }
    // Raised on the main thread, through the dispatcher, with every set queued since the previous
    // delivery, in queue order.
    virtual void Event_UserInterfaceUpdate(const std::vector<Dictionary>& data) { (void)data; }

    // Called on the worker: queues the pairs as one set for the main thread.
    void AddUserInterfaceUpdate(const std::vector<Pair>& pairs);
    // Called on the worker: pauses it, or less when the thread is asked to stop.
    void Sleep(std::int64_t milliseconds);

    // The stop token of the worker calling it, so that a blocking call on it can give up when its
    // thread is stopped; one that never stops on any other thread.
    static std::stop_token currentStopToken();

    // Stops every running thread and waits for each: a blocking request or a sleep gives up at
    // once, and nothing more is delivered from them. Called on the main thread when the program
    // quits, before what the workers use goes away.
    static void stopAll();

private:
    friend struct ThreadRegistry;

    void run();
    void deliverUserInterfaceUpdates();
    // Main thread: the run has ended and everything it queued has been delivered.
    void finish();
    void join();
    static void stopAndJoin(const std::vector<std::shared_ptr<Thread>>& threads);

    std::thread worker_;
    std::stop_source stop_;
    bool started_ = false;

    std::mutex queueMutex_;
    std::vector<Dictionary> queue_;
    bool deliveryPending_ = false;

    std::mutex sleepMutex_;
    std::condition_variable_any sleeper_;
};

} // namespace platform

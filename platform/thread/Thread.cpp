/*
 * Runs each worker on its own std::thread and returns its results to the main thread through
 * queued calls. Start puts a shared reference to the object into a process-wide registry, then
 * launches run. run calls Event_Run and, once it ends, posts finish, which drops the registry's
 * reference and joins. AddUserInterfaceUpdate queues sets under queueMutex_ and posts at most one
 * pending delivery. stopAll and the registry's destructor request a stop on every listed thread
 * before joining any.
 */
#include "platform/thread/Thread.h"

#include "platform/base/Dispatch.h"
#include "platform/errors/RuntimeException.h"

#include <QCoreApplication>

#include <chrono>
#include <functional>
#include <utility>

namespace platform {

// The threads that run: it owns them until they finish, and stops those still running when the
// process ends without having stopped them.
struct ThreadRegistry {
    // Runs at static destruction, so threads never passed to stopAll are still stopped and joined
    // before the process ends.
    ~ThreadRegistry() { Thread::stopAndJoin(threads); }

    std::mutex mutex;
    std::vector<std::shared_ptr<Thread>> threads;
};

namespace {

ThreadRegistry& registry()
{
    static ThreadRegistry registry;
    return registry;
}

void unregister(const Thread* thread)
{
    ThreadRegistry& running = registry();
    const std::lock_guard lock(running.mutex);
    // Dropping the registry's shared pointer may destroy the Thread here if no one else holds it.
    std::erase_if(running.threads, [thread](const auto& entry) { return entry.get() == thread; });
}

// Default-constructed on every other thread, so that token can never be stopped.
thread_local std::stop_token currentToken;

// Dropped once the application object is gone: nothing would deliver it.
void postToMainThread(std::function<void()> call)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(call), Qt::QueuedConnection);
}

} // namespace

void Thread::Start()
{
    if (started_)
        throw UnsupportedOperationException("The thread has already been started.");
    if (!QCoreApplication::instance())
        throw UnsupportedOperationException("A thread needs the application's event loop.");
    // Set before launching, so a failed launch still counts as the one start.
    started_ = true;
    {
        ThreadRegistry& running = registry();
        const std::lock_guard lock(running.mutex);
        // shared_from_this needs an owning shared_ptr; the registry's copy keeps the object alive
        // while the worker uses the raw this below.
        running.threads.push_back(shared_from_this());
    }
    try {
        worker_ = std::thread([this] { run(); });
    } catch (...) {
        // Undoes the registration so a launch that threw leaves nothing to stop or join.
        unregister(this);
        throw;
    }
}

void Thread::run()
{
    currentToken = stop_.get_token();
    try {
        Event_Run();
    } catch (...) {
    }
    // Posted after every delivery the run asked for, so the thread outlives them.
    postToMainThread([thread = weak_from_this()] {
        if (const auto self = thread.lock())
            self->finish();
    });
}

void Thread::AddUserInterfaceUpdate(const std::vector<Pair>& pairs)
{
    Dictionary set;
    for (const auto& pair : pairs)
        set[pair.key] = pair.value;
    bool post = false;
    {
        const std::lock_guard lock(queueMutex_);
        queue_.push_back(std::move(set));
        // Posts only when none is pending: three calls before the main thread runs give one post
        // and one delivery of three sets.
        post = !std::exchange(deliveryPending_, true);
    }
    if (post) {
        postToMainThread([thread = weak_from_this()] {
            if (const auto self = thread.lock())
                self->deliverUserInterfaceUpdates();
        });
    }
}

void Thread::deliverUserInterfaceUpdates()
{
    // A handler that runs a modal loop may see the run finish meanwhile.
    const auto self = shared_from_this();
    // Loops so that sets queued while the handler ran are also delivered; the pending flag clears
    // only when the queue is found empty under the lock, so a later add posts again.
    for (;;) {
        std::vector<Dictionary> data;
        {
            const std::lock_guard lock(queueMutex_);
            // After a stop request, the sets still queued are discarded undelivered.
            if (queue_.empty() || stop_.stop_requested()) {
                queue_.clear();
                deliveryPending_ = false;
                return;
            }
            data.swap(queue_);
        }
        dispatch([&] { Event_UserInterfaceUpdate(data); });
    }
}

void Thread::Sleep(std::int64_t milliseconds)
{
    std::unique_lock lock(sleepMutex_);
    // The predicate is never true, so the wait ends only on timeout or on a stop request.
    sleeper_.wait_for(
        lock, stop_.get_token(), std::chrono::milliseconds(milliseconds), [] { return false; });
}

std::stop_token Thread::currentStopToken()
{
    return currentToken;
}

void Thread::finish()
{
    unregister(this);
    join();
}

void Thread::join()
{
    // Joining its own thread would throw std::system_error.
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id())
        worker_.join();
}

void Thread::stopAll()
{
    std::vector<std::shared_ptr<Thread>> threads;
    {
        ThreadRegistry& running = registry();
        const std::lock_guard lock(running.mutex);
        // The registry is emptied under its lock and joined outside it; the local vector keeps
        // each thread alive until it is joined.
        threads.swap(running.threads);
    }
    stopAndJoin(threads);
}

void Thread::stopAndJoin(const std::vector<std::shared_ptr<Thread>>& threads)
{
    // Every thread is told first, so they wind down together.
    for (const auto& thread : threads)
        thread->stop_.request_stop();
    for (const auto& thread : threads)
        thread->join();
}

} // namespace platform

/*
 * Runs timers on a test-driven clock: Timer calls start and stop to add or remove its single Due
 * entry, and advance fires due entries in order of time, then start order. The most recently
 * constructed clock becomes current; destroying a clock clears the hook only while it is still
 * current.
 */
#include "platform/ui/ManualTimerClock.h"

#include "platform/ui/Timer.h"

#include <algorithm>
#include <tuple>

namespace platform {

namespace {

ManualTimerClock* active = nullptr;

} // namespace

ManualTimerClock::ManualTimerClock()
{
    active = this;
}

ManualTimerClock::~ManualTimerClock()
{
    if (active == this)
        active = nullptr;
}

ManualTimerClock* ManualTimerClock::current()
{
    return active;
}

void ManualTimerClock::advance(std::int64_t milliseconds)
{
    // A negative step counts as zero, so the clock never runs backwards.
    const std::int64_t until = now_ + std::max<std::int64_t>(milliseconds, 0);
    for (;;) {
        const auto next
            = std::min_element(due_.begin(), due_.end(), [](const Due& a, const Due& b) {
                  return std::tie(a.time, a.order) < std::tie(b.time, b.order);
              });
        if (next == due_.end() || next->time > until)
            break;
        now_ = next->time;
        Timer& timer = *next->timer;
        if (next->repeating) {
            next->time += next->period;
            // A fresh order puts the rescheduled timer behind others due at the same time.
            next->order = started_++;
        } else {
            due_.erase(next);
        }
        // The handler may start, stop or close anything: nothing of due_ is held across it.
        timer.elapse();
    }
    // Example: now 100, advance 50, repeating 30 ms timer due at 120 fires at 120 and 150; the
    // clock ends at 150.
    now_ = until;
}

void ManualTimerClock::start(Timer& timer, int period, bool repeating)
{
    // Restarting replaces the timer's entry rather than adding a second one.
    stop(timer);
    due_.push_back({ &timer, now_ + period, started_++, period, repeating });
}

void ManualTimerClock::stop(Timer& timer)
{
    std::erase_if(due_, [&timer](const Due& due) { return due.timer == &timer; });
}

} // namespace platform

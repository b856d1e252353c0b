#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class Timer;

// A hook for tests: while one exists, timers started from then on do not run on the event loop's
// clock but on this one, which moves only when the test advances it, so a ten-second hold takes
// no time and every firing can be checked in its order.
class ManualTimerClock {
public:
    ManualTimerClock();
    ~ManualTimerClock();
    ManualTimerClock(const ManualTimerClock&) = delete;
    ManualTimerClock& operator=(const ManualTimerClock&) = delete;

    // The clock in use, nil when timers run on the event loop.
    static ManualTimerClock* current();

    // Moves the clock on, firing every timer whose time comes, in the order of their times (then
    // of their starting), each at its own time: a timer started by a handler fires too when its
    // time falls within the step.
    void advance(std::int64_t milliseconds);

private:
    friend class Timer;
    void start(Timer& timer, int period, bool repeating);
    void stop(Timer& timer);

    struct Due {
        Timer* timer;
        std::int64_t time;
        std::uint64_t order;
        int period;
        bool repeating;
    };
    std::vector<Due> due_;
    std::int64_t now_ = 0;
    std::uint64_t started_ = 0;
};

} // namespace platform

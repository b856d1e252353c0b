/*
 * Pauses the calling thread by calling whatever the seam holds, which starts out as
 * std::this_thread::sleep_for on that many milliseconds.
 */
#include "platform/thread/SleepCurrent.h"

#include <chrono>
#include <thread>

namespace platform {

void SleepCurrent(std::int64_t milliseconds)
{
    sleepCurrentSeam()(milliseconds);
}

Seam<void(std::int64_t)>& sleepCurrentSeam()
{
    static Seam<void(std::int64_t)> seam([](std::int64_t milliseconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    });
    return seam;
}

} // namespace platform

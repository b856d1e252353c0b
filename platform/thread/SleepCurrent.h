#pragma once

#include "platform/base/Seam.h"

#include <cstdint>

namespace platform {

// Pauses the calling thread for that many milliseconds; on the main thread nothing is drawn or
// answered meanwhile. Zero or less returns at once.
void SleepCurrent(std::int64_t milliseconds);
Seam<void(std::int64_t)>& sleepCurrentSeam();

} // namespace platform

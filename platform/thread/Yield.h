#pragma once

namespace platform {

// Where a loop lets other threads run, once per pass. Threads are preemptive here, so a pass has
// nothing to give up: a system call per listed row would cost more than the listing itself.
inline void yieldToOtherThreads() { }

} // namespace platform

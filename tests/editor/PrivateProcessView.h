#pragma once

#include <string>

// The relaunch tests start stand-ins named like real file managers and run the quit script, which
// looks for file managers by name among this user's processes. So that it never finds the real ones
// that run elsewhere on the machine, this test program moves, before main, into a PID namespace of
// its own with its own /proc, where it sees only itself and what it starts; whatever it started
// ends with it. An ordinary account gets the namespace through a user namespace in which it keeps
// its own ids and no privilege.

// Why the program runs where the whole machine's processes can be seen; empty when it does not.
const std::string& sharedProcessViewReason();

// The quit script must not run where it could reach this user's real file managers.
#define SKIP_UNLESS_PROCESS_VIEW_IS_PRIVATE()                                                      \
    if (!sharedProcessViewReason().empty())                                                        \
    GTEST_SKIP() << "the quit script could reach this user's own file managers: "                  \
                 << sharedProcessViewReason()

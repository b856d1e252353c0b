#pragma once

#include "platform/base/UniqueFd.h"

#include <signal.h>

#include <array>
#include <memory>

class QSocketNotifier;

namespace platform {

// While it lives, SIGTERM, SIGINT and the desktop session's quit request reach the registered
// application as the quit Apple event ("aevt", "quit"), on the main thread. The signal handler
// only writes to a pipe; the event loop reads it. Needs the Qt application object.
class QuitSignals {
public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    explicit QuitSignals(std::array<int, 2> pipeEnds);

    UniqueFd readEnd_;
    UniqueFd writeEnd_;
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction previousTerm_ { };
    struct sigaction previousInt_ { };
};

} // namespace platform

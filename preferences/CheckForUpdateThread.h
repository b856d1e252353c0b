#pragma once

#include "platform/thread/Thread.h"

#include <cstdint>
#include <string>
#include <vector>

// The worker of the update check: asks the update server once for the application's version
// file and, when the answer announces a newer version, signals the main thread, which shows the
// notice. It is handed the application's name and version when it is made, and reads nothing
// else: it touches no window and calls nothing on the application. Its failures (no network, no
// answer) show nothing.
class CheckForUpdateThread : public platform::Thread {
public:
    CheckForUpdateThread(
        std::string applicationName, std::int64_t majorVersion, std::int64_t minorVersion);

    void Event_Run() override;
    // Shows the notice; the data carries nothing.
    void Event_UserInterfaceUpdate(const std::vector<platform::Dictionary>& data) override;

    static std::string NewVersionAvailableMessage(const std::string& language);

private:
    const std::string applicationName_;
    const std::int64_t majorVersion_;
    const std::int64_t minorVersion_;
};

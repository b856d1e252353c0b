#pragma once

#include "platform/thread/Thread.h"

#include <string>
#include <vector>

// The worker of the update check: asks the update server once for the application's version
// file and, when the answer announces a newer version, signals the main thread, which shows the
// notice. It touches no window; its failures (no network, no answer) show nothing.
class CheckForUpdateThread : public platform::Thread {
public:
    void Event_Run() override;
    // Shows the notice; the data carries nothing.
    void Event_UserInterfaceUpdate(const std::vector<platform::Dictionary>& data) override;

    static std::string NewVersionAvailableMessage(const std::string& language);
};

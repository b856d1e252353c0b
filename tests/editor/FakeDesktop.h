#pragma once

#include "ChildProcess.h"
#include "EnvironmentVariable.h"
#include "TempFolder.h"

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A desktop for the shipped relaunch scripts to work on, set up in the environment for the life
// of the object: fake file managers first on PATH, a private session bus that starts a fake
// org.freedesktop.FileManager1 when asked (unless told not to), and a home folder whose name needs
// percent-encoding. Every call the fakes receive goes, in order, to one log.
class FakeDesktop {
public:
    explicit FakeDesktop(bool fileManagerService = true);

    // Starts the file manager of that process name ("nautilus", "Thunar", "pcmanfm"...) for this
    // user or as another one, and returns once it runs. A stubborn one ignores its quit command.
    void startManager(
        const std::string& name, bool stubborn = false, std::optional<uid_t> user = std::nullopt);
    // Dolphin, which is asked to quit over the session bus.
    void startDolphin();
    // Whether the file manager started under that name (letter case ignored) still runs.
    bool managerRunning(const std::string& name) const;

    // The calls the fakes received, in order: "nautilus --quit", "nautilus ended" (on SIGTERM),
    // "dolphin quit", "ShowFolders ['URI'] ''".
    std::vector<std::string> calls() const;
    // Adds a line to the log of calls.
    void record(const std::string& line) const;
    // The home folder's file URI, percent-encoded.
    std::string homeURI() const;
    std::string busAddress() const { return busAddress_; }

    // Does a process of this user bear a file manager's name? The quit script would ask it to quit.
    static bool realManagerRunning();

    TempFolder folder;

private:
    // The file where the file manager of that name writes its process number once it runs.
    std::string pidFile(const std::string& name) const;

    std::string busAddress_;
    std::unique_ptr<ChildProcess> bus_;
    std::unique_ptr<EnvironmentVariable> pathVariable_;
    std::unique_ptr<EnvironmentVariable> busVariable_;
    std::unique_ptr<EnvironmentVariable> homeVariable_;
    std::vector<std::unique_ptr<ChildProcess>> managers_;
};

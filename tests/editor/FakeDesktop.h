#pragma once

#include "ChildProcess.h"
#include "EnvironmentVariable.h"
#include "TempFolder.h"

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A file manager as the quit script finds it: its process name and its command line.
struct FakeManager {
    // "nautilus", "Thunar", "pcmanfm", "dolphin"...
    std::string name;
    // What follows the program on its command line: "--desktop"...
    std::vector<std::string> arguments = {};
    // It ignores its quit command.
    bool stubborn = false;
    // It runs as that user rather than as this one.
    std::optional<uid_t> user = std::nullopt;
};

// A desktop for the shipped relaunch scripts to work on, set up in the environment for the life
// of the object: fake file managers first on PATH, a private session bus that starts a fake
// org.freedesktop.FileManager1 when asked (unless told not to), and a home folder whose name needs
// percent-encoding. Every call the fakes receive goes, in order, to one log.
class FakeDesktop {
public:
    explicit FakeDesktop(bool fileManagerService = true);

    // Starts a file manager and returns its process number once it runs.
    pid_t start(const FakeManager& manager);

    // The calls the fakes received, in order: "nautilus --quit", "nautilus ended" (on SIGTERM),
    // "dolphin quit", "ShowFolders ['URI'] ''".
    std::vector<std::string> calls() const;
    // Adds a line to the log of calls.
    void record(const std::string& line) const;
    // The home folder's file URI, percent-encoded.
    std::string homeURI() const;
    std::string busAddress() const { return busAddress_; }

    TempFolder folder;

private:
    // The folder where each running file manager of that name has a file named after its process
    // number.
    std::string instances(const std::string& name) const;

    std::string busAddress_;
    std::unique_ptr<ChildProcess> bus_;
    std::unique_ptr<EnvironmentVariable> pathVariable_;
    std::unique_ptr<EnvironmentVariable> busVariable_;
    std::unique_ptr<EnvironmentVariable> homeVariable_;
    std::vector<std::unique_ptr<ChildProcess>> managers_;
};

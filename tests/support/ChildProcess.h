#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// Where a program's standard output and error go; by default where the test's own go.
struct ChildStreams {
    // The standard output is read with readLine.
    bool captureOutput = false;
    // A file, made or emptied, that receives the standard error.
    std::string errorFile;

    static ChildStreams capturedOutput() { return { true, {} }; }
    static ChildStreams errorsTo(const std::string& file) { return { false, file }; }
};

// A program a test starts, in a process group of its own, with the test's environment. When the
// object goes, the whole group is killed and the program is collected, so nothing it started
// outlives the test.
class ChildProcess {
public:
    explicit ChildProcess(
        const std::vector<std::string>& arguments, const ChildStreams& streams = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // The next line of the program's standard output, waiting for it for ten seconds at most.
    std::string readLine();
    // How the program ended, "exit <code>" or "signal <number>", once it has ended within the
    // limit; nothing while it runs on.
    std::optional<std::string> waitForExit(std::chrono::milliseconds limit) const;

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string buffered_;
};

// Whether the process exists and has not ended (a zombie has ended).
bool processRunning(pid_t pid);

#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A program a test starts, in a process group of its own, with the test's environment. When the
// object goes, the whole group is killed and the program is collected, so nothing it started
// outlives the test.
class ChildProcess {
public:
    // Starts the program; with captureOutput, its standard output can be read with readLine.
    explicit ChildProcess(const std::vector<std::string>& arguments, bool captureOutput = false);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // The next line of the program's standard output, waiting for it for ten seconds at most.
    std::string readLine();

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string buffered_;
};

// Whether the process exists and has not ended (a zombie has ended).
bool processRunning(pid_t pid);

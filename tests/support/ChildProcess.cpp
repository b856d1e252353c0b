/*
 * Starts a program with posix_spawn in a process group of its own, optionally piping its standard
 * output and sending its standard error to a file. readLine buffers output and hands it out one
 * newline-ended line at a time. waitForExit polls for the end but does not collect the program, so
 * its pid and group stay reserved until the destructor kills the group and reaps it.
 * processRunning reads the process state from /proc.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// Takes the error number as a parameter because posix_spawn returns its error instead of setting
// errno.
std::runtime_error failure(const std::string& what, int code)
{
    return std::runtime_error(what + ": " + std::strerror(code));
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const ChildStreams& streams)
{
    const bool captureOutput = streams.captureOutput;
    // argv needs mutable char pointers, so they point into these copies, which outlive the spawn.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int ends[2] = { -1, -1 };
    // O_CLOEXEC keeps both pipe ends out of the child. The dup2 action's copy onto standard output
    // is not close-on-exec, so that copy alone survives.
    if (captureOutput && pipe2(ends, O_CLOEXEC) != 0)
        throw failure("pipe", errno);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (captureOutput)
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    if (!streams.errorFile.empty())
        posix_spawn_file_actions_addopen(
            &actions, STDERR_FILENO, streams.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Group 0 makes the child's pid its group id, which lets the destructor's kill with a negative
    // pid reach everything the program starts.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // posix_spawn does not search PATH, so the first argument must be a path to the program.
    const int code = posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (captureOutput) {
        // The parent drops its write end so that reads see end of file once the child closes its
        // copy. This happens before the error check, so a failed spawn leaks nothing.
        close(ends[1]);
        output_ = ends[0];
    }
    if (code != 0) {
        if (output_ >= 0)
            close(output_);
        throw failure("cannot start " + arguments.front(), code);
    }
}

ChildProcess::~ChildProcess()
{
    kill(-pid_, SIGKILL);
    // Retries only when a signal interrupts the wait, so the child is reaped.
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) { }
    if (output_ >= 0)
        close(output_);
}

std::string ChildProcess::readLine()
{
    std::size_t end;
    while ((end = buffered_.find('\n')) == std::string::npos) {
        pollfd watched { output_, POLLIN, 0 };
        char buffer[256];
        const ssize_t count
            = poll(&watched, 1, 10000) > 0 ? read(output_, buffer, sizeof buffer) : 0;
        if (count <= 0)
            throw std::runtime_error("no line from process " + std::to_string(pid_));
        buffered_.append(buffer, std::size_t(count));
    }
    std::string line = buffered_.substr(0, end);
    buffered_.erase(0, end + 1);
    return line;
}

std::optional<std::string> ChildProcess::waitForExit(std::chrono::milliseconds limit) const
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Not collected: the ended program keeps its process group until the object goes.
        siginfo_t ended {};
        // WNOHANG returns at once while the program runs, leaving si_pid at the zero it started
        // with. WNOWAIT leaves the ended program for the destructor's waitpid. An interrupted call
        // simply tries again.
        if (waitid(P_PID, id_t(pid_), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 && errno != EINTR)
            throw failure("waitid", errno);
        if (ended.si_pid == pid_)
            return (ended.si_code == CLD_EXITED ? "exit " : "signal ")
                + std::to_string(ended.si_status);
        if (std::chrono::steady_clock::now() >= end)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool processRunning(pid_t pid)
{
    // /proc/PID/stat: "PID (name) STATE ..."; the name may hold spaces and parentheses.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    // The last ')' ends the name, so the state letter sits two characters later. A missing /proc
    // entry reads as empty text and gives false, as do the states Z and X.
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z'
        && text[close + 2] != 'X';
}

#include "platform/files/ScriptRunner.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/FileSystem.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

extern char** environ;

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Only the first line is reported; the rest is read and dropped, so the script never blocks on a
// full pipe.
constexpr std::size_t keptErrorBytes = 4096;
// How long a wait for the script's end lasts while its standard error is quiet.
constexpr std::chrono::milliseconds tick { 10 };

void check(int code)
{
    if (code != 0)
        throw systemError(code, "posix_spawn");
}

// A posix_spawn object, destroyed at the end of its scope.
template <class Object, int (*initialise)(Object*), int (*destroy)(Object*)> struct SpawnObject {
    SpawnObject() { check(initialise(&value)); }
    ~SpawnObject() { destroy(&value); }
    SpawnObject(const SpawnObject&) = delete;
    SpawnObject& operator=(const SpawnObject&) = delete;
    Object value;
};

using FileActions = SpawnObject<posix_spawn_file_actions_t, posix_spawn_file_actions_init,
    posix_spawn_file_actions_destroy>;
using SpawnAttributes
    = SpawnObject<posix_spawnattr_t, posix_spawnattr_init, posix_spawnattr_destroy>;

// Starts /bin/sh on the file in a process group of its own, so that a stop reaches whatever the
// script started. It gets no input, its output goes nowhere, its errors go to the pipe, and none
// of the program's other descriptors or blocked signals.
pid_t spawnShell(const std::string& path, const ScriptParameters& parameters, int errorWriteEnd)
{
    std::vector<std::string> arguments { "/bin/sh", "--", path };
    arguments.insert(arguments.end(), parameters.begin(), parameters.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        if (argument.find('\0') != std::string::npos)
            throw InvalidArgumentException("A script parameter holds a NUL character.");
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    FileActions actions;
    check(posix_spawn_file_actions_addopen(&actions.value, STDIN_FILENO, "/dev/null", O_RDONLY, 0));
    check(
        posix_spawn_file_actions_addopen(&actions.value, STDOUT_FILENO, "/dev/null", O_WRONLY, 0));
    check(posix_spawn_file_actions_adddup2(&actions.value, errorWriteEnd, STDERR_FILENO));
    check(posix_spawn_file_actions_addclosefrom_np(&actions.value, STDERR_FILENO + 1));

    SpawnAttributes attributes;
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    check(posix_spawnattr_setpgroup(&attributes.value, 0));
    check(posix_spawnattr_setsigmask(&attributes.value, &none));
    check(posix_spawnattr_setsigdefault(&attributes.value, &all));
    check(posix_spawnattr_setflags(
        &attributes.value, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));

    pid_t pid = 0;
    if (const int code
        = posix_spawn(&pid, "/bin/sh", &actions.value, &attributes.value, argv.data(), environ);
        code != 0)
        files::raise(code, "/bin/sh");
    return pid;
}

// A started script. One that has not been waited for is killed with its process group when this
// goes, so no error path leaves it running.
class ScriptProcess {
public:
    explicit ScriptProcess(pid_t pid)
        : pid_(pid)
    {
    }
    ~ScriptProcess()
    {
        if (pid_ > 0)
            stop();
    }
    ScriptProcess(const ScriptProcess&) = delete;
    ScriptProcess& operator=(const ScriptProcess&) = delete;

    // Its wait status once it has ended; nil while it runs.
    std::optional<int> ended()
    {
        int status = 0;
        const pid_t result = waitpid(pid_, &status, WNOHANG);
        if (result == 0 || (result < 0 && errno == EINTR))
            return std::nullopt;
        if (result < 0) {
            const int code = errno;
            pid_ = -1;
            files::raise(code, "waitpid");
        }
        pid_ = -1;
        return status;
    }

    void stop()
    {
        kill(-pid_, SIGKILL);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) { }
        pid_ = -1;
    }

private:
    pid_t pid_;
};

enum class PipeState { data, empty, ended };

// Reads once from the non-blocking error pipe, keeping what still fits in keptErrorBytes.
PipeState readError(int fd, std::string& kept)
{
    char buffer[4096];
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count > 0) {
        kept.append(buffer, std::min(std::size_t(count), keptErrorBytes - kept.size()));
        return PipeState::data;
    }
    if (count < 0 && (errno == EAGAIN || errno == EINTR))
        return PipeState::empty;
    return PipeState::ended;
}

// Waits for the script's end, collecting its standard error; nil when the deadline comes first.
// The end is the script's own exit: a child it left running may hold the pipe open for long.
std::optional<int> awaitEnd(
    ScriptProcess& script, int errorFd, std::string& errorText, Clock::time_point deadline)
{
    bool errorOpen = true;
    while (true) {
        if (const auto status = script.ended()) {
            // What it wrote just before it ended, without waiting for a child that goes on.
            while (errorOpen && errorText.size() < keptErrorBytes
                && readError(errorFd, errorText) == PipeState::data) { }
            return status;
        }
        const auto now = Clock::now();
        if (now >= deadline)
            return std::nullopt;
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
            std::min<Clock::duration>(tick, deadline - now));
        pollfd watched { errorFd, POLLIN, 0 };
        // Once the pipe has ended, a poll of no descriptor only waits.
        if (poll(&watched, errorOpen ? 1 : 0, int(wait.count())) > 0)
            errorOpen = readError(errorFd, errorText) != PipeState::ended;
    }
}

[[noreturn]] void raiseFailure(const std::string& path, int status, const std::string& errorText)
{
    const bool signalled = WIFSIGNALED(status);
    const int number = signalled ? WTERMSIG(status) : WEXITSTATUS(status);
    const std::string line = errorText.substr(0, errorText.find('\n'));
    throw RuntimeException("The script \"" + path + "\" "
            + (signalled ? "was ended by signal " : "ended with exit status ")
            + std::to_string(number) + (line.empty() ? "." : ": " + line),
        signalled ? 128 + number : number);
}

} // namespace

void ExecuteAppleScript(const FolderItem& file, const ScriptParameters& parameters)
{
    executeAppleScriptSeam()(file, parameters);
}

Seam<void(const FolderItem&, const ScriptParameters&)>& executeAppleScriptSeam()
{
    static Seam<void(const FolderItem&, const ScriptParameters&)> seam(
        [](const FolderItem& file, const ScriptParameters& parameters) {
            runShellScript(file, parameters, scriptTimeLimit);
        });
    return seam;
}

void runShellScript(
    const FolderItem& file, const ScriptParameters& parameters, std::chrono::milliseconds limit)
{
    const std::string& path = file.NativePath();
    if (!file.Exists())
        files::raise(ENOENT, path);
    if (file.IsFolder())
        files::raise(EISDIR, path);

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        files::raise(errno, "pipe");
    const UniqueFd errorRead(ends[0]);
    std::optional<ScriptProcess> script;
    {
        // Closed here, so the pipe ends when the script and its children close their copies.
        const UniqueFd errorWrite(ends[1]);
        // Only the reading end: the script's standard error stays blocking.
        if (fcntl(errorRead.get(), F_SETFL, O_NONBLOCK) != 0)
            files::raise(errno, "pipe");
        script.emplace(spawnShell(path, parameters, errorWrite.get()));
    }

    std::string errorText;
    const auto status = awaitEnd(*script, errorRead.get(), errorText, Clock::now() + limit);
    if (!status) {
        script->stop();
        throw RuntimeException("The script \"" + path + "\" did not end within "
            + std::to_string(limit.count()) + " ms and was stopped.");
    }
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
        raiseFailure(path, *status, errorText);
}

} // namespace platform

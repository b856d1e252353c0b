#include "PrivateProcessView.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <variant>

namespace {

std::string failed(const std::string& step)
{
    return step + ": " + std::strerror(errno);
}

// Past the unsharing, the program's next child would start the new namespace: a program that
// cannot go on from there stops rather than run its tests half inside.
[[noreturn]] void stop(const std::string& step)
{
    std::cerr << "cannot give the relaunch tests a process view of their own: " << failed(step)
              << std::endl;
    _exit(2);
}

void writeText(const std::string& path, const std::string& text)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 || write(fd, text.data(), text.size()) != ssize_t(text.size()))
        stop(path);
    close(fd);
}

// Namespaces for the PIDs and the mounts that the program's next child starts in. Root gets them
// as it is; an ordinary account through a user namespace where its ids stand for themselves.
// Returns whether it took a user namespace, or why nothing was unshared.
std::variant<bool, std::string> unshareNamespaces()
{
    if (unshare(CLONE_NEWPID | CLONE_NEWNS) == 0)
        return false;
    if (errno != EPERM)
        return failed("unshare");
    const std::string user = std::to_string(geteuid());
    const std::string group = std::to_string(getegid());
    if (unshare(CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNS) != 0)
        return failed("unshare with a user namespace");
    // Its group can be mapped only once the namespace can no longer drop groups.
    writeText("/proc/self/setgroups", "deny");
    writeText("/proc/self/uid_map", user + " " + user + " 1");
    writeText("/proc/self/gid_map", group + " " + group + " 1");
    return true;
}

// Waits for the program's run in the namespace and ends the way it ended.
[[noreturn]] void endLike(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            stop("waitpid");
    if (WIFSIGNALED(status)) {
        signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 2);
}

std::string enter()
{
    const auto unshared = unshareNamespaces();
    if (const auto* reason = std::get_if<std::string>(&unshared))
        return *reason;
    const pid_t child = fork();
    if (child < 0)
        stop("fork");
    if (child > 0)
        endLike(child);

    // The namespace's first process: it ends with the program that started it, and everything it
    // starts ends with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::string reason;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        reason = failed("keeping the mounts private");
    else if (mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0)
        reason = failed("mounting /proc");
    // What the user namespace granted goes: the tests run with the account's own rights.
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] {};
    if (std::get<bool>(unshared) && syscall(SYS_capset, &header, none) != 0)
        stop("capset");
    return reason;
}

// Namespaces can be entered only while the program has a single thread: before main.
[[maybe_unused]] const std::string& enteredBeforeMain = sharedProcessViewReason();

} // namespace

const std::string& sharedProcessViewReason()
{
    static const std::string reason = enter();
    return reason;
}

#include "ScratchMount.h"

#include "ChildProcess.h"

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Whether another file system is mounted on the folder.
bool mountedOn(const std::string& folder)
{
    struct stat mountPoint { };
    struct stat parent { };
    return stat(folder.c_str(), &mountPoint) == 0 && stat((folder + "/..").c_str(), &parent) == 0
        && mountPoint.st_dev != parent.st_dev;
}

// The last line a program wrote to its log: why it failed.
std::string lastLineOf(const std::string& log)
{
    std::ifstream in(log);
    std::string last;
    for (std::string line; std::getline(in, line);)
        last = line;
    return last;
}

} // namespace

ScratchMount::ScratchMount(
    const std::string& folder, const std::string& type, const std::string& options)
    : folder_(folder)
{
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
        reason_ = "cannot make " + folder + ": " + std::strerror(errno);
    else if (type == "vfat")
        reason_ = mountFat();
    else if (mount(
                 type.c_str(), folder.c_str(), type.c_str(), MS_NOSUID | MS_NODEV, options.c_str())
        != 0)
        reason_
            = "a " + type + " file system cannot be mounted here (" + std::strerror(errno) + ")";
}

std::string ScratchMount::mountFat()
{
    image_ = folder_ + ".img";
    const std::string log = image_ + ".log";
    try {
        const ChildProcess format({ "/usr/sbin/mkfs.vfat", "-C", image_, "8192" }, { true, log });
        if (format.waitForExit(10s) != "exit 0")
            return "no FAT disk can be made here: " + lastLineOf(log);
        driver_ = std::make_unique<ChildProcess>(
            std::vector<std::string> { "/usr/bin/fusefat", "-f", "-o", "rw+", image_, folder_ },
            ChildStreams { true, log });
    } catch (const std::runtime_error& error) {
        return std::string("no FAT disk can be mounted here: ") + error.what();
    }
    // The driver stays in the foreground, serving the disk; it has mounted it once the folder
    // lies on another device.
    for (const auto end = std::chrono::steady_clock::now() + 10s;
         std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(10ms)) {
        if (mountedOn(folder_))
            return {};
        if (driver_->waitForExit(0ms))
            break;
    }
    driver_.reset();
    return "a FAT disk cannot be mounted here through fusefat: " + lastLineOf(log);
}

ScratchMount::~ScratchMount()
{
    if (driver_) {
        // Ended by a signal, the driver unmounts the disk itself, as its own user may.
        kill(driver_->pid(), SIGTERM);
        driver_->waitForExit(10s);
        driver_.reset();
    }
    if (mounted() && mountedOn(folder_))
        umount2(folder_.c_str(), MNT_DETACH);
    if (!image_.empty()) {
        unlink(image_.c_str());
        unlink((image_ + ".log").c_str());
    }
}

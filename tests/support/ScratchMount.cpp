#include "ScratchMount.h"

#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

ScratchMount::ScratchMount(
    const std::string& folder, const std::string& type, const std::string& options)
    : folder_(folder)
{
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
        reason_ = "cannot make " + folder + ": " + std::strerror(errno);
    else if (mount(
                 type.c_str(), folder.c_str(), type.c_str(), MS_NOSUID | MS_NODEV, options.c_str())
        != 0)
        reason_
            = "a " + type + " file system cannot be mounted here (" + std::strerror(errno) + ")";
}

ScratchMount::~ScratchMount()
{
    if (mounted())
        umount2(folder_.c_str(), MNT_DETACH);
}

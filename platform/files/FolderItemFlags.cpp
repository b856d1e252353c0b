#include "platform/files/FolderItem.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/FileSystem.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <cerrno>

namespace platform {

using namespace files;

namespace {

// The descriptor the flag ioctls need, for folders too. Only files and folders carry flags:
// opening a device, pipe or socket could act on what lies behind it, so those are refused.
int openForFlags(const std::string& path)
{
    const auto mode = statOf(path, STATX_TYPE).stx_mode;
    if (!S_ISREG(mode) && !S_ISDIR(mode))
        raise(ENOTTY, path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        raise(errno, path);
    return fd;
}

bool noFlagsHere(int code)
{
    return code == ENOTTY || code == ENOTSUP || code == EINVAL;
}

} // namespace

bool FolderItem::Locked() const
{
    // statx needs no descriptor, so an item its owner cannot open still shows its lock.
    if (const auto immutable = hasAttribute(path_, STATX_ATTR_IMMUTABLE, true))
        return *immutable;
    try {
        const UniqueFd file(openForFlags(path_));
        int flags = 0;
        if (ioctl(file.get(), FS_IOC_GETFLAGS, &flags) == 0)
            return (flags & FS_IMMUTABLE_FL) != 0;
        raise(errno, path_);
    } catch (const IOException& error) {
        // An item or file system without flags locks nothing.
        if (noFlagsHere(static_cast<int>(error.ErrorNumber)))
            return false;
        throw;
    }
}

void FolderItem::setLocked(bool locked)
{
    if (Locked() == locked)
        return;
    const UniqueFd file(openForFlags(path_));
    int flags = 0;
    if (ioctl(file.get(), FS_IOC_GETFLAGS, &flags) != 0)
        raise(errno, path_);
    flags = locked ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    if (ioctl(file.get(), FS_IOC_SETFLAGS, &flags) != 0)
        raise(errno, path_);
}

bool FolderItem::ExtensionVisible() const
{
    return !extendedAttribute(path_, extensionHiddenAttribute);
}

void FolderItem::setExtensionVisible(bool visible)
{
    if (ExtensionVisible() != visible)
        setExtendedAttribute(path_, extensionHiddenAttribute,
            visible ? std::nullopt : std::optional<std::string>("1"));
}

} // namespace platform

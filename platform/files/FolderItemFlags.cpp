#include "platform/files/FolderItem.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/FileSystem.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

using namespace files;

namespace {

// The descriptor the flag ioctls need, for folders too; -1 with errno set where it cannot be had.
// Only files and folders carry flags: opening a device, pipe or socket could act on what lies
// behind it, so those are refused (ENOTTY).
int openForFlags(const ItemPath& path)
{
    const auto mode = statOf(path, STATX_TYPE).stx_mode;
    if (!S_ISREG(mode) && !S_ISDIR(mode)) {
        errno = ENOTTY;
        return -1;
    }
    return ::open(path.reach.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// An item or file system without flags locks nothing, and neither does an item its owner made
// unreadable show a lock it cannot be asked for.
bool noFlagsHere(int code)
{
    return code == ENOTTY || code == ENOTSUP || code == EINVAL || code == EACCES;
}

// Whether this thread holds the privilege the immutable flag asks for: root does, an ordinary
// account does not. When the system does not say, the flag's own call decides.
bool mayLock()
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] {};
    if (syscall(SYS_capget, &header, data) != 0)
        return true;
    return (data[CAP_TO_INDEX(CAP_LINUX_IMMUTABLE)].effective & CAP_TO_MASK(CAP_LINUX_IMMUTABLE))
        != 0;
}

IOException lockRefusal(const std::string& path, bool locked)
{
    return refusal(EPERM, path, locked ? "locked" : "unlocked",
        "locking and unlocking need the privilege CAP_LINUX_IMMUTABLE, which this account does "
        "not have");
}

} // namespace

bool FolderItem::Locked() const
{
    // statx needs no descriptor, so an item its owner cannot open still shows its lock.
    const ItemPath at = reached(*this);
    if (const auto immutable = hasAttribute(at, STATX_ATTR_IMMUTABLE, true))
        return *immutable;
    // Asked for every row shown, also on disks without flags: what has none raises nothing.
    const UniqueFd file(openForFlags(at));
    int flags = 0;
    if (file && ioctl(file.get(), FS_IOC_GETFLAGS, &flags) == 0)
        return (flags & FS_IMMUTABLE_FL) != 0;
    if (noFlagsHere(errno))
        return false;
    raise(errno, path_);
}

void FolderItem::checkLock(bool locked) const
{
    if (Locked() != locked && !mayLock())
        throw lockRefusal(path_, locked);
}

void FolderItem::setLocked(bool locked)
{
    if (Locked() == locked)
        return;
    const UniqueFd file(openForFlags(reached(*this)));
    if (!file)
        raise(errno, path_);
    if (!mayLock())
        throw lockRefusal(path_, locked);
    int flags = 0;
    if (ioctl(file.get(), FS_IOC_GETFLAGS, &flags) != 0)
        raise(errno, path_);
    flags = locked ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    if (ioctl(file.get(), FS_IOC_SETFLAGS, &flags) == 0)
        return;
    // The privilege of another name space, or an item of another account: either way this account
    // lacks what root has.
    if (errno == EPERM)
        throw lockRefusal(path_, locked);
    raise(errno, path_);
}

bool FolderItem::ExtensionVisible() const
{
    return !extendedAttribute(reached(*this), extensionHiddenAttribute);
}

void FolderItem::setExtensionVisible(bool visible)
{
    if (ExtensionVisible() != visible)
        writeExtendedAttribute(reached(*this), extensionHiddenAttribute,
            visible ? std::nullopt : std::optional<std::string>("1"));
}

} // namespace platform

#include "platform/files/FolderItem.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/FileSystem.h"
#include "platform/files/HiddenList.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

namespace platform {

using namespace files;

namespace {

std::string invalidNameMessage(const std::string& name)
{
    if (name.empty())
        return "A name cannot be empty.";
    if (name == "." || name == "..")
        return "The name \"" + name + "\" is reserved for a folder's own entries.";
    return "A name cannot hold \"/\" or a NUL character.";
}

// Renames without ever replacing an item of the new name; 0, or -1 with errno set.
int renameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return -1;
    // The file system cannot refuse to replace: look before renaming.
    struct stat status { };
    if (lstat(to.c_str(), &status) == 0) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from.c_str(), to.c_str());
}

} // namespace

void FolderItem::checkName(const std::string& name) const
{
    if (!isEntryName(name))
        throw IOException(invalidNameMessage(name), EINVAL);
    const auto folder = Parent();
    if (name == Name() || !folder)
        return;
    struct stat status { };
    if (lstat(joinPath(folder->NativePath(), name).c_str(), &status) == 0)
        throw IOException("An item named \"" + name + "\" already exists.", EEXIST);
    if (errno != ENOENT)
        raise(errno, joinPath(folder->NativePath(), name));
}

void FolderItem::setName(const std::string& name)
{
    checkName(name);
    const std::string oldName = Name();
    const auto folder = Parent();
    if (name == oldName)
        return;
    if (!folder)
        raise(EBUSY, path_);
    // Read the folder's hidden list first: a list that cannot be read stops the rename before it
    // happens rather than after.
    HiddenList hidden(folder->NativePath());
    const std::string newPath = joinPath(folder->NativePath(), name);
    if (renameWithoutReplacing(path_, newPath) != 0) {
        if (errno == EEXIST)
            throw IOException("An item named \"" + name + "\" already exists.", EEXIST);
        raiseInFolder(errno, path_, "renamed", folder->NativePath());
    }
    path_ = newPath;
    if (hidden.contains(oldName))
        hidden.rename(oldName, name);
}

} // namespace platform

#include "platform/files/FolderItem.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/FileSystem.h"
#include "platform/files/HiddenList.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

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

} // namespace

void FolderItem::checkName(const std::string& name) const
{
    if (!isEntryName(name))
        throw IOException(invalidNameMessage(name), EINVAL);
    const auto folder = Parent();
    if (name == Name() || !folder)
        return;
    // A hidden item keeps its line in the folder's list: a name that would split it is refused.
    if (!HiddenList::canHold(name) && HiddenList(folder->NativePath()).contains(Name()))
        throw IOException("\"" + Name()
                + "\" is hidden, and its name cannot hold a line break: \".hidden\" lists one "
                  "name a line.",
            EINVAL);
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

/*
 * Checks and applies a new name for an item inside its folder, keeping the folder's ".hidden" list
 * in step. checkName refuses an ill-formed name, a line break in a hidden item's name, and a name
 * already taken. setName runs checkName, renames without replacing, then updates the item's path
 * and held entry, and last the hidden list.
 */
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

// Picks the message for a name isEntryName refused by testing the cases in turn: empty, a dot
// name, else a slash or NUL.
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
    const auto folder = entryFolder();
    // Keeping the current name, or having no enclosing folder, leaves no sibling to clash with.
    if (name == Name() || !folder)
        return;
    // A hidden item keeps its line in the folder's list: a name that would split it is refused.
    if (!HiddenList::canHold(name) && HiddenList(reached(*folder)).contains(Name()))
        throw IOException("\"" + Name()
                + "\" is hidden, and its name cannot hold a line break: \".hidden\" lists one "
                  "name a line.",
            EINVAL);
    const ItemPath sibling = childPath(reached(*folder), name);
    // lstat, so even a dangling link of that name counts as taken; any error but ENOENT is raised
    // rather than read as a free name.
    struct stat status { };
    if (lstat(sibling.reach.c_str(), &status) == 0)
        throw IOException("An item named \"" + name + "\" already exists.", EEXIST);
    if (errno != ENOENT)
        raise(errno, sibling.shown);
}

void FolderItem::setName(const std::string& name)
{
    checkName(name);
    const std::string oldName = Name();
    const auto folder = entryFolder();
    if (name == oldName)
        return;
    if (!folder)
        raise(EBUSY, path_);
    const ItemPath in = reached(*folder);
    // Read the folder's hidden list first: a list that cannot be read stops the rename before it
    // happens rather than after.
    HiddenList hidden(in);
    const ItemPath renamed = childPath(in, name);
    // A sibling may appear after checkName, so the rename itself still refuses to replace one;
    // ESTALE is reported as the item being replaced meanwhile.
    if (renameWithoutReplacing(entryPath(), renamed, heldIdentity(), "renamed") != 0) {
        if (errno == EEXIST)
            throw IOException("An item named \"" + name + "\" already exists.", EEXIST);
        if (errno == ESTALE)
            throw replacedMeanwhile(path_, "renamed");
        raiseInFolder(errno, path_, "renamed", in.shown);
    }
    // Path and held entry change only once the rename has succeeded, so a failed rename leaves the
    // object naming its old entry.
    path_ = renamed.shown;
    if (held_)
        held_
            = std::make_shared<const Held>(Held { held_->folder, name, held_->item, held_->link });
    // Only a name the list already held is renamed in it, so renaming a visible item never writes
    // ".hidden".
    if (hidden.contains(oldName))
        hidden.rename(oldName, name);
}

} // namespace platform

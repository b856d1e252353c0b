#pragma once

#include "platform/base/Seam.h"
#include "platform/base/UniqueFd.h"
#include "platform/errors/RuntimeException.h"
#include "platform/files/FolderItem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// Helpers that the platform's sources share; not part of the platform's interface.
namespace platform::files {

// An item as system calls reach it, and as messages name it: mostly its path for both. An item
// held open is reached under /proc/self/fd, so that no path leading to it is looked up again, and
// is still named by its path.
struct ItemPath {
    ItemPath(std::string path)
        : reach(path)
        , shown(std::move(path))
    {
    }
    ItemPath(std::string reachedAs, std::string shownAs)
        : reach(std::move(reachedAs))
        , shown(std::move(shownAs))
    {
    }

    std::string reach;
    std::string shown;
};

// The entry `name` of the folder.
ItemPath childPath(const ItemPath& folder, const std::string& name);

// How a FolderItem held open is reached (FolderItem::held). `item` is the item itself, opened with
// O_PATH; null for an entry a listing only names. `folder` is the held folder whose entry `name`
// it is; null for an item opened by itself (a folder held, what a link leads to).
struct Held {
    std::shared_ptr<const UniqueFd> folder;
    std::string name;
    std::shared_ptr<const UniqueFd> item;
    // `item` is a symbolic link itself, opened without following it.
    bool link = false;
};

// The item as system calls reach it: by its descriptor when held, else as its entry.
ItemPath reached(const FolderItem& item);

// The path under /proc/self/fd that leads to the descriptor's item.
std::string descriptorPath(int fd);

// The identity of the item that a statx result describes.
FolderItem::Identity identityOf(const struct statx& status);

// statx of the descriptor's item itself; raises about `shown` on failure.
struct statx statOfDescriptor(int fd, unsigned mask, const std::string& shown);

// The absolute path, without links, that the system knows the descriptor's item by.
std::string pathOfDescriptor(int fd, const std::string& shown);
// The same for the item that `path` leads to, its links followed; raises where it leads nowhere.
std::string realPath(const ItemPath& path);
// `path` as realpath resolves it: absolute, without ".", ".." or symbolic links, a link replaced
// by what its whole chain leads to; nil, with errno set, where it leads nowhere (a missing
// target, a loop).
std::optional<std::string> canonicalPath(const std::string& path);

// Raises IOException for errno `code` about `path`. Inlined, so that the error's stack starts at
// the function that raises it.
[[noreturn, gnu::always_inline]] inline void raise(int code, const std::string& path)
{
    throw systemError(code, path);
}

// The error for something the system refused this account for want of a permission or privilege
// that root has: what failed, what the account may not do, then the system's text, as in
// "\"/a/b\" cannot be renamed: this account may not change the items of \"/a\" (Permission
// denied)."
IOException refusal(
    int code, const std::string& path, const std::string& failed, const std::string& reason);

// Raises the error for `path` that could not be `failed` ("renamed", "written") inside `folder`:
// when the folder refuses this account changes to its items the message says so, otherwise it
// says what failed with the system's text.
[[noreturn]] void raiseInFolder(
    int code, const std::string& path, const std::string& failed, const std::string& folder);

// `name` inside `folder`, with a single separator also under the root.
std::string joinPath(const std::string& folder, const std::string& name);

// The folder that holds `path`: "/" for an entry of the root, "." for a path without a folder.
std::string folderOf(const std::string& path);

// `path` as the system resolves it, as `ls` sees it: absolute against the current folder, its
// folder part made canonical ("link/../a" is the "a" beside the link's target). The last name is
// kept, so a link names itself. A folder part that cannot be walked leaves the path only made
// absolute.
std::string resolvedPath(const std::string& path);

// Can `name` name an entry of a folder? Not empty, ".", "..", nor holding "/" or NUL.
bool isEntryName(const std::string& name);

// statx of `path`, following symbolic links unless told not to; raises on failure.
struct statx statOf(const ItemPath& path, unsigned mask, bool follow = true);

// Whether the item carries the statx attribute (STATX_ATTR_IMMUTABLE...); nil where the file
// system does not report that attribute.
std::optional<bool> hasAttribute(const ItemPath& path, std::uint64_t attribute, bool follow);

// The user extended attributes that keep what Linux has no place for: a creation date the user
// gave (decimal seconds since the epoch), and a hidden name extension (present or not).
inline constexpr const char* creationTimeAttribute = "user.creation_time";
inline constexpr const char* extensionHiddenAttribute = "user.extension_hidden";

// The value of a user extended attribute; nil when it is absent, the file system has none, or the
// system does not let this account read it (an item its owner made unreadable), so that the item
// shows the attribute's fallback.
std::optional<std::string> extendedAttribute(const ItemPath& path, const std::string& name);
// The value exactly as stored, for putting it back: nil only when it is absent or the file system
// has none. On an item of one's own made unreadable, the owner's read bit is lifted for the call
// and put back; raises where it cannot be read.
std::optional<std::string> storedExtendedAttribute(const ItemPath& path, const std::string& name);
// Sets a user extended attribute, or removes it when `value` is nil (an absent one stays absent,
// also where the file system has none); raises on failure. The system asks even the owner for
// write permission, which an owner may always grant himself: for an item of one's own without it,
// the owner's write bit is lifted for the call and put back.
void writeExtendedAttribute(
    const ItemPath& path, const std::string& name, const std::optional<std::string>& value);

// Sets the modification time, the access time left as it is; raises on failure.
void setModificationTime(const ItemPath& path, const statx_timestamp& time);

// Gives a new file, open as `fd`, that is to replace the regular file `old` at `path`, the old
// file's owner, group and mode: a file rewritten by another account (root in a user's folder)
// stays its owner's. Raises IOException; EPERM, saying so, where this account may not give the
// new file that owner.
void takeOwnerAndMode(int fd, const struct stat& old, const std::string& path);

// The refusal to act on an item whose place another item took since it was reached, as in
// "\"/a/b\" cannot be renamed: another item has taken its place."
IOException replacedMeanwhile(const std::string& path, const std::string& failed);

// Renames without ever replacing an item of the new name; 0, or -1 with errno set (EEXIST when
// the name is taken). Given the item `expected`, only that item is moved: another one under the
// old name is refused (ESTALE), and one that took the name during the rename is put back. One that
// cannot be put back stays where it was moved, and the refusal is raised, saying that it lies
// there and why it could not go back; `failed` says what `from` could not be ("renamed").
int renameWithoutReplacing(const ItemPath& from, const ItemPath& to,
    const std::optional<FolderItem::Identity>& expected, const std::string& failed);

// Runs after the identity of an entry that is about to be moved has been looked at, before the
// move acts on it: the moment another program may change the folder. It does nothing; tests act
// there as such a program would.
Seam<void(const std::string& path)>& identityLooked();

// An XDG base folder: the variable's value when it is an absolute path, else the path under the
// home folder; nil when neither can be had.
std::optional<std::string> xdgFolder(const char* variable, const std::string& underHome);

// mkdir -p, the missing folders made for the user alone (as XDG asks of its folders); false when
// `path` is not a folder afterwards.
bool makeFolders(const std::string& path);

// Opens a regular file for reading, following a symbolic link only when asked. What is not a
// regular file is never opened, so a pipe cannot block and a device is never touched. Raises
// IOException: the system's code when it cannot be opened, ELOOP for a link not followed, EISDIR
// for a folder, EINVAL for anything else that is no regular file.
int openRegularFile(const ItemPath& path, bool followLinks);

// The contents of a regular file of at most `limit` bytes, opened as openRegularFile does; EFBIG
// for a larger one.
std::string readRegularFile(const ItemPath& path, std::size_t limit, bool followLinks);
// The same, for a file that is often absent: nil where nothing has the path, which raises nothing.
std::optional<std::string> readRegularFileIfAny(
    const ItemPath& path, std::size_t limit, bool followLinks);

} // namespace platform::files

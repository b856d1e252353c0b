#pragma once

#include "platform/files/Permissions.h"
#include "platform/text/DateTime.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class FolderItem;

namespace files {
struct Held;
struct ItemPath;
ItemPath reached(const FolderItem& item);
} // namespace files

// A reference to a file or folder by path. Paths and names are byte strings, so names that are not
// valid UTF-8 survive. Symbolic links are the aliases: an item made by Child(name, true) stands for
// the link's final target. An item that names a link itself (ChildAt(i, false), Child(name, false))
// is the link for Exists, Name, identity, setName and Remove, and reads its other attributes from
// what the link leads to. Every failing operation raises IOException with the system's code and
// text.
//
// An item can be held open (held()): then it, and every item reached through it, is reached
// through descriptors, never through its path again; a folder put in its place under that path,
// or a link to somewhere else, redirects nothing. Its path stays its name in messages.
class FolderItem {
public:
    explicit FolderItem(std::string path);

    // This item, opened now and held for as long as an item made from it lives. Its children are
    // reached through it, and Child holds each one it gives (and what a link leads to) open from
    // then on. An item held already comes back as it is. IOException when it cannot be opened.
    FolderItem held() const;
    // Whether the item's path, its links followed, still leads to this item held.
    bool isAtItsPath() const;

    // The last component of the path ("/" for the root).
    std::string Name() const;
    const std::string& NativePath() const { return path_; }

    // Does the item exist? A symbolic link whose target is missing exists as a child listed with
    // ChildAt(i, false), and does not exist as the item Child(name, true) resolves it to. A child
    // held exists while its folder's entry of that name is still that item.
    bool Exists() const;
    bool IsFolder() const;

    // The containing folder; nil for the root.
    std::optional<FolderItem> Parent() const;

    // What tells one item from another on disk: another item put in its place under the same name
    // has another identity. An alias resolved has its target's; an item that names a link itself,
    // the link's own.
    struct Identity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool operator==(const Identity&) const = default;
    };
    Identity identity() const;

    // The symbolic link this item was reached through by Child(name, true), as the entry itself;
    // nil for an item reached directly.
    std::optional<FolderItem> AliasItem() const;

    // Count and ChildAt serve one walk over a listing of the folder: Count reads the folder anew
    // unless it follows ChildAt, so a loop "i <= Count() - 1; ChildAt(i)" costs one read, and the
    // next loop sees what changed since. Every entry but "." and ".." is listed, hidden ones
    // included, sorted by name as file managers show them: in the user's locale, letter case
    // ignored, numbers by value, equal names by their bytes.
    std::int64_t Count();
    // The entry at `index` of the current listing (reading it when there is none); aliases are
    // resolved when asked. An index outside the listing raises OutOfBoundsException.
    FolderItem ChildAt(std::int64_t index, bool resolveAliases);

    // The child of that name; with resolveAliases, a symbolic link is followed to its final target
    // (an item that does not exist when the target is missing or the links loop). Nil for a name
    // that cannot name a child (empty, ".", "..", or holding "/").
    std::optional<FolderItem> Child(const std::string& name, bool resolveAliases) const;

    // Size in bytes of a file; 0 for a folder.
    std::uint64_t Length() const;

    // Creation date: the extended attribute user.creation_time when present and readable, else the
    // birth time, else the modification time.
    DateTime CreationDateTime() const;
    DateTime ModificationDateTime() const;
    // Stores the creation date in user.creation_time (Linux cannot set a birth time).
    void setCreationDate(const Date& date);
    // Sets the modification time; the access time is left alone. A file system that keeps times
    // in coarser steps (FAT: two seconds) stores the nearest step; a date it cannot store at all
    // raises IOException and the old time stays.
    void setModificationDate(const Date& date);

    // The immutable attribute (chattr +i); false where it cannot be read. Setting the value it
    // already has makes no call; changing it needs the privilege CAP_LINUX_IMMUTABLE.
    bool Locked() const;
    void setLocked(bool locked);
    // Raises the IOException that setLocked(locked) would raise for want of that privilege,
    // without changing anything.
    void checkLock(bool locked) const;

    // False for a dot-name or a name listed in the folder's ".hidden" file, which counts as empty
    // while this account may not read it. Setting False lists the name there, True removes it; a
    // dot-name cannot be made visible (IOException).
    bool Visible() const;
    void setVisible(bool visible);

    // False while the extended attribute user.extension_hidden is present and readable.
    bool ExtensionVisible() const;
    void setExtensionVisible(bool visible);

    // The mode bits; setting writes the whole mode. A file system without permissions (FAT)
    // refuses it: IOException saying so.
    std::uint32_t PermissionsMode() const;
    void setPermissions(const Permissions& permissions);

    // Renames the item inside its folder, never replacing an existing item (a child held, only
    // while it is its folder's entry of that name); afterwards this reference names the item
    // under its new name. An empty name, ".", "..", a name holding "/" or NUL, or an existing name
    // raises IOException before anything changes. A name listed in the folder's ".hidden" file
    // stays listed under its new name, so it cannot take a line break.
    void setName(const std::string& name);
    // Raises the IOException that setName(name) would raise for the name itself or for an item
    // already bearing it, without changing anything.
    void checkName(const std::string& name) const;

    // Moves the item to a trash on its own disk (the home trash, or the one at the top of that
    // disk); when none can take it, or the move is refused, IOException and the item stays. A
    // child held moves only while its folder's entry of that name is still that item.
    void Remove();
    // Deletes a file at once, without the trash, for the program's own files; an item that names
    // a link deletes the link, not what it leads to. A folder is refused: IOException, as for any
    // failure, with nothing deleted.
    void Delete();

private:
    friend files::ItemPath files::reached(const FolderItem& item);
    struct Listing;

    // Whether the item itself is held open, so that its children are reached through it.
    bool isHeldOpen() const;
    // The entry `name` of this folder, followed to its final target when asked.
    FolderItem childItem(const std::string& name, bool resolveAliases) const;
    // The same in a folder held: the entry held open, and what a link leads to when asked.
    FolderItem heldChild(const std::string& name, bool resolveAliases) const;
    // The entry itself as reached: in the folder held it was reached through, else by its path.
    files::ItemPath entryPath() const;
    // The folder its entry lies in: that folder held, else its path's folder; nil for the root.
    std::optional<FolderItem> entryFolder() const;
    // The identity an entry held must still have to be renamed or removed; nil for any other item.
    std::optional<Identity> heldIdentity() const;

    std::string path_;
    std::shared_ptr<const FolderItem> alias_; // the link this item was reached through, if any
    bool missingTarget_ = false; // an alias whose chain could not be followed
    std::shared_ptr<const files::Held> held_; // nil for an item reached by its path
    std::shared_ptr<Listing> listing_;
    bool walking_ = false; // the last listing call was ChildAt
};

} // namespace platform

/*
 * Reads a folder once into a sorted list of names and hands out its children by index. Count reads
 * the folder afresh unless a walk by ChildAt is under way, and ends that walk. ChildAt reuses the
 * list, reading one only if none exists, and marks a walk. So a loop that tests Count before each
 * ChildAt indexes one unchanging list.
 */
#include "platform/files/FolderItem.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NameOrder.h"

#include <dirent.h>

#include <cerrno>
#include <cstring>

namespace platform {

// One read of a folder: every entry's name but "." and "..", sorted by name.
struct FolderItem::Listing {
    explicit Listing(const files::ItemPath& folder);
    std::vector<std::string> names;
};

namespace {

struct CloseFolder {
    void operator()(DIR* folder) const { closedir(folder); }
};

} // namespace

FolderItem::Listing::Listing(const files::ItemPath& folder)
{
    // The unique_ptr closes the folder on every way out, the throws below included.
    const std::unique_ptr<DIR, CloseFolder> entries(opendir(folder.reach.c_str()));
    if (!entries && errno == EACCES)
        throw files::refusal(EACCES, folder.shown, "listed", "this account may not read it");
    if (!entries)
        files::raise(errno, folder.shown);
    for (;;) {
        // readdir returns null both at the end and on an error; only errno, cleared before each
        // call, tells the two apart.
        errno = 0;
        const dirent* entry = readdir(entries.get());
        if (!entry)
            break;
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    if (errno != 0)
        files::raise(errno, folder.shown);
    files::sortByName(names);
}

std::int64_t FolderItem::Count()
{
    // A Count between ChildAt calls keeps the list they index, so indexes stay valid through the
    // loop; any other Count rereads the folder.
    if (!walking_ || !listing_)
        listing_ = std::make_shared<Listing>(files::reached(*this));
    walking_ = false;
    return static_cast<std::int64_t>(listing_->names.size());
}

FolderItem FolderItem::ChildAt(std::int64_t index, bool resolveAliases)
{
    if (!listing_)
        listing_ = std::make_shared<Listing>(files::reached(*this));
    walking_ = true;
    const auto count = static_cast<std::int64_t>(listing_->names.size());
    // With three names, indexes 0 to 2 are valid; -1 or 3 throws, and the message gives the count.
    if (index < 0 || index >= count)
        throw OutOfBoundsException("Index " + std::to_string(index) + " is outside the "
            + std::to_string(count) + " items of " + path_);
    const std::string& name = listing_->names[static_cast<std::size_t>(index)];
    if (resolveAliases || !isHeldOpen())
        return childItem(name, resolveAliases);
    // A listing only names the entries of a folder held: Child holds the one asked for.
    FolderItem entry(files::joinPath(path_, name));
    entry.held_
        = std::make_shared<const files::Held>(files::Held { held_->item, name, nullptr, false });
    return entry;
}

} // namespace platform

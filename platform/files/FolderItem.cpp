#include "platform/files/FolderItem.h"

#include "platform/files/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace platform {

using namespace files;

namespace files {

ItemPath reached(const FolderItem& item)
{
    // A link held itself is read through from its folder: its other attributes are its target's.
    if (item.isHeldOpen())
        return { descriptorPath(item.held_->item->get()), item.path_ };
    return item.entryPath();
}

} // namespace files

namespace {

std::shared_ptr<const UniqueFd> opened(int fd)
{
    return std::make_shared<const UniqueFd>(fd);
}

} // namespace

FolderItem::FolderItem(std::string path)
    : path_(std::move(path))
{
    // "/a/b/" names the same item as "/a/b"; trailing separators would spoil Name and Parent.
    while (path_.size() > 1 && path_.ends_with('/'))
        path_.pop_back();
}

bool FolderItem::isHeldOpen() const
{
    return held_ && held_->item && !held_->link;
}

FolderItem FolderItem::held() const
{
    if (isHeldOpen())
        return *this;
    if (missingTarget_)
        raise(ENOENT, path_);
    // Links are followed, as a listing of the path follows them.
    const int opening = ::open(reached(*this).reach.c_str(), O_PATH | O_CLOEXEC);
    if (opening < 0)
        raise(errno, path_);
    const auto fd = opened(opening);
    FolderItem item(path_);
    item.held_ = std::make_shared<const Held>(Held { nullptr, {}, fd, false });
    // What is reached through it is reached under /proc/self/fd: without that, nothing would be.
    struct statx status { };
    if (statx(AT_FDCWD, descriptorPath(fd->get()).c_str(), 0, STATX_INO, &status) != 0
        || identityOf(status) != item.identity())
        throw IOException(
            "\"" + path_ + "\" cannot be held open: the system's /proc is not mounted.", ENOENT);
    return item;
}

bool FolderItem::isAtItsPath() const
{
    struct statx status { };
    return statx(AT_FDCWD, path_.c_str(), 0, STATX_INO, &status) == 0
        && identityOf(status) == identity();
}

std::string FolderItem::Name() const
{
    if (path_ == "/")
        return path_;
    const std::size_t slash = path_.rfind('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

bool FolderItem::Exists() const
{
    if (missingTarget_)
        return false;
    if (held_ && held_->item) {
        if (!held_->folder)
            return statOfDescriptor(held_->item->get(), STATX_NLINK, path_).stx_nlink > 0;
        struct statx entry { };
        return statx(AT_FDCWD, entryPath().reach.c_str(), AT_SYMLINK_NOFOLLOW, STATX_INO, &entry)
            == 0
            && identityOf(entry) == identity();
    }
    struct stat status { };
    return lstat(entryPath().reach.c_str(), &status) == 0;
}

bool FolderItem::IsFolder() const
{
    struct stat status { };
    return !missingTarget_ && stat(reached(*this).reach.c_str(), &status) == 0
        && S_ISDIR(status.st_mode);
}

std::optional<FolderItem> FolderItem::Parent() const
{
    const std::size_t slash = path_.rfind('/');
    if (path_ == "/" || slash == std::string::npos)
        return std::nullopt;
    return FolderItem(slash == 0 ? "/" : path_.substr(0, slash));
}

std::optional<FolderItem> FolderItem::Child(const std::string& name, bool resolveAliases) const
{
    if (!isEntryName(name))
        return std::nullopt;
    return childItem(name, resolveAliases);
}

FolderItem FolderItem::childItem(const std::string& name, bool resolveAliases) const
{
    if (isHeldOpen())
        return heldChild(name, resolveAliases);
    FolderItem child(joinPath(path_, name));
    struct stat status { };
    if (!resolveAliases || lstat(child.path_.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return child;
    child.alias_ = std::make_shared<const FolderItem>(child);
    // The whole chain is followed; a missing target or a loop leaves the alias unresolved.
    if (const auto target = canonicalPath(child.path_))
        child.path_ = *target;
    else
        child.missingTarget_ = true;
    return child;
}

FolderItem FolderItem::heldChild(const std::string& name, bool resolveAliases) const
{
    const int folder = held_->item->get();
    FolderItem entry(joinPath(path_, name));
    // An entry that cannot be opened is still named in this folder, where it does not exist.
    auto fd = opened(openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    const bool link = *fd && S_ISLNK(statOfDescriptor(fd->get(), STATX_TYPE, entry.path_).stx_mode);
    entry.held_
        = std::make_shared<const Held>(Held { held_->item, name, *fd ? fd : nullptr, link });
    if (!resolveAliases || !link)
        return entry;
    FolderItem target(entry.path_);
    target.alias_ = std::make_shared<const FolderItem>(entry);
    // Opened through the link from this folder: the whole chain is followed once, here.
    const auto to = opened(openat(folder, name.c_str(), O_PATH | O_CLOEXEC));
    if (!*to) {
        // A missing target or a loop leaves the alias unresolved.
        target.missingTarget_ = true;
        target.held_ = entry.held_;
        return target;
    }
    target.path_ = pathOfDescriptor(to->get(), entry.path_);
    target.held_ = std::make_shared<const Held>(Held { nullptr, {}, to, false });
    return target;
}

ItemPath FolderItem::entryPath() const
{
    if (held_ && held_->folder)
        return { joinPath(descriptorPath(held_->folder->get()), held_->name), path_ };
    return path_;
}

std::optional<FolderItem> FolderItem::entryFolder() const
{
    if (!held_ || !held_->folder)
        return Parent();
    FolderItem folder(folderOf(path_));
    folder.held_ = std::make_shared<const Held>(Held { nullptr, {}, held_->folder, false });
    return folder;
}

std::optional<FolderItem::Identity> FolderItem::heldIdentity() const
{
    if (!held_ || !held_->folder || !held_->item)
        return std::nullopt;
    return identity();
}

FolderItem::Identity FolderItem::identity() const
{
    if (held_ && held_->item)
        return identityOf(statOfDescriptor(held_->item->get(), STATX_INO, path_));
    return identityOf(statOf(entryPath(), STATX_INO, false));
}

std::optional<FolderItem> FolderItem::AliasItem() const
{
    if (!alias_)
        return std::nullopt;
    return *alias_;
}

std::uint64_t FolderItem::Length() const
{
    const struct statx status = statOf(reached(*this), STATX_TYPE | STATX_SIZE);
    return S_ISDIR(status.stx_mode) ? 0 : status.stx_size;
}

std::uint32_t FolderItem::PermissionsMode() const
{
    return statOf(reached(*this), STATX_MODE).stx_mode & 07777;
}

void FolderItem::setPermissions(const Permissions& permissions)
{
    if (chmod(reached(*this).reach.c_str(), permissions.mode() & 07777) == 0)
        return;
    // FAT, on USB sticks and SD cards, keeps no permissions; some of its drivers lack the call.
    if (errno == ENOSYS || errno == EOPNOTSUPP)
        throw IOException("\"" + path_
                + "\" cannot be given permissions: its file system keeps none (" + systemText(errno)
                + ").",
            errno);
    raise(errno, path_);
}

} // namespace platform
